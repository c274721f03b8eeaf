/*
 * Keeps the engine's time, moved on by one Tick per frame after Start has reset it, either by a
 * fixed step or by the real time passed.
 */
#include "engine/frame_timer.h"

#include <algorithm>
#include <thread>

namespace {

// A stall (a debugger, a slow load) must not hand the game one huge step.
constexpr float kLongestRealDelta = 0.25f;

}  // namespace

void FrameTimer::Start(float fixedDelta) {
    fixedDelta_ = fixedDelta;
    time_ = delta_ = secondStart_ = 0;
    framesThisSecond_ = fps_ = 0;
    last_ = Clock::now();
}

void FrameTimer::Tick(int frameLimit) {
    if (fixedDelta_ > 0) {
        delta_ = fixedDelta_;
    } else {
        if (frameLimit > 0) {
            // Waits from the last tick, not from now, so the frame's own work counts: at limit 50,
            // 15 ms of work leaves 5 ms.
            std::this_thread::sleep_until(last_ + std::chrono::duration<double>(1.0 / frameLimit));
        }
        Clock::time_point now = Clock::now();
        delta_ = std::min(std::chrono::duration<float>(now - last_).count(), kLongestRealDelta);
        last_ = now;
    }
    time_ += delta_;
    ++framesThisSecond_;
    if (time_ - secondStart_ >= 1.0f) {
        fps_ = framesThisSecond_;
        framesThisSecond_ = 0;
        secondStart_ = time_;
    }
}
