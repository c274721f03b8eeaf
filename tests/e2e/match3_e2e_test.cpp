// The real program played headless through the boathouse's match-3 games: the shell tray
// (game 50, classic), reached over the gangway from the quay, is opened, changed by a swap,
// left and opened again from its saved board, and won by one swap; the shell basket (51,
// group mode), the shell chain (52, spend mode) and the shell rows (53, stretch mode), each
// left after a move that takes nothing and opened again, by a click on its pearls, a chain
// over them and a column pulled down one shell; the shell gun (54), after its tutorial card,
// left with its first row and opened again, by one shot; the shell mine (55), opened in the
// cellar under the boathouse, by the bomb picked up there; the stuck shells (56) offer to
// deal again; the shell reef (58) is solved whole by one line over its traps and its hidden
// bonus; the shell drift (59), opened in the cellar, gives its seven kelps to the tri picked
// up there; the twin shells (117) leave together once a swap kept by the click limit brings
// them side by side; the anchor (118) sinks off the board under a line. The location keeps
// the play mode of its first match-3 game, so each game has a run of its own. The shell
// basket is also the game-type table's match-3 row.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "match3_scripts.h"
#include "quay_scripts.h"

namespace {

constexpr int kLineGoes = 300;
// The shells a player tells apart on a board: the starfish and the plum, in the middle of their
// cells.
constexpr uint32_t kStarRgb = 0xFFB020;
constexpr uint32_t kPlumRgb = 0x9050C0;
constexpr uint32_t kKelpRgb = 0x40A050;
constexpr uint32_t kPearlRgb = 0xF0ECE0;
// The colour is the shell's own, dimmed as a won board's window fades: every channel scaled by
// the same share of light.
bool IsDimmedFrom(uint32_t got, uint32_t shell) {
    const auto channel = [](uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); };
    const int brightest = std::max({channel(shell, 16), channel(shell, 8), channel(shell, 0)});
    const int gotBrightest = std::max({channel(got, 16), channel(got, 8), channel(got, 0)});
    if (brightest == 0 || gotBrightest * 2 < brightest || gotBrightest > brightest + 8) {
        return false;
    }
    for (int shift : {16, 8, 0}) {
        if (std::abs(channel(got, shift) * brightest - channel(shell, shift) * gotBrightest) > 12 * brightest) {
            return false;
        }
    }
    return true;
}

// A cell's back, where no shell lies.
constexpr uint32_t kCellBackRgb = 0x1E3A4A;

// Whether the board still stands in one of the snapshots (its first cell's back at its
// corner) with nothing of the colour at the point: a shell that has left the board.
bool LeftTheStandingBoard(const std::vector<const Snapshot*>& shots, Point corner, Point at, uint32_t rgb) {
    return std::ranges::any_of(shots, [&](const Snapshot* shot) {
        return shot->Near(corner.x, corner.y, kCellBackRgb) && !shot->Near(at.x, at.y, rgb);
    });
}

// A shell of a chain or a line is marked by a white ring at its cell's edge, this far above
// its middle.
constexpr uint32_t kChainRingRgb = 0xFFFFFF;
constexpr int kToRing = 23;

// The middle of the inventory strip's first slot (the strip's place and hot spot in the
// sample's layer 2, and the middle of its 40-pixel icon).
constexpr Point kSlotOne{212 + 44 + 20, 708 + 12 + 20};
// An item's picture is a disc with its word across the middle: its colour shows above it.
constexpr Point kSlotPicture{kSlotOne.x, kSlotOne.y - 14};

