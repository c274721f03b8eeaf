// Screens where a player had to guess what a game wants, or where one picture covered
// another: each is snapshotted at the moment that showed the fault, and its pixels must show
// what the player needs.
#include <ostream>
#include <string>
#include <vector>

#include "game_scripts.h"
#include "loft_scripts.h"
#include "match3_scripts.h"
#include "new_type_scripts.h"
#include "quay_scripts.h"

namespace {

// Within 24 per channel of the colour.
bool Close(uint32_t rgb, uint32_t wanted) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF);
        const int b = static_cast<int>((wanted >> shift) & 0xFF);
        if (a - b > 24 || b - a > 24) {
            return false;
        }
    }
    return true;
}

int PixelsNear(const Snapshot& shot, Point at, Point size, uint32_t rgb) {
    return shot.PixelsWhere(at, size, [rgb](uint32_t pixel) { return Close(pixel, rgb); });
}

// Under or beside every place a piece may lie on, the letter of the piece it wants, in the mark's ink; the
// marks' middles are given from the field's corner.
void ExpectMarks(const Snapshot& shot, Point field, const std::vector<Point>& marks, uint32_t ink) {
    ASSERT_TRUE(shot.Loaded());
    for (const Point& mark : marks) {
        SCOPED_TRACE(std::to_string(mark.x) + "," + std::to_string(mark.y));
        EXPECT_GT(PixelsNear(shot, {field.x + mark.x - 8, field.y + mark.y - 8}, {16, 16}, ink), 8);
    }
}

// The quay without its tutorial: the compass and the lifebuoy open in the mini window.
class QuayPuzzleLooksE2eTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 1; }
    void SetUp() override {
        BoathouseRunTest::SetUp();
        LeaveOutTheTutorial(*this);
    }
};

// Each of the compass's nine pieces carries a letter or an arrow in the card's blue ink, so
// that no two look alike; the lifebuoy opens from a click in its hole, and one of its sixteen
// cells is the dark gap.
TEST_F(QuayPuzzleLooksE2eTest, TheCompassPiecesDifferAndTheLifebuoyShowsItsGap) {
    constexpr uint32_t kGap = 0x1A2A3A;
    const Point buoy = ObjectMiddle(*this, "lifebuoy");
    std::string script = ToScene() + Tap(kPointerArrives, CompassMiddle(*this));
    const int compassShown = LastFrame(script) + kWindowFade;
    script += Tap(kWindowFade + 10, kOutside) + Tap(kWindowFade, buoy);
    const int buoyShown = LastFrame(script) + kWindowFade;
    const RunResult run = Run(buoyShown + 1, {compassShown, buoyShown}, script);
    ExpectExit(run, {"Sub-game window: game 11 opens over game 1", "Sub-game window: game 12 opens over game 1"});

    const Snapshot compass(SnapshotPath(compassShown));
    ASSERT_TRUE(compass.Loaded());
    for (int cell = 0; cell < 9; ++cell) {
        SCOPED_TRACE("compass piece " + std::to_string(cell));
        const Point middle = PuzzleCell(*this, "Subs/sub11/puzzle.xml", cell);
        const int ink = compass.PixelsWhere({middle.x - 24, middle.y - 24}, {48, 48}, [](uint32_t rgb) {
            return static_cast<int>(rgb & 0xFF) > static_cast<int>(rgb >> 16) + 16;
        });
        EXPECT_GT(ink, 40) << "pixels of the card's blue ink";
    }
    const Snapshot lifebuoy(SnapshotPath(buoyShown));
    ASSERT_TRUE(lifebuoy.Loaded());
    int gaps = 0;
    for (int cell = 0; cell < 16; ++cell) {
        const Point middle = PuzzleCell(*this, "Subs/sub12/tag.xml", cell);
        gaps += PixelsNear(lifebuoy, {middle.x - 16, middle.y - 16}, {32, 32}, kGap) > 900 ? 1 : 0;
    }
    EXPECT_EQ(gaps, 1) << "cells wholly the gap's colour";
}

