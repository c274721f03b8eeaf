// The real program played headless through the match-3 boards reached from the shell cellar
// under the boathouse: the sunken deck down the cellar's ladder, played as the location's
// game on a shifted screen with two moves and a goal of points, whose reward flies from the
// board and wins the captain's cabin through the cellar's door; the tilting raft, whose
// quarter turn slides three pearls into a line; the shell wreck, whose crates lose their sail
// once every cell around them is hit; and the boards won by the rocket, the paint pot and the
// dynamite picked up in the cellar.
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "match3_scripts.h"

namespace {

constexpr int kItemLands = 420;
// The middle of the inventory strip's first slot (the strip's place and hot spot in the
// sample's layer 2, and the middle of its 40-pixel icon).
constexpr Point kStripSlot{212 + 44 + 20, 708 + 12 + 20};
// An item's picture is a disc with its word across the middle: its colour shows above it.
constexpr int kAboveWord = 14;
constexpr Point kSlotPicture{kStripSlot.x, kStripSlot.y - kAboveWord};
// A cell's background beside a round tile, and the pictures of the sample's tiles.
constexpr uint32_t kEmptyCellRgb = 0x1E3A4A;
constexpr uint32_t kPearlRgb = 0xF0ECE0;
constexpr uint32_t kRockRgb = 0x8A8A80;
// A won board played as the location's game shows its result ("exit_splash"), whose OK goes on.
constexpr Point kResultOk{312 + 56 + 64, 232 + 184 + 16};

// A rectangle of the screen: left, top, width, height.
struct Area {
    int x;
    int y;
    int width;
    int height;
};

// The strip's three slots.
constexpr Area kStrip{kStripSlot.x - 20, kStripSlot.y - 20, 192, 40};
// The middle of a search list's first name, at the top of its first column right of the strip.
constexpr Area kListWords{544, 712, 64, 20};

// Whether any pixel of the area differs between the two pictures.
bool AreaChanged(const Snapshot& a, const Snapshot& b, Area area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (!a.Near(x, y, b.Rgb(x, y))) {
                return true;
            }
        }
    }
    return false;
}

int ColourDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift : {16, 8, 0}) {
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    }
    return sum;
}

// The point looks more like the expected picture than like the other: a finished board's
// window fades, so its colours are compared with each other rather than exactly.
bool CloserTo(const Snapshot& picture, Point p, uint32_t expected, uint32_t other) {
    const uint32_t got = picture.Rgb(p.x, p.y);
    return ColourDistance(got, expected) < ColourDistance(got, other);
}

bool AreaHolds(const Snapshot& picture, Area area, uint32_t rgb) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (picture.Near(x, y, rgb)) {
                return true;
            }
        }
    }
    return false;
}

class Match3CellarE2eTest : public BoathouseRunTest {
protected:
    // The middle of cell (x, y) of a board, moved by where its window or screen puts it.
    [[nodiscard]] Point Cell(int game, int x, int y, Point shift = {}) const {
        const Point p = Match3Cell(*this, "Subs/sub" + std::to_string(game) + "/match3.xml", x, y);
        return {p.x + shift.x, p.y + shift.y};
    }
    // The script down to the cellar, the pointer outside.
    [[nodiscard]] std::string ToCellar() const {
        return ToScene() + Tap(10, Opener("cellar_hatch")) + Move(kCellarOpens, kOutside);
    }
    [[nodiscard]] std::string PickUp(const std::string& item) const {
        return Tap(10, InCellar(*this, item)) + Move(kItemLands, kOutside);
    }
    [[nodiscard]] std::string OpenBoard(const std::string& opener) const {
        return Tap(10, InCellar(*this, opener)) + Move(kBoardSettles, kOutside);
    }
    // The item taken from the strip's first slot and dropped on the point.
    static std::string DropFromStrip(Point on) {
        return Click(10, kStripSlot) + Move(10, {on.x, on.y + 150}) + Move(10, on) + Click(10, on);
    }
    static std::string Swap(Point a, Point b) { return Click(10, a) + Click(20, b) + Move(10, kOutside); }
};

