// The press-sequence game on the "cell" picture of the word-game screen (32 pixels square,
// opaque on its left half, hot spot at its corner); the field at (100, 100), buttons 64
// pixels apart. Frames are 1/16 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/hge.h"
#include "minigames/press_games/press_buttons_game.h"
#include "scenes/location_state.h"
#include "word_game_fixture.h"

namespace {

using State = CPressButtonsGame::SequenceState;

// The buttons stand in a row, button i at x = 64 * i. A mutex of 0 makes a cell a button, while
// PressDescription passes 100 for a cell that must not react.
std::string Buttons(int count, int mutex = 0) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        list += "<Sprite><States><action>cell</action></States><States_Press><action>cell_press</action></States_Press>"
                "<mutex>" + std::to_string(mutex) + "</mutex><position><x>" + std::to_string(64 * i) +
                "</x><y>0</y></position></Sprite>";
    }
    return list;
}

// The members of the description after the cells, in the record's order.
struct Order {
    // A single order, written as cell numbers between spaces. Words fills this and leaves phrases
    // empty; Phrases does the opposite.
    std::string words;
    std::vector<std::string> phrases;
    bool noDemo = false;
    bool replay = false;
    // Seconds a demonstrated button stays pressed; 0.1 s is less than two frames.
    float pressTime = 0.1f;
    // Raw tag text appended at the end of the description, empty unless a test wants the glow.
    std::string superLight;
};

Order Words(const std::string& words, bool noDemo = false) {
    Order order;
    order.words = words;
    order.noDemo = noDemo;
    return order;
}

Order Phrases(std::vector<std::string> phrases, bool replay = false, float pressTime = 0.1f) {
    Order order;
    order.phrases = std::move(phrases);
    order.replay = replay;
    order.pressTime = pressTime;
    return order;
}

// The decoration cell comes after the buttons, so its index equals the button count: 3 by default.
// It starts its own row at x = 0 and therefore lies on button 0.
std::string PressDescription(const Order& order, int buttons) {
    std::string body = "<Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
                       "<Sprites_Desc_States>" + Buttons(buttons) + Buttons(1, 100) + "</Sprites_Desc_States>";
    // The replay switch is the first value of this array, and the array is left out when there is
    // no replay.
    if (order.replay) {
        body += "<int_vec_array><value><bool_value>1</bool_value></value></int_vec_array>";
    }
    // At 16 frames a second the step wait of 0.25 s is 4 frames and the pause of 0.5 s is 8, which
    // is what the frame limits in the tests have to cover.
    body += "<wait_press_demo>" + std::to_string(order.pressTime) + "</wait_press_demo>"
            "<wait_demo_step>0.25</wait_demo_step><pause_time>0.5</pause_time>";
    body += "<words>" + order.words + "</words><words_array>";
    for (const std::string& phrase : order.phrases) {
        body += "<action>" + phrase + "</action>";
    }
    body += "</words_array>";
    if (order.noDemo) {
        body += "<type_no_demo>1</type_no_demo>";
    }
    return body + order.superLight;
}

