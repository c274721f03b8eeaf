/*
 * Runs a video object with no video manager bound, to show that each call in its life cycle
 * returns quietly and that it never counts as playing.
 */
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/headless_engine.h"
#include "services/media/sprite_drawing.h"
#include "services/media/theora_object.h"

namespace {

class NoVideoModuleTest : public HeadlessEngine {
protected:
    void SetUp() override { StartEngine(); }
};

TEST_F(NoVideoModuleTest, VideoOpensNothingAndIsFinishedAtOnce) {
    ASSERT_EQ(g_videoManager, nullptr);
    CTheoraObject video;
    video.fade = true;
    EXPECT_FALSE(video.Open("Data/Video/pre_menu.ogv"));
    video.SetLoop(true);
    video.Play();
    EXPECT_FALSE(video.IsPlaying());
    // The counter is compared after two rendered frames, so a stray draw of an empty frame would
    // show up.
    const int drawn = g_spriteDrawCount;
    RunFrames(
        2, [&] { video.Update(0.1f); }, [&] { video.Render(); });
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_TRUE(video.IsOverlayIdle());
    EXPECT_EQ(g_spriteDrawCount, drawn);
    video.Restart();
    video.Stop(true);
    EXPECT_EQ(video.clip, nullptr);
}

}  // namespace