class Match3E2eTest : public BoathouseRunTest {
protected:
    [[nodiscard]] Point Match3Cell(const std::string& description, int x, int y) const {
        return ::Match3Cell(*this, description, x, y);
    }
    [[nodiscard]] static Point Below(Point p, int dy) { return {p.x, p.y + dy}; }
    // The button held from after frames on, and let go.
    static std::string Press(int after) { return "+" + std::to_string(after) + " down LBUTTON\n"; }
    static std::string Release(int after) { return "+" + std::to_string(after) + " up LBUTTON\n"; }
    // The script up to the opener's board at rest.
    [[nodiscard]] std::string Opened(const std::string& opener) const {
        return ToScene() + Match3Opened(*this, opener);
    }
    // The board's window closed by a click outside it, and its board opened again from the
    // state it was left in, at rest.
    [[nodiscard]] std::string LeftAndOpenedAgain(const std::string& opener) const {
        return Move(60, kOutside) + Click(10, kOutside) + Move(kWindowFade, Opener(opener)) +
               Click(10, Opener(opener)) + Move(kBoardSettles, kOutside);
    }
    // The game left for the main menu (Escape, "Main menu") and played on (Play, the map's
    // OK), and the board opened again from the state it was left in, at rest: a click outside
    // a gun board's window would fire the gun as well as close the window.
    [[nodiscard]] std::string LeftForTheMenuAndOpenedAgain(const std::string& opener) const {
        constexpr Point kMenuMainMenu{512, 404};
        constexpr Point kMenuPlay{512, 316};
        constexpr Point kMapOkButton{944, 656};
        return "+60 key ESCAPE\n" + Tap(40, kMenuMainMenu) + Move(10, kOutside) + Tap(200, kMenuPlay) +
               Move(10, kOutside) + Tap(142, kMapOkButton) + Move(10, kOutside) +
               Move(kGameShown - kMapOk, Opener(opener)) + Click(10, Opener(opener)) + Move(kBoardSettles, kOutside);
    }
    // The window's two openings and its finish, as the log tells them.
    static std::vector<std::string> OpenedTwiceAndFinished(int game) {
        const std::string window = "Sub-game window: game " + std::to_string(game);
        return {window + " opens over game 2", window + " opens over game 2", window + " is finished"};
    }
    // The shell tray is placed by its middle.
    [[nodiscard]] Point Tray() const {
        return ReadPoint(Between(Read("Subs/sub0/game2.xml"), "<name>m3_tray</name>", "</position>"));
    }
};

