// The clicked puzzles on the fixture's screen (the field at (100, 100)): gate boards, key
// codes, the locker's switches and the flower's picks.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "gui/gui_manager.h"
#include "gui/palette.h"
#include "minigames/template_puzzles/switch_games.h"
#include "scenes/location_state.h"
#include "template_puzzle_fixture.h"

namespace {

// Shorthand for a cell with the single picture "cell"; before and after are handed on to
// PuzzleCell unchanged.
std::string Cell(float x, float y, const std::string& before = {}, const std::string& after = {}) {
    return PuzzleCell("<a>cell</a>", x, y, before, after);
}

// Where a click hits the "cell" picture (opaque on its left half) of a field position.
std::string ClickOn(int frame, float x, float y) {
    // Takes field coordinates and adds the field's corner, so scripts can use the same numbers as
    // the descriptions.
    return ClickAt(frame, kFieldX + x + 4, kFieldY + y + 10);
}

}  // namespace

// Five boards at x 0, 40 .. 160. Boards 1, 0 and 2 lowered (board 3 clicked while board 0
// moves), then 0 and 4; at last board 3 clicked with only two boards up.
const std::string kGateScript = ClickOn(2, 40, 0) + ClickOn(30, 0, 0) + ClickOn(35, 120, 0) + ClickOn(60, 80, 0) +
                                ClickOn(130, 0, 0) + ClickOn(170, 160, 0) + ClickOn(220, 120, 0);
class BarnGateTest : public TemplatePuzzleTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return kGateScript; }
};

// The frames add up to 29, 60, 90, 120, 200 and 230; each stop lies between two scripted clicks or
// leaves a movement time to end.
TEST_F(BarnGateTest, BoardsGoDownThreeAtATimeAndAWrongTrioSendsTheEarlierTwoBackUp) {
    std::string boards;
    for (int j = 0; j < 5; ++j) {
        boards += Cell(40.0f * static_cast<float>(j), 0);
    }
    // The x of point j tells whether board j belongs to the solution: 0, 2 and 4 do. The first
    // trio, 1, 0 and 2, is wrong; board 2 stays down, so lowering 0 and 4 completes the right one.
    const std::string description = PuzzleDescription(boards, Points({{1, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 0}}));
    auto& gate = Start<CBarnGate>(description, 40);
    Play(29);
    EXPECT_EQ(gate.m_boards[1].state, CBarnGate::kDown);
    EXPECT_EQ(At(1).position.y, 48.0f) << "stopped within 2 pixels of 50 below home";
    Play(31);
    EXPECT_EQ(gate.m_boards[3].state, CBarnGate::kUp) << "clicked while board 0 moved";
    Play(30);
    EXPECT_EQ(gate.m_boards[1].state, CBarnGate::kRising);
    EXPECT_EQ(gate.m_boards[0].state, CBarnGate::kRising);
    EXPECT_EQ(gate.m_boards[2].state, CBarnGate::kDown) << "the last lowered stays down";
    EXPECT_FALSE(gate.IsSolved());
    Play(30);
    EXPECT_EQ(gate.m_boards[0].state, CBarnGate::kUp);
    EXPECT_EQ(At(0).position, At(0).home_position);
    Play(80);
    EXPECT_TRUE(gate.IsSolved());
    Play(30);
    EXPECT_EQ(gate.m_boards[3].state, CBarnGate::kUp) << "only two boards are up";
    // Board 0 is marked as rising after the right trio as well, but its y stays at 48 because a
    // solved gate no longer moves its boards.
    EXPECT_EQ(gate.m_boards[0].state, CBarnGate::kRising) << "a solved gate keeps its boards";
    EXPECT_EQ(At(0).position.y, 48.0f);

    // The state has to be stored before the next assignment to game_, which destroys the game that
    // gate refers to; gate must not be used after it.
    TLocationState host;
    ASSERT_TRUE(gate.StoreState(&host));
    game_ = std::make_unique<CBarnGate>();
    Own(*game_, {});
    game_->Activate(&host, false);
    const auto& again = static_cast<CBarnGate&>(*game_);
    // Board 0 was stored as rising at y 48 and comes back as down, so the state is worked out from
    // the stored position and not carried over.
    EXPECT_EQ(again.m_boards[0].state, CBarnGate::kDown) << "boards stored away from home come back down";
    EXPECT_EQ(again.m_boards[1].state, CBarnGate::kUp);
}

