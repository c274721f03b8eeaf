/*
 * Keeps the key, mouse and typed-character state for one frame at a time. BeginFrame clears the
 * last frame's key changes, so it must come before the new frame's events are fed in. A key
 * pressed and released within one frame stays held until the next BeginFrame, so a short tap is
 * still seen.
 */
#include "engine/input_state.h"

#include "engine/hge.h"

void InputState::BeginFrame() {
    wentDown_.reset();
    wentUp_ = releaseNextFrame_;
    held_ &= ~releaseNextFrame_;
    releaseNextFrame_.reset();
    frameKey_ = wheel_ = 0;
    // The last frame's character has been handed out.
    if (!typed_.empty()) {
        typed_.pop_front();
    }
}

// A repeat while the key is held makes no new press or character, but it cancels a pending
// release.
void InputState::PressKey(int key) {
    if (!Valid(key)) {
        return;
    }
    if (!held_[key]) {
        wentDown_[key] = true;
        // As on Windows, these keys are characters too: text fields and dialogs read them so.
        if (key == HGEK_BACKSPACE || key == HGEK_TAB || key == HGEK_ENTER || key == HGEK_ESCAPE) {
            TypeChar(key);
        }
    }
    held_[key] = true;
    releaseNextFrame_[key] = false;
    if (frameKey_ == 0) {
        frameKey_ = key;
    }
}

void InputState::ReleaseKey(int key) {
    if (!Valid(key) || !held_[key]) {
        return;
    }
    if (wentDown_[key]) {
        releaseNextFrame_[key] = true;
        return;
    }
    held_[key] = false;
    wentUp_[key] = true;
}

void InputState::TypeChar(int utf16Unit) {
    if (utf16Unit > 0 && utf16Unit <= 0xFFFF && typed_.size() < kMaxTyped) {
        typed_.push_back(static_cast<uint16_t>(utf16Unit));
    }
}

void InputState::MoveMouseTo(float x, float y) {
    if (speed_ == 1.0f) {
        mouseX_ = x;
        mouseY_ = y;
    } else {
        // Scales only the change: at speed 2, a system move from 100 to 110 shifts the mouse by
        // 20.
        MoveMouseBy(x - systemX_, y - systemY_);
    }
    systemX_ = x;
    systemY_ = y;
}

void InputState::MoveMouseBy(float dx, float dy) {
    mouseX_ += dx * speed_;
    mouseY_ += dy * speed_;
}

// Both positions are set so that the next scaled move is measured from here.
void InputState::SetMousePos(float x, float y) {
    mouseX_ = systemX_ = x;
    mouseY_ = systemY_ = y;
}

void InputState::ReleaseAll() {
    for (int key = 1; key < kKeys; ++key) {
        ReleaseKey(key);
    }
}

void InputState::GetMousePos(float* x, float* y) const {
    if (x) {
        *x = mouseX_;
    }
    if (y) {
        *y = mouseY_;
    }
}