// The deck's screen is shifted by its "start_origin" (96, 48): the board stands up and left
// of its place in the description, over its cells and the scene's picture, and the pointer
// meets the shells where they are drawn. "Moves left" counts down from two; the swap of the
// bottom row lines up three pearls, 150 points, which is the goal: the deck is won, the HUD's
// score takes its points, its reward, a bomb, flies from the board while the board leaves,
// its result shows, and its OK goes on to the cellar. The cellar comes back as it was left,
// its rocket taken (a game's stored scene is its own), and the bomb is not in its strip: a
// match-3 reward joins the location's list for match-3 boards. The captain's cabin, one of
// the location's own games, shows it in its strip; dropped on the middle shell it takes nine
// shells, more than the three the cabin asks for, and the cabin's OK goes back to the cellar.
// The cellar stays open once its shell is found; its ladder, which showed the door's cursor,
// no longer offers the won deck nor shows that cursor (the cellar stays, no board's counter
// shows), in this run and after a restart, and its steps lead back up to the boathouse, which
// comes back as itself, its list and strip in the bottom panel.
// The deck's goal stands there while it is played.
TEST_F(Match3CellarE2eTest, TheSunkenDeckIsWonByPointsInTwoMovesAndItsBombWinsTheCaptainsCabin) {
    constexpr Point kShift{-96, -48};
    constexpr Area kMovesLeft{544, 16, 48, 32};
    constexpr Area kMovesLabel{392, 16, 144, 32};
    constexpr uint32_t kTextRgb = 0xFFFFFF;
    constexpr uint32_t kLadderRgb = 0x6A8AA0;
    constexpr uint32_t kBombRgb = 0x40E0E0;
    constexpr uint32_t kRocketRgb = 0xE03030;
    constexpr uint32_t kHatchRgb = 0x8A6A4A;
    constexpr uint32_t kDoorCursorRgb = 0xA8F0A0;
    constexpr uint32_t kPlainCursorRgb = 0xF4E9C8;
    // Away from the board and the HUD, where the scene's picture shows.
    constexpr Point kSceneOnly{800, 600};
    // The reward is on its way from the board this long after the winning swap.
    constexpr int kRewardFlies = 140;
    const Point ladder = InCellar(*this, "deck_ladder");
    std::string script = ToCellar() + PickUp("rocket") + Move(10, ladder);
    const int ladderOpen = LastFrame(script) + 5;
    script += Tap(10, ladder);
    script += Move(kBoardSettles + 60, kOutside);
    const int laid = LastFrame(script);
    script += Swap(Cell(130, 2, 4, kShift), Cell(130, 3, 4, kShift));
    const int moved = LastFrame(script) + 10;
    const int rewarded = LastFrame(script) + kRewardFlies;
    script += Tap(kCellarLineGoes + 60, kResultOk) + Move(10, kOutside);
    const int back = LastFrame(script) + kCellarLineGoes;
    script += Tap(kCellarLineGoes, InCellar(*this, "cabin_door")) + Move(kBoardSettles + 60, kOutside);
    const int cabin = LastFrame(script);
    script += DropFromStrip(Cell(136, 2, 2)) + Move(10, kOutside);
    const int used = LastFrame(script) + 40;
    script += Tap(kCellarLineGoes + 60, kResultOk) + Move(10, kOutside);
    const Point shell = ReadPoint(Between(Read("Subs/sub0/game57.xml"), "<name>shell</name>", "</position>"));
    script += Tap(kCellarLineGoes, shell) + Move(10, kOutside);
    script += Move(kCellarLineGoes, ladder);
    const int ladderWon = LastFrame(script) + 5;
    script += Tap(10, ladder) + Move(10, kOutside);
    const int refused = LastFrame(script) + kBoardSettles + 60;
    script += Tap(kBoardSettles + 70, InCellar(*this, "cellar_steps")) + Move(10, kOutside);
    const int boathouse = LastFrame(script) + kCellarLineGoes;

    const RunResult run =
        Run(boathouse, {ladderOpen, laid, moved, rewarded, back, cabin, used, ladderWon, refused, boathouse}, script);
    const std::string wonDeck = "Level flow: game 130 is finished in sub-location 0";
    ExpectExit(run, {"Find game 57: the level is complete", wonDeck});
    const Snapshot stayed(SnapshotPath(refused));
    ASSERT_TRUE(stayed.Loaded());
    const Point steps{InCellar(*this, "cellar_steps").x, InCellar(*this, "cellar_steps").y + 16};
    EXPECT_TRUE(stayed.Near(steps.x, steps.y, kHatchRgb)) << "the cellar stays " << std::hex << stayed.Rgb(steps.x, steps.y);
    EXPECT_FALSE(AreaHolds(stayed, kMovesLabel, kTextRgb)) << "no won deck again";
    // The ladder shows the door's cursor while it leads to the deck, the plain one once the
    // deck is won.
    const Snapshot open(SnapshotPath(ladderOpen));
    const Snapshot won(SnapshotPath(ladderWon));
    ASSERT_TRUE(open.Loaded() && won.Loaded());
    const Area underPointer{ladder.x, ladder.y, 16, 16};
    EXPECT_TRUE(AreaHolds(open, underPointer, kDoorCursorRgb)) << "the door's cursor";
    EXPECT_FALSE(AreaHolds(won, underPointer, kDoorCursorRgb)) << "no door's cursor to a won game";
    EXPECT_TRUE(AreaHolds(won, underPointer, kPlainCursorRgb)) << "the plain cursor";

    // After a restart, back in the boathouse, the cellar's ladder still refuses the won deck.
    std::string again = ToSceneAgain() + Tap(10, Opener("cellar_hatch")) + Move(kCellarOpens, kOutside);
    again += Tap(10, InCellar(*this, "deck_ladder")) + Move(kBoardSettles + 60, kOutside);
    const int restarted = LastFrame(again);
    const RunResult second = Run(restarted, {restarted}, again);
    ExpectExit(second, {"Find game 57: the level is complete", wonDeck});
    const Snapshot cellarAgain(SnapshotPath(restarted));
    ASSERT_TRUE(cellarAgain.Loaded());
    EXPECT_TRUE(cellarAgain.Near(steps.x, steps.y, kHatchRgb)) << std::hex << cellarAgain.Rgb(steps.x, steps.y);
    EXPECT_FALSE(AreaHolds(cellarAgain, kMovesLabel, kTextRgb)) << "no won deck after a restart";
    const Snapshot before(SnapshotPath(laid));
    const Snapshot after(SnapshotPath(moved));
    const Snapshot reward(SnapshotPath(rewarded));
    const Snapshot cellar(SnapshotPath(back));
    const Snapshot house(SnapshotPath(boathouse));
    const Snapshot cabinShown(SnapshotPath(cabin));
    const Snapshot cabinUsed(SnapshotPath(used));
    ASSERT_TRUE(before.Loaded() && after.Loaded() && reward.Loaded() && cellar.Loaded() && house.Loaded() &&
                cabinShown.Loaded() && cabinUsed.Loaded());
    const Point pearl = Cell(130, 0, 4, kShift);
    const Point unshifted = Cell(130, 0, 4);
    EXPECT_TRUE(before.Near(pearl.x, pearl.y, kPearlRgb)) << std::hex << before.Rgb(pearl.x, pearl.y);
    EXPECT_FALSE(before.Near(unshifted.x, unshifted.y, kPearlRgb)) << std::hex << before.Rgb(unshifted.x, unshifted.y);
    // A cell's corner, beside its round shell, shows the cell's background.
    EXPECT_TRUE(before.Near(pearl.x - 21, pearl.y - 21, kEmptyCellRgb)) << std::hex << before.Rgb(pearl.x - 21, pearl.y - 21);
    EXPECT_FALSE(before.Near(kSceneOnly.x, kSceneOnly.y, 0x000000)) << "the scene's picture is drawn";
    // The goal's words stand in the bottom panel where a scene's list does, right of the
    // strip, and reach its second column, which the cellar's one name leaves empty; the
    // cellar's list comes back there, and the boathouse's list and strip after it.
    constexpr Area kGoalWords{680, 712, 100, 24};
    EXPECT_TRUE(AreaHolds(before, kGoalWords, kTextRgb)) << "the goal's words";
    EXPECT_TRUE(AreaHolds(before, kMovesLabel, kTextRgb));
    EXPECT_TRUE(AreaHolds(before, kMovesLeft, kTextRgb));
    EXPECT_TRUE(AreaChanged(before, after, kMovesLeft)) << "two moves left, then one";
    // The HUD's score under the column at the top right, right-aligned: "Score: 0" while the
    // deck is played, "Score: 150" from its win on (the cabin's screen), reaching further left.
    constexpr Area kScoreHundreds{900, 156, 30, 28};
    EXPECT_FALSE(AreaHolds(before, kScoreHundreds, kTextRgb)) << "Score: 0";
    EXPECT_TRUE(AreaHolds(cabinShown, kScoreHundreds, kTextRgb)) << "Score: 150, the deck's points";
    const Point corner = Cell(130, 0, 0, kShift);
    // The bomb flies from the board down toward the strip.
    const Area boardToStrip{corner.x - 24, corner.y - 24, 240, kStripSlot.y - corner.y};
    EXPECT_TRUE(AreaHolds(reward, boardToStrip, kBombRgb)) << "the bomb flies from the board";
    // Below the ladder's word.
    const Point belowLadder{ladder.x, ladder.y + 16};
    EXPECT_TRUE(cellar.Near(belowLadder.x, belowLadder.y, kLadderRgb))
        << std::hex << cellar.Rgb(belowLadder.x, belowLadder.y);
    EXPECT_FALSE(AreaHolds(cellar, kMovesLabel, kTextRgb)) << "the counter leaves with the board";
    const Point rocket = InCellar(*this, "rocket");
    EXPECT_FALSE(cellar.Near(rocket.x, rocket.y - kAboveWord, kRocketRgb)) << "the rocket taken stays taken";
    EXPECT_TRUE(cellar.Near(kSlotPicture.x, kSlotPicture.y, kRocketRgb))
        << std::hex << cellar.Rgb(kSlotPicture.x, kSlotPicture.y);
    EXPECT_FALSE(AreaHolds(cellar, kStrip, kBombRgb)) << "the bomb is no item of the cellar";
    // The cabin's strip holds the bomb alone (the cellar's rocket is the cellar's); dropped
    // on the middle shell it is used up and the nine shells around it go.
    EXPECT_TRUE(cabinShown.Near(kSlotPicture.x, kSlotPicture.y, kBombRgb))
        << std::hex << cabinShown.Rgb(kSlotPicture.x, kSlotPicture.y);
    EXPECT_FALSE(AreaHolds(cabinShown, kStrip, kRocketRgb)) << "the rocket is the cellar's";
    EXPECT_FALSE(AreaHolds(cabinUsed, kStrip, kBombRgb)) << "the bomb is used up";
    const Point middle = Cell(136, 2, 2);
    EXPECT_TRUE(AreaChanged(cabinShown, cabinUsed, {middle.x - 4, middle.y - 4, 8, 8}))
        << "the middle shell goes";
    EXPECT_FALSE(AreaHolds(cellar, kGoalWords, kTextRgb)) << "the deck's goal leaves with it";
    EXPECT_TRUE(AreaHolds(cellar, kListWords, kTextRgb)) << "the cellar's list";
    EXPECT_TRUE(AreaHolds(house, kListWords, kTextRgb)) << "the boathouse's list";
    // The strip's frame at its left end, below its scroll arrow.
    constexpr Point kStripFrame{213, 760};
    EXPECT_TRUE(house.Near(kStripFrame.x, kStripFrame.y, 0xC8B48A)) << std::hex << house.Rgb(kStripFrame.x, kStripFrame.y);
    // Below the hatch's word.
    const Point hatch{Opener("cellar_hatch").x, Opener("cellar_hatch").y + 16};
    EXPECT_TRUE(house.Near(hatch.x, hatch.y, kHatchRgb)) << std::hex << house.Rgb(hatch.x, hatch.y);
}