// Started on the quay: the tutorial's rope and bottle found, the gangway leads to the boathouse.
class TrayOverTheGangwayTest : public Match3E2eTest {
protected:
    [[nodiscard]] int StartScene() const override { return 1; }
    // The tray's board counts its clicks, as the twin shells' does: a swap that lines up nothing
    // then stays on the board.
    void CountTheTraysClicks() const {
        const std::filesystem::path file = root_ / "game" / kHarbour / "main.xml";
        std::string text = ReadText(file);
        const std::string tray = "<action>skip_types:group|spend|stretch</action>";
        const size_t at = text.find(tray);
        ASSERT_NE(at, std::string::npos);
        text.insert(at, "<action>click_limit:5</action>");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
};

// The shell tray opens the match-3 board in the mini window; the board has no picture of its
// window, yet presses on its shells are inside it. Its bottom row is laid by hand (pearl pearl
// starfish pearl starfish, a plum above the last starfish). A first visit swaps that starfish
// with the plum, which lines up nothing, and is left; opened again, the board shows the swap it
// was left with. The starfish in the middle traded with the pearl at its right lines up three
// pearls, the game's goal.
TEST_F(TrayOverTheGangwayTest, TheShellTrayResumesTheBoardItWasLeftWithAndALineOfPearlsWinsIt) {
    CountTheTraysClicks();
    const std::string board = "Subs/sub50/match3.xml";
    const Point corner = Match3Cell(board, 4, 4);
    const Point above = Match3Cell(board, 4, 3);
    std::string script = ToScene() + ClickOnTheQuay(*this, {"rope", "bottle", "gangway"});
    script += Move(kThroughAFastDoor, kOutside) + Move(20, Tray()) + Click(10, Tray());
    const int laid = LastFrame(script) + kBoardSettles - 10;
    script += Click(kBoardSettles, corner) + Click(20, above) + Move(10, kOutside);
    script += Move(kBoardSettles, kOutside) + Click(10, kOutside);
    script += Move(kWindowFade, Tray()) + Click(10, Tray());
    const int resumed = LastFrame(script) + kBoardSettles - 10;
    script += Click(kBoardSettles, Match3Cell(board, 2, 4)) + Click(20, Match3Cell(board, 3, 4));
    script += Move(10, kOutside);

    const RunResult run = Run(LastFrame(script) + kLineGoes, {laid, resumed}, script);
    std::vector<std::string> lines = kTutorialLines;
    lines.insert(lines.end(), {"Sub-game window: game 50 opens over game 2", "Sub-game window: game 50 opens over game 2",
                               "Sub-game window: game 50 is finished"});
    ExpectExit(run, lines);
    const Snapshot fresh(SnapshotPath(laid));
    const Snapshot back(SnapshotPath(resumed));
    ASSERT_TRUE(fresh.Loaded() && back.Loaded());
    EXPECT_TRUE(fresh.Near(corner.x, corner.y, kStarRgb)) << "the starfish laid in the corner " << std::hex
                                                          << fresh.Rgb(corner.x, corner.y);
    EXPECT_TRUE(fresh.Near(above.x, above.y, kPlumRgb)) << "the plum above it " << std::hex << fresh.Rgb(above.x, above.y);
    EXPECT_TRUE(back.Near(corner.x, corner.y, kPlumRgb)) << "the plum swapped into the corner " << std::hex
                                                         << back.Rgb(corner.x, corner.y);
    EXPECT_TRUE(back.Near(above.x, above.y, kStarRgb)) << "the starfish above it " << std::hex << back.Rgb(above.x, above.y);
}

// A chain of two pearls, shorter than a line, is let go: the press is a move and nothing
// goes. The board is left and opened again, and the chain over the three pearls wins it.
TEST_F(Match3E2eTest, TheShellChainInSpendModeLeftAfterAShortChainIsWonByAChainOverThreePearls) {
    const std::string board = "Subs/sub52/match3.xml";
    std::string script = Opened("opener_m3_spend");
    script += Move(10, Match3Cell(board, 0, 4)) + Press(4) + Move(6, Match3Cell(board, 1, 4)) + Release(6);
    script += LeftAndOpenedAgain("opener_m3_spend");
    script += Move(10, Match3Cell(board, 0, 3)) + Press(4);
    script += Move(6, Match3Cell(board, 0, 4)) + Move(6, Match3Cell(board, 1, 4));
    const int chained = LastFrame(script) + 3;
    script += Release(6);
    const int taken = LastFrame(script) + 30;

    const RunResult run = Run(LastFrame(script) + kLineGoes, {chained, taken}, script);
    ExpectExit(run, OpenedTwiceAndFinished(52));
    const Snapshot chain(SnapshotPath(chained));
    const Snapshot after(SnapshotPath(taken));
    ASSERT_TRUE(chain.Loaded() && after.Loaded());
    for (const Point cell : {Match3Cell(board, 0, 3), Match3Cell(board, 0, 4), Match3Cell(board, 1, 4)}) {
        const Point ring = Below(cell, -kToRing);
        EXPECT_TRUE(chain.Near(ring.x, ring.y, kChainRingRgb))
            << "the chain's ring around the pearl at " << cell.x << "," << cell.y << " " << std::hex
            << chain.Rgb(ring.x, ring.y);
    }
    // Taken, the pearls leave the bottom left corner to the shell dealt above them, whichever
    // the deal put there.
    const Point corner = Match3Cell(board, 0, 4);
    const Point above = Match3Cell(board, 0, 2);
    EXPECT_FALSE(chain.Near(above.x, above.y, kPearlRgb)) << "pearls come nowhere else";
    EXPECT_TRUE(IsDimmedFrom(after.Rgb(corner.x, corner.y), chain.Rgb(above.x, above.y)))
        << std::hex << after.Rgb(corner.x, corner.y) << " where " << chain.Rgb(above.x, above.y) << " fell";
}

// A click on the top right shell, which joins no group of a line's length, is a move that
// takes nothing. The shell basket is left and opened again, its pearls where they were, and a
// click on one takes the three.
TEST_F(Match3E2eTest, TheShellBasketInGroupModeLeftAfterAClickIsWonByItsPearls) {
    const std::string board = "Subs/sub51/match3.xml";
    const Point pearl = Match3Cell(board, 0, 4);
    std::string script = Opened("opener_m3_group") + Tap(10, Match3Cell(board, 4, 0)) + Move(10, kOutside);
    script += LeftAndOpenedAgain("opener_m3_group");
    const int resumed = LastFrame(script);
    script += Tap(10, pearl) + Move(10, kOutside);

    const RunResult run = Run(LastFrame(script) + kLineGoes, {resumed}, script);
    ExpectExit(run, OpenedTwiceAndFinished(51));
    const Snapshot back(SnapshotPath(resumed));
    ASSERT_TRUE(back.Loaded());
    EXPECT_TRUE(back.Near(pearl.x, pearl.y, kPearlRgb)) << std::hex << back.Rgb(pearl.x, pearl.y);
}

// The top row pulled one shell to the right lines nothing up and snaps back: a move. The
// board is left and opened again; there 12 pixels start the drag of the middle column, 48
// more take it down one shell.
TEST_F(Match3E2eTest, TheShellRowsInStretchModeLeftAfterAPullAreWonByPullingAColumnDown) {
    const std::string board = "Subs/sub53/match3.xml";
    const Point pearl = Match3Cell(board, 2, 3);
    const Point topRow = Match3Cell(board, 1, 0);
    std::string script = Opened("opener_m3_stretch");
    script += Move(10, topRow) + Press(4) + Move(4, {topRow.x + 12, topRow.y}) + Move(4, {topRow.x + 60, topRow.y}) +
              Release(10);
    script += LeftAndOpenedAgain("opener_m3_stretch");
    script +=
        Move(10, pearl) + Press(4) + Move(4, Below(pearl, 12)) + Move(4, Below(pearl, 60));
    const int pulled = LastFrame(script) + 8;
    script += Release(10);

    const RunResult run = Run(LastFrame(script) + kLineGoes, {pulled}, script);
    ExpectExit(run, OpenedTwiceAndFinished(53));
    // Pulled down one shell, the column's kelp at the bottom comes round to its top, the
    // starfish takes the pearl's place and the pearl lines up with the two at its left: the
    // line's ring shows around it.
    const Snapshot shot(SnapshotPath(pulled));
    ASSERT_TRUE(shot.Loaded());
    const Point top = Match3Cell(board, 2, 0);
    const Point bottom = Match3Cell(board, 2, 4);
    const Point ring = Below(bottom, -kToRing);
    EXPECT_TRUE(shot.Near(top.x, top.y, kKelpRgb)) << "the kelp at the top " << std::hex << shot.Rgb(top.x, top.y);
    EXPECT_TRUE(shot.Near(pearl.x, pearl.y, kStarRgb)) << "the starfish moved down " << std::hex << shot.Rgb(pearl.x, pearl.y);
    EXPECT_TRUE(shot.Near(bottom.x, bottom.y, kPearlRgb)) << "the pearl at the bottom " << std::hex
                                                          << shot.Rgb(bottom.x, bottom.y);
    EXPECT_TRUE(shot.Near(ring.x, ring.y, kChainRingRgb)) << "its ring " << std::hex << shot.Rgb(ring.x, ring.y);
}

// The gun stands under the column of the pointer, below the board. The first time the player
// meets gun mode its tutorial card comes up over the board, and its OK lets play go on. Any
// shot wins the board, so it is left for the main menu with its first row come in; played on
// and opened again, the row is there and one shot wins it.
TEST_F(Match3E2eTest, TheShellGunShowsItsCardAndLeftWithItsRowIsWonByOneShotUnderTheTopRow) {
    // The card's OK and a point of its picture (Data/Gui/Hiding/main.xml and its content file:
    // the card at (312, 96), its OK at (136, 184) in it, 128 by 32).
    constexpr Point kCardOk{312 + 136 + 64, 96 + 184 + 16};
    constexpr Point kCardPicture{400, 150};
    constexpr uint32_t kCardRgb = 0x20293B;
    const Point gun = Below(Match3Cell("Subs/sub54/match3.xml", 2, 4), 60);
    std::string script = Opened("opener_m3_gun");
    const int cardShown = LastFrame(script);
    script += Tap(10, kCardOk) + LeftForTheMenuAndOpenedAgain("opener_m3_gun");
    const int resumed = LastFrame(script);
    script += Move(20, gun) + Click(30, gun);

    const RunResult run = Run(LastFrame(script) + kLineGoes, {cardShown, resumed}, script);
    ExpectExit(run, OpenedTwiceAndFinished(54));
    const Snapshot back(SnapshotPath(resumed));
    ASSERT_TRUE(back.Loaded());
    const Point topRow = Match3Cell("Subs/sub54/match3.xml", 2, 0);
    EXPECT_TRUE(back.Near(topRow.x, topRow.y, kPearlRgb)) << "the row kept " << std::hex << back.Rgb(topRow.x, topRow.y);
    const Snapshot card(SnapshotPath(cardShown));
    ASSERT_TRUE(card.Loaded());
    EXPECT_TRUE(card.Near(kCardPicture.x, kCardPicture.y, kCardRgb))
        << std::hex << card.Rgb(kCardPicture.x, kCardPicture.y);
}

// The hatch in the boathouse leads down to the shell cellar, a sub-game played as the
// location's game, whose strip shows what is picked up there and stays in view over its mini
// window. The cellar's bomb flies to the strip; taken from there into the shell mine and
// dropped on its middle cell, it clears the nine shells around it, as the board asks, and
// leaves the strip.
TEST_F(Match3E2eTest, TheBombFromTheCellarClearsTheShellMineAndIsUsedUp) {
    constexpr int kCellarShown = 150;
    constexpr int kBombLands = 420;
    constexpr int kStripRebuilt = 20;
    constexpr uint32_t kBombRgb = 0x40E0E0;
    const Point middle = Match3Cell("Subs/sub55/match3.xml", 2, 2);
    std::string script = ToScene() + Tap(10, Opener("cellar_hatch"));
    script += Tap(kCellarShown, InCellar(*this, "bomb")) + Move(kBombLands, kOutside);
    const int bombInStrip = LastFrame(script);
    script += Tap(10, InCellar(*this, "opener_m3_bomb")) + Move(kBoardSettles, kOutside);
    script += Click(10, kSlotOne) + Move(10, Below(middle, 150)) + Move(10, middle) + Click(10, middle);
    const int bombUsed = LastFrame(script) + kStripRebuilt;
    script += Move(kStripRebuilt, kOutside);

    const RunResult run = Run(LastFrame(script) + kLineGoes, {bombInStrip, bombUsed}, script);
    ExpectExit(run, {"Sub-game window: game 55 opens over game 57", "Sub-game window: game 55 is finished"});
    const Snapshot held(SnapshotPath(bombInStrip));
    const Snapshot spent(SnapshotPath(bombUsed));
    ASSERT_TRUE(held.Loaded() && spent.Loaded());
    EXPECT_TRUE(held.Near(kSlotPicture.x, kSlotPicture.y, kBombRgb))
        << std::hex << held.Rgb(kSlotPicture.x, kSlotPicture.y);
    EXPECT_FALSE(spent.Near(kSlotPicture.x, kSlotPicture.y, kBombRgb))
        << std::hex << spent.Rgb(kSlotPicture.x, kSlotPicture.y);
    // The shells above fall into the cleared block: nine cells of the board stand empty.
    int emptied = 0;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const Point cell = Match3Cell("Subs/sub55/match3.xml", x, y);
            emptied += spent.Near(cell.x, cell.y, kCellBackRgb) ? 1 : 0;
        }
    }
    EXPECT_EQ(emptied, 9) << "the cells of the nine shells cleared";
}

