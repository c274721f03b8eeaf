// The well-mixing game with real clips of the video module, on the "cell" picture of the
// word-game screen; the field at (100, 100). The well is cell 0 with three pictures;
// ingredients 1, 2 and 3 each play a short clip; a splash and an overlay cell follow.
// Frames are 1/16 s; the clips decode on the module's threads, so each frame gives them a
// moment.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/globals.h"
#include "engine/hge.h"
#include "minigames/press_games/mix_well_game.h"
#include "os/module.h"
#include "template_cell_text.h"
#include "video/clip_files.h"
#include "video/interface/video_theora_manager.h"
#include "word_game_fixture.h"

namespace {

// The module as the program binds it; it stays loaded for the whole test program.
IVideoTheoraManager* VideoModule() {
    static IVideoTheoraManager* manager = [] {
        return os::DescribeModule<GetVideoDescriptionFunc>(os::LoadModule(KELMORA_VIDEO_MODULE), nullptr);
    }();
    return manager;
}

std::string Ingredient(float x, const std::string& clip) {
    return CellText(x, 0.0f, Tag("mutex", 0) + "<movie>" + clip + "</movie>",
                    "<user_float1>0.5</user_float1><user_float2>0.2</user_float2><user_float3>0.1</user_float3>", 2);
}

class MixWellTest : public WordGameTest {
protected:
    void SetUp() override {
        WordGameTest::SetUp();
        g_videoManager = VideoModule();
        ASSERT_NE(g_videoManager, nullptr);
        g_videoManager->SetDevice(g_hge->Gfx_GetDevice());
        tools::TheoraClipRecipe recipe;
        recipe.width = 32;
        recipe.height = 32;
        recipe.frames = 4;
        recipe.quality = 63;
        clip_ = video_test::WriteClip(folder_, "pour.ogv", recipe, [](int, int, int) { return 0x2040C0u; });
    }
    void TearDown() override {
        game_.reset();
        g_videoManager = nullptr;
        WordGameTest::TearDown();
    }
    // The ingredients' clips, in order. Demonstrated, each press of the demonstration is held
    // a second, a second apart; otherwise the player may press at once.
    void Start(const std::string& words, const std::vector<std::string>& clips, bool demonstrated = false) {
        const std::string well = CellText(300.0f, 0.0f, Tag("mutex", CMixWellGame::kWell), {}, 3);
        const std::string cells = well + Ingredient(0, clips[0]) + Ingredient(64, clips[1]) + Ingredient(128, clips[2]) +
                                  CellText(300.0f, 64.0f, Tag("mutex", CMixWellGame::kSplash)) +
                                  CellText(300.0f, 128.0f, Tag("mutex", CMixWellGame::kOverlay));
        const std::string demonstration = demonstrated
                                              ? "<wait_press_demo>1</wait_press_demo><wait_demo_step>1</wait_demo_step>"
                                                "<words>" + words + "</words>"
                                              : "<words>" + words + "</words><type_no_demo>1</type_no_demo>";
        Describe("TWordsDesc", FieldWith(cells, demonstration + "<user_sound1>wrong_mix</user_sound1>"));
        record_.game_type = 51;
        game_ = std::make_unique<CMixWellGame>();
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
        if (!demonstrated) {
            Play(*game_, 2);
            ASSERT_EQ(game_->m_state, CPressButtonsGame::kPlayerTurn);
        }
    }
    // Frames until done() holds after one; false when it does not come.
    bool PlayUntil(const std::function<bool()>& done, int limit = 600) {
        for (int frame = 0; frame < limit; ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Play(*game_, 1);
            if (done()) {
                return true;
            }
        }
        return false;
    }
    // The ingredient goes in; its clip runs with the input blocked until it is over.
    void AddAndWait(int ingredient) {
        game_->OnCellAction(ingredient);
        Play(*game_, 1);
        EXPECT_TRUE(game_->m_clip.IsPlaying());
        EXPECT_EQ(game_->m_state, CPressButtonsGame::kBlocked);
        EXPECT_FALSE(game_->IsCellActive(&game_->Cells()[2])) << "one clip at a time";
        EXPECT_EQ(game_->Cells()[static_cast<size_t>(ingredient)].current_state, 1);
        EXPECT_GT(game_->Cells()[4].display_countdown, 0.0f) << "the splash shows";
        ASSERT_TRUE(PlayUntil([this] { return game_->m_state == CPressButtonsGame::kPlayerTurn; }));
    }
    int WellState() { return game_->m_well->current_state; }