// A swap that lines up nothing takes one of the deck's two moves; the player leaves for the
// main menu (Escape, "Main menu") and comes back (Play, the map's OK). The deck is as it was
// left, the swap in its top row and its goal in the bottom panel, and the last move, the
// winning swap, lets its three pearls go: the coral above the first falls into its cell, and
// the deck is won: its result's OK goes on.
TEST_F(Match3CellarE2eTest, TheSunkenDeckLeftAfterAMoveIsWonByItsLastMoveAfterTheResume) {
    constexpr Point kShift{-96, -48};
    constexpr Point kMenuMainMenu{512, 404};
    constexpr Point kMenuPlay{512, 316};
    constexpr Point kMapOkButton{944, 656};
    constexpr Area kGoalWords{680, 712, 100, 24};
    constexpr Area kMovesLeft{544, 16, 48, 32};
    constexpr uint32_t kCoralRgb = 0xE05040;
    constexpr uint32_t kKelpRgb = 0x40A050;
    std::string script = ToCellar() + Tap(10, InCellar(*this, "deck_ladder")) + Move(kBoardSettles + 60, kOutside);
    script += Swap(Cell(130, 0, 0, kShift), Cell(130, 1, 0, kShift));
    script += "+60 key ESCAPE\n" + Tap(40, kMenuMainMenu) + Move(10, kOutside);
    script += Tap(200, kMenuPlay) + Move(10, kOutside);
    script += Tap(142, kMapOkButton) + Move(kBoardSettles + 60, kOutside);
    const int resumed = LastFrame(script);
    script += Swap(Cell(130, 2, 4, kShift), Cell(130, 3, 4, kShift));
    const int fallen = LastFrame(script) + 40;
    script += Tap(kCellarLineGoes + 60, kResultOk) + Move(10, kOutside);
    const int cellar = LastFrame(script) + kCellarLineGoes;

    const RunResult run = Run(cellar, {resumed, fallen, cellar}, script);
    ExpectCleanExit(run);
    const Snapshot back(SnapshotPath(resumed));
    const Snapshot after(SnapshotPath(fallen));
    const Snapshot left(SnapshotPath(cellar));
    ASSERT_TRUE(back.Loaded() && after.Loaded() && left.Loaded());
    const Point corner = Cell(130, 0, 0, kShift);
    EXPECT_TRUE(back.Near(corner.x, corner.y, kKelpRgb)) << "the swap kept " << std::hex << back.Rgb(corner.x, corner.y);
    EXPECT_TRUE(AreaHolds(back, kGoalWords, 0xFFFFFF)) << "the goal's words";
    EXPECT_TRUE(AreaHolds(back, kMovesLeft, 0xFFFFFF)) << "one move left";
    const Point pearl = Cell(130, 0, 4, kShift);
    EXPECT_TRUE(CloserTo(after, pearl, kCoralRgb, kEmptyCellRgb)) << std::hex << after.Rgb(pearl.x, pearl.y);
    // Won, the deck gives way to the cellar.
    const Point belowLadder{InCellar(*this, "deck_ladder").x, InCellar(*this, "deck_ladder").y + 16};
    EXPECT_TRUE(left.Near(belowLadder.x, belowLadder.y, 0x6A8AA0)) << std::hex << left.Rgb(belowLadder.x, belowLadder.y);
    EXPECT_FALSE(AreaHolds(left, kMovesLeft, 0xFFFFFF)) << "the counter leaves with the board";
}