// No swap of the stuck shells lines up three, so the prompt finds no move and the board
// offers to deal again ("restart_splash": Data/Gui/Hiding/main.xml puts it at (312, 264), its
// question in words at (24, 56) and (24, 96) in it, its "Deal again", the dialog's cancel, at
// (216, 184), 128 by 32). The answer reaches the board in the mini window: its shells fly off
// and the same board is dealt again. A returning player meets them, come over the gangway.
class StuckShellsTest : public Match3E2eTest {
protected:
    [[nodiscard]] bool WalksIn() const override { return true; }
};

TEST_F(StuckShellsTest, TheStuckShellsOfferToDealAgainAndTheAnswerDealsThem) {
    constexpr Point kOfferCancel{312 + 216 + 64, 264 + 184 + 16};
    constexpr Point kOfferPicture{340, 290};
    constexpr uint32_t kOfferRgb = 0x20293B;
    constexpr int kShellsAway = 40;
    constexpr int kShellsBack = 240;
    const Point middle = Match3Cell("Subs/sub56/match3.xml", 2, 2);
    std::string script = Opened("opener_m3_stuck");
    const int offered = LastFrame(script);
    script += Tap(10, kOfferCancel) + Move(10, kOutside);
    const int away = LastFrame(script) + kShellsAway;
    const int back = LastFrame(script) + kShellsBack;

    const RunResult run = Run(back, {offered, away, back}, script);
    ExpectExit(run, {"Sub-game window: game 56 opens over game 2"});
    const Snapshot offer(SnapshotPath(offered));
    const Snapshot dealing(SnapshotPath(away));
    const Snapshot dealt(SnapshotPath(back));
    ASSERT_TRUE(offer.Loaded() && dealing.Loaded() && dealt.Loaded());
    EXPECT_TRUE(offer.Near(kOfferPicture.x, kOfferPicture.y, kOfferRgb))
        << std::hex << offer.Rgb(kOfferPicture.x, kOfferPicture.y);
    for (const int line : {56, 96}) {
        EXPECT_GT(offer.LightPixels({312 + 24, 264 + line}, {352, 32}), 0) << "the question's line at " << line;
    }
    EXPECT_FALSE(dealing.Near(middle.x, middle.y, kStarRgb)) << std::hex << dealing.Rgb(middle.x, middle.y);
    EXPECT_TRUE(dealt.Near(middle.x, middle.y, kStarRgb)) << std::hex << dealt.Rgb(middle.x, middle.y);
}

