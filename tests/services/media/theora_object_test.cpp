/*
 * Plays small generated Theora clips through the real video module and checks how the video object
 * opens, fades, overlays, crops, loops, stops and restarts them. Clip() writes a solid red clip to
 * a temporary folder, Start() opens and plays it, and UpdateUntil() steps the engine until a
 * condition holds. Decoding runs on the clip's own threads, so tests wait for states rather than
 * for fixed frames, and count updates only where fades alone set the pace. The manager outlives
 * the tests, while the engine, the render target and the video object are made anew for each.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "engine/hge.h"
#include "os/module.h"
#include "services/media/theora_object.h"
#include "video/clip_files.h"
#include "video/interface/video_theora_manager.h"

namespace {

constexpr uint32_t kRed = 0xC02020;

// The module as the program binds it; it stays loaded for the whole test program.
IVideoTheoraManager* VideoModule() {
    // A static local is initialised on the first call only, so later calls return the same manager
    // without loading the module again.
    static IVideoTheoraManager* manager = [] {
        return os::DescribeModule<GetVideoDescriptionFunc>(os::LoadModule(KELMORA_VIDEO_MODULE), nullptr);
    }();
    return manager;
}

// One engine frame of 1/16 s: the fades move 600 / 16, 130 / 16 and 420 / 16 alpha units
// per update, exactly.
class TheoraObjectTest : public HeadlessEngine {
protected:
    static constexpr float kDt = 0.0625f;

    void SetUp() override {
        // Derived fixtures change frameDt_ and environment_ in their constructors, which run
        // before SetUp(). Changing them later would come after the engine has read its
        // environment.
        environment_.emplace_back("KELMORA_FRAME_DT", frameDt_);
        StartEngine(environment_);
        g_screenWidth = 1024;
        g_videoManager = VideoModule();
        ASSERT_NE(g_videoManager, nullptr);
        // The manager stays the same across tests but the engine is started for each one, so it
        // has to be handed the current device.
        g_videoManager->SetDevice(g_hge->Gfx_GetDevice());
        target_ = g_hge->Target_Create(128, 128, false);
    }
    void TearDown() override {
        // The video object goes first, while the manager, the target and the engine are still
        // there for closing its clip.
        video_.reset();
        g_hge->Target_Free(target_);
        g_videoManager = nullptr;
        HeadlessEngine::TearDown();
    }

    std::string Clip(const std::string& name, int frames, int width = 40, int height = 30) {
        tools::TheoraClipRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        recipe.frames = frames;
        recipe.quality = 63;
        return video_test::WriteClip(folder_, name, recipe, [](int, int, int) { return kRed; });
    }
    void SideFile(const std::string& clip, const char* suffix, const char* number) {
        // The suffix goes after the whole file name, extension included: crop.ogv gets
        // crop.ogv_top_crop beside it.
        video_test::WriteFile(clip + suffix, number);
    }
    CTheoraObject& Start(const std::string& path, bool fade, bool loop = false) {
        // Replaces any earlier video object, so a reference returned by a previous Start() is
        // dangling from here on.
        video_ = std::make_unique<CTheoraObject>();
        video_->fade = fade;
        EXPECT_TRUE(video_->Open(path));
        video_->SetLoop(loop);
        video_->Play();
        return *video_;
    }
    // Updates, each inside an engine frame, until done() holds after one; returns how many
    // ran. The clip's threads decode at their own pace, so each update gives them a moment.
    int UpdateUntil(const std::function<bool()>& done, int limit = 3000) {
        int updates = 0;
        // At least one update runs even if the condition already holds, and the condition is
        // tested exactly once after each update. UpdateFor() relies on that to count.
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            RunFrames(1, [&] { video_->Update(kDt); });
            ++updates;
        } while (!done() && updates < limit);
        // Reaching the limit fails the test, but the count is still returned, so the caller
        // carries on.
        EXPECT_LT(updates, limit) << "not reached";
        return updates;
    }
    int UpdateFor(int count) {
        int updates = 0;
        return UpdateUntil([&] { return ++updates >= count; });
    }
    uint32_t PixelAfterRender(int x, int y) {
        // Draws the current state once more without an update, so a test can read several pixels
        // of one frame. The target is cleared to black first, so 0 means that nothing but black
        // was drawn there.
        g_hge->Gfx_BeginScene(target_);
        g_hge->Gfx_Clear(0xFF000000);
        video_->Render();
        g_hge->Gfx_EndScene();
        HTEXTURE pixels = g_hge->Target_GetTexture(target_);
        const uint32_t* texels = g_hge->Texture_Lock(pixels, true);
        // Rows are 128 texels, the width of the target, so x and y must stay within 0 to 127. The
        // mask drops the alpha.
        const uint32_t pixel = texels[y * 128 + x] & 0xFFFFFF;
        g_hge->Texture_Unlock(pixels);
        return pixel;
    }

    const char* frameDt_ = "0.0625";
    Environment environment_;
    video_test::TempFolder folder_;
    std::unique_ptr<CTheoraObject> video_;
    HTARGET target_ = nullptr;
};

bool Near(uint32_t rgb, uint32_t expected) {
    // Theora is lossy, so each channel may be off by up to 4: against 0xC0, 0xC4 passes and 0xC5
    // does not.
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > 4) {
            return false;
        }
    }
    return true;
}

TEST_F(TheoraObjectTest, OpenFailsSoftlyAndPlayNeedsAnOpenClip) {
    CTheoraObject video;
    EXPECT_FALSE(video.Open(folder_.Path("missing.ogv")));
    video.Play();
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_EQ(video.clip, nullptr);
}

// Start-up leaves the module unbound: the first clip that opens binds it, and plays.
TEST_F(TheoraObjectTest, TheFirstClipBindsTheVideoModule) {
    // Static, so the lambda below can use it without a capture. It is set to zero separately
    // because a repeated run in the same process would keep the old count.
    static int binds = 0;
    binds = 0;
    // Undoes the binding made by SetUp(), so that opening a clip has to call the hook.
    g_videoManager = nullptr;
    g_bindVideoModule = [] {
        ++binds;
        g_videoManager = VideoModule();
    };
    const std::string clip = Clip("first.ogv", 5);
    CTheoraObject& video = Start(clip, false);
    EXPECT_EQ(binds, 1);
    EXPECT_NE(video.clip, nullptr);
    CTheoraObject second;
    EXPECT_TRUE(second.Open(clip));
    EXPECT_EQ(binds, 1);
    // The hook is a global and would stay set for later tests.
    g_bindVideoModule = nullptr;
}

TEST_F(TheoraObjectTest, OpeningALoadedObjectKeepsItsClipUntilItIsClosed) {
    const std::string first = Clip("first.ogv", 5, 40, 30);
    const std::string second = Clip("second.ogv", 5, 24, 16);
    CTheoraObject& video = Start(first, false);
    // The different widths, 40 and 24, tell which file is really loaded: Open() also returns true
    // when it keeps the clip it already has.
    CVideoClip* clip = video.clip;
    EXPECT_TRUE(video.Open(second));
    EXPECT_EQ(video.clip, clip);
    EXPECT_EQ(video.GetPath(), first);
    EXPECT_EQ(g_videoManager->GetWidth(video.clip), 40.0f);
    video.Stop(true);
    EXPECT_EQ(video.clip, nullptr);
    EXPECT_TRUE(video.Open(second));
    EXPECT_EQ(video.GetPath(), second);
    EXPECT_EQ(g_videoManager->GetWidth(video.clip), 24.0f);
}

TEST_F(TheoraObjectTest, WithoutFadeAnEndedClipIsClosedInTheSameUpdate) {
    CTheoraObject& video = Start(Clip("plain.ogv", 4), false);
    UpdateUntil([&] { return !video.IsPlaying(); });
    EXPECT_EQ(video.clip, nullptr);
    EXPECT_EQ(video.GetFrameSprite(), nullptr);
    EXPECT_EQ(video.GetAlpha(), 255.0f);
}

TEST_F(TheoraObjectTest, FadeModeFadesInThenFadesTheFrozenLastFrameOut) {
    CTheoraObject& video = Start(Clip("fade.ogv", 20), true);
    UpdateFor(1);
    EXPECT_EQ(video.GetFadeState(), CTheoraObject::kFadeIn);
    EXPECT_EQ(video.GetAlpha(), 0.0f);
    // The first update leaves the alpha at 0, then each adds 37.5. The seventh step would give
    // 262.5 and is held at 255, where the eighth stays.
    const float expected[] = {37.5f, 75.0f, 112.5f, 150.0f, 187.5f, 225.0f, 255.0f, 255.0f};
    for (float alpha : expected) {
        UpdateFor(1);
        EXPECT_EQ(video.GetAlpha(), alpha);
    }
    UpdateUntil([&] { return video.GetFadeState() == CTheoraObject::kFadeOut; });
    EXPECT_EQ(video.GetAlpha(), 255.0f) << "the end freezes the frame at full alpha";
    ASSERT_NE(video.GetFrameSprite(), nullptr);
    // 255 / 37.5 = 6.8, so the seventh update reaches zero and closes the clip. The playing flag
    // drops one update later, so a null clip does not yet mean that IsPlaying() is false.
    EXPECT_EQ(UpdateUntil([&] { return video.clip == nullptr; }), 7) << "255 at 600 per second";
    EXPECT_TRUE(video.IsPlaying()) << "cleared by the next update";
    UpdateFor(1);
    EXPECT_FALSE(video.IsPlaying());
}

TEST_F(TheoraObjectTest, IntFrameRunsTheEndOverlay) {
    const std::string path = Clip("overlay.ogv", 40);
    // The overlay starts once the decoded frame number has passed 5, long before the 40 frames run
    // out.
    SideFile(path, "_int_frame", "5");
    CTheoraObject& video = Start(path, true);
    UpdateUntil([&] { return video.GetFadeState() == CTheoraObject::kOverlayIn; });
    EXPECT_GT(g_videoManager->GetDecodedFrame(video.clip), 5);
    EXPECT_FALSE(video.IsOverlayIdle());
    EXPECT_NE(PixelAfterRender(2, 2), 0u) << "the frame still shows under the overlay";
    // A step is 130 / 16 = 8.125, and 255 / 8.125 = 31.4 needs 32 updates. The one that entered
    // the state was the first of them, so 31 remain.
    EXPECT_EQ(UpdateUntil([&] { return video.GetFadeState() == CTheoraObject::kBlackHold; }), 31)
        << "255 at 130 per second, the update that entered the overlay counted";
    EXPECT_EQ(video.GetOverlayAlpha(), 255.0f);
    EXPECT_EQ(PixelAfterRender(2, 2), 0u) << "black hold: only the overlay";
    // The hold lasts 0.5 / 0.0625 = 8 updates. Fading out moves 26.25 a step, and 255 / 26.25 =
    // 9.7 takes 10; the clip stays open until that is over.
    EXPECT_EQ(UpdateUntil([&] { return video.GetFadeState() == CTheoraObject::kOverlayOut; }), 8) << "0.5 s";
    EXPECT_EQ(UpdateUntil([&] { return video.clip == nullptr; }), 10) << "255 at 420 per second";
    EXPECT_TRUE(video.IsOverlayIdle());
    UpdateFor(1);
    EXPECT_FALSE(video.IsPlaying());
}

TEST_F(TheoraObjectTest, CropsCutTheTopRowsAndLeftColumnsInPlace) {
    const std::string path = Clip("crop.ogv", 10);
    SideFile(path, "_top_crop", "10");
    SideFile(path, "_left_crop", "20");
    CTheoraObject& video = Start(path, false);
    video.x = 30.0f;
    video.y = 40.0f;
    UpdateFor(1);
    // Uncropped, the 40 x 30 frame at (30, 40) covers x 30 to 69 and y 40 to 69. The crops leave
    // 50 to 69 both ways. The points are the first and last pixels drawn, their neighbours just
    // outside, and (31, 41), which would be red if the picture had moved to the corner.
    const struct {
        int x, y;
        bool drawn;
    } cases[] = {
        {50, 50, true},  {69, 69, true},  {49, 60, false}, {60, 49, false},
        {70, 60, false}, {60, 70, false}, {31, 41, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(Near(PixelAfterRender(c.x, c.y), kRed), c.drawn);
    }
}

TEST_F(TheoraObjectTest, MaxAlphaCapsTheFrame) {
    CTheoraObject& video = Start(Clip("half.ogv", 10), false);
    video.maxAlpha = 128;
    UpdateFor(1);
    EXPECT_EQ(video.GetAlpha(), 255.0f);
    // Over black, 0xC0 becomes 192 * 128 / 255 = 96 and 0x20 becomes 16. GetAlpha() still reports
    // 255, so the cap applies only when drawing.
    const uint32_t half = ((0xC0 * 128 / 255) << 16) | ((0x20 * 128 / 255) << 8) | (0x20 * 128 / 255);
    EXPECT_TRUE(Near(PixelAfterRender(5, 5), half)) << std::hex << PixelAfterRender(5, 5);
}

TEST_F(TheoraObjectTest, LoopingClipKeepsPlaying) {
    // Longer than the module's 20-frame ring, so its decoder cannot reach the end of the
    // stream before the loop flag is set (the flag does not revive a stream that ended).
    CTheoraObject& video = Start(Clip("loop.ogv", 24, 16, 16), false, true);
    UpdateFor(80);
    EXPECT_TRUE(video.IsPlaying());
    EXPECT_NE(video.clip, nullptr);
}

TEST_F(TheoraObjectTest, StopClosesAtOnceOnlyWithoutFade) {
    const std::string path = Clip("stop.ogv", 10);
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "fade" : "plain");
        CTheoraObject& video = Start(path, fade);
        UpdateFor(1);
        // Without fade the clip and its sprite are gone on return. With fade the object is no
        // longer playing but does not count as stopped either, and it keeps both.
        video.Stop(true);
        EXPECT_FALSE(video.IsPlaying());
        EXPECT_EQ(video.IsStopped(), !fade);
        EXPECT_EQ(video.clip == nullptr, !fade);
        EXPECT_EQ(video.GetFrameSprite() == nullptr, !fade) << "a fading clip keeps its frame on screen";
    }
}

TEST_F(TheoraObjectTest, RestartPlaysTheStoredClipAgain) {
    const std::string path = Clip("again.ogv", 3);
    CTheoraObject& video = Start(path, false);
    UpdateUntil([&] { return !video.IsPlaying(); });
    // The ended clip has already been closed, so this has to open it again from the path the
    // object kept.
    video.Restart();
    EXPECT_TRUE(video.IsPlaying());
    EXPECT_FALSE(video.IsStopped());
    EXPECT_EQ(video.GetPath(), path);
}

// Frames so short that the fade-in has not reached half a unit of alpha when the clip ends.
class TheoraObjectShortFrameTest : public TheoraObjectTest {
protected:
    // One update adds 600 * 0.00001 = 0.006, so about 83 fit below the 0.5 limit. Updates are
    // still passed kDt, so the test relies on the fade following the engine's frame time and not
    // that argument.
    TheoraObjectShortFrameTest() { frameDt_ = "0.00001"; }
};

TEST_F(TheoraObjectShortFrameTest, FadeModeClipEndsAtOnceWhenItsAlphaIsStillNearZero) {
    CTheoraObject& video = Start(Clip("short.ogv", 1), true);
    UpdateUntil([&] { return video.clip == nullptr; });
    EXPECT_LT(video.GetAlpha(), 0.5f);
    EXPECT_FALSE(video.IsPlaying()) << "closed in the update that found the end, without a fade-out";
    EXPECT_EQ(video.GetFrameSprite(), nullptr);
}

// Z held from the first frame.
class TheoraObjectSnapshotTest : public TheoraObjectTest {
protected:
    TheoraObjectSnapshotTest() {
        const std::string script = folder_.Path("hold_z.txt");
        video_test::WriteFile(script, "1 down Z\n");
        environment_.emplace_back("KELMORA_INPUT", script);
    }
    void TearDown() override {
        g_switches = {};
        // Leaves the temporary folder before folder_ is destroyed, and keeps later tests from
        // running inside it.
        std::filesystem::current_path(previous_);
        TheoraObjectTest::TearDown();
    }

    std::filesystem::path previous_ = std::filesystem::current_path();
};

TEST_F(TheoraObjectSnapshotTest, HoldingZWithCheatsSavesTheFrame) {
    // ScreenShots is a relative path, so the snapshot lands in the temporary folder.
    std::filesystem::current_path(folder_.Path(""));
    CTheoraObject& video = Start(Clip("snap.ogv", 5), false);
    RunFrames(
        1, [&] { video.Update(kDt); }, [&] { video.Render(); });
    EXPECT_FALSE(std::filesystem::exists("ScreenShots")) << "not without cheats_on";
    g_switches.cheatsOn = true;
    RunFrames(
        1, [&] { video.Update(kDt); }, [&] { video.Render(); });
    ASSERT_TRUE(std::filesystem::exists("ScreenShots"));
    int snapshots = 0;
    for (const auto& entry : std::filesystem::directory_iterator("ScreenShots")) {
        EXPECT_EQ(entry.path().filename().string().rfind("theora_", 0), 0u);
        EXPECT_EQ(entry.path().extension(), ".png");
        ++snapshots;
    }
    // Z is down in both frames, but only the second ran with cheats on.
    EXPECT_EQ(snapshots, 1);
}

}  // namespace