// The new player's difficulty, casual or expert, is picked in the script's offer: both keep
// the HUD's "Skip" for a mini-game played as the location's game.
struct DifficultyCase {
    const char* name;
    Point button;
};

void PrintTo(const DifficultyCase& difficulty, std::ostream* out) {
    *out << difficulty.name;
}

class Match3CellarDifficultyE2eTest : public Match3CellarE2eTest,
                                      public ::testing::WithParamInterface<DifficultyCase> {
protected:
    // The script down to the cellar with the difficulty offer answered by the case's button.
    [[nodiscard]] std::string ToCellarPicking(Point difficulty) const {
        const std::string casual = "+3 move 432 464\n+3 click 432 464\n";
        std::string script = ToCellar();
        const size_t offer = script.find(casual);
        EXPECT_NE(offer, std::string::npos) << "the difficulty offer's casual answer";
        if (offer != std::string::npos) {
            script.replace(offer, casual.size(), Move(3, difficulty) + Click(3, difficulty));
        }
        return script;
    }
};

// Two swaps that line up nothing spend the deck's two moves: the board is lost and takes no
// more swaps. The HUD's "Skip", where the hint button stands in a scene, shows on the lost
// board; it leaves the deck for the cellar, whose steps lead on up to the boathouse.
TEST_P(Match3CellarDifficultyE2eTest, TheSunkenDeckLostIsLeftByTheHudsSkipAndTheGameGoesOn) {
    constexpr Point kShift{-96, -48};
    constexpr Area kMovesLeft{544, 16, 48, 32};
    constexpr Point kSkip{824 + 36 + 64, 704 + 16 + 16};
    // The blue of Skip's bar half-way down, left of its word.
    constexpr uint32_t kSkipRgb = 0x66B3E6;
    constexpr uint32_t kHatchRgb = 0x8A6A4A;
    std::string script = ToCellarPicking(GetParam().button);
    script += Tap(10, InCellar(*this, "deck_ladder")) + Move(kBoardSettles + 60, kOutside);
    const Point corner = Cell(130, 0, 0, kShift);
    const Point beside = Cell(130, 1, 0, kShift);
    script += Swap(corner, beside) + Move(60, kOutside) + Swap(corner, beside) + Move(90, kOutside);
    const int lost = LastFrame(script);
    script += Tap(10, kSkip) + Move(10, kOutside);
    const int cellar = LastFrame(script) + kCellarLineGoes;
    script += Tap(kCellarLineGoes, InCellar(*this, "cellar_steps")) + Move(10, kOutside);
    const int boathouse = LastFrame(script) + kCellarLineGoes;

    const RunResult run = Run(boathouse, {lost, cellar, boathouse}, script);
    ExpectCleanExit(run);
    const Snapshot board(SnapshotPath(lost));
    const Snapshot left(SnapshotPath(cellar));
    const Snapshot house(SnapshotPath(boathouse));
    ASSERT_TRUE(board.Loaded() && left.Loaded() && house.Loaded());
    EXPECT_TRUE(AreaHolds(board, kMovesLeft, 0xFFFFFF)) << "the lost board's counter";
    EXPECT_TRUE(board.Near(kSkip.x - 40, kSkip.y, kSkipRgb)) << "Skip " << std::hex << board.Rgb(kSkip.x - 40, kSkip.y);
    const Point belowLadder{InCellar(*this, "deck_ladder").x, InCellar(*this, "deck_ladder").y + 16};
    EXPECT_TRUE(left.Near(belowLadder.x, belowLadder.y, 0x6A8AA0)) << std::hex << left.Rgb(belowLadder.x, belowLadder.y);
    EXPECT_FALSE(AreaHolds(left, kMovesLeft, 0xFFFFFF)) << "the counter leaves with the board";
    const Point hatch{Opener("cellar_hatch").x, Opener("cellar_hatch").y + 16};
    EXPECT_TRUE(house.Near(hatch.x, hatch.y, kHatchRgb)) << "the boathouse " << std::hex << house.Rgb(hatch.x, hatch.y);
    EXPECT_TRUE(AreaHolds(house, kListWords, 0xFFFFFF)) << "the boathouse's list";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Match3CellarDifficultyE2eTest,
                         ::testing::Values(DifficultyCase{"Casual", {432, 464}}, DifficultyCase{"Expert", {592, 464}}),
                         [](const ::testing::TestParamInfo<DifficultyCase>& info) { return info.param.name; });

