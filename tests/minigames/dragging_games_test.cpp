// The dragging puzzles on the fixture's screen (the field at (100, 100)): items turned into
// other kinds on slots, gears mounted on pegs and chained, the block steered on its track.
#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "engine/hge.h"
#include "minigames/template_puzzles/dragging_games.h"
#include "template_puzzle_fixture.h"

namespace {

std::string Picture(const char* name) {
    return std::string("<a>") + name + "</a>";
}

// Slots are tested as drawn at the screen's corner: kind 1's "cell" covers x 0..15 and
// y 0..31, kind 0's "letters" 0..95 both ways; a slot of "mutex" 15 is listed first.
std::string GardenCells() {
    return PuzzleCell(Picture("spt_words_active"), 0, 0, Member("mutex", 15)) +
           PuzzleCell(Picture("cell"), 0, 0, Member("mutex", 11)) +
           PuzzleCell(Picture("letters"), 0, 0, Member("mutex", 10)) +
           PuzzleCell(Picture("disc"), 200, 200) + PuzzleCell(Picture("disc"), 320, 200) +
           PuzzleCell(Picture("disc"), 440, 200, Member("mutex", 1)) +
           PuzzleCell(Picture("disc"), 440, 300, Member("mutex", 1));
}

constexpr size_t kFirstItem = 3;
constexpr size_t kFirstHidden = 5;

}  // namespace

// The first item (drawn round (300, 300)) dropped on kind 1's slot; the second (round
// (420, 300)) dropped on its own kind's slot, then taken again and dropped nowhere.
constexpr char kGardenDrags[] =
    "2 move 300 300\n3 down LBUTTON\n5 move 8 10\n7 up LBUTTON\n"
    "10 move 420 300\n11 down LBUTTON\n13 move 50 50\n15 up LBUTTON\n"
    "17 move 420 300\n18 down LBUTTON\n20 move 600 600\n22 up LBUTTON\n";
using DoorGardenTest = ScriptedPuzzleTest<kGardenDrags>;

TEST_F(DoorGardenTest, DroppedItemsTurnIntoTheSlotsKindStayOnTheirOwnAndAreLostElsewhere) {
    auto& garden = Start<CDoorGarden>(PuzzleDescription(GardenCells(), Points({{0, 1}, {0, 1}})), 35);
    EXPECT_FALSE(At(kFirstHidden).input_enabled);
    EXPECT_FALSE(At(1).input_enabled) << "slots are not drawn";
    EXPECT_FALSE(garden.IsSolved());
    Play(4);
    EXPECT_EQ(garden.m_heldItem, &At(kFirstItem));
    EXPECT_EQ(garden.m_grabOffset, hgeVector(0, 0)) << "taken at its hot spot, the item stays under the pointer";
    EXPECT_EQ(garden.m_dragKind, 0);
    Play(2);
    EXPECT_EQ(garden.m_dragKind, 1) << "over kind 1's slot the dragged picture turns";
    Play(3);
    EXPECT_FALSE(At(kFirstItem).input_enabled);
    EXPECT_TRUE(At(kFirstHidden).input_enabled) << "one more item of kind 1";
    EXPECT_FALSE(At(kFirstHidden + 1).input_enabled);
    EXPECT_EQ(garden.m_dragKind, -1);
    EXPECT_TRUE(garden.IsSolved()) << "one item of each kind";
    Play(8);
    EXPECT_TRUE(At(kFirstItem + 1).input_enabled) << "dropped on its own kind's slot";
    EXPECT_EQ(At(kFirstItem + 1).position, hgeVector(320, 200));
    Play(8);
    EXPECT_FALSE(At(kFirstItem + 1).input_enabled) << "dropped nowhere, it is lost";
    EXPECT_FALSE(garden.IsSolved());
}

TEST_F(TemplatePuzzleTest, SlotsPastTheFiveKindsAreNoSlots) {
    auto& garden = Start<CDoorGarden>(PuzzleDescription(GardenCells()), 35);
    EXPECT_EQ(garden.SlotKindAt({8, 10}), 1);
    EXPECT_EQ(garden.SlotKindAt({50, 50}), 0);
    EXPECT_EQ(garden.SlotKindAt({120, 120}), -1) << "only the slot of mutex 15 lies there";
    EXPECT_EQ(garden.SlotKindAt({600, 600}), -1);
}

// Pegs (32 pixels wide) and gears (64): two gears mesh 4 to 12 pixels deep, that is with
// their centres 52 to 60 apart; a gear keeps 48 pixels from every other peg.
class GearsTest : public TemplatePuzzleTest {
protected:
    CGears& StartGears(const std::string& cells) {
        return Start<CGears>(PuzzleDescription(cells, Points({{4, 12}})), 41);
    }
    static std::string Peg(float x, float y) { return PuzzleCell(Picture("cell"), x, y, Member("mutex", 1)); }
    static std::string Gear(float x, float y) { return PuzzleCell(Picture("disc"), x, y); }
};