// Keys 1, 2, 3 at x 0, 40, 80; a wrong code (1, 3) and the right one (2, 3).
const std::string kKeyScript = ClickOn(2, 0, 0) + ClickOn(5, 80, 0) + ClickOn(10, 40, 0) + ClickOn(13, 80, 0);
// The wrong code differs from the right one only in its first symbol, so judging the last symbol
// alone would let it pass.
class KeysTest : public TemplatePuzzleTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return kKeyScript; }
};

TEST_F(KeysTest, AWrongCodeClearsTheDisplaysAndTheRightOneCompletes) {
    // Each display has two pictures: state 0 while empty, and state 1, which the first one shows
    // after key 1.
    const std::string display = "<a>cell</a><a>cell</a>";
    // Mutex 1 to 3 mark the keys and 101 and 102 the displays of the first and second symbol. The
    // code is read from the x of the points, in order: 2, then 3.
    auto& keys = Start<CKeys>(
        PuzzleDescription(Cell(0, 0, Member("mutex", 1)) + Cell(40, 0, Member("mutex", 2)) +
                              Cell(80, 0, Member("mutex", 3)) + PuzzleCell(display, 0, 100, Member("mutex", 101)) +
                              PuzzleCell(display, 40, 100, Member("mutex", 102)),
                          Points({{2, 0}, {3, 0}})),
        45);
    EXPECT_EQ(keys.m_codeLength, 2);
    Play(4);
    EXPECT_EQ(At(3).current_state, 1);
    EXPECT_EQ(At(4).current_state, 0);
    Play(3);
    // m_entry counts from 1, so this value means that the next key is again the first symbol.
    EXPECT_EQ(keys.m_entry, 1) << "judged and cleared after the last symbol";
    EXPECT_TRUE(keys.m_entered.empty());
    EXPECT_EQ(At(3).current_state, 0);
    EXPECT_FALSE(keys.IsSolved());
    Play(9);
    EXPECT_TRUE(keys.IsSolved());
}

// Switches at x 0, 20 .. 460; the eight of the pattern clicked off, then switch 0 (a ninth
// that stays on), then switch 3 back on, then the reset button at (0, 100).
std::string LockerScript() {
    // Clicks come three frames apart from frame 2: the eight pattern switches at 2 to 23, switch 0
    // at 26, switch 3 again at 29 and the reset at 32. The test stops at 27, 30 and 33, just after
    // the last three.
    std::string script;
    int frame = 2;
    for (int off : {3, 5, 6, 8, 13, 14, 21, 22, 0, 3}) {
        script += ClickOn(frame, 20.0f * static_cast<float>(off), 0);
        frame += 3;
    }
    return script + ClickOn(frame, 0, 100);
}
class LockerTest : public TemplatePuzzleTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return LockerScript(); }
};

TEST_F(LockerTest, AtMostEightSwitchesGoOffAndThePatternOpensTheLocker) {
    std::string points = "<points>";
    // The switches lie 20 apart, closer than a picture is wide. A click 4 pixels into one is 24
    // pixels from the corner of the one before, past the opaque half of its picture, so the mask
    // leaves a single switch under the mouse.
    for (int j = 0; j < 24; ++j) {
        points += "<v><x>" + std::to_string(20 * j) + "</x><y>0</y></v>";
    }
    points += "</points>";
    const std::string mask = Member("mask_spt", std::string("cell"));
    // Three cells serve all 24 switches: their places come from the points, while mutex 2 is the
    // reset button.
    auto& locker = Start<CLocker>(PuzzleDescription(Cell(0, 0, Member("mutex", 0) + mask) +
                                                        Cell(0, 0, Member("mutex", 1) + mask) +
                                                        Cell(0, 100, Member("mutex", 2)),
                                                    points),
                                  33);
    ASSERT_EQ(locker.m_switches.size(), 24u);
    Play(27);
    EXPECT_FALSE(locker.m_switches[3].on);
    EXPECT_TRUE(locker.m_switches[0].on) << "eight are off already";
    // The refused click on switch 0 leaves exactly the eight of the pattern off, which solves the
    // puzzle.
    EXPECT_TRUE(locker.IsSolved());
    Play(3);
    EXPECT_TRUE(locker.m_switches[3].on) << "an off switch always turns on";
    // Being solved is not final here: turning one switch of the pattern back on opens the puzzle
    // again.
    EXPECT_FALSE(locker.IsSolved());
    Play(3);
    EXPECT_TRUE(locker.m_switches[21].on) << "the reset button";
}

