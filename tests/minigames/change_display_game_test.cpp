// The switch-and-link display game on the "cell" picture of the word-game screen (32 pixels
// square, opaque on its left half, hot spot at its corner); the field at (100, 100), cells
// 64 pixels apart in one row. Frames are 1/16 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigames/press_games/change_display_game.h"
#include "scenes/location_state.h"
#include "word_game_fixture.h"

namespace {

struct DisplayCell {
    int mutex = 0;
    int second = 0;
    int third = 0;
    int x = -1;  // -1: 64 pixels per place in the list
};

std::string DisplayDescription(const std::vector<DisplayCell>& cells) {
    std::string list;
    for (size_t i = 0; i < cells.size(); ++i) {
        list += "<Sprite><States><action>cell</action><action>cell_done</action></States><mutex>" +
                std::to_string(cells[i].mutex) + "</mutex><second_mutex>" + std::to_string(cells[i].second) +
                "</second_mutex><third_mutex>" + std::to_string(cells[i].third) + "</third_mutex><position><x>" +
                std::to_string(cells[i].x < 0 ? 64 * static_cast<int>(i) : cells[i].x) +
                "</x><y>0</y></position></Sprite>";
    }
    return "<Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
           "<Sprites_Desc_States>" + list + "</Sprites_Desc_States>";
}

std::string Move(int frame, int cell) {
    return std::to_string(frame) + " move " + std::to_string(108 + 64 * cell) + " 108\n";
}

std::string Click(int frame, int cell) {
    return ClickAt(frame, static_cast<float>(108 + 64 * cell), 108.0f);
}

using Game = CChangeDisplayGame;

// A display of group 1 needing two links; its source reaches links 7 (cells 2 and 3, by
// either id); cell 4 is a link no source reaches; cell 5 the power switch.
const std::vector<DisplayCell> kDisplayBoard = {{Game::kDisplay, 1, 2}, {Game::kSource, 1, 7}, {Game::kLink, 7, 0},
                                  {Game::kLink, 0, 7},    {Game::kLink, 9, 9},   {Game::kPowerSwitch, 0, 0}};

class DisplayGameTest : public WordGameTest {
protected:
    void Start(const std::vector<DisplayCell>& cells) {
        Describe("TWordsDesc", DisplayDescription(cells));
        record_.game_type = 53;
        game_ = std::make_unique<Game>();
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    int StateOf(size_t cell) { return game_->Cells()[cell].current_state; }

    std::unique_ptr<Game> game_;
};

// Pointing at the source (frame 2), away (6), back (8), clicking the source twice (10,
// 14), the switch on (18), a click on a link with the power on (22), the switch off (46). The
// completed flag follows a frame behind: the game tests it before it handles the frame's input.
class WiringTest : public DisplayGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return Move(2, 1) + Move(6, 0) + Move(8, 1) + Click(10, 1) + Click(14, 1) + Click(18, 5) + Click(22, 2) +
               Click(46, 5);
    }
};

TEST_F(WiringTest, LinksWiredWithThePowerOffShowWhenItComesOn) {
    Start(kDisplayBoard);
    ASSERT_EQ(game_->m_displayMap.size(), 1u);
    EXPECT_EQ(game_->m_displayMap.begin()->second.size(), 2u) << "the unreached link is not the display's";
    Play(*game_, 4);
    EXPECT_EQ(game_->m_previewedLink, &game_->Cells()[2]);
    EXPECT_EQ(StateOf(2), 1);
    EXPECT_TRUE(game_->Cells()[2].half_fade) << "a preview is drawn at half alpha";
    Play(*game_, 3);
    EXPECT_EQ(StateOf(2), 0) << "the preview goes when the pointer leaves";
    Play(*game_, 5);
    EXPECT_EQ(StateOf(2), 1) << "a click keeps the previewed link";
    EXPECT_FALSE(game_->Cells()[2].half_fade);
    Play(*game_, 4);
    EXPECT_EQ(StateOf(3), 1) << "the next click lights the next free link";
    EXPECT_EQ(StateOf(0), 0) << "the power is off: the display stays dark";
    EXPECT_EQ(StateOf(4), 0);
    Play(*game_, 6);
    EXPECT_EQ(StateOf(5), 1) << "the switch is on";
    EXPECT_EQ(StateOf(0), 1);
    EXPECT_FALSE(game_->m_fieldSolved) << "a second passes first";
    Play(*game_, 4);
    EXPECT_EQ(StateOf(2), 1) << "with the power on a click changes no link";
    Play(*game_, 14);
    EXPECT_TRUE(game_->m_fieldSolved);
    Play(*game_, 10);
    EXPECT_EQ(StateOf(5), 0);
    EXPECT_EQ(StateOf(0), 0) << "switched off, every display goes dark";
    EXPECT_FALSE(game_->m_fieldSolved);
}

// The link lies under its source. Pointing at the source (frame 1), clicking it (3) and
// again (7), away (9) and back (30).
class LinkClickTest : public DisplayGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return Move(1, 1) + Click(3, 1) + Click(7, 1) + Move(9, 0) + Move(30, 1);
    }
};

TEST_F(LinkClickTest, WithoutASwitchDisplaysFollowTheLinksAtOnce) {
    Start({{Game::kDisplay, 1, 1}, {Game::kSource, 1, 7}, {Game::kLink, 7, 0, 64}, {Game::kDisplay, 2, 0}});
    Play(*game_, 1);
    EXPECT_EQ(StateOf(3), 1) << "a display needing no link is lit while none is";
    EXPECT_EQ(StateOf(0), 1) << "a previewed link counts";
    Play(*game_, 4);
    EXPECT_EQ(StateOf(2), 1) << "the click that keeps a link does not put it out";
    EXPECT_FALSE(game_->Cells()[2].half_fade);
    EXPECT_EQ(StateOf(0), 1);
    Play(*game_, 5);
    EXPECT_EQ(StateOf(2), 0) << "a click on a lit link puts it out";
    EXPECT_EQ(StateOf(0), 0);
    EXPECT_TRUE(game_->m_armed) << "both displays were lit once";
    Play(*game_, 19);
    EXPECT_FALSE(game_->m_fieldSolved);
    Play(*game_, 3);
    EXPECT_TRUE(game_->m_fieldSolved) << "armed a second ago and all lit again: solved at once";
}

TEST_F(DisplayGameTest, TheLinksSurviveASaveAndTextsThatDoNotReadAreRefused) {
    Start(kDisplayBoard);
    game_->Cells()[2].current_state = 1;
    TLocationState host;
    ASSERT_TRUE(game_->StoreState(&host));
    EXPECT_NE(host.stateText4.find("<int_array size=\"6\">"), std::string::npos) << host.stateText4;

    Start(kDisplayBoard);
    EXPECT_TRUE(game_->Activate(&host, false));
    EXPECT_EQ(StateOf(2), 1);
    Start(kDisplayBoard);
    host.stateText4 = "<Serialize><int_array><param>0</param><param>5</param></int_array></Serialize>";
    EXPECT_TRUE(game_->Activate(&host, false)) << "a state the cell has no picture for is kept with the others";
    EXPECT_EQ(StateOf(1), 5);
    for (const char* hostile : {"<Other><int_array/></Other>", "<Serialize>"}) {
        SCOPED_TRACE(hostile);
        Start(kDisplayBoard);
        host.stateText4 = hostile;
        EXPECT_FALSE(game_->Activate(&host, false));
        EXPECT_EQ(StateOf(1), 0);
    }
    Start({});
    Play(*game_, 20);
    EXPECT_FALSE(game_->m_fieldSolved) << "no display, nothing to solve";
}

}  // namespace