class PressGameTest : public WordGameTest {
protected:
    void Start(const Order& order, int buttons = 3) {
        Describe("TWordsDesc", PressDescription(order, buttons));
        record_.game_type = 21;
        game_ = std::make_unique<CPressButtonsGame>();
        Own(*game_, {});
        // The description must be loaded before Init. No saved state is involved, so Activate is
        // not called.
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    // Plays until the player's turn with every button released, as a player sees it; false
    // when that does not come within the frames.
    bool WaitForTurn(int frames = 80) {
        // The condition is checked before each frame, so nothing is played if the turn has already
        // come. Waiting for the release matters because the last demonstrated button can still be
        // down when the state changes. The default of 80 frames is 5 s.
        for (int i = 0; i < frames; ++i) {
            if (game_->m_state == State::kPlayerTurn && !AnyPressed()) {
                return true;
            }
            Play(*game_, 1);
        }
        return false;
    }
    bool AnyPressed() {
        // A display_mode of 2 is the pressed look.
        return std::any_of(game_->Cells().begin(), game_->Cells().end(),
                           [](const TSpriteStates& cell) { return cell.display_mode == 2; });
    }
    // The player's presses, each reported as the template reports a released button.
    void Press(const std::vector<int>& cells) {
        // These calls skip the pointer and the IsCellActive check, so callers wait for the
        // player's turn first.
        for (int cell : cells) {
            game_->OnCellAction(cell);
        }
    }

    std::unique_ptr<CPressButtonsGame> game_;
};

TEST_F(PressGameTest, TheDemonstrationPressesTheOrderAndIsNotTheEntry) {
    Start(Words("2 0 2"));
    EXPECT_EQ(game_->m_state, State::kPause);
    EXPECT_FALSE(game_->IsCellActive(&game_->Cells()[0])) << "no presses before the player's turn";
    std::vector<int> shown;
    for (int frame = 0; frame < 60 && game_->m_state != State::kPlayerTurn; ++frame) {
        // The looks before the frame are kept so that only a change into the pressed look is
        // counted. A button held for several frames counts once, and button 2, pressed at both
        // ends of the order, counts twice.
        std::vector<int> before;
        for (const TSpriteStates& cell : game_->Cells()) {
            before.push_back(cell.display_mode);
        }
        Play(*game_, 1);
        for (size_t i = 0; i < game_->Cells().size(); ++i) {
            if (game_->Cells()[i].display_mode == 2 && before[i] != 2) {
                shown.push_back(static_cast<int>(i));
            }
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 0, 2}));
    ASSERT_EQ(game_->m_state, State::kPlayerTurn);
    // The last demonstrated button may still be held when the turn begins. Six frames outlast its
    // 0.1 s, so a late report would show up in m_input by now.
    Play(*game_, 6);
    EXPECT_TRUE(game_->m_input.empty()) << "demonstrated presses are never the player's entry";
    EXPECT_TRUE(game_->IsCellActive(&game_->Cells()[0]));
    EXPECT_FALSE(game_->IsCellActive(&game_->Cells()[3])) << "a mutex of 100 is decoration";
    EXPECT_FALSE(game_->m_fieldSolved);
}

TEST_F(PressGameTest, ScriptsOfPresses) {
    // With a demonstration, a press is judged at once: for the order 2 0 2 the entry 2, 1 fails at
    // its second press. Without one, only the latest presses count: 0, 2, 1, 1, 2 ends in 1, 2 and
    // solves that order, and wrong presses cause no flash.
    const struct {
        const char* name;
        Order order;
        std::vector<std::vector<int>> turns;  // the presses of each player's turn
        int state;
        // Counts the phrases entered, so it equals the number of phrases once all are done: 1 for
        // a single order, 3 for three. A wrong press sets it to 0, and it is also 0 during the
        // replay.
        int phrase;
        bool solved;
    } cases[] = {
        {"the order entered", Words("2 0 2"), {{2, 0, 2}}, State::kPlayerTurn, 1, true},
        {"a wrong press flashes before the end", Words("2 0 2"), {{2, 1}}, State::kFlash, 0, false},
        {"a full wrong entry flashes", Words("2 0"), {{2, 1}}, State::kFlash, 0, false},
        {"a solved phrase flashes and shows the next", Phrases({"0", "1 2", "2"}), {{0}}, State::kFlash, 1, false},
        {"three phrases entered", Phrases({"0", "1 2", "2"}), {{0}, {1, 2}, {2}}, State::kPlayerTurn, 3, true},
        {"a wrong press in phrase 2 goes back to phrase 0",
         Phrases({"0", "1 2", "2"}),
         {{0}, {1, 2}, {1}},
         State::kFlash,
         0,
         false},
        {"the replay follows the last phrase", Phrases({"0", "1 2"}, true), {{0}, {1, 2}},
         State::kReplay, 0, false},
        {"no demonstration: the order inside a longer run", Words("1 2", true), {{0, 2, 1, 1, 2}},
         State::kPlayerTurn, 1, true},
        {"no demonstration: wrong presses go unpunished", Words("1 2", true), {{2, 2, 0}},
         State::kPlayerTurn, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.order);
        for (const std::vector<int>& turn : c.turns) {
            // From the second turn on, this plays through the flash and the demonstration of the
            // next phrase.
            ASSERT_TRUE(WaitForTurn());
            Press(turn);
        }
        // No frame is played after the last press, so a flash or replay is seen just as it starts.
        EXPECT_EQ(game_->m_state, c.state);
        EXPECT_EQ(game_->m_phraseIndex, c.phrase);
        EXPECT_EQ(game_->m_fieldSolved, c.solved);
    }
}

