/*
 * Runs a test's step callback for a set number of engine frames, through a frame function that
 * counts them down and then stops the loop.
 */
#include "frame_clock.h"

#include <cstdlib>

#include "engine/hge.h"

namespace {

std::function<void(float)> g_step;
int g_framesLeft = 0;

bool Frame() {
    g_step(FrameClockTest::kDt);
    return --g_framesLeft <= 0;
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
    // Frame steps before it counts, so a count of 0 would otherwise still run one step.
    if (frames <= 0) {
        return;
    }
    g_step = step;
    g_framesLeft = frames;
    hge_->System_SetState(HGE_FRAMEFUNC, Frame);
    ASSERT_TRUE(hge_->System_Start());
}
