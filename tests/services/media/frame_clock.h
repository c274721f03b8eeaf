// Media tests on frames of 1/16 s of the headless engine's clock, with files in memory.
#pragma once

#include <functional>

#include "media_fixture.h"

class FrameClockTest : public MediaTest {
public:
    static constexpr float kDt = 0.0625f;

protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the engine's loop for `frames` frames, each calling step(kDt).
    void Frames(int frames, const std::function<void(float)>& step);
};
