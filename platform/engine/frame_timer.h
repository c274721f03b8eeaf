// Frame clock: a fixed step per frame when headless, the steady clock otherwise.
#pragma once

#include <chrono>

class FrameTimer {
public:
    // fixedDelta > 0: every frame lasts exactly that long.
    void Start(float fixedDelta);
    // Called once per frame before the frame callback; frameLimit > 0 caps the real rate.
    void Tick(int frameLimit);
    [[nodiscard]] float Time() const { return time_; }
    [[nodiscard]] float Delta() const { return delta_; }
    // Frames counted over the last whole second of engine time.
    [[nodiscard]] int Fps() const { return fps_; }

private:
    using Clock = std::chrono::steady_clock;
    float fixedDelta_ = 0;
    float time_ = 0, delta_ = 0;
    float secondStart_ = 0;
    int framesThisSecond_ = 0, fps_ = 0;
    Clock::time_point last_{};
};