// The raft's window has a picture with the turn buttons beside the board; the left one turns
// the board a quarter. Its rocks, the right column, then stand along the top, the left column
// is the bottom row and the upper rows' shells slide down one cell, lining up three pearls.
// Once the window has closed, the turn buttons and the raft's words are gone from the cellar,
// whose list shows again.
TEST_F(Match3CellarE2eTest, TheTiltingRaftTurnedAQuarterSlidesThreePearlsIntoALine) {
    constexpr Point kLeftTurn{336 + 16, 368 + 16};
    constexpr Area kRightTurn{656, 368, 32, 32};
    constexpr uint32_t kTurnButtonRgb = 0xC8B48A;
    constexpr int kTurned = 90;
    std::string script = ToCellar() + OpenBoard("opener_m3_raft");
    const int laid = LastFrame(script);
    script += Tap(10, kLeftTurn) + Move(10, kOutside);
    const int turned = LastFrame(script) + kTurned;
    const int closed = LastFrame(script) + kCellarLineGoes;

    const RunResult run = Run(closed, {laid, turned, closed}, script);
    ExpectExit(run, {"Sub-game window: game 131 opens over game 57", "Sub-game window: game 131 is finished"});
    const Snapshot before(SnapshotPath(laid));
    const Snapshot after(SnapshotPath(turned));
    const Snapshot cellar(SnapshotPath(closed));
    ASSERT_TRUE(before.Loaded() && after.Loaded() && cellar.Loaded());
    EXPECT_FALSE(AreaHolds(cellar, kRightTurn, kTurnButtonRgb)) << "the turn buttons go with the board";
    EXPECT_TRUE(AreaHolds(cellar, kListWords, 0xFFFFFF)) << "the cellar's list";
    const Point topLeft = Cell(131, 0, 0, {320, 248});
    const Point topRight = Cell(131, 4, 0, {320, 248});
    EXPECT_TRUE(before.Near(topLeft.x, topLeft.y, kEmptyCellRgb)) << std::hex << before.Rgb(topLeft.x, topLeft.y);
    EXPECT_TRUE(before.Near(topRight.x, topRight.y, kRockRgb)) << std::hex << before.Rgb(topRight.x, topRight.y);
    EXPECT_TRUE(CloserTo(after, topLeft, kRockRgb, kEmptyCellRgb)) << std::hex << after.Rgb(topLeft.x, topLeft.y);
}

