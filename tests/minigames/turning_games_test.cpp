// The turning puzzles: readings, hours and windows as tables, then each game played by the
// mouse on the fixture's screen (the field at (100, 100)).
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "minigames/template_puzzles/turning_games.h"
#include "scenes/location_state.h"
#include "template_puzzle_fixture.h"

namespace {

// Checks how the turning puzzles read angles, first through the reading functions with tables of
// values, then in whole games driven by scripted mouse input. The scripted tests count frames:
// each Play call runs up to a point between two script events, so the frame numbers in a script
// and the Play lengths must be changed together. Start keeps only the latest game, so a reference
// to an earlier one ends with the next Start. Angles are stored in radians, while descriptions and
// readings mostly use degrees; kQuarter is 45 degrees.
constexpr float kQuarter = std::numbers::pi_v<float> / 4.0f;

std::string Disc() {
    return "<a>disc</a>";
}

std::string Bar() {
    return "<a>bar</a>";
}

}  // namespace

TEST(TurningReadings, ReliefStepsReadAsTheDescriptionsWriteThem) {
    // The odd eighths read one degree short, 44 rather than 45, and the descriptions name these
    // same values as solutions.
    const int expected[] = {0, 44, 90, 134, 180, 224, 270, 314, 0};
    CBasRelief forward;
    CBasRelief backward;
    TSpriteStates turning;
    TSpriteStates reversed;
    // A rotate value of 1 makes the tile turn backward, so its first step reads 314 where the
    // forward one reads 44.
    reversed.rotate = 1.0f;
    forward.Cells().push_back(turning);
    backward.Cells().push_back(reversed);
    for (int step = 0; step <= 8; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(ReliefReading(forward.Cells()[0].current_angle), expected[step]);
        EXPECT_EQ(ReliefReading(backward.Cells()[0].current_angle), expected[(8 - step) % 8]);
        // Turned after the checks, so step 0 reads the untouched tiles and step 8 a full turn.
        forward.TurnGroup(0);
        backward.TurnGroup(0);
    }
}

TEST(TurningReadings, DiscsReadWholeEighthsAndTilesMissThemByTheirPi) {
    float angle = 0.0f;
    for (int click = 0; click < 8; ++click) {
        SCOPED_TRACE(click);
        EXPECT_EQ(DiscReading(angle), 45 * click);
        angle += 0.785f;
    }
    EXPECT_EQ(DiscReading(6.28f), 0) << "a whole turn of 3.14s reads 360, that is 0";
    // The reading scales by 180 / 3.14, which makes π about 180.09; the fraction counts as a whole
    // degree more.
    EXPECT_EQ(DiscReading(std::numbers::pi_v<float>), 181) << "π is a little more than 3.14";
    EXPECT_EQ(DiscReading(3.14f), 180);
}

TEST(TurningReadings, EachHourCoversThirtyDegreesAroundItsDirection) {
    // Angle 0 points to 3 and grows clockwise, so 90 is 6. Each hour reaches 15 degrees to either
    // side: 14.9 is still 3, 15.1 is 4, and 345.1 is 3 again across the zero.
    const struct {
        double degrees;
        int hour;
    } cases[] = {{0, 3}, {14.9, 3}, {15.1, 4}, {90, 6}, {180, 9}, {270, 12}, {284.9, 12}, {285.1, 1}, {344.9, 2}, {345.1, 3}, {359.9, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(ClockHourAt(c.degrees * std::numbers::pi / 180.0), c.hour);
    }
}

TEST(TurningReadings, DialWindowsHoldOnlyWhatLiesInsideThemEvenAcrossZero) {
    // The window runs from target + from to target + to, both ends in degrees. For 355 with -10
    // and 10 that is 345 to 365, so 2 degrees lies inside as 362.
    const struct {
        float degrees;
        int target;
        float from, to;
        bool inside;
    } cases[] = {
        {90, 90, -5, 5, true},    {80, 90, -5, 5, false},  {100, 90, -5, 5, false},
        {180, 355, -10, 10, false},  // the window 345..365 once took every angle
        {2, 355, -10, 10, true},     {350, 355, -10, 10, true},
        {5, 0, -10, 10, true},       {355, 0, -10, 10, true},   // 350..10 across 0
        {-5, 0, -10, 10, true},      // below 0 is folded by a whole turn, not reflected
        {-90, 270, -5, 5, true},     {725, 5, -2, 2, true},     // more than a turn either way
        {40, 0, 20, 10, false},      // a window the wrong way round holds nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " in " << c.target << c.from << ".." << c.to);
        float angle = c.degrees * std::numbers::pi_v<float> / 180.0f;
        // The angle is passed by address because the call also folds it into one turn: -90 degrees
        // comes back as 270 and 725 as 5.
        EXPECT_EQ(DialInWindow(&angle, c.target, c.from, c.to), c.inside);
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 2.0f * std::numbers::pi_v<float>);
    }
}

