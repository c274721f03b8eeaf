// The terminal keypad on the word-game screen: keys 0 to 3 (cells 0 to 3), the enter key
// (cell 4), the clear key (cell 5) and the four display places (cells 6 to 9); the code is
// the cells 2, 0, 3, 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "minigames/click_games/terminal_game.h"
#include "template_cell_text.h"
#include "word_game_fixture.h"

namespace {

// Drives the terminal keypad by calling its cell actions directly, without the mouse, and compares
// the typed entry, the display and the solved flag. Keypad writes the description as text, Start
// loads and initialises a game from it, then Press and Display work on cells by index. Those
// indices come from the order in which Keypad appends the cells, so a change there must be carried
// into the constants and tests here.
constexpr int kEnter = 4;
constexpr int kClear = 5;

std::string Keypad(int displayPlaces, bool demonstrated) {
    std::string cells;
    for (int key = 0; key < 4; ++key) {
        // The key's role equals its cell index, so the numbers in the words list below are both
        // roles and cells.
        cells += CellText(static_cast<float>(40 * key), 0, Roles(key));
    }
    cells += CellText(0, 40, Roles(CTerminalGame::kEnterKey)) + CellText(40, 40, Roles(CTerminalGame::kClearKey));
    for (int place = 0; place < displayPlaces; ++place) {
        // A place shows state 0 while empty and the key's value plus one otherwise, so keys 0 to 3
        // need the states 0 to 4.
        cells += CellText(static_cast<float>(40 * place), 80, Roles(CTerminalGame::kFirstDisplay + place), {}, 5);
    }
    const std::string timing = "<wait_press_demo>0.1</wait_press_demo><wait_demo_step>0.2</wait_demo_step>"
                               "<pause_time>0</pause_time>";
    return FieldWith(cells, timing + "<words>2 0 3 1</words>" + (demonstrated ? "" : "<type_no_demo>1</type_no_demo>"));
}

}  // namespace

class TerminalTest : public WordGameTest {
protected:
    void TearDown() override {
        // The game must go before the base class takes down the screen it was loaded on.
        game_.reset();
        WordGameTest::TearDown();
    }
    // Returns the result of Init alone; a failed load is reported here as a test failure of its
    // own.
    bool Start(int displayPlaces = 4, bool demonstrated = false) {
        Describe("TWordsDesc", Keypad(displayPlaces, demonstrated));
        record_.game_type = 58;
        game_ = std::make_unique<CTerminalGame>();
        Own(*game_, {});
        EXPECT_TRUE(game_->LoadDescription(record_.path.c_str()));
        return game_->Init();
    }
    void Press(const std::vector<int>& cells) {
        for (int cell : cells) {
            game_->OnCellAction(cell);
        }
    }
    [[nodiscard]] std::vector<int> Display() {
        std::vector<int> states;
        // Fixed to cells 6 to 9, so it may only be called on a keypad with all four places.
        for (size_t place = 6; place < 10; ++place) {
            states.push_back(game_->Cells()[place].current_state);
        }
        return states;
    }

    std::unique_ptr<CTerminalGame> game_;
};

TEST_F(TerminalTest, OnlyTheCodeConfirmedByEnterSolves) {
    struct Case {
        const char* what;
        std::vector<int> presses;
        bool solved;
        // What m_input holds after the last press: a right code stays in it, while enter on a
        // wrong or short one empties it.
        std::vector<int> entry;
    };
    const Case cases[] = {
        {"the code, not confirmed", {2, 0, 3, 1}, false, {2, 0, 3, 1}},
        {"the code and enter", {2, 0, 3, 1, kEnter}, true, {2, 0, 3, 1}},
        {"a wrong code and enter", {2, 0, 1, 3, kEnter}, false, {}},
        {"a short entry and enter", {2, 0, 3, kEnter}, false, {}},
        {"a key after a full entry starts a new one", {1, 1, 1, 1, 2}, false, {2}},
        {"the clear key", {2, 0, kClear}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Start());
        Play(*game_, 3);
        ASSERT_EQ(game_->m_state, CPressButtonsGame::kPlayerTurn);
        Press(c.presses);
        Play(*game_, 1);
        EXPECT_EQ(game_->m_input, c.entry);
        EXPECT_EQ(game_->IsSolved(), c.solved);
        std::vector<int> shown(4, 0);
        for (size_t i = 0; i < c.entry.size(); ++i) {
            // The entry 2, 0, 3, 1 shows as 3, 1, 4, 2, and the entry 2 alone as 3, 0, 0, 0.
            shown[i] = c.entry[i] + 1;  // key cell i stands for the value i
        }
        EXPECT_EQ(Display(), shown);
    }
}

TEST_F(TerminalTest, InitNeedsAllFourDisplayPlaces) {
    // The description with three places still loads; it is Init that refuses it.
    const auto log = LogOf([&] { EXPECT_FALSE(Start(3)); });
    EXPECT_TRUE(std::ranges::any_of(log, [](const std::string& l) { return l.find("display place 1444") != std::string::npos; }));
    EXPECT_TRUE(Start(4));
}

// The keypad first types the code itself; none of those presses is the player's entry.
TEST_F(TerminalTest, TheDemonstrationIsNoEntry) {
    ASSERT_TRUE(Start(4, true));
    EXPECT_FALSE(game_->IsCellActive(&game_->Cells()[0]));
    for (int frame = 0; frame < 120; ++frame) {
        Play(*game_, 1);
        // Checked after each frame, since an entry made and cleared again within the demonstration
        // would not show at the end.
        EXPECT_TRUE(game_->m_input.empty()) << frame;
    }
    EXPECT_EQ(game_->m_state, CPressButtonsGame::kPlayerTurn);
    EXPECT_FALSE(game_->IsSolved());
}
