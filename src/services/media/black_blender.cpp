/*
 * Runs a black fade as a small state machine and draws it as an overlay. Start picks the
 * direction, and Update moves alpha_ one step per call, turning back toward clear once black is
 * reached. On a fade that goes to black, the black event fires one update after alpha_ hits 255;
 * the done event fires one update after it hits 0. Handlers run inside these calls and may call
 * Start again, so the state is written before an event is fired. Render draws with alpha_ in any
 * state, even idle.
 */
#include "services/media/black_blender.h"

#include <algorithm>
#include <cstdint>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/logical_screen.h"
#include "services/camera.h"
#include "services/media/approach.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr float kDefaultSpeed = 300.0f;

}  // namespace

void CBlackBlender::Start(bool fromBlack, bool silent, bool keepAlpha, std::optional<float> speed) {
    speed_ = speed.value_or(kDefaultSpeed);
    // Drops a black event still owed by a fade that this one interrupts.
    blackPending_ = false;
    if (!fromBlack) {
        state_ = kToBlack;
        alpha_ = 0.0f;
        return;
    }
    if (!keepAlpha) {
        alpha_ = 255.0f;
    }
    state_ = kFromBlack;
    if (!silent) {
        g_eventDispatcher.Fire(kFaderEvents, kFaderBlack, this);
    }
}

void CBlackBlender::Update(float) {
    static constexpr float kBlack = 255.0f;
    static constexpr float kClear = 0.0f;
    switch (state_) {
        case kToBlack:
            if (!ApproachValueSnap(&alpha_, &kBlack, speed_)) {
                state_ = kFromBlack;
                blackPending_ = true;
            }
            break;
        case kFromBlack:
            if (blackPending_) {
                blackPending_ = false;
                g_eventDispatcher.Fire(kFaderEvents, kFaderBlack, this);
                // A handler that started another fade keeps it: it runs from the next update.
                // Stepped on toward 0 here, a new fade to black (alpha 0) ended at once.
                if (state_ != kFromBlack) {
                    break;
                }
            }
            if (!ApproachValueSnap(&alpha_, &kClear, speed_)) {
                state_ = kFinishing;
            }
            break;
        case kFinishing:
            // Idle is set before the event, so a Start made by the handler is not overwritten.
            state_ = kIdle;
            g_eventDispatcher.Fire(kFaderEvents, kFaderDone, this);
            break;
        default:
            break;
    }
}

void CBlackBlender::Render() const {
    RenderBlackOverlay(alpha_);
}

void CBlackBlender::Reset() {
    state_ = kIdle;
    blackPending_ = false;
    alpha_ = 0.0f;
}

void CBlackBlender::SetDefaultSpeed() {
    speed_ = kDefaultSpeed;
}

bool CBlackBlender::ClearAlpha() {
    if (g_resourceManager == nullptr) {
        return false;
    }
    alpha_ = 0.0f;
    return true;
}

void RenderBlackOverlay(float alpha) {
    const auto width = static_cast<float>(LogicalScreenSize().width);
    const hgeVector corners[4] = {
        {-512.0f, 0.0f}, {width + 512.0f, 0.0f}, {width + 512.0f, 1024.0f}, {-512.0f, 1024.0f}};
    // Alpha is truncated into the top byte over zero colour bytes: 127.9 gives 0x7F000000. The
    // clamp stops a negative alpha from turning into a large unsigned one.
    const uint32_t colour = static_cast<uint32_t>(std::clamp(static_cast<int>(alpha), 0, 255)) << 24;
    hgeQuad quad{};
    quad.blend = BLEND_ALPHABLEND | BLEND_COLORMUL | BLEND_NOZWRITE;
    for (int i = 0; i < 4; ++i) {
        const hgeVector p = ScreenToWorld(corners[i]);
        quad.v[i] = {p.x, p.y, 0.5f, colour, 0.0f, 0.0f};
    }
    RenderQuadWorld(quad);
}

void RenderFadeSprite(float alpha) {
    hgeSprite* sprite = g_fadeSprite;
    if (sprite == nullptr || alpha < 1.0f) {
        return;
    }
    // Without the cap an alpha of 300 (0x12C) would wrap to 0x2C in the shift.
    const auto whole = static_cast<uint32_t>(std::min(alpha, 255.0f));
    sprite->SetColor((whole << 24) | (sprite->GetColor() & 0x00FFFFFFu));
    sprite->RenderEx(0.0f, 0.0f, 0.0f, 64.0f);
}