TEST_F(PressGameTest, WithoutADemonstrationThePlayerMaySoonPress) {
    Start(Words("1", true));
    Play(*game_, 1);
    EXPECT_EQ(game_->m_state, State::kDemonstrating) << "the pause of 0 s ends on the first frame";
    // There is nothing to demonstrate, so this state too lasts a single frame.
    Play(*game_, 1);
    EXPECT_EQ(game_->m_state, State::kPlayerTurn);
}

TEST_F(PressGameTest, AWrongEntryFlashesTheOverlayThenShowsPhraseZeroAgain) {
    Start(Phrases({"0", "1"}));
    ASSERT_TRUE(WaitForTurn());
    Press({0});
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(game_->m_target, std::vector<int>{1});
    // The second phrase asks for button 1. The target falls back to phrase 0 with the press
    // itself, not when the flash is over.
    Press({2});
    EXPECT_EQ(game_->m_target, std::vector<int>{0}) << "back to phrase 0";
    EXPECT_TRUE(game_->m_input.empty());
    float highest = 0.0f;
    // The overlay is back at 0 when the flash ends, so its peak has to be gathered frame by frame.
    // The limit of 40 frames keeps a flash that never ends from hanging the test.
    for (int frame = 0; frame < 40 && game_->m_state == State::kFlash; ++frame) {
        Play(*game_, 1);
        highest = std::max(highest, game_->m_maskAlpha);
    }
    EXPECT_EQ(highest, 255.0f) << "the overlay fades fully in";
    EXPECT_EQ(game_->m_maskAlpha, 0.0f) << "and out again";
    EXPECT_EQ(game_->m_state, State::kDemonstrating);
    ASSERT_TRUE(WaitForTurn());
    // Phrase 0 was already entered once, but after the mistake both phrases are needed again.
    Press({0});
    ASSERT_TRUE(WaitForTurn());
    Press({1});
    EXPECT_TRUE(game_->m_fieldSolved);
}

// The press reports of the replay arrive late (each button stays pressed for 0.5 s while
// the replay presses one every 0.1 s) and a button pressed twice within that time reports
// once: none of them may count as the player's entry.
TEST_F(PressGameTest, TheReplayEndsSolvedAndItsLateReportsChangeNothing) {
    Start(Phrases({"0 1", "1 0"}, true, 0.5f));
    ASSERT_TRUE(WaitForTurn());
    Press({0, 1});
    ASSERT_TRUE(WaitForTurn());
    Press({1, 0});
    ASSERT_EQ(game_->m_state, State::kReplay);
    // The phrases 0 1 and 1 0 meet at button 1, which is therefore pressed twice in a row while
    // still held: the case of one report for two presses.
    EXPECT_EQ(game_->m_target, (std::vector<int>{0, 1, 1, 0})) << "every phrase joined";
    EXPECT_FALSE(game_->m_fieldSolved);
    // 30 frames are 1.875 s, enough for four presses 0.1 s apart and the 0.5 s hold of the last,
    // so the late reports fall inside this run.
    Play(*game_, 30);
    EXPECT_EQ(game_->m_state, State::kDone);
    EXPECT_TRUE(game_->m_input.empty());
    EXPECT_TRUE(game_->m_fieldSolved);
    EXPECT_TRUE(game_->IsSolved());
}

