// A video clip of the video module shown as a sprite: opened, advanced with the frame
// time and drawn with position, rotation, scale, crop and alpha, ending at once or with
// fades and a black end overlay. Without the video module nothing opens, the object
// reports that it is not playing and draws nothing.
#pragma once

#include <memory>
#include <string>

class CVideoClip;
class hgeSprite;

class CTheoraObject {
public:
    enum FadeState { kStart = 0, kFadeIn = 1, kFadeOut = 2, kOverlayIn = 3, kBlackHold = 4, kOverlayOut = 5 };

    CTheoraObject();
    virtual ~CTheoraObject();
    CTheoraObject(const CTheoraObject&) = delete;
    CTheoraObject& operator=(const CTheoraObject&) = delete;

    // On an object that has a clip this restarts decoding of that clip whatever the path:
    // Stop(true) first to switch files. Does not start playing.
    virtual bool Open(std::string path);
    virtual void Rewind();
    virtual void Update(float dt);
    virtual void Play();
    [[nodiscard]] virtual bool IsPlaying() const;
    // In fade mode only the playing flag is cleared: the current frame stays on screen.
    virtual void Stop(bool close);
    virtual void Restart();

    void SetLoop(bool loop);
    void SetScale(float scale) { scale_ = scale; }
    // False while the end overlay runs.
    [[nodiscard]] bool IsOverlayIdle() const;
    void StopNow(bool close);
    void Render();

    [[nodiscard]] float GetScale() const { return scale_; }
    [[nodiscard]] float GetAlpha() const { return alpha_; }
    [[nodiscard]] float GetOverlayAlpha() const { return overlayAlpha_; }
    [[nodiscard]] int GetFadeState() const { return fadeState_; }
    [[nodiscard]] bool IsStopped() const { return stopped_; }
    [[nodiscard]] const std::string& GetPath() const { return path_; }
    [[nodiscard]] hgeSprite* GetFrameSprite() const { return sprite_.get(); }

    // Set by the owner.
    float rotation = 0.0f;  // radians
    int maxAlpha = 255;
    bool centred = false;  // rotate and scale about the frame's centre
    float x = 0.0f;        // logical screen position of the frame's top-left corner
    float y = 0.0f;
    bool fade = false;  // fade in and out, and run the end overlay at the clip's int frame
    // The open clip, null when none. Owners may destroy it through the video module; the
    // object then stops on its next Update.
    CVideoClip* clip = nullptr;

private:
    [[nodiscard]] bool OverlayRunning() const;
    // False when the clip was closed.
    bool StepFade(float dt);
    bool CreateFrameSprite();
    void CloseClip();
    void DrawFrame();
    void SaveDebugSnapshot() const;

    bool loop_ = false;
    std::string path_;
    std::unique_ptr<hgeSprite> sprite_;
    bool loaded_ = false;
    bool playing_ = false;
    float scale_ = 1.0f;
    float alpha_ = 0.0f;
    float overlayAlpha_ = 0.0f;
    bool stopped_ = false;
    float hold_ = 0.0f;  // seconds left in the black hold
    int fadeState_ = kStart;
};

// The loading screens' clip (the start-up flow stops it when loading is done) and the
// hidden-object screen's mini-window clip. Built before start-up; their clips are destroyed
// through the video module at shutdown.
extern CTheoraObject g_introVideo;
extern CTheoraObject g_hoVideo;
