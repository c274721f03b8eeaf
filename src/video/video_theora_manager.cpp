/*
 * Hands the program one shared manager whose calls are passed on to the clip or to the texture
 * helpers. A call made for a null clip does nothing or returns a neutral value such as 0, 1.0 or
 * null. SetDevice has to come before the calls that create textures, since they pass on whatever
 * device is stored at that moment.
 */
#include "video/interface/video_theora_manager.h"

#include <new>

#include "video/globals.h"
#include "video/texture_lock.h"
#include "video/video_clip.h"

CVideoTheoraManager* g_videoManagerInstance = nullptr;
// Comes last in the lock order. ConvertFrame holds it while locking and again while unlocking a
// texture, but not while writing the pixels between.
std::mutex g_textureLock;

// The manager keeps only the device; every other state belongs to the clips.
class CVideoTheoraManager final : public IVideoTheoraManager {
public:
    void Initialize() override {}
    // A failed allocation gives null instead of throwing, and the other calls accept that null.
    CVideoClip* CreateClip() override { return new (std::nothrow) CVideoClip(); }
    bool OpenClip(CVideoClip* clip, const char* path) override { return clip && path && clip->Open(path); }
    float GetScale(CVideoClip* clip) override { return clip ? clip->Scale() : 1.0f; }
    // Taking the pointer by reference lets it be cleared, so destroying the same variable twice is
    // harmless.
    void DestroyClip(CVideoClip*& clip) override {
        delete clip;
        clip = nullptr;
    }
    void Advance(CVideoClip* clip, float dt) override {
        if (clip) {
            // The clip expects scaled time: with a coefficient of 0.5, a dt of 0.04 moves it by
            // 0.02.
            clip->Advance(dt * clip->StepCoefficient());
        }
    }
    bool IsFinished(CVideoClip* clip) override { return clip && clip->IsFinished(); }
    void Rewind(CVideoClip* clip) override {
        if (clip) {
            clip->Rewind();
        }
    }
    void Play(CVideoClip* clip) override {
        if (clip) {
            clip->CreateTextures(device_);
            clip->Play();
        }
    }
    void StartDecoding(CVideoClip* clip) override {
        if (clip) {
            clip->CreateTextures(device_);
            clip->StartDecoding();
        }
    }
    void Stop(CVideoClip* clip) override {
        if (clip) {
            clip->Stop();
        }
    }
    // Can jump by several frames: when a non-looping clip falls 25 behind, the decode thread adds
    // every packet it skipped.
    int GetDecodedFrame(CVideoClip* clip) override { return clip ? clip->FramePosition() : 0; }
    int GetIntFrame(CVideoClip* clip) override { return clip ? clip->IntFrame() : 0; }
    int GetTopCrop(CVideoClip* clip) override { return clip ? clip->TopCrop() : 0; }
    int GetLeftCrop(CVideoClip* clip) override { return clip ? clip->LeftCrop() : 0; }
    void SetKeepLastFrame(CVideoClip* clip, bool keep) override {
        if (clip) {
            clip->SetKeepLastFrame(keep);
        }
    }
    IDirect3DTexture9* CreateTextures(CVideoClip* clip) override {
        return clip ? clip->CreateTextures(device_) : nullptr;
    }
    IDirect3DTexture9* GetTexture(CVideoClip* clip) override { return clip ? clip->Texture() : nullptr; }
    float GetWidth(CVideoClip* clip) override { return clip ? clip->Width() : 0.0f; }
    float GetHeight(CVideoClip* clip) override { return clip ? clip->Height() : 0.0f; }
    void SetDevice(IDirect3DDevice9* device) override { device_ = device; }
    void SetLoop(CVideoClip* clip, bool loop) override {
        if (clip) {
            clip->SetLoop(loop);
        }
    }
    BYTE* LockTexture(IDirect3DTexture9* texture, bool readOnly, int x, int y, int w, int h) override {
        // Only the address is returned; the row pitch in the locked rect is dropped.
        return static_cast<BYTE*>(video::LockTexture(texture, readOnly, x, y, w, h).pBits);
    }
    void UnlockTexture(IDirect3DTexture9* texture) override { video::UnlockTexture(texture); }
    BYTE* LockTextureDiscard(IDirect3DTexture9* texture, bool, int, int, int, int) override {
        return static_cast<BYTE*>(video::LockTextureDiscard(texture).pBits);
    }
    void UnlockTextureDiscard(IDirect3DTexture9* texture) override { video::UnlockTexture(texture); }

private:
    // Held without adding a reference, so its owner must keep it alive.
    IDirect3DDevice9* device_ = nullptr;
};

extern "C" IVideoTheoraManager* GetModuleDescription() {
    static std::once_flag created;
    // Simultaneous first calls still create a single manager, which is not deleted here.
    std::call_once(created, [] { g_videoManagerInstance = new CVideoTheoraManager(); });
    return g_videoManagerInstance;
}