// Clicks on the tile of group 1 at (200, 200) in frame 2 and on the tile of group 9 in 5.
constexpr char kReliefClicks[] = "2 click 310 310\n5 click 410 310\n";
using ReliefTest = ScriptedPuzzleTest<kReliefClicks>;

TEST_F(ReliefTest, AClickTurnsTheGroupAndThePartnerItNamesButNoGroupPastTheCells) {
    // The first tile's need_state names group 2 as its partner. One click thus brings tile 0 to 44
    // and tile 2, which turns backward, to 314, while tile 1 is right from the start at 0.
    auto& relief = Start<CBasRelief>(
        PuzzleDescription(PuzzleCell(Disc(), 200, 200, Member("mutex", 1), Member("need_state", 2) + Member("angles", 44)) +
                          PuzzleCell(Disc(), 300, 200, Member("mutex", 9), Member("angles", 0)) +
                          PuzzleCell(Disc(), 400, 200, Member("mutex", 2), Member("rotate", 1) + Member("angles", 314) +
                                                                                Member("first_angle", 0))),
        38);
    EXPECT_FALSE(relief.IsSolved());
    Play(4);
    EXPECT_FLOAT_EQ(At(0).current_angle, kQuarter);
    EXPECT_FLOAT_EQ(At(2).current_angle, 7.0f * kQuarter) << "group 2 turns back, by the partner's click";
    EXPECT_TRUE(relief.IsSolved()) << "every tile reads its angles value";
    // The script's second click, at frame 5, falls into these frames.
    Play(4);
    EXPECT_EQ(At(1).current_angle, 0.0f) << "group 9 is past the three cells";
}

TEST_F(TemplatePuzzleTest, ReEnteringKeepsPositionsAndStartsAnglesFromTheDescription) {
    const std::string description =
        PuzzleDescription(PuzzleCell(Disc(), 200, 200, Member("mutex", 1), Member("angles", 90) + Member("first_angle", 45)));
    auto& relief = Start<CBasRelief>(description, 38);
    EXPECT_FLOAT_EQ(At(0).current_angle, kQuarter);
    // Both the angle and the position now differ from the description, so the checks below can
    // tell which of them the stored state brings back.
    relief.TurnGroup(1);
    At(0).position = hgeVector(210, 190);
    TLocationState host;
    ASSERT_TRUE(relief.StoreState(&host));
    // This destroys the game that relief refers to; from here on only game_ may be used.
    game_ = std::make_unique<CBasRelief>();
    Own(*game_, {});
    EXPECT_TRUE(game_->Activate(&host, false));
    EXPECT_EQ(At(0).position, hgeVector(210, 190));
    // The first_angle of 45 degrees again, not the 90 reached by the turn.
    EXPECT_FLOAT_EQ(At(0).current_angle, kQuarter);
    EXPECT_FALSE(game_->HasResetButton());
}

// The hands (all at (300, 300), drawn round (400, 400); the clock's centre is the screen
// point (300, 300)): taken at frame 3, dragged up to 12, over to 1, back and over again,
// released at 15.
constexpr char kClockDrag[] =
    "2 move 400 400\n3 down LBUTTON\n5 move 300 200\n7 move 340 200\n9 move 300 200\n11 move 340 200\n15 up LBUTTON\n";
using ClockTest = ScriptedPuzzleTest<kClockDrag>;

