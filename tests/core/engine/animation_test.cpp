#include "core/engine/animation.h"

#include <vector>

#include "engine_fixture.h"

namespace {

constexpr float kFps = 4.0f;
constexpr float kFrameTime = 0.25f;

class AnimationTest : public EngineTest {
protected:
    // Frames in one row of a 64-wide strip, 8 wide each.
    hgeAnimation Strip(int frames) { return hgeAnimation(strip_, frames, kFps, 0, 0, 8, 8); }
    void SetUp() override {
        EngineTest::SetUp();
        strip_ = MakeTexture(64, 8, [](int, int) { return 0xFFFFFFFF; });
    }
    HTEXTURE strip_ = nullptr;
};

// The frame after each of n updates of one frame time.
std::vector<int> Frames(hgeAnimation& anim, int n) {
    std::vector<int> frames;
    for (int i = 0; i < n; ++i) {
        anim.Update(kFrameTime);
        frames.push_back(anim.GetFrame());
    }
    return frames;
}

TEST_F(AnimationTest, Modes) {
    // The first update starts the run (and draws its pause, here 0); later ones step.
    const struct {
        int mode;
        std::vector<int> frames;
        bool playingAtEnd;
    } cases[] = {
        {HGEANIM_FWD | HGEANIM_LOOP, {0, 1, 2, 0, 1}, true},
        {HGEANIM_FWD | HGEANIM_NOLOOP, {0, 1, 2, 2, 2}, false},
        {HGEANIM_REV | HGEANIM_NOLOOP, {2, 1, 0, 0, 0}, false},
        {HGEANIM_REV | HGEANIM_LOOP, {2, 1, 0, 2, 1}, true},
        {HGEANIM_PINGPONG | HGEANIM_LOOP, {0, 1, 2, 1, 0, 1, 2}, true},
        {HGEANIM_PINGPONG | HGEANIM_NOLOOP, {0, 1, 2, 1, 0, 0, 0}, false},
        {HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP, {2, 1, 0, 1, 2, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        hgeAnimation anim = Strip(3);
        anim.SetMode(c.mode);
        anim.Play();
        EXPECT_EQ(Frames(anim, static_cast<int>(c.frames.size())), c.frames);
        EXPECT_EQ(anim.IsPlaying(), c.playingAtEnd);
    }
}

// A long update drains every whole frame time, also past the end of a run that stops: what is
// left is less than one frame time (the next part of a sequence starts from it).
TEST_F(AnimationTest, ALongUpdateDrainsWholeFrameTimesPastTheEndOfTheRun) {
    hgeAnimation anim = Strip(3);
    anim.SetMode(HGEANIM_FWD | HGEANIM_NOLOOP);
    anim.Play();
    anim.Update(kFrameTime);
    anim.Update(10.0f * kFrameTime);
    EXPECT_EQ(anim.GetFrame(), 2);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_LT(anim.GetTimeSinceLastFrame(), kFrameTime);
}

TEST_F(AnimationTest, WrappedAndWaiting) {
    hgeAnimation anim = Strip(3);
    anim.Play();
    EXPECT_TRUE(anim.IsWaiting());
    anim.Update(kFrameTime);
    EXPECT_TRUE(anim.IsWaiting());  // the run has started but no frame has stepped
    anim.Update(kFrameTime);
    EXPECT_FALSE(anim.IsWaiting());
    EXPECT_FALSE(anim.IsWrapped());
    anim.Update(kFrameTime);
    anim.Update(kFrameTime);
    EXPECT_EQ(anim.GetFrame(), 0);
    EXPECT_TRUE(anim.IsWrapped());
    anim.Update(kFrameTime);
    EXPECT_FALSE(anim.IsWrapped());
}

TEST_F(AnimationTest, PauseFromSetDelayRunsBeforeTheRunsOwnPause) {
    hgeAnimation anim = Strip(3);
    anim.SetDelay(1, 1);
    anim.Play();
    // One second of the pause drawn by SetDelay, then one of the pause drawn at the start.
    const std::vector<int> frames = Frames(anim, 9);
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 2}));
}

TEST_F(AnimationTest, StoppedAnimationDoesNotAdvance) {
    hgeAnimation anim = Strip(3);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_EQ(Frames(anim, 3), (std::vector<int>{0, 0, 0}));
    anim.Play();
    Frames(anim, 2);
    anim.Stop();
    EXPECT_EQ(Frames(anim, 2), (std::vector<int>{1, 1}));
    anim.Resume();
    EXPECT_EQ(Frames(anim, 1), (std::vector<int>{2}));
}

TEST_F(AnimationTest, FramesContinueOnTheNextRow) {
    // 64 wide image, frames 24 by 16: two per row, frame 2 starts the second row.
    HTEXTURE tex = MakeTexture(64, 64, [](int x, int y) {
        const uint32_t column = static_cast<uint32_t>(x / 24) * 0x80;
        const uint32_t row = static_cast<uint32_t>(y / 16) * 0x40;
        return 0xFF000000 | column << 16 | row << 8 | 0xFF;
    });
    hgeAnimation anim(tex, 3, kFps, 0, 0, 24, 16);
    const struct {
        int frame;
        uint32_t colour;
    } cases[] = {{0, 0xFF0000FF}, {1, 0xFF8000FF}, {2, 0xFF0040FF}, {3, 0xFF0000FF}, {-1, 0xFF0040FF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        anim.SetFrame(c.frame);
        Draw([&] { anim.Render(10, 10); });
        ExpectProbes({{12, 12, c.colour}, {32, 24, c.colour}, {34, 12, kBackground}});
    }
}

TEST_F(AnimationTest, FrameSpanSetsTheTexelExtent) {
    HTEXTURE tex = MakeTexture(32, 8, [](int x, int) { return x < 4 ? 0xFFFF0000 : 0xFF00FF00; });
    hgeAnimation anim(tex, 4, kFps, 0, 0, 8, 8);
    anim.SetFrameSpan(0, 0, 4, 8);  // 4 texels shown over 8 pixels: only red
    Draw([&] { anim.Render(10, 10); });
    ExpectProbes({{11, 12, 0xFFFF0000}, {17, 12, 0xFFFF0000}});
}

}  // namespace
