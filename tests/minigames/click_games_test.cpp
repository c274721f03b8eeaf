// The three small click games on the word-game screen, the field at (100, 100): the lamp
// lock, the code lock and the pot of add-the-right-ingredient.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/engine/sprite.h"
#include "minigames/click_games/adds_correct.h"
#include "minigames/dials_and_locks/lamp_lock_game.h"
#include "minigames/dials_and_locks/lock_code_game.h"
#include "scenes/location_state.h"
#include "template_cell_text.h"
#include "word_game_fixture.h"

namespace {

// Three buttons in a row at the top; the first toggles lamp 1, the second lamps 2 and 3, the
// third lamps 1 and 2. Three lamps of two states below.
std::string LampLock() {
    return FieldWith(CellText(0, 0, Links(Link(1)) + Roles(1)) + CellText(64, 0, Links(Link(2) + Link(3)) + Roles(1)) +
                     CellText(128, 0, Links(Link(1) + Link(2)) + Roles(1)) + CellText(0, 100, Roles(2, 1), {}, 2) +
                     CellText(64, 100, Roles(2, 2), {}, 2) + CellText(128, 100, Roles(2, 3), {}, 2));
}

// Buttons roll wheel 1 by +1, wheel 1 by -2 and wheel 1 and 2 by 0; two wheels of ten
// states, wheel 1 from state 0 wanting 8, wheel 2 wanting its first state 3.
std::string CodeLock() {
    const std::string wheel1 = CellText(0, 100, Roles(2, 1), Tag("first_state", 0) + Tag("need_state", 8), 10);
    const std::string wheel2 = CellText(64, 100, Roles(2, 2), Tag("first_state", 3) + Tag("need_state", 3), 10);
    return FieldWith(CellText(0, 0, Links(Link(1, 1.0f)) + Roles(1)) + CellText(64, 0, Links(Link(1, -2.0f)) + Roles(1)) +
                     CellText(128, 0, Links(Link(1, 0.0f) + Link(2, 0.0f)) + Roles(1)) + wheel1 + wheel2);
}

}  // namespace

class ClickGameTest : public WordGameTest {
protected:
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    template <class Game>
    Game& Start(const std::string& description, int gameType) {
        Describe("TWordsDesc", description);
        record_.game_type = gameType;
        auto game = std::make_unique<Game>();
        Game& started = *game;
        game_ = std::move(game);
        Own(*game_, {});
        EXPECT_TRUE(game_->LoadDescription(record_.path.c_str()));
        EXPECT_TRUE(game_->Init());
        return started;
    }
    TSpriteStates& At(size_t j) { return game_->Cells()[j]; }

    std::unique_ptr<CTemplateMiniGame> game_;
};

TEST_F(ClickGameTest, LampsToggleByTheirButtonsAndTheLockOpensWhenAllAreLit) {
    struct Case {
        std::vector<int> presses;
        bool solved;
    };
    const Case cases[] = {
        {{0, 1}, true},
        {{0, 0, 1}, false},  // a second press puts its lamps back
        {{2, 1}, false},     // lamp 2 toggled twice
        {{2, 1, 2, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.presses));
        CLampLockGame& lock = Start<CLampLockGame>(LampLock(), 66);
        ASSERT_EQ(lock.m_lamps.size(), 3u);
        for (int press : c.presses) {
            lock.OnCellAction(press);
        }
        EXPECT_EQ(lock.IsSolved(), c.solved);
        EXPECT_EQ(lock.m_fieldSolved, c.solved);
    }
}

TEST_F(ClickGameTest, ALampLockWithoutLampsIsNeverSolvedAndKeepsNoSave) {
    CLampLockGame& lock = Start<CLampLockGame>(FieldWith(CellText(0, 0, Links(Link(1)) + Roles(1))), 66);
    lock.OnCellAction(0);
    EXPECT_FALSE(lock.IsSolved());
    EXPECT_TRUE(lock.Serialize().empty());
    TLocationState host;
    host.stateText4 = "<Serialize/>";
    EXPECT_FALSE(lock.Activate(&host, false));
}

// The pointer comes over the first button (frame 1) and clicks it (2), then the second (25,
// 26): a button acts once its pressed look has faded in.
class LampClickTest : public ClickGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "1 move 108 116\n" + ClickAt(2, 108, 116) + "25 move 172 116\n" + ClickAt(26, 172, 116);
    }
};

TEST_F(LampClickTest, ClicksOnTheButtonsOpenTheLock) {
    CLampLockGame& lock = Start<CLampLockGame>(LampLock(), 66);
    Play(lock, 24);
    EXPECT_EQ(At(3).current_state, 1);
    EXPECT_FALSE(lock.m_fieldSolved);
    Play(lock, 24);
    EXPECT_TRUE(lock.m_fieldSolved);
}