TEST_F(ClockTest, AHandFollowsTheMouseAcrossTwelveAndReleasingOnTheSolutionCompletes) {
    std::string cells;
    for (int hand = 0; hand < 2; ++hand) {
        for (int hour = 1; hour <= 12; ++hour) {
            // One picture for each hour of each hand: hand 0 takes cells 0 to 11 and hand 1 cells
            // 12 to 23, so hour h of a hand is cell 12 * hand + h - 1.
            cells += PuzzleCell(Disc(), 300, 300, Member("mutex", hand));
        }
    }
    // The first point is the time shown at the start, 12 and 6, the second the solution, 1 and 6.
    auto& clock = Start<CClock>(PuzzleDescription(cells, Points({{12, 6}, {1, 6}})), 36);
    EXPECT_TRUE(At(11).input_enabled);
    EXPECT_TRUE(At(17).input_enabled) << "the minute hand shows 6";
    EXPECT_FALSE(At(0).input_enabled);
    Play(6);
    EXPECT_EQ(clock.m_draggedHand, 0);
    EXPECT_EQ(clock.m_hourValue, 12);
    // The mouse is now 40 right of the centre and 100 above it, about 22 degrees past 12 and so
    // beyond the 15 where hour 1 begins.
    Play(2);
    EXPECT_EQ(clock.m_hourValue, 1);
    EXPECT_TRUE(At(0).input_enabled);
    EXPECT_FALSE(At(11).input_enabled);
    Play(2);
    EXPECT_EQ(clock.m_hourValue, 12) << "and back across 12";
    EXPECT_TRUE(At(11).input_enabled);
    Play(3);
    EXPECT_EQ(clock.m_hourValue, 1);
    // Thirteen frames have run and the button comes up only at 15: the right time alone does not
    // solve while a hand is held.
    EXPECT_FALSE(clock.IsSolved()) << "held on the solution";
    Play(4);
    EXPECT_TRUE(clock.IsSolved());
    // -1 stands for no hand being dragged.
    EXPECT_EQ(clock.m_draggedHand, -1);
}

// The bar dial at (200, 200), drawn round (300, 300): taken at its right end, then the
// mouse swings a quarter and a half turn clockwise in two frames, then back a little.
constexpr char kDialTurn[] =
    "2 move 325 300\n3 down LBUTTON\n5 move 300 340\n6 move 260 300\n8 move 300 340\n10 up LBUTTON\n";
using DoorAdelTest = ScriptedPuzzleTest<kDialTurn>;

TEST_F(DoorAdelTest, TheDialTurnsOneStepPerUpdateWhateverTheMouseSpeed) {
    auto& door = Start<CDoorAdel>(
        PuzzleDescription(PuzzleCell(Bar(), 200, 200, {}, Member("angles", 5)), Points({{-2, 2}})), 42);
    Play(4);
    // The state is 1 while the dial is held and 0 after the release.
    EXPECT_EQ(door.m_state, 1);
    Play(3);
    // The mouse swung by a quarter turn in frame 5 and again in frame 6, yet each gave one step of
    // 0.03.
    EXPECT_FLOAT_EQ(At(0).current_angle, 0.06f);
    Play(2);
    EXPECT_FLOAT_EQ(At(0).current_angle, 0.03f) << "turned back";
    EXPECT_FALSE(door.IsSolved());
    Play(2);
    EXPECT_EQ(door.m_state, 0);
    EXPECT_FALSE(door.IsSolved()) << "1° is outside 3..7";
    // Set by hand, since the script ends short of the window: 0.09 radians is about 5.2 degrees.
    At(0).current_angle = 0.09f;
    EXPECT_TRUE(door.DialsInWindows()) << "5°";
}

TEST_F(TemplatePuzzleTest, EveryDialMustLieInItsWindowAndADialBelowZeroIsFoldedByATurn) {
    // The single window entry serves both dials, each around its own angles value: 355 to 5 for
    // the first and 85 to 95 for the second.
    const std::string dials = PuzzleCell(Bar(), 200, 200, {}, Member("angles", 0) + Member("first_angle", -3)) +
                              PuzzleCell(Bar(), 300, 200, {}, Member("angles", 90) + Member("first_angle", 91));
    auto& door = Start<CDoorAdel>(PuzzleDescription(dials, Points({{-5, 5}})), 42);
    EXPECT_TRUE(door.DialsInWindows()) << "-3° is 357°, inside 355..5";
    // The window check itself wrote the folded angle back into the cell.
    EXPECT_NEAR(At(0).current_angle, 2.0f * std::numbers::pi_v<float> - 3.0f * std::numbers::pi_v<float> / 180.0f, 1e-5f);
    // At 100 degrees the second dial is out, and the first being right does not make up for it.
    At(1).current_angle = 100.0f * std::numbers::pi_v<float> / 180.0f;
    EXPECT_FALSE(door.DialsInWindows());

    auto& bare = Start<CDoorAdel>(PuzzleDescription(dials), 42);
    EXPECT_FALSE(bare.DialsInWindows()) << "no window";
}

// Disc 1 (a bar at (100, 100), drawn round (200, 200)) clicked at its right end at frame
// 2; at frame 5 the same point, now off the turned bar; at frame 8 the turned bar's end.
constexpr char kGateClicks[] = "2 click 225 200\n5 click 225 200\n8 click 218 218\n";
using LockGateTest = ScriptedPuzzleTest<kGateClicks>;

