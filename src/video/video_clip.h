// One Theora clip: its stream, its side values, an optional alpha clip, a ring of frame
// textures and the decode and convert threads that fill them ahead of the play clock.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "d3d/d3d9.h"
#include "video/frame_record.h"
#include "video/theora_stream.h"

class CVideoClip {
public:
    static constexpr int kRingSize = 20;

    CVideoClip() = default;
    ~CVideoClip();
    CVideoClip(const CVideoClip&) = delete;
    CVideoClip& operator=(const CVideoClip&) = delete;

    // Opens the file and its side files; on success the frame size is known.
    [[nodiscard]] bool Open(const std::string& path);
    // Stops the threads, then closes the stream and frees everything the clip holds.
    void Close();

    void Rewind();
    void Play();
    void StartDecoding();
    void Stop();
    // dt already multiplied by the step coefficient; returns the frame index due.
    int Advance(float dt);
    [[nodiscard]] bool IsFinished();
    // Creates ring slot 0 on the device as the current texture, unless there is one.
    IDirect3DTexture9* CreateTextures(IDirect3DDevice9* device);

    [[nodiscard]] IDirect3DTexture9* Texture() const { return currentTexture_; }
    [[nodiscard]] float Width() const { return width_; }
    [[nodiscard]] float Height() const { return height_; }
    [[nodiscard]] float Scale() const { return scale_; }
    [[nodiscard]] float StepCoefficient() const { return stepCoefficient_; }
    [[nodiscard]] int IntFrame() const { return intFrame_; }
    [[nodiscard]] int TopCrop() const { return topCrop_; }
    [[nodiscard]] int LeftCrop() const { return leftCrop_; }
    [[nodiscard]] int FramePosition() const { return framePosition_; }
    [[nodiscard]] bool HasAlpha() const { return alpha_ != nullptr; }
    // Frames converted and waiting to be shown.
    [[nodiscard]] int ReadyFrames();
    void SetLoop(bool loop);
    void SetKeepLastFrame(bool keep) { keepLastFrame_ = keep; }

private:
    void ReadSideFiles(const std::string& path);
    void OpenAlphaClip(const std::string& path);
    void Reopen();
    void ResetClock();
    [[nodiscard]] int FrameAt(double time) const;

    int DecodeFrame(bool skipToKey);
    void QueueFrame(IDirect3DTexture9* texture, bool converted);
    void ConvertFrame(IDirect3DTexture9* texture, const video::PictureView& picture, const video::PictureView* alpha);
    [[nodiscard]] std::optional<video::PictureView> AlphaPicture() const;
    [[nodiscard]] IDirect3DTexture9* FreeRingSlot(int slot);
    [[nodiscard]] bool SkipIfBehind();
    [[nodiscard]] bool DecodeIntoSlot(int slot, std::unique_lock<std::mutex>& decodeLock);
    [[nodiscard]] bool ListsEmpty();
    void WaitForReadyFrame();
    void PrepareFirstFrame();
    void StartThreads();
    void StopThreads();
    void JoinThreads();
    void Flush();
    void FreeTextures();
    void DecodeThread();
    void ConvertThread();
    void ConvertNextFrame();
    [[nodiscard]] bool RingHolds(IDirect3DTexture9* texture) const;

    video::TheoraStream stream_;
    std::string path_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    double fps_ = 25.0;
    float width_ = 0.0f;
    float height_ = 0.0f;

    // Seconds in double: a float clock summed from frame times drifts off frame boundaries.
    std::atomic<double> playTime_{0.0};
    std::atomic<int> framePosition_{0};
    int lastFrame_ = -1;

    bool opened_ = false;
    std::atomic<bool> endOfStream_{false};
    std::atomic<bool> endReached_{false};
    std::atomic<bool> loop_{false};
    bool keepLastFrame_ = false;
    bool waitForFrames_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> threadsEnded_{false};
    std::atomic<bool> swapInProgress_{false};

    float scale_ = 1.0f;
    float stepCoefficient_ = 1.0f;
    int intFrame_ = 0;
    int topCrop_ = 0;
    int leftCrop_ = 0;

    std::unique_ptr<CVideoClip> alpha_;

    // Guarded by texturesLock_; the current texture is read by the caller's thread too.
    std::array<IDirect3DTexture9*, kRingSize> ring_{};
    std::atomic<IDirect3DTexture9*> currentTexture_{nullptr};
    bool texturesCreated_ = false;
    std::atomic<IDirect3DDevice9*> device_{nullptr};

    // Guarded by framesLock_.
    std::deque<video::FrameRecord> decoded_;
    std::deque<video::FrameRecord> ready_;
    std::optional<video::FrameRecord> shown_;
    uint64_t nextSerial_ = 0;
    std::shared_ptr<video::PlanesPool> planesPool_ = std::make_shared<video::PlanesPool>();
    std::atomic<bool> oversizeLogged_{false};

    std::thread decodeThread_;
    std::thread convertThread_;

    // Order: decode state, then frame lists, then textures, then the module's texture lock.
    std::mutex decodeLock_;
    std::mutex framesLock_;
    std::mutex texturesLock_;
};