// The reef's two traps lie under the pearls at the left of the bottom row, their cells drawn
// red; the starfish beside them hides a bonus. One swap lines up three pearls over them: the
// traps take their hit and their cells turn plain, the bonus is handed over and the reef is
// solved whole. The corner of a cell shows its background beside the round shell.
TEST_F(Match3E2eTest, TheShellReefsLineHitsItsTrapsAndHandsOverItsBonus) {
    constexpr uint32_t kTrapCellRgb = 0x7A2A20;
    constexpr uint32_t kPlainCellRgb = 0x1E3A4A;
    const std::string board = "Subs/sub58/match3.xml";
    const Point trap = Match3Cell(board, 0, 4);
    const Point corner{trap.x - 18, trap.y - 18};
    std::string script = Opened("opener_m3_reef");
    const int laid = LastFrame(script);
    script += Click(10, Match3Cell(board, 2, 4)) + Click(20, Match3Cell(board, 3, 4)) + Move(10, kOutside);
    const int hit = LastFrame(script) + 30;

    const RunResult run = Run(LastFrame(script) + kLineGoes, {laid, hit}, script);
    ExpectExit(run, {"Sub-game window: game 58 opens over game 2", "Sub-game window: game 58 is finished"});
    const Snapshot before(SnapshotPath(laid));
    const Snapshot after(SnapshotPath(hit));
    ASSERT_TRUE(before.Loaded() && after.Loaded());
    EXPECT_TRUE(before.Near(corner.x, corner.y, kTrapCellRgb)) << std::hex << before.Rgb(corner.x, corner.y);
    EXPECT_TRUE(after.Near(corner.x, corner.y, kPlainCellRgb)) << std::hex << after.Rgb(corner.x, corner.y);
}