// Turned the wrong way round, a half turn to the right, the raft's two lower pearls fall to
// the far end of their column and nothing comes in behind them (the board's edge takes no new
// shells, so no line comes back without end); the board rests, and a third quarter turn lines
// the third pearl up with them, which wins it.
TEST_F(Match3CellarE2eTest, TheRaftTurnedTheWrongWayComesToRestAndIsWonByTurningOn) {
    constexpr Point kRightTurn{656 + 16, 368 + 16};
    constexpr int kTurned = 90;
    std::string script = ToCellar() + OpenBoard("opener_m3_raft");
    script += Tap(10, kRightTurn) + Move(10, kOutside) + Tap(kTurned, kRightTurn) + Move(10, kOutside);
    const int upsideDown = LastFrame(script) + kTurned;
    script += Tap(kTurned, kRightTurn) + Move(10, kOutside);
    const int closed = LastFrame(script) + kCellarLineGoes;

    const RunResult run = Run(closed, {upsideDown, closed}, script);
    ExpectExit(run,
               {"Sub-game window: game 131 opens over game 57", "Sub-game window: game 131 is finished"});
    const Snapshot turned(SnapshotPath(upsideDown));
    const Snapshot cellar(SnapshotPath(closed));
    ASSERT_TRUE(turned.Loaded() && cellar.Loaded());
    // Upside down, the left column's bottom three cells are the top right three on the screen.
    for (int y = 0; y < 3; ++y) {
        const Point cell = Cell(131, 4, y, {320, 248});
        EXPECT_TRUE(turned.Near(cell.x, cell.y, kEmptyCellRgb))
            << y << " " << std::hex << turned.Rgb(cell.x, cell.y);
    }
    EXPECT_TRUE(AreaHolds(cellar, kListWords, 0xFFFFFF)) << "the window has closed on the cellar's list";
}