TEST_F(ClickGameTest, WheelsRollStepByStepToTheirCode) {
    struct Case {
        std::vector<int> presses;
        int wheel;
        bool solved;
    };
    const Case cases[] = {
        {{0}, 9, false},  // +1 from state 0 wraps to the last state
        {{0, 0}, 8, true},
        {{1}, 2, false},  // negative amounts count up
        {{1, 2}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.presses));
        CLockCodeGame& lock = Start<CLockCodeGame>(CodeLock(), 65);
        for (int press : c.presses) {
            lock.OnCellAction(press);
            EXPECT_TRUE(lock.m_busy);
            EXPECT_FALSE(lock.IsSolved()) << "never while a roll runs";
            Play(lock, 90);
            EXPECT_FALSE(lock.m_busy);
        }
        EXPECT_EQ(At(3).current_state, c.wheel);
        EXPECT_EQ(At(4).current_state, 3);
        EXPECT_EQ(lock.IsSolved(), c.solved);
    }
}

TEST_F(ClickGameTest, APressDuringARollIsIgnoredAndTheRollDrawsClippedSymbols) {
    CLockCodeGame& lock = Start<CLockCodeGame>(CodeLock(), 65);
    lock.OnCellAction(1);
    ASSERT_EQ(lock.m_rolls.size(), 1u);
    lock.OnCellAction(0);
    EXPECT_EQ(lock.m_rolls.size(), 1u) << "busy";
    Play(lock, 3);
    ASSERT_TRUE(lock.m_busy);
    EXPECT_GT(lock.m_rolls[0].progress, 0.0f);
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    At(3).state_sprites[0]->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(h, 32.0f) << "the clipped rectangle is given back after drawing";
    EXPECT_EQ(y, 0.0f);
    Play(lock, 200);
    EXPECT_EQ(At(3).current_state, 2);
}

TEST_F(ClickGameTest, AZeroRollEndsAtOnce) {
    CLockCodeGame& lock = Start<CLockCodeGame>(CodeLock(), 65);
    lock.OnCellAction(2);
    EXPECT_EQ(lock.m_rolls.size(), 2u);
    Play(lock, 1);
    EXPECT_FALSE(lock.m_busy);
    EXPECT_FALSE(lock.m_rollSoundPlaying);
    EXPECT_EQ(At(3).current_state, 0);
}

namespace {

// The pot is the "cell" picture at the field's origin (opaque on screen from (100, 100) to
// (116, 132)); three ingredients to its right.
std::string Kitchen(int maxCount) {
    std::string cells;
    for (int i = 0; i < 3; ++i) {
        cells += CellText(64.0f + 64.0f * static_cast<float>(i), 0, {}, "<icon_spt>cell</icon_spt><drop_spt>cell</drop_spt>");
    }
    return FieldWith(cells, Tag("max_count", maxCount) + "<mask_boiler>cell</mask_boiler><steam_time>0.2</steam_time>");
}

constexpr float kPotX = 108.0f;
constexpr float kPotY = 116.0f;

float IngredientX(int i) {
    return 172.0f + 64.0f * static_cast<float>(i);
}

}  // namespace

// Six rounds of six frames: a click on an ingredient, then one on the pot (or beside it in
// round 5); in round 4 the first click lands on no ingredient.
class PotTest : public ClickGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        std::string script;
        for (int round = 0; round < 6; ++round) {
            const int frame = 2 + 6 * round;
            script += ClickAt(frame, round == 4 ? 500.0f : IngredientX(round % 2), kPotY);
            script += ClickAt(frame + 2, round == 5 ? 400.0f : kPotX, kPotY);
        }
        return script;
    }
};

TEST_F(PotTest, RightDropsCountAndAWrongOneStartsAgain) {
    CAddsCorrect& pot = Start<CAddsCorrect>(Kitchen(2), 22);
    Play(pot, 1);
    ASSERT_NE(pot.m_target, -1);
    struct Round {
        int target;
        int hits;
    };
    // Rounds take ingredient 0, 1, 0, 1, nothing, then 1 dropped beside the pot.
    const Round rounds[] = {{0, 1}, {0, 0}, {0, 1}, {1, 2}, {2, 2}, {0, 2}};
    for (size_t round = 0; round < std::size(rounds); ++round) {
        SCOPED_TRACE(round);
        pot.m_target = rounds[round].target;
        Play(pot, 6);
        EXPECT_EQ(pot.m_hits, rounds[round].hits);
        EXPECT_EQ(pot.m_click, CAddsCorrect::kNothingTaken);
        EXPECT_EQ(pot.m_selectedCell, nullptr);
        if (round < 4) {
            EXPECT_EQ(pot.m_feedback, CAddsCorrect::kFeedbackShowing) << "the steam tells right from wrong";
        }
        if (round == 3) {
            EXPECT_TRUE(pot.m_fieldSolved) << "two right drops in a row";
        }
    }
}

TEST_F(ClickGameTest, APotWithoutIngredientsWantsNone) {
    CAddsCorrect& pot = Start<CAddsCorrect>(FieldWith({}, "<max_count>1</max_count>"), 22);
    Play(pot, 3);
    EXPECT_EQ(pot.m_target, -1);
    EXPECT_FALSE(pot.m_fieldSolved);
}