// The tri picked up in the cellar, dropped on a kelp of the shell drift, takes all seven kelps
// the board asks for at once; the kelp under it is gone and the strip is empty again.
TEST_F(Match3E2eTest, TheTriFromTheCellarTakesEveryKelpOfTheShellDrift) {
    constexpr int kCellarShown = 150;
    constexpr int kTriLands = 420;
    constexpr int kKelpsGone = 60;
    constexpr uint32_t kTriRgb = 0xF070F0;
    const Point kelp = Match3Cell("Subs/sub59/match3.xml", 1, 0);
    std::string script = ToScene() + Tap(10, Opener("cellar_hatch"));
    script += Tap(kCellarShown, InCellar(*this, "tri")) + Move(kTriLands, kOutside);
    const int triInStrip = LastFrame(script);
    script += Tap(10, InCellar(*this, "opener_m3_drift")) + Move(kBoardSettles, kOutside);
    const int boardLaid = LastFrame(script);
    script += Click(10, kSlotOne) + Move(10, Below(kelp, 150)) + Move(10, kelp) + Click(10, kelp);
    const int kelpsGone = LastFrame(script) + kKelpsGone;
    script += Move(kKelpsGone, kOutside);

    const RunResult run = Run(LastFrame(script) + kLineGoes, {triInStrip, boardLaid, kelpsGone}, script);
    ExpectExit(run, {"Sub-game window: game 59 opens over game 57", "Sub-game window: game 59 is finished"});
    const Snapshot held(SnapshotPath(triInStrip));
    const Snapshot laid(SnapshotPath(boardLaid));
    const Snapshot gone(SnapshotPath(kelpsGone));
    ASSERT_TRUE(held.Loaded() && laid.Loaded() && gone.Loaded());
    EXPECT_TRUE(held.Near(kSlotPicture.x, kSlotPicture.y, kTriRgb))
        << std::hex << held.Rgb(kSlotPicture.x, kSlotPicture.y);
    EXPECT_TRUE(laid.Near(kelp.x, kelp.y, kKelpRgb)) << std::hex << laid.Rgb(kelp.x, kelp.y);
    EXPECT_FALSE(gone.Near(kelp.x, kelp.y, kKelpRgb)) << std::hex << gone.Rgb(kelp.x, kelp.y);
    EXPECT_FALSE(gone.Near(kSlotPicture.x, kSlotPicture.y, kTriRgb))
        << std::hex << gone.Rgb(kSlotPicture.x, kSlotPicture.y);
}