// The wreck's two crates (hard blocks) lie under a sail (their overlay). The swap that lines
// up three pearls over them hits every cell around them, so each takes its hit: the sail
// goes, the crate shows, and the board is clear.
TEST_F(Match3CellarE2eTest, TheShellWrecksCratesLoseTheirSailOnceTheCellsAroundThemAreHit) {
    constexpr uint32_t kSailRgb = 0xE8E0C8;
    constexpr uint32_t kCrateRgb = 0xA07040;
    std::string script = ToCellar() + OpenBoard("opener_m3_wreck");
    const int laid = LastFrame(script);
    script += Swap(Cell(132, 2, 2), Cell(132, 2, 3));
    const int freed = LastFrame(script) + 40;

    const RunResult run = Run(LastFrame(script) + kCellarLineGoes, {laid, freed}, script);
    ExpectExit(run, {"Sub-game window: game 132 opens over game 57", "Sub-game window: game 132 is finished"});
    const Snapshot before(SnapshotPath(laid));
    const Snapshot after(SnapshotPath(freed));
    ASSERT_TRUE(before.Loaded() && after.Loaded());
    for (const Point crate : {Cell(132, 0, 4), Cell(132, 1, 4)}) {
        EXPECT_TRUE(before.Near(crate.x, crate.y, kSailRgb)) << std::hex << before.Rgb(crate.x, crate.y);
        const uint32_t freed = after.Rgb(crate.x, crate.y);
        EXPECT_TRUE(CloserTo(after, crate, kCrateRgb, kSailRgb)) << std::hex << freed;
        EXPECT_TRUE(Red(freed) > 0x60 && Red(freed) > Blue(freed) + 0x30) << "the crate's brown " << std::hex << freed;
    }
}

// The rocket dropped on the middle shell of the shell bank takes its whole row: five shells,
// as the board asks. The two rows above fall one cell, so the top row (coral, kelp, wave,
// coral, kelp) is left empty and its shells stand in the row below.
TEST_F(Match3CellarE2eTest, TheRocketTakesTheWholeRowOfTheShellBank) {
    constexpr uint32_t kRocketRgb = 0xE03030;
    std::string script = ToCellar() + PickUp("rocket");
    const int held = LastFrame(script);
    script += OpenBoard("opener_m3_bank") + DropFromStrip(Cell(133, 2, 2)) + Move(10, kOutside);
    const int gone = LastFrame(script) + 40;

    const RunResult run = Run(LastFrame(script) + kCellarLineGoes, {held, gone}, script);
    ExpectExit(run, {"Sub-game window: game 133 opens over game 57", "Sub-game window: game 133 is finished"});
    const Snapshot strip(SnapshotPath(held));
    const Snapshot after(SnapshotPath(gone));
    ASSERT_TRUE(strip.Loaded() && after.Loaded());
    EXPECT_TRUE(strip.Near(kSlotPicture.x, kSlotPicture.y, kRocketRgb))
        << std::hex << strip.Rgb(kSlotPicture.x, kSlotPicture.y);
    EXPECT_FALSE(after.Near(kSlotPicture.x, kSlotPicture.y, kRocketRgb)) << "the rocket is used up";
    const uint32_t topRow[] = {0xE05040, 0x40A050, 0x3070D0, 0xE05040, 0x40A050};
    for (int x = 0; x < 5; ++x) {
        const Point top = Cell(133, x, 0);
        const Point fallen = Cell(133, x, 1);
        EXPECT_TRUE(CloserTo(after, top, kEmptyCellRgb, topRow[x])) << x << " " << std::hex << after.Rgb(top.x, top.y);
        EXPECT_TRUE(CloserTo(after, fallen, topRow[x], kEmptyCellRgb))
            << "the top row's shell fallen below it at " << x << " " << std::hex << after.Rgb(fallen.x, fallen.y);
    }
}

