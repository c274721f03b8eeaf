// The pouring game with a real pouring clip: the video module decodes on its own threads, so
// each frame gives it a moment. The clip is 48 by 32 pixels, red on its left half and blue on
// its right, and plays 200 pixels right of the destination's position, clear of the vessels.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "beer_mix_fixture.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "engine/hge.h"
#include "os/module.h"
#include "video/clip_files.h"
#include "video/interface/video_theora_manager.h"

namespace {

constexpr uint32_t kRed = 0xC02020;
constexpr uint32_t kBlue = 0x2020C0;
constexpr int kClipWidth = 48;
constexpr int kClipHeight = 32;
// The clip stands at the destination's own position (the second vessel's, (64, 0)), which
// does not count the field's place on the screen, plus the entry's offset.
constexpr int kClipX = 64 + 200;
constexpr int kClipY = 0;

// The module as the program binds it; it stays loaded for the whole test program.
IVideoTheoraManager* VideoModule() {
    static IVideoTheoraManager* manager = [] {
        return os::DescribeModule<GetVideoDescriptionFunc>(os::LoadModule(KELMORA_VIDEO_MODULE), nullptr);
    }();
    return manager;
}

class BeerMixClipTest : public BeerMixTest {
protected:
    void SetUp() override {
        BeerMixTest::SetUp();
        g_videoManager = VideoModule();
        ASSERT_NE(g_videoManager, nullptr);
        g_videoManager->SetDevice(g_hge->Gfx_GetDevice());
        tools::TheoraClipRecipe recipe;
        recipe.width = kClipWidth;
        recipe.height = kClipHeight;
        recipe.frames = 12;
        recipe.quality = 63;
        clip_ = video_test::WriteClip(folder_, "pour.ogv", recipe,
                                      [](int, int x, int) { return x < kClipWidth / 2 ? kRed : kBlue; });
    }
    void TearDown() override {
        game_.reset();
        g_videoManager = nullptr;
        BeerMixTest::TearDown();
    }
    // The first vessel's clip entry for the second vessel (its "second_mutex" is 2).
    [[nodiscard]] std::string ClipEntry(bool mirrored) const {
        return Entry(Tag("int_value", 2) + "<vec_value><x>200</x><y>0</y></vec_value>" +
                     Tag("bool_value", mirrored ? 1 : 0) + "<string_value>" + clip_ + "</string_value>");
    }
    // One frame, then a moment for the decoding threads.
    void Step() {
        Play(*game_, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    [[nodiscard]] uint32_t ClipPixel(int x) {
        HTARGET target = g_hge->Target_Create(512, 256, false);
        const uint32_t pixel = TargetPixelAfter(target, 512, kClipX + x, kClipY + kClipHeight / 2,
                                                [this] { game_->RenderBackground(); });
        g_hge->Target_Free(target);
        return pixel & 0xFFFFFFu;
    }

    video_test::TempFolder folder_;
    std::string clip_;
};

bool Near(uint32_t pixel, uint32_t rgb) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((rgb >> shift) & 0xFF);
        if (a - b > 40 || b - a > 40) {
            return false;
        }
    }
    return true;
}

TEST_F(BeerMixClipTest, TheClipPlaysMirroredAsItsEntrySaysAndHoldsTheSolve) {
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        CBeerMixGame& game = Start(Board("5 1 0", "-1 3 -1", ClipEntry(mirrored)));
        PourFirstIntoSecond();
        int frames = 0;
        while (!game.ClipPlaying() && frames++ < 60) {
            Step();
        }
        ASSERT_TRUE(game.ClipPlaying());
        EXPECT_EQ(game.m_vessels[0]->flip_x, mirrored) << "the vessel pours mirrored with its clip";
        EXPECT_EQ(Levels(), (std::vector<int>{3, 3, 0})) << "the target is met while the clip plays";
        for (int i = 0; i < 3; ++i) {
            Step();
        }
        EXPECT_TRUE(Near(ClipPixel(4), mirrored ? kBlue : kRed)) << std::hex << ClipPixel(4);
        EXPECT_TRUE(Near(ClipPixel(kClipWidth - 4), mirrored ? kRed : kBlue)) << std::hex << ClipPixel(kClipWidth - 4);
        for (frames = 0; game.ClipPlaying() && frames < 200; ++frames) {
            EXPECT_FALSE(game.m_fieldSolved) << "never while the clip plays";
            Step();
        }
        EXPECT_FALSE(game.ClipPlaying());
        EXPECT_FALSE(game.m_vessels[0]->flip_x);
        for (frames = 0; !game.m_fieldSolved && frames < 30; ++frames) {
            Step();
        }
        EXPECT_TRUE(game.m_fieldSolved);
        EXPECT_GE(frames, 11) << "0.7 s after the clip";
    }
}

}  // namespace
