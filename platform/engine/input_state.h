// Keyboard and mouse as the game sees them: held keys, what changed this frame, the mouse.
// Fed by the window's events or by an input script; read through the engine interface.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>

#include "engine/window.h"

class InputState final : public IWindowInput {
public:
    // Forgets this frame's changes; held keys and the mouse stay. A key that went down and
    // up within the last frame is released now.
    void BeginFrame();

    void PressKey(int key) override;
    // A key that went down in this frame stays held until the next frame, so a tap shorter
    // than a frame is still seen by the frame that reads the keys.
    void ReleaseKey(int key) override;
    // Characters typed faster than the frame rate wait in a queue: each frame hands out one.
    void TypeChar(int utf16Unit) override;
    // Where the system's pointer now is: the game's pointer follows it at the mouse speed, so
    // at any speed but 1 it travels that share of the system pointer's way.
    void MoveMouseTo(float x, float y) override;
    // Pointer motion of the system, scaled by the mouse speed.
    void MoveMouseBy(float dx, float dy);
    void Scroll(int steps) override { wheel_ += steps; }
    void SetMouseOver(bool over) override { mouseOver_ = over; }
    // Every key up; for focus changes.
    void ReleaseAll() override;

    void GetMousePos(float* x, float* y) const;
    // The program places the pointer: the system's pointer is taken there too.
    void SetMousePos(float x, float y);
    // The system's pointer stands apart from the game's (it moved at a slowed speed).
    [[nodiscard]] bool PointerApart() const { return mouseX_ != systemX_ || mouseY_ != systemY_; }
    [[nodiscard]] int Wheel() const { return wheel_; }
    [[nodiscard]] bool MouseOver() const { return mouseOver_; }
    [[nodiscard]] bool KeyDown(int key) const { return Valid(key) && wentDown_[key]; }
    [[nodiscard]] bool KeyUp(int key) const { return Valid(key) && wentUp_[key]; }
    [[nodiscard]] bool KeyHeld(int key) const { return Valid(key) && held_[key]; }
    [[nodiscard]] int FrameKey() const { return frameKey_; }
    [[nodiscard]] int FrameChar() const { return typed_.empty() ? 0 : typed_.front(); }
    void SetMouseSpeed(float factor) { speed_ = factor; }
    [[nodiscard]] float MouseSpeed() const { return speed_; }

private:
    static bool Valid(int key) { return key > 0 && key < kKeys; }
    static constexpr int kKeys = 256;
    // More waiting characters than any typist makes between two frames are dropped.
    static constexpr size_t kMaxTyped = 256;

    std::bitset<kKeys> held_, wentDown_, wentUp_, releaseNextFrame_;
    std::deque<uint16_t> typed_;
    int frameKey_ = 0, wheel_ = 0;
    float mouseX_ = 0, mouseY_ = 0, speed_ = 1;
    float systemX_ = 0, systemY_ = 0;
    bool mouseOver_ = true;
};