TEST_F(PressGameTest, RestartShowsTheCurrentPhraseAgain) {
    Start(Phrases({"0", "2 1"}));
    ASSERT_TRUE(WaitForTurn());
    Press({0});
    ASSERT_TRUE(WaitForTurn());
    // Half of the phrase 2 1 is entered. If the reset kept this press, the 2 that follows it would
    // be taken as a wrong second entry.
    Press({2});
    game_->ResetToStart();
    EXPECT_TRUE(game_->m_input.empty());
    EXPECT_EQ(game_->m_state, State::kDemonstrating);
    EXPECT_EQ(game_->m_phraseIndex, 1) << "the phrase stays";
    ASSERT_TRUE(WaitForTurn());
    Press({2, 1});
    EXPECT_TRUE(game_->m_fieldSolved);
}

// An empty order asks for nothing: it is entered before any press.
TEST_F(PressGameTest, AnEmptyOrderIsSolvedAtOnce) {
    // Three ways to have no order: neither words nor phrases, a list with one empty phrase, and
    // empty words without a demonstration.
    for (const Order& order : std::vector<Order>{Order{}, Phrases({""}), Words("", true)}) {
        Start(order);
        // The match holds before any frame; the solved flag is checked only after one has been
        // played.
        EXPECT_TRUE(game_->SequenceMatches());
        Play(*game_, 1);
        EXPECT_TRUE(game_->m_fieldSolved);
    }
}

TEST_F(PressGameTest, OrderTextsReadAsNumbersBetweenSingleSpaces) {
    Start(Words("3 0 x 2"));
    EXPECT_EQ(game_->m_target, (std::vector<int>{3, 0, 0, 2})) << "a part that is no number is 0";
    // With false the numbers are added to the target, with true they replace it. Here 2, 0, 1 join
    // the four entries already there, making seven.
    game_->LoadSequence("2  1", false);
    EXPECT_EQ(game_->m_target, (std::vector<int>{3, 0, 0, 2, 2, 0, 1})) << "two spaces make a 0 entry";
    // An empty text adds no entry at all, unlike the empty part between two spaces, which adds a
    // 0.
    game_->LoadSequence("", false);
    EXPECT_EQ(game_->m_target.size(), 7u);
    game_->LoadSequence("7", true);
    EXPECT_EQ(game_->m_target, std::vector<int>{7});
    game_->m_stepIndex = 0;
    // The argument is a position in the target, not a cell. Position 0 holds 7, but there are only
    // four cells; -1 and 5 lie outside the target of one entry.
    game_->PressDemoCell(0);
    game_->PressDemoCell(-1);
    game_->PressDemoCell(5);
    for (const TSpriteStates& cell : game_->Cells()) {
        EXPECT_EQ(cell.display_mode, 0) << "entries naming no cell are skipped";
    }
}

// The effects are missing from the description: their handles are -1, and starting,
// stopping, moving, drawing and asking them must do nothing.
TEST_F(PressGameTest, MissingEffectsAndNoSaveState) {
    Order glowing = Words("0");
    glowing.superLight = "<super_light>1</super_light>";
    Start(glowing);
    EXPECT_EQ(game_->m_wordsDesc.user_particle1_handle, -1);
    // The super_light tag switches the highlight on for the three buttons and leaves out the
    // decoration at index 3.
    EXPECT_TRUE(game_->Cells()[0].highlight);
    EXPECT_FALSE(game_->Cells()[3].highlight) << "only buttons glow";
    ASSERT_TRUE(WaitForTurn());
    // A wrong press and then the right one, with frames played after each, take the game through
    // both the flash and the solved ending without any effect loaded.
    Press({1});
    Play(*game_, 20);
    ASSERT_TRUE(WaitForTurn());
    Press({0});
    Play(*game_, 40);
    EXPECT_TRUE(game_->m_fieldSolved);

    TLocationState host;
    host.stateText4 = "earlier";
    // The game keeps no progress: StoreState returns false and must leave the text already in the
    // record alone.
    EXPECT_FALSE(game_->StoreState(&host));
    EXPECT_EQ(host.stateText4, "earlier");
    game_ = std::make_unique<CPressButtonsGame>();
    Own(*game_, {});
    // The record still holds "earlier", which is no state of this game. Activate succeeds all the
    // same and the game begins anew.
    EXPECT_TRUE(game_->Activate(&host, false));
    EXPECT_EQ(game_->m_state, State::kPause) << "a resumed game starts from its pause";
}

}  // namespace
