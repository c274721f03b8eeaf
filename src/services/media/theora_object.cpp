/*
 * Plays one clip through the video module and shows its current frame as a sprite. Open creates
 * the clip, Play sets the flag that lets Update work, and Update steps the fades, advances the
 * clip and closes it at its end; Render draws what Update left. In fade mode the end comes either
 * by fading the last frame or, past the clip's int frame, by a black overlay that covers the
 * picture, holds and clears. The sprite borrows the clip's texture, so it must not be drawn once
 * the clip is gone.
 */
#include "services/media/theora_object.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/text.h"
#include "engine/hge.h"
#include "os/os.h"
#include "services/media/approach.h"
#include "services/media/black_blender.h"
#include "services/media/sprite_drawing.h"
#include "video/interface/video_theora_manager.h"

CTheoraObject g_introVideo;
CTheoraObject g_hoVideo;

namespace {

// Alpha units per second of the engine's frame time.
constexpr float kFrameFadeSpeed = 600.0f;
constexpr float kOverlayInSpeed = 130.0f;
constexpr float kOverlayOutSpeed = 420.0f;
constexpr float kBlackHoldSeconds = 0.5f;
constexpr int kSnapshotKey = 0x5A;  // 'Z'

}  // namespace

CTheoraObject::CTheoraObject() = default;

CTheoraObject::~CTheoraObject() {
    if (g_videoManager != nullptr) {
        g_videoManager->DestroyClip(clip);
    }
}

bool CTheoraObject::Open(std::string path) {
    if (g_videoManager == nullptr && g_bindVideoModule != nullptr) {
        g_bindVideoModule();
    }
    IVideoTheoraManager* video = g_videoManager;
    if (video == nullptr) {
        return false;
    }
    // A null clip means the old one was destroyed, perhaps by an owner, so the flag is stale and a
    // new clip is needed.
    if (clip == nullptr) {
        loaded_ = false;
    }
    if (loaded_) {
        video->StartDecoding(clip);
        return true;
    }
    clip = video->CreateClip();
    if (clip == nullptr || !video->OpenClip(clip, path.c_str())) {
        video->DestroyClip(clip);
        return false;
    }
    // The clip's own scale replaces scale_, so an owner's SetScale has to follow the Open that
    // creates the clip.
    scale_ = video->GetScale(clip);
    loaded_ = true;
    // A new clip starts its fades afresh, whatever the previous one ended in.
    fadeState_ = kStart;
    overlayAlpha_ = 0.0f;
    video->StartDecoding(clip);
    stopped_ = false;
    path_ = std::move(path);
    return true;
}

void CTheoraObject::SetLoop(bool loop) {
    loop_ = loop;
    if (g_videoManager != nullptr) {
        g_videoManager->SetLoop(clip, loop);
    }
}

void CTheoraObject::Play() {
    if (!loaded_ || clip == nullptr) {
        return;
    }
    playing_ = true;
    g_videoManager->Play(clip);
}

bool CTheoraObject::IsPlaying() const {
    return playing_;
}

void CTheoraObject::Rewind() {
    if (g_videoManager != nullptr) {
        g_videoManager->Rewind(clip);
    }
}

bool CTheoraObject::IsOverlayIdle() const {
    return !OverlayRunning();
}

bool CTheoraObject::OverlayRunning() const {
    return fadeState_ == kOverlayIn || fadeState_ == kBlackHold || fadeState_ == kOverlayOut;
}

void CTheoraObject::Stop(bool close) {
    playing_ = false;
    if (!fade) {
        StopNow(close);
    }
}

void CTheoraObject::StopNow(bool close) {
    if (g_videoManager != nullptr) {
        g_videoManager->Stop(clip);
        if (close) {
            g_videoManager->DestroyClip(clip);
        }
    }
    stopped_ = true;
    sprite_.reset();
}

void CTheoraObject::Restart() {
    // Outside fade mode this destroys the clip, so Open builds a new one from path_ and the
    // remembered loop flag has to be set on it again before Play.
    Stop(true);
    Open(path_);
    SetLoop(loop_);
    Play();
}

// Reached from StepFade, where Update has already checked the module. playing_ stays set here; the
// next Update clears it on finding no clip.
void CTheoraObject::CloseClip() {
    StopNow(false);
    g_videoManager->DestroyClip(clip);
    // An ended overlay must not keep owners that wait for it (IsOverlayIdle) waiting.
    fadeState_ = kStart;
}

void CTheoraObject::Update(float dt) {
    IVideoTheoraManager* video = g_videoManager;
    if (video == nullptr || clip == nullptr) {
        playing_ = false;
        return;
    }
    if (!playing_) {
        return;
    }
    video->SetKeepLastFrame(clip, fade);
    const int intFrame = video->GetIntFrame(clip);
    const bool inOverlay = OverlayRunning();
    // Only fade mode runs the overlay; without it the clip plays on to its end.
    if (fade && intFrame != 0 && video->GetDecodedFrame(clip) > intFrame && !inOverlay) {
        fadeState_ = kOverlayIn;
    }
    if (!fade) {
        alpha_ = 255.0f;
    } else if (!StepFade(dt)) {
        return;
    }
    if (!sprite_ && !CreateFrameSprite()) {
        return;
    }
    if (fadeState_ == kFadeOut) {
        return;  // the last frame stands still while it fades
    }
    video->Advance(clip, dt);
    // The overlay outlasts the clip and closes it itself at the end of kOverlayOut, so the clip's
    // own end is ignored while it runs.
    if (!video->IsFinished(clip) || inOverlay) {
        return;
    }
    fadeState_ = kFadeOut;
    // While the picture is still visible the clip stays open and the next updates fade its last
    // frame. Below 0.5, or without fade mode, it is closed at once.
    if (fade && alpha_ >= 0.5f) {
        return;
    }
    playing_ = false;
    fadeState_ = kStart;
    video->DestroyClip(clip);
    sprite_.reset();
}