// Stage 0's elements at x 0, 40, 80, 120 and stage 1's at y 100, each picked in its order
// ("sequence"): the first click comes before the palette is in hand, the fourth takes the
// last of stage 0 too early.
std::string FlowerScript() {
    std::string script;
    int frame = 2;
    // The clicks fall on frames 2, 5, 8 and so on to 32. The wrong pick, x 120, is the fourth, at
    // frame 11.
    for (const auto& [x, y] : {std::pair{0, 0}, {0, 0}, {40, 0}, {120, 0}, {40, 0}, {80, 0}, {120, 0}, {0, 100}, {40, 100},
                               {80, 100}, {120, 100}}) {
        script += ClickOn(frame, static_cast<float>(x), static_cast<float>(y));
        frame += 3;
    }
    return script;
}

class FlowerTest : public TemplatePuzzleTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return FlowerScript(); }
    void SetUp() override {
        // The base set-up comes first, and the layout must be in Files() before LoadLayer reads
        // it. The layer that was loaded is released so that layer 2 is built from this text, with
        // the palette the test looks up.
        TemplatePuzzleTest::SetUp();
        Files()["Data/Gui/Hiding/main.xml"] = R"(<gui name="hud"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
            <ctrl><type>BackGround</type><name>right_menu</name><pos x="900" y="0"/><width>124</width><height>100</height>
              <ext_path>t/menu.xml</ext_path><sprites><spt>blue</spt></sprites></ctrl>
            <ctrl><type>Palette</type><name>main_palette</name><pos x="0" y="0"/><width>16</width><height>16</height></ctrl>
          </ctrls></gui>)";
        g_guiManager.Release();
        ASSERT_TRUE(g_guiManager.LoadLayer(2));
    }
    // The palette keeps only a pointer to this element, so it is a member of the fixture and
    // outlives the test body.
    PaletteElement brush_;
};

TEST_F(FlowerTest, FourPicksInOrderFinishAStageAndAWrongPickStartsTheCountAgain) {
    std::string elements;
    for (int stage = 0; stage < 2; ++stage) {
        for (int j = 0; j < 4; ++j) {
            // All elements have the same five pictures, so states such as kPicked and kDone can be
            // shown; mutex gives the stage and sequence the place in the order.
            elements += PuzzleCell("<a>cell</a><a>cell</a><a>cell</a><a>cell</a><a>cell</a>", 40.0f * static_cast<float>(j),
                                   100.0f * static_cast<float>(stage),
                                   Member("mutex", stage) + Member("sequence", j));
        }
    }
    auto& flower = Start<CFlower>(PuzzleDescription(elements), 46);
    Play(4);
    EXPECT_FALSE(flower.m_paletteFlag);
    EXPECT_EQ(flower.m_pickCount, 0) << "nothing is picked without the palette in hand";
    EXPECT_EQ(At(0).current_state, 0);

    auto* palette = dynamic_cast<CXPalette*>(g_guiManager.FindGui(2, "main_palette"));
    ASSERT_NE(palette, nullptr);
    // Setting the brush directly stands for taking the palette in hand; from here on clicks count
    // as picks.
    palette->brush = &brush_;
    Play(8);
    EXPECT_TRUE(flower.m_paletteFlag);
    EXPECT_EQ(At(3).current_state, CFlower::kPicked);
    EXPECT_EQ(At(0).current_state, CFlower::kNormal) << "the attempt begins again";
    // The wrong pick is itself the first of the new attempt, so the count is 1 and not 0.
    EXPECT_EQ(flower.m_pickCount, 1);
    // The clicks on x 40, 80 and 120 have the sequence 1, 2 and 3 and raise the count from 1 to 4,
    // which ends the stage without another click on element 0.
    Play(9);
    EXPECT_EQ(flower.m_stage, 1);
    EXPECT_EQ(At(0).current_state, CFlower::kDone);
    EXPECT_FALSE(flower.IsSolved());
    Play(13);
    EXPECT_TRUE(flower.IsSolved());
}