TEST_F(GearsTest, AGearGoesToTheNearestPegItFitsOrBackWhereItWasTaken) {
    // Peg 0 carries a gear and peg 1 is too near it; a gear on peg 4 or 5 would cover the other.
    auto& gears = StartGears(Peg(100, 100) + Peg(150, 100) + Peg(212, 100) + Peg(400, 100) + Peg(460, 100) +
                             Peg(500, 100) + Gear(100, 100) + Gear(600, 300) + Gear(600, 400) + Gear(600, 500));
    TSpriteStates* free[] = {&At(7), &At(8), &At(9)};
    EXPECT_TRUE(gears.Mount(free[0], {160, 100}));
    EXPECT_EQ(free[0]->position, hgeVector(212, 100)) << "the nearer peg sits too deep in the first gear";
    EXPECT_TRUE(gears.Mount(free[1], {465, 100}));
    EXPECT_EQ(free[1]->position, hgeVector(400, 100)) << "the nearer pegs would lie under the gear";
    EXPECT_FALSE(gears.Mount(free[2], {212, 100})) << "pegs that carry gears are never offered";
    EXPECT_EQ(free[2]->position, hgeVector(600, 500));
}

TEST_F(GearsTest, TheChainMustJoinTheFirstPegToTheLastThroughMeshingGears) {
    // Pegs 0, 1, 2 in a ring of 56-pixel sides; peg 3, the last, carries a gear far away.
    auto& gears = StartGears(Peg(100, 100) + Peg(156, 100) + Peg(128, 148) + Peg(400, 100) + Gear(100, 100) +
                             Gear(156, 100) + Gear(128, 148) + Gear(400, 100));
    EXPECT_FALSE(gears.ChainComplete()) << "a ring that never reaches the last peg";
    At(7).position = At(3).position = hgeVector(212, 100);
    EXPECT_TRUE(gears.ChainComplete());
    At(4).position = hgeVector(600, 600);
    EXPECT_FALSE(gears.ChainComplete()) << "the first peg is empty";
}

// The free gear (drawn round (400, 400)) taken and dropped near the last peg's place
// (screen (312, 200)).
constexpr char kGearDrag[] = "2 move 400 400\n3 down LBUTTON\n5 move 310 200\n7 up LBUTTON\n";
using GearDragTest = ScriptedPuzzleTest<kGearDrag>;

TEST_F(GearDragTest, ADroppedGearCompletingTheChainSolvesTheGame) {
    auto& gears = Start<CGears>(
        PuzzleDescription(PuzzleCell(Picture("cell"), 100, 100, Member("mutex", 1)) +
                              PuzzleCell(Picture("cell"), 156, 100, Member("mutex", 1)) +
                              PuzzleCell(Picture("cell"), 212, 100, Member("mutex", 1)) +
                              PuzzleCell(Picture("disc"), 100, 100) + PuzzleCell(Picture("disc"), 156, 100) +
                              PuzzleCell(Picture("disc"), 300, 300),
                          Points({{4, 12}})),
        41);
    Play(4);
    EXPECT_EQ(gears.m_held, &At(5));
    EXPECT_FALSE(At(5).input_enabled) << "drawn at the pointer";
    Play(4);
    EXPECT_EQ(At(5).position, hgeVector(212, 100));
    EXPECT_TRUE(At(5).input_enabled);
    EXPECT_TRUE(gears.IsSolved());
}

// The block ("cell", opaque on its left 16 pixels) at (10, 10) on a 96-pixel track at the
// field's corner, a trap at (70, 50): steered right, down twice and right to (50, 50), the
// button let go; then taken again and steered into the trap.
constexpr char kTableSteer[] =
    "2 move 112 115\n3 down LBUTTON\n4 move 160 115\n5 move 130 200\n6 move 130 200\n7 move 200 150\n8 up LBUTTON\n"
    "10 down LBUTTON\n11 move 200 150\n12 up LBUTTON\n";
using TableTest = ScriptedPuzzleTest<kTableSteer>;

TEST_F(TableTest, TheBlockFollowsThePointerAlongTheTrackAtMostTwentyPixelsAnUpdate) {
    auto& table = Start<CTable>(PuzzleDescription(PuzzleCell(Picture("letters"), 0, 0, Member("mutex", 0)) +
                                                  PuzzleCell(Picture("cell"), 10, 10, Member("mutex", 1)) +
                                                  PuzzleCell(Picture("cell"), 70, 50, Member("mutex", 2)),
                                                  Points({{40, 40}})),
                                37);
    Play(4);
    EXPECT_EQ(table.m_state, 1);
    EXPECT_EQ(At(1).position, hgeVector(30, 10)) << "48 pixels of motion, 20 of travel";
    float x = 0.0f;
    float y = 0.0f;
    g_hge->Input_GetMousePos(&x, &y);
    EXPECT_EQ(hgeVector(x, y), hgeVector(130, 110)) << "the pointer is held on the block";
    Play(3);
    EXPECT_EQ(At(1).position, hgeVector(50, 50));
    Play(1);
    EXPECT_TRUE(table.IsSolved());
    Play(4);
    EXPECT_EQ(At(1).position, hgeVector(10, 10)) << "the trap sends it home";
    EXPECT_FALSE(table.IsSolved());
}

// Steered right along the track's row until the track ends at x 96.
constexpr char kTableEdge[] =
    "2 move 112 115\n3 down LBUTTON\n4 move 140 115\n5 move 160 115\n6 move 180 115\n7 move 200 115\n"
    "8 move 220 115\n9 move 240 115\n10 up LBUTTON\n";
using TableEdgeTest = ScriptedPuzzleTest<kTableEdge>;

TEST_F(TableEdgeTest, TheBlockNeverLeavesTheTrack) {
    Start<CTable>(PuzzleDescription(PuzzleCell(Picture("letters"), 0, 0, Member("mutex", 0)) +
                                    PuzzleCell(Picture("cell"), 10, 10, Member("mutex", 1))),
                  37);
    Play(12);
    EXPECT_EQ(At(1).position, hgeVector(90, 10));
}