TEST_F(LockGateTest, AClickTurnsTheDiscItHitsAnEighthAndReleasesJudgeModuloAQuarter) {
    // The point holds the wanted reading of each disc: 45 for disc 1 and 0 for disc 2, which is
    // never clicked.
    auto& gate = Start<CLockGate>(PuzzleDescription(PuzzleCell(Bar(), 100, 100, Member("mutex", 1)) +
                                                    PuzzleCell(Bar(), 300, 100, Member("mutex", 2)),
                                                    Points({{45, 0}})),
                                  39);
    Play(4);
    EXPECT_FLOAT_EQ(At(0).current_angle, 0.785f);
    EXPECT_TRUE(gate.IsSolved());
    Play(3);
    // The click is 25 pixels right of the centre. With the bar turned by 45 degrees that is about
    // 18 pixels off its long axis, and the bar reaches only 8.
    EXPECT_FLOAT_EQ(At(0).current_angle, 0.785f) << "the turned bar is not where it lay";
    Play(3);
    // The point 18 right and 18 below the centre lies on the turned bar's axis, about 25 pixels
    // out of its 32.
    EXPECT_FLOAT_EQ(At(0).current_angle, 1.57f);
    EXPECT_FALSE(gate.IsSolved()) << "90 reads 0";
    for (int eighth = 2; eighth < 10; ++eighth) {
        SCOPED_TRACE(eighth);
        At(0).current_angle = static_cast<float>(eighth % 8) * 0.785f;
        // Readings are compared modulo 90, so 135, 225 and 315 pass as 45 does; the even eighths
        // all come to 0.
        EXPECT_EQ(gate.DiscsRight(), eighth % 2 == 1) << "right in four of eight places";
    }
}

// Clicks on the three tiles at (100, 100), (200, 100) and (300, 100) at frames 2, 5 and 8.
constexpr char kSphereClicks[] = "2 click 200 200\n5 click 300 200\n8 click 400 200\n";
using SphereTest = ScriptedPuzzleTest<kSphereClicks>;

TEST_F(SphereTest, TilesTurnByTheStepUntilUprightAndHalfTurnedTilesCountWhenTheyMay) {
    // The x of the point is the step, 1.57. Tile 0 needs one click to 6.28, a whole turn. Tile 1
    // needs one to 3.14, where half turned is enough. Tile 2 has need_state 1 and must stand
    // upright.
    const std::string tiles = PuzzleCell(Disc(), 100, 100, {}, Member("rotate", 4.71f)) +
                              PuzzleCell(Disc(), 200, 100, {}, Member("rotate", 1.57f)) +
                              PuzzleCell(Disc(), 300, 100, {}, Member("need_state", 1) + Member("rotate", 1.57f)) +
                              PuzzleCell(Disc(), 500, 100, Member("mutex", 7), Member("rotate", 1.0f));
    auto& sphere = Start<CSphere>(PuzzleDescription(tiles, Points({{1.57f, 0}})), 47);
    Play(4);
    EXPECT_FLOAT_EQ(At(0).current_angle, 6.28f);
    EXPECT_FALSE(sphere.IsSolved());
    Play(3);
    EXPECT_FLOAT_EQ(At(1).current_angle, 3.14f);
    EXPECT_FALSE(sphere.IsSolved()) << "the third tile must stand upright";
    // One click from 1.57 would leave this tile half turned, which its need_state forbids; from
    // 4.71 the last click brings it upright.
    At(2).current_angle = 4.71f;
    Play(3);
    EXPECT_TRUE(sphere.IsSolved()) << "a tile of mutex 7 is no tile";
}

// One click on the tile.
constexpr char kOneClick[] = "2 click 200 200\n";
using SphereWithoutStepTest = ScriptedPuzzleTest<kOneClick>;

TEST_F(SphereWithoutStepTest, WithoutPointsTheStepIsZeroAndClicksChangeNothing) {
    auto& sphere = Start<CSphere>(PuzzleDescription(PuzzleCell(Disc(), 100, 100, {}, Member("rotate", 1.0f))), 47);
    Play(4);
    EXPECT_EQ(sphere.m_step, 0.0f);
    // The click does land on the tile, whose centre is at screen (200, 200), but adds a step of
    // zero, so the angle stays exactly the same.
    EXPECT_EQ(At(0).current_angle, 1.0f);
}
