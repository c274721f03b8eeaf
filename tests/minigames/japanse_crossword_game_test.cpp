// The group toggle crossword on the word-game screen, the field at (100, 100): group 1 of two
// squares wanting state 1, group 2 of one square already right, their clue cells below, and
// optionally group 3 without a clue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/records/minigame_save.h"
#include "minigames/click_games/japanse_crossword_game.h"
#include "minigames/save/mini_game_serialize.h"
#include "scenes/location_state.h"
#include "template_cell_text.h"
#include "word_game_fixture.h"

namespace {

std::string Square(float x, int group, int need) {
    return CellText(x, 0, Roles(0, group), Tag("need_state", need), 2);
}

std::string Crossword(bool cluelessGroup) {
    std::string cells = Square(0, 1, 1) + Square(64, 1, 1) + Square(128, 2, 0) + CellText(0, 100, Roles(1, 1), {}, 2) +
                        CellText(64, 100, Roles(1, 2), {}, 2);
    if (cluelessGroup) {
        cells += Square(192, 3, 1);
    }
    return FieldWith(cells);
}

}  // namespace

// Clicks on the first square (frame 2), the second (5) and the first again (8).
class CrosswordTest : public WordGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickAt(2, 108, 116) + ClickAt(5, 172, 116) + ClickAt(8, 108, 116);
    }
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    void Start(bool cluelessGroup) {
        Describe("TWordsDesc", Crossword(cluelessGroup));
        record_.game_type = 73;
        game_ = std::make_unique<CJapanseCrosswordGame>();
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    TSpriteStates& At(size_t j) { return game_->Cells()[j]; }

    std::unique_ptr<CJapanseCrosswordGame> game_;
};

// With and without a group that has no clue cell.
class CrosswordGroupTest : public CrosswordTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CrosswordGroupTest, GroupsLockWhenRightAndLightTheirClues) {
    const bool clueless = GetParam();
    Start(clueless);
    Play(*game_, 1);
    EXPECT_TRUE(game_->IsLocked(&At(2))) << "a group right from the start locks at once";
    EXPECT_EQ(At(4).current_state, 1);
    Play(*game_, 3);
    EXPECT_EQ(At(0).current_state, 1);
    EXPECT_FALSE(game_->IsLocked(&At(0))) << "its partner is still wrong";
    EXPECT_EQ(At(3).current_state, 0);
    Play(*game_, 3);
    EXPECT_TRUE(game_->IsLocked(&At(0)));
    EXPECT_TRUE(game_->IsLocked(&At(1)));
    EXPECT_EQ(At(3).current_state, 1) << "the last right square lights the clue in the same frame";
    Play(*game_, 3);
    EXPECT_EQ(At(0).current_state, 1) << "a locked square no longer flips";
    EXPECT_EQ(game_->IsSolved(), !clueless) << "a group without a clue never locks";
    EXPECT_EQ(game_->m_fieldSolved, !clueless);
    if (clueless) {
        EXPECT_FALSE(game_->IsLocked(&At(5)));
    }
}

INSTANTIATE_TEST_SUITE_P(CluelessGroup, CrosswordGroupTest, ::testing::Bool());

TEST_F(CrosswordTest, TheSaveRestoresEveryCellAndRefusesAnotherNumberOfCells) {
    Start(false);
    At(0).current_state = 1;
    At(1).current_state = 1;
    TLocationState host;
    ASSERT_TRUE(game_->StoreState(&host));
    EXPECT_NE(host.stateText4.find("<int_array"), std::string::npos) << host.stateText4;

    Start(false);
    EXPECT_FALSE(game_->Activate(&host, false));
    EXPECT_EQ(At(0).current_state, 1);
    EXPECT_EQ(At(1).current_state, 1);
    Play(*game_, 1);
    EXPECT_TRUE(game_->IsSolved()) << "the locks come back with the first frame";

    // One value per cell restores them all, a state a cell has no picture for too; a list of
    // another length is refused as a whole, with a log line, and the description's states stay.
    const struct {
        std::vector<int> states;
        bool restored;
    } cases[] = {{{1, 1, 0, 0, 7}, true}, {{1, 1, 0, 0, 0, 0}, false}, {{1, 1, 0, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.states));
        Start(false);
        bool restored = false;
        const std::vector<std::string> log =
            LogOf([&] { restored = game_->Deserialize(WriteSaveRecord(TSerializeIntArray{c.states})); });
        EXPECT_EQ(restored, c.restored);
        EXPECT_EQ(At(0).current_state, c.restored ? 1 : 0);
        EXPECT_EQ(At(1).current_state, c.restored ? 1 : 0);
        EXPECT_EQ(At(4).current_state, c.restored ? 7 : 0);
        if (c.restored) {
            EXPECT_TRUE(log.empty());
        } else {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find("a save text is refused (it lists another number of cells: \"" +
                                  std::to_string(c.states.size()) + "\")"),
                      std::string::npos)
                << log[0];
        }
    }
}