// The twins lie in the bottom row with a coral between them. With a click limit a swap that
// makes no line stays, so swapping the left twin with the coral brings the twins together,
// and they leave together, as the board asks.
TEST_F(Match3E2eTest, TheTwinShellsLeaveTogetherOnceASwapBringsThemSideBySide) {
    constexpr uint32_t kTwinRgb = 0xF0E040;
    const std::string board = "Subs/sub117/match3.xml";
    const Point rightTwin = Match3Cell(board, 2, 4);
    std::string script = Opened("opener_m3_twins");
    const int laid = LastFrame(script);
    script += Click(10, Match3Cell(board, 0, 4)) + Click(20, Match3Cell(board, 1, 4)) + Move(10, kOutside);
    const int swapped = LastFrame(script);
    const std::vector<int> leaving = {swapped + 30, swapped + 50, swapped + 70};

    const RunResult run = Run(LastFrame(script) + kLineGoes, {laid, leaving[0], leaving[1], leaving[2]}, script);
    ExpectExit(run, {"Sub-game window: game 117 opens over game 2", "Sub-game window: game 117 is finished"});
    const Snapshot before(SnapshotPath(laid));
    const Snapshot first(SnapshotPath(leaving[0]));
    const Snapshot second(SnapshotPath(leaving[1]));
    const Snapshot third(SnapshotPath(leaving[2]));
    ASSERT_TRUE(before.Loaded() && first.Loaded() && second.Loaded() && third.Loaded());
    EXPECT_TRUE(before.Near(rightTwin.x, rightTwin.y, kTwinRgb)) << std::hex << before.Rgb(rightTwin.x, rightTwin.y);
    const Point topLeft = Match3Cell(board, 0, 0);
    const Point corner{topLeft.x - 20, topLeft.y - 20};
    EXPECT_TRUE(LeftTheStandingBoard({&first, &second, &third}, corner, rightTwin, kTwinRgb))
        << "the twins gone while the board still stands";
}

// The anchor starts above the bottom left pearl (a cell of kind 7). The swap that lines up
// three pearls under it lets it fall to the bottom and sink off the board.
TEST_F(Match3E2eTest, TheAnchorSinksOffTheBoardUnderALine) {
    constexpr uint32_t kAnchorRgb = 0x606870;
    const std::string board = "Subs/sub118/match3.xml";
    const Point start = Match3Cell(board, 0, 3);
    const Point bottom = Match3Cell(board, 0, 4);
    std::string script = Opened("opener_m3_anchor");
    const int laid = LastFrame(script);
    script += Click(10, Match3Cell(board, 2, 4)) + Click(20, Match3Cell(board, 3, 4)) + Move(10, kOutside);
    const int swapped = LastFrame(script);
    const std::vector<int> sinking = {swapped + 40, swapped + 60, swapped + 80};

    const RunResult run = Run(LastFrame(script) + kLineGoes, {laid, sinking[0], sinking[1], sinking[2]}, script);
    ExpectExit(run, {"Sub-game window: game 118 opens over game 2", "Sub-game window: game 118 is finished"});
    const Snapshot before(SnapshotPath(laid));
    const Snapshot first(SnapshotPath(sinking[0]));
    const Snapshot second(SnapshotPath(sinking[1]));
    const Snapshot third(SnapshotPath(sinking[2]));
    ASSERT_TRUE(before.Loaded() && first.Loaded() && second.Loaded() && third.Loaded());
    EXPECT_TRUE(before.Near(start.x, start.y, kAnchorRgb)) << std::hex << before.Rgb(start.x, start.y);
    const Point topLeft = Match3Cell(board, 0, 0);
    const Point corner{topLeft.x - 20, topLeft.y - 20};
    for (const Point& p : {start, bottom}) {
        EXPECT_TRUE(LeftTheStandingBoard({&first, &second, &third}, corner, p, kAnchorRgb))
            << "the anchor gone from " << At(p) << " while the board still stands";
    }
}

}  // namespace