// Moves the fade on by one update. kFadeIn has no successor here: it holds at 255 until Update
// chooses the fade-out or the overlay.
bool CTheoraObject::StepFade(float dt) {
    switch (fadeState_) {
        case kStart:
            alpha_ = 0.0f;
            fadeState_ = kFadeIn;
            break;
        case kFadeIn:
            ApproachValue(&alpha_, 255.0f, kFrameFadeSpeed);
            break;
        case kFadeOut:
            if (!ApproachValue(&alpha_, 0.0f, kFrameFadeSpeed)) {
                CloseClip();
                return false;
            }
            break;
        case kOverlayIn:
            if (!ApproachValue(&overlayAlpha_, 255.0f, kOverlayInSpeed)) {
                fadeState_ = kBlackHold;
                hold_ = kBlackHoldSeconds;
            }
            break;
        case kBlackHold:
            hold_ -= dt;
            if (hold_ <= 0.0f) {
                fadeState_ = kOverlayOut;
                overlayAlpha_ = 255.0f;
            }
            break;
        case kOverlayOut:
            // Lets GetAlpha follow the clearing overlay, though the frame itself is no longer
            // drawn.
            alpha_ = overlayAlpha_;
            if (!ApproachValue(&overlayAlpha_, 0.0f, kOverlayOutSpeed)) {
                CloseClip();
                return false;
            }
            break;
        default:
            break;
    }
    return true;
}

bool CTheoraObject::CreateFrameSprite() {
    IVideoTheoraManager* video = g_videoManager;
    const float width = video->GetWidth(clip);
    const float height = video->GetHeight(clip);
    IDirect3DTexture9* texture = video->CreateTextures(clip);
    if (texture == nullptr) {
        video->DestroyClip(clip);
        return false;
    }
    sprite_ = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, width, height);
    return true;
}

// The frame is left out once the overlay is fully black, so that clearing the overlay reveals what
// lies behind the video and not the frame again.
void CTheoraObject::Render() {
    // An owner may have destroyed the clip since the last Update: its texture is gone.
    if (sprite_ && clip != nullptr && fadeState_ != kBlackHold && fadeState_ != kOverlayOut) {
        DrawFrame();
    }
    if (OverlayRunning()) {
        RenderBlackOverlay(overlayAlpha_);
    }
}

void CTheoraObject::DrawFrame() {
    IVideoTheoraManager* video = g_videoManager;
    const auto top = static_cast<float>(video->GetTopCrop(clip));
    const auto left = static_cast<float>(video->GetLeftCrop(clip));
    float tx = 0.0f, ty = 0.0f, w = 0.0f, h = 0.0f;
    sprite_->GetTextureRect(&tx, &ty, &w, &h);
    // The crop cuts the left and top edges only, and the offsets added at the draw keep the rest
    // in place: at scale 1, crops of 10 and 8 leave 630 by 472 of a 640 by 480 frame, drawn from
    // (x + 10, y + 8).
    sprite_->SetTextureRect(tx + left, ty + top, w - left, h - top, true);
    const int frameAlpha = std::clamp(std::min(static_cast<int>(alpha_), maxAlpha), 0, 255);
    const uint32_t colour = (static_cast<uint32_t>(frameAlpha) << 24) | 0xFFFFFFu;
    sprite_->SetTexture(video->GetTexture(clip));
    const float hotX = centred ? 0.5f * (w - left) : 0.0f;
    const float hotY = centred ? 0.5f * (h - top) : 0.0f;
    sprite_->SetHotSpot(hotX, hotY);
    DrawSpriteAt(sprite_.get(), {x + hotX + left, y + hotY + top}, rotation, scale_, 0.0f, &colour);
    // Without this the next draw would crop the already cropped rectangle again, by 10 and then
    // 20.
    sprite_->SetTextureRect(tx, ty, w, h, true);
    sprite_->SetHotSpot(0.0f, 0.0f);
    if (g_cheatsOn && g_hge->Input_GetKeyState(kSnapshotKey)) {
        SaveDebugSnapshot();
    }
}

// Saves the clip's whole texture, uncropped. It runs on each draw while the key is held, and the
// milliseconds in the name help to tell the files apart.
void CTheoraObject::SaveDebugSnapshot() const {
    os::CreateFolder("ScreenShots");
    const os::LocalTime now = os::Now();
    const char* file =
        FormatText("ScreenShots/theora_%d_%d_%d_%d.png", now.hour, now.minute, now.second, now.millisecond);
    D3DXSaveTextureToFileA(file, D3DXIFF_PNG, sprite_->GetTexture(), nullptr);
}