// The paint pot dropped on the shell shoal deals its shells anew: they trade cells two by two
// and fly there. Whether the new deal lines up shells, and so wins the board, rests on every
// random draw before it: the deal is what is checked.
TEST_F(Match3CellarE2eTest, ThePaintPotDealsTheShellShoalAnew) {
    std::string script = ToCellar() + PickUp("color_destroy") + OpenBoard("opener_m3_shoal");
    const int laid = LastFrame(script);
    script += DropFromStrip(Cell(134, 2, 2)) + Move(10, kOutside);
    const int dealt = LastFrame(script) + 90;

    const RunResult run = Run(LastFrame(script) + kCellarLineGoes, {laid, dealt}, script);
    std::vector<std::string> lines = {"Sub-game window: game 134 opens over game 57"};
    if (run.log.find("game 134 is finished") != std::string::npos) {
        lines.emplace_back("Sub-game window: game 134 is finished");
    }
    ExpectExit(run, lines);
    const Snapshot before(SnapshotPath(laid));
    const Snapshot after(SnapshotPath(dealt));
    ASSERT_TRUE(before.Loaded() && after.Loaded());
    // A cell counts when it shows another shell: not the one it held, nor its empty back,
    // where a line of the new deal has gone.
    int moved = 0;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const Point p = Cell(134, x, y);
            const uint32_t now = after.Rgb(p.x, p.y);
            moved += before.Near(p.x, p.y, now) || NearRgb(now, kEmptyCellRgb) ? 0 : 1;
        }
    }
    EXPECT_GE(moved, 10) << "most of the 25 cells show another shell";
}

// The dynamite dropped on the middle of the shell quarry reaches all 25 shells and blows up
// three in ten of them, rounded up: eight, the number the board asks for. On the frame of the
// blast, before the shells above fall into them, eight cells show their empty back (looked at
// above the middle, where the blast leaves a spark). What falls after may line up and go too.
TEST_F(Match3CellarE2eTest, TheDynamiteBlowsUpEightOfTheShellQuarrysShells) {
    constexpr uint32_t kDynamiteRgb = 0xC04010;
    std::string script = ToCellar() + PickUp("destroyer") + OpenBoard("opener_m3_quarry");
    script += DropFromStrip(Cell(135, 2, 2));
    const int dropped = LastFrame(script);
    script += Move(10, kOutside);
    const int used = LastFrame(script) + 20;
    std::vector<int> frames;
    for (int frame = dropped + 1; frame <= dropped + 10; ++frame) {
        frames.push_back(frame);
    }
    frames.push_back(used);

    const RunResult run = Run(LastFrame(script) + kCellarLineGoes, frames, script);
    ExpectExit(run, {"Sub-game window: game 135 opens over game 57", "Sub-game window: game 135 is finished"});
    const Snapshot after(SnapshotPath(used));
    ASSERT_TRUE(after.Loaded());
    EXPECT_FALSE(after.Near(kSlotPicture.x, kSlotPicture.y, kDynamiteRgb)) << "the dynamite is used up";
    int emptied = 0;
    for (int frame = dropped + 1; frame <= dropped + 10 && emptied == 0; ++frame) {
        const Snapshot shot(SnapshotPath(frame));
        ASSERT_TRUE(shot.Loaded()) << "frame " << frame;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                const Point p = Cell(135, x, y);
                emptied += shot.Near(p.x, p.y - 12, kEmptyCellRgb) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(emptied, 8) << "the cells of the eight shells blown up, on the blast's frame";
}

}  // namespace