    video_test::TempFolder folder_;
    std::string clip_;
    std::unique_ptr<CMixWellGame> game_;
};

TEST_F(MixWellTest, TheRightMixFillsTheWellAndIsSolvedOnceClipAndFadeAreOver) {
    Start("1 3", {clip_, clip_, clip_});
    AddAndWait(1);
    EXPECT_EQ(WellState(), 1) << "the first ingredient's index";
    EXPECT_FALSE(game_->m_fieldSolved);
    game_->OnCellAction(3);
    Play(*game_, 1);
    EXPECT_FALSE(game_->m_fieldSolved) << "the last clip is still running";
    ASSERT_TRUE(PlayUntil([this] { return !game_->m_clip.IsPlaying(); }));
    EXPECT_EQ(WellState(), 4) << "input and target lengths";
    EXPECT_GT(game_->m_fadeAlpha, 0.0f);
    EXPECT_NE(game_->m_fadePicture1, nullptr);
    EXPECT_EQ(game_->m_fadePicture2, nullptr) << "the well has no picture for state 3";
    EXPECT_FALSE(game_->m_fieldSolved) << "the cross-fade is still running";
    ASSERT_TRUE(PlayUntil([this] { return game_->m_fieldSolved; }));
    EXPECT_EQ(game_->m_fadeAlpha, 0.0f);
    EXPECT_EQ(game_->m_fadeSpeed, 170.0f) << "the right reaction fired";
    EXPECT_EQ(WellState(), 4) << "drawn without a picture: none is out of range";
}

TEST_F(MixWellTest, AWrongMixEmptiesTheWellWithTheWrongReaction) {
    Start("1 3", {clip_, clip_, clip_});
    AddAndWait(1);
    game_->OnCellAction(2);
    EXPECT_TRUE(game_->m_wrongMix);
    EXPECT_TRUE(game_->m_input.empty());
    Play(*game_, 1);
    EXPECT_FALSE(game_->m_reactionPending) << "a wrong mix reacts within half a second";
    EXPECT_EQ(game_->m_fadeSpeed, 770.0f);
    ASSERT_TRUE(PlayUntil([this] { return game_->m_state == CPressButtonsGame::kPlayerTurn; }));
    EXPECT_EQ(WellState(), 0);
    for (size_t j = 1; j <= 3; ++j) {
        EXPECT_EQ(game_->Cells()[j].current_state, 0) << "every ingredient back";
    }
    AddAndWait(1);
    game_->OnCellAction(3);
    ASSERT_TRUE(PlayUntil([this] { return game_->m_fieldSolved; }));
}

TEST_F(MixWellTest, AMissingClipIsLoggedAndTheIngredientGoesInWithoutIt) {
    const std::string missing = folder_.Path("missing.ogv");
    Start("2 1 3", {missing, missing, missing});
    const std::vector<std::string> log = LogOf([this] { game_->OnCellAction(2); });
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Mixing game: the clip \"" + missing + "\" could not be opened"),
              std::string::npos)
        << log[0];
    EXPECT_FALSE(game_->m_clip.IsPlaying());
    Play(*game_, 1);
    EXPECT_EQ(WellState(), 2);
    EXPECT_EQ(game_->m_state, CPressButtonsGame::kPlayerTurn);
    EXPECT_TRUE(game_->IsCellActive(&game_->Cells()[1]));
    game_->OnCellAction(1);
    Play(*game_, 1);
    EXPECT_EQ(WellState(), 5);
    game_->OnCellAction(3);
    Play(*game_, 1);
    EXPECT_EQ(WellState(), 6);
    EXPECT_EQ(game_->m_fadePicture1, nullptr) << "state 5 has no picture";
    ASSERT_TRUE(PlayUntil([this] { return game_->m_fieldSolved; })) << "the fade runs without a picture";
}

TEST_F(MixWellTest, AResetEmptiesTheWellAndGivesTheIngredientsBack) {
    Start("1 3", {clip_, clip_, clip_});
    AddAndWait(1);
    ASSERT_EQ(WellState(), 1);
    game_->Restart();
    Play(*game_, 1);
    EXPECT_EQ(WellState(), 0);
    EXPECT_EQ(game_->Cells()[1].current_state, 0) << "the ingredient is back on its shelf";
    AddAndWait(1);
    game_->OnCellAction(3);
    ASSERT_TRUE(PlayUntil([this] { return game_->m_fieldSolved; })) << "the mix starts again from the first ingredient";
}

// The reset button lets go of an ingredient the demonstration holds down: that press will never
// be reported, so the player's own next press of it must go into the mix.
TEST_F(MixWellTest, AResetDuringTheDemonstrationLetsThePlayersNextPressIn) {
    Start("1 3", {clip_, clip_, clip_}, true);
    ASSERT_TRUE(PlayUntil([this] { return game_->Cells()[1].display_mode == 2; })) << "the demonstration presses it";
    game_->ResetToStart();
    ASSERT_TRUE(PlayUntil([this] { return game_->m_state == CPressButtonsGame::kPlayerTurn; }));
    game_->OnCellAction(1);
    EXPECT_EQ(game_->m_input, std::vector<int>{1});
}

}  // namespace