// The twin shells' board in the mini window stands on its cells' backs, not on the scene's
// objects; however the window is left, by Skip or by a click outside it, its moves left leave
// the top of the screen with it.
TEST_F(BoathouseRunTest, TheTwinsBoardHasABackAndItsMovesLeftGoWithItsWindow) {
    constexpr uint32_t kCellBack = 0x1E3A4A;
    constexpr Point kSkip{63, 16};
    constexpr Point kMovesLeft{420, 18};
    const struct {
        const char* how;
        Point press;
        std::vector<std::string> lines;
    } ways[] = {
        {"Skip",
         kSkip,
         {"Sub-game window: game 117 opens over game 2", "Sub-game window: game 117 is skipped"}},
        {"a click outside", kOutside, {"Sub-game window: game 117 opens over game 2"}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ForgetUserData();
        std::string script = ToScene() + Match3Opened(*this, "opener_m3_twins");
        const int laid = LastFrame(script);
        script += Tap(10, way.press) + Move(10, kOutside);
        const int closed = LastFrame(script) + kFinishedWindowCloses;
        const RunResult run = Run(closed + 1, {laid, closed}, script);
        ExpectExit(run, way.lines);
        const Snapshot board(SnapshotPath(laid));
        const Snapshot after(SnapshotPath(closed));
        ASSERT_TRUE(board.Loaded() && after.Loaded());
        const Point corner = Match3Cell(*this, "Subs/sub117/match3.xml", 0, 0);
        EXPECT_EQ(PixelsNear(board, {corner.x - 20, corner.y - 20}, {4, 4}, kCellBack), 16)
            << "the first cell's back";
        EXPECT_GT(board.LightPixels(kMovesLeft, {180, 28}), 20) << "the moves left while the board plays";
        EXPECT_EQ(after.LightPixels(kMovesLeft, {180, 28}), 0) << "the moves left after the window closed";
    }
}

// The palette fetched from the loft stands in its small form under the task button, clear of
// the score above it.
TEST_F(BoathouseRunTest, TheTakenPaletteLeavesTheScoreClear) {
    constexpr uint32_t kPaletteBack = 0xD0A070;
    constexpr Point kScore{900, 150};
    constexpr Point kScoreSize{120, 34};
    const std::string script = ToScene() + ClimbForThePalette(*this) + Move(600, kOutside);
    const int taken = LastFrame(script);
    const RunResult run = Run(taken + 1, {taken}, script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const Snapshot shot(SnapshotPath(taken));
    ASSERT_TRUE(shot.Loaded());
    EXPECT_GT(PixelsNear(shot, {960, 232}, {56, 32}, kPaletteBack), 200) << "the small palette";
    EXPECT_EQ(PixelsNear(shot, kScore, kScoreSize, kPaletteBack), 0) << "nothing of it over the score";
    EXPECT_GT(shot.LightPixels(kScore, kScoreSize), 40) << "the score's words";
}

// The pairs and the shell to put back show no description on the screen: a bubble says what to
// do as the window opens, its words inside it and clear of the board.
TEST_F(LoftRunTest, ThePairsAndTheRevertGameSayWhatToDoInABubble) {
    constexpr Point kWords{64, 124};
    constexpr Point kWordsSize{352, 60};
    const auto light = [](uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 0x60 && (rgb & 0xFF) > 0x60; };
    for (const char* opener : {"opener_pairs", "opener_revert"}) {
        SCOPED_TRACE(opener);
        const std::string script = ToScene() + Open(opener, kPointerArrives) + Move(10, kOutside);
        const int shown = LastFrame(script) + 120;
        const RunResult run = Run(shown + 1, {shown}, script);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const Snapshot shot(SnapshotPath(shown));
        ASSERT_TRUE(shot.Loaded());
        EXPECT_GT(shot.PixelsWhere(kWords, kWordsSize, light), 150) << "the bubble's words";
        EXPECT_EQ(shot.PixelsWhere({440, 124}, {24, 60}, light), 0) << "nothing of them beyond the bubble";
    }
}

// The games that mark the places their pieces want, each opened from its opener in its room:
// the tile box (boathouse) and the swap game (net loft) the places their tiles want, the float
// ring each float's place with its letter beside it, the crates' grid the square each
// numbered crate wants, the chain drag the cells its floats must reach, and the crossword under
// each clue how many of its group's squares to light.
struct MarkedPlaces {
    const char* name;
    int room;         // 2 the boathouse, 3 the net loft
    const char* opener;
    Point onOpener;   // from the middle of its 48-pixel picture: the rings' opener is a ring
    const char* description;
    std::vector<Point> marks;
    uint32_t ink;
    int shown;        // frames after the click when the window is up
};

void PrintTo(const MarkedPlaces& game, std::ostream* out) {
    *out << game.name;
}

class MarkedPlacesE2eTest : public BoathouseRunTest, public ::testing::WithParamInterface<MarkedPlaces> {
protected:
    [[nodiscard]] int StartScene() const override { return GetParam().room; }
};

TEST_P(MarkedPlacesE2eTest, TheGameMarksThePlacesItsPiecesWant) {
    const MarkedPlaces& game = GetParam();
    const Point opener = Opener(game.opener);
    const std::string script =
        ToScene() + Tap(kPointerArrives, {opener.x + game.onOpener.x, opener.y + game.onOpener.y}) + Move(10, kOutside);
    const int shown = LastFrame(script) + game.shown;
    EXPECT_EQ(Run(shown + 1, {shown}, script).exitCode, 0);
    ExpectMarks(Snapshot(SnapshotPath(shown)), Field(game.description), game.marks, game.ink);
}

INSTANTIATE_TEST_SUITE_P(
    Sample, MarkedPlacesE2eTest,
    ::testing::Values(
        // The shelf's openers have their hot spots at their middles, which are their places.
        MarkedPlaces{"TileBox", 2, "tile_box", {-24, -24}, "Subs/sub47/tiles.xml", {{90, 210}, {210, 210}, {330, 210}},
                     0x6B4423, kWindowFade},
        MarkedPlaces{"Crossword", 2, "opener_cross", {0, 0}, "Subs/sub91/cross.xml",
                     {{104, 200}, {264, 200}, {328, 200}}, 0xE8D8B0, kWindowFade + 30},
        MarkedPlaces{"SwapGame", 3, "opener_swap", {0, 0}, "Subs/sub102/swap.xml", {{90, 190}, {310, 190}, {210, 310}},
                     0xE8D8B0, kWindowFade},
        MarkedPlaces{"FloatRing", 3, "opener_rings", {0, -19}, "Subs/sub95/rings.xml",
                     {{-16, -16}, {80, -16}, {80, 80}, {-16, 80}}, 0xE8D8B0, kWindowFade + 30},
        MarkedPlaces{"Crates", 3, "opener_grid", {0, 0}, "Subs/sub116/crates.xml", {{168, 72}, {232, 136}}, 0x8A6A40,
                     kWindowFade + 30},
        // The tops of the two rings where the chain's floats must rest.
        MarkedPlaces{"ChainDrag", 3, "opener_pulse", {0, 0}, "Subs/sub111/pulse.xml", {{232, 97}, {296, 97}}, 0xE08040,
                     kWindowFade + 30}),
    [](const ::testing::TestParamInfo<MarkedPlaces>& info) { return std::string(info.param.name); });

// A turn of the safe's dial to its number sparkles round that dial; a turn to another number
// does not (the turns click and chime too, which no snapshot shows).
TEST_F(BoathouseRunTest, TheSafesDialSparklesWhenItShowsItsNumber) {
    constexpr int kDial = 64;
    constexpr int kAround = 24;
    const std::string safe = "Subs/sub40/safe.xml";
    const Point left = Cell(safe, 0, {0, 0});
    const Point middle = Cell(safe, 1, {0, 0});
    std::string script = ToScene() + Open("opener_safe", kPointerArrives) + Move(kWindowFade, kOutside);
    script += Click(10, {left.x + kDial / 2, left.y + kDial / 2}) + Move(2, kOutside);
    const int wrong = LastFrame(script) + 16;
    script +=
        Move(60, kOutside) + Click(10, {middle.x + kDial / 2, middle.y + kDial / 2}) + Move(2, kOutside);
    const int right = LastFrame(script) + 16;
    const RunResult run = Run(right + 1, {wrong, right}, script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Pale sparks over the dial and round it: lighter than its green face, darker than the
    // white of its number.
    const auto sparkles = [](const Snapshot& shot, Point dial) {
        const auto pale = [](uint32_t rgb) {
            const uint32_t red = (rgb >> 16) & 0xFF;
            return red > 0x70 && red < 0xE0 && ((rgb >> 8) & 0xFF) > 0xB0;
        };
        return shot.PixelsWhere({dial.x - kAround, dial.y - kAround},
                                {kDial + 2 * kAround, kDial + 2 * kAround}, pale);
    };
    const Snapshot turned(SnapshotPath(wrong));
    const Snapshot matched(SnapshotPath(right));
    ASSERT_TRUE(turned.Loaded() && matched.Loaded());
    const int unmatched = sparkles(matched, left);
    EXPECT_LE(sparkles(turned, left), unmatched) << "the left dial turned to 2, its number is 3";
    EXPECT_GT(sparkles(matched, middle), unmatched + 100) << "the middle dial turned to its 2";
}
// The net loft with its coincidence game in the mini window.
class LoftWindowE2eTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 3; }
};

// The coincidence game counts down what is left to find, as the differences game does: once
// the rope is found its counter over the strip's right end reads one ("1" has fewer lit
// strokes than "2"), not the two it began with.
TEST_F(LoftWindowE2eTest, TheCoincidenceCounterCountsDownAFind) {
    constexpr Point kCounter{968, 676};
    constexpr Point kCounterSize{48, 28};
    const std::string script = ToScene() + FindTheCoincidencesRope(*this);
    const int beforeFind = LastFrame(script) - 2;
    const int afterFind = LastFrame(script) + 30;
    const RunResult run = Run(afterFind + 1, {beforeFind, afterFind}, script);
    ExpectExit(run, {"Sub-game window: game 106 opens over game 3"});
    const Snapshot before(SnapshotPath(beforeFind));
    const Snapshot after(SnapshotPath(afterFind));
    ASSERT_TRUE(before.Loaded() && after.Loaded());
    const int two = before.LightPixels(kCounter, kCounterSize);
    const int one = after.LightPixels(kCounter, kCounterSize);
    EXPECT_GT(two, 20) << "the count of two";
    EXPECT_GT(one, 10) << "a count after the find";
    EXPECT_LT(one + 10, two) << "the count fell by the find";
}
}  // namespace
