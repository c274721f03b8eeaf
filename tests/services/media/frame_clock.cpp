/*
 * Runs the engine loop for a given number of frames; the engine takes a plain function as its
 * frame callback, so the step and the count are kept in file globals.
 */
#include "frame_clock.h"

#include <cstdlib>

#include "engine/hge.h"

namespace {

std::function<void(float)> g_step;
int g_clockFramesLeft = 0;

bool ClockFrame() {
    g_step(FrameClockTest::kDt);
    // Returning true ends the engine's loop, here after the last requested frame.
    return --g_clockFramesLeft <= 0;
}

}  // namespace

void FrameClockTest::SetUp() {
    setenv("KELMORA_HEADLESS", "1", 1);
    setenv("KELMORA_FRAME_DT", "0.0625", 1);
    MediaTest::SetUp();
}

void FrameClockTest::TearDown() {
    MediaTest::TearDown();
    unsetenv("KELMORA_FRAME_DT");
}

void FrameClockTest::Frames(int frames, const std::function<void(float)>& step) {
    if (frames <= 0) {
        return;
    }
    g_step = step;
    g_clockFramesLeft = frames;
    hge_->System_SetState(HGE_FRAMEFUNC, ClockFrame);
    ASSERT_TRUE(hge_->System_Start());
}
