/*
 * Steps a sprite through the frames of a texture. Update gathers elapsed time and, for each whole
 * frame time, asks TurnAtEnd whether to go on, turn round or stop; SetFrame then has ApplyFrame
 * turn the frame number into a texture rectangle. Play must come first, as Update does nothing
 * while the run is stopped.
 */
#include "core/engine/animation.h"

#include <cmath>

hgeAnimation::hgeAnimation(HTEXTURE tex, int frames, float fps, float x, float y, float w, float h)
    : hgeSprite(tex, x, y, w, h), frameTime_(1.0f / fps), frames_(frames) {
    imageWidth_ = tex != nullptr ? hge_->Texture_GetWidth(tex, true) : 0;
    SetFrame(0);
}

void hgeAnimation::Play() {
    // -1 marks a fresh run: the first Update past the pause sets the clock to 0 instead of adding
    // its dt, and draws a new pause.
    sinceLastFrame_ = -1.0f;
    playing_ = true;
    waiting_ = true;
    const bool reverse = (mode_ & HGEANIM_REV) != 0;
    step_ = reverse ? -1 : 1;
    SetFrame(reverse ? frames_ - 1 : 0);
}

void hgeAnimation::SetMode(int mode, bool resetFrame) {
    mode_ = mode;
    const bool reverse = (mode_ & HGEANIM_REV) != 0;
    step_ = reverse ? -1 : 1;
    if (resetFrame) {
        SetFrame(reverse ? frames_ - 1 : 0);
    }
}

void hgeAnimation::SetDelay(float min, float max) {
    pauseMin_ = min;
    pauseMax_ = max;
    pause_ = hge_->Random_Float(min, max);
}

void hgeAnimation::EndRun() {
    playing_ = false;
    pause_ = hge_->Random_Float(pauseMin_, pauseMax_);
}

// Returns false when the run stops, leaving the last shown frame in place. With '-' the step goes
// ahead and ApplyFrame wraps it. Mode 2 with 4 frames shows 0 1 2 3 2 1 0: next = 4 turns the step
// to -1, and next = -1 stops.
bool hgeAnimation::TurnAtEnd(int next) {
    // Per mode 0..7 (reverse 1, ping-pong 2, loop 4): past the last frame, and before the first.
    static constexpr char kPastLast[8] = {'s', '-', 'r', 's', '-', '-', 'r', 'r'};
    static constexpr char kBeforeFirst[8] = {'-', 's', 's', 'r', '-', '-', 'r', 'r'};
    const char action = next == frames_ ? kPastLast[mode_ & 7] : next < 0 ? kBeforeFirst[mode_ & 7] : '-';
    if (action == 's') {
        EndRun();
        return false;
    }
    if (action == 'r') {
        step_ = -step_;
    }
    return true;
}

void hgeAnimation::Update(float dt) {
    if (!playing_) {
        return;
    }
    pause_ -= dt;
    if (pause_ > 0.0f) {
        return;
    }
    waiting_ = true;
    wrapped_ = false;
    if (sinceLastFrame_ == -1.0f) {
        sinceLastFrame_ = 0.0f;
        pause_ = hge_->Random_Float(pauseMin_, pauseMax_);
    } else {
        sinceLastFrame_ += dt;
    }
    // Every whole frame time is drained, also once the run has stopped (each further step
    // at the end stops it again). A speed of 0 or below (a bad script) never steps rather
    // than looping for ever.
    while (frameTime_ > 0.0f && sinceLastFrame_ >= frameTime_) {
        // The remainder is kept so that timing does not drift: 0.25 s at 0.1 s a frame steps twice
        // and leaves 0.05.
        sinceLastFrame_ -= frameTime_;
        waiting_ = false;
        if (TurnAtEnd(frame_ + step_)) {
            SetFrame(frame_ + step_);
            // Stays true if any step in this call landed on frame 0, even when later steps moved
            // on.
            wrapped_ = wrapped_ || frame_ == 0;
        }
    }
}

void hgeAnimation::SetFrame(int n) {
    ApplyFrame(n, width_, height_);
}

// The position arguments are ignored: the corner comes from the current frame, and only the size
// of the span changes.
void hgeAnimation::SetFrameSpan(float, float, float w, float h) {
    ApplyFrame(frame_, w, h);
}

void hgeAnimation::ApplyFrame(int n, float spanW, float spanH) {
    const int w = static_cast<int>(std::round(width_));
    if (w == 0 || frames_ <= 0) {
        return;
    }
    const int columns = imageWidth_ / w;
    if (static_cast<float>(imageWidth_) < width_) {
        width_ = static_cast<float>(imageWidth_);
    }
    n %= frames_;
    if (n < 0) {
        n += frames_;
    }
    frame_ = n;
    float left = tx_ + static_cast<float>(n) * width_;
    float top = ty_;
    // Frames past the right edge continue on lower rows, which start at x = 0 rather than tx_.
    // With a 256-wide image, 64x64 frames and tx_ = 0, frame 5 loses the first row's 4, so n = 1
    // gives left 64 and top ty_ + 64.
    if (left > static_cast<float>(imageWidth_) - width_) {
        const int perRow = static_cast<int>(std::round(width_));
        // Without a texture the clamp above makes width_ 0, which must not reach the division.
        if (perRow == 0) {
            return;
        }
        n -= static_cast<int>(std::round(static_cast<float>(imageWidth_) - tx_)) / perRow;
        if (columns == 0) {
            return;
        }
        left = width_ * static_cast<float>(n % columns);
        top += height_ * static_cast<float>(n / columns + 1);
    }
    SetTexCoords(left, top, left + spanW, top + spanH);
    ReapplyFlip();
}
