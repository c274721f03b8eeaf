// The real program played headless through the boathouse's match-3 games: the shell tray
// (game 50, classic) is opened, left and opened again from its saved board, and won by one
// swap; the shell basket (game 51, group mode) is won by one click on its three pearls; the
// shell chain (52, spend mode) by a chain over its three pearls; the shell rows (53, stretch
// mode) by pulling a column down one shell; the shell gun (54), after its tutorial card, by
// one shot. The location keeps the play mode of its first match-3 game, so each game has a
// run of its own.
#include <cstdint>
#include <string>

#include "match3_scripts.h"

namespace {

constexpr int kLineGoes = 300;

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
    // The shell tray is placed by its middle.
    [[nodiscard]] Point Tray() const {
        return ReadPoint(Between(Read("Subs/sub0/game2.xml"), "<name>m3_tray</name>", "</position>"));
    }
};

// The board has no picture of its window: presses on its shells are inside it all the same.
TEST_F(Match3E2eTest, TheShellTrayResumesItsBoardAndALineOfPearlsWinsIt) {
    const std::string board = "Subs/sub50/match3.xml";
    std::string script = ToScene();
    script += Move(20, Tray()) + Click(10, Tray());
    script += Move(kBoardSettles, kOutside) + Click(10, kOutside);
    script += Move(kWindowFade, Tray()) + Click(10, Tray());
    // The starfish in the middle of the bottom row trades places with the pearl at its right.
    script += Click(kBoardSettles, Match3Cell(board, 2, 4)) + Click(20, Match3Cell(board, 3, 4));
    script += Move(10, kOutside);

    const RunResult run = Run(LastFrame(script) + kLineGoes, {}, script);
    ExpectExit(run, {"Sub-game window: game 50 opens over game 2", "Sub-game window: game 50 opens over game 2",
                     "Sub-game window: game 50 is finished"});
}

TEST_F(Match3E2eTest, TheShellBasketInGroupModeIsWonByOneClickOnThreePearls) {
    const GameScript basket = Match3Scripts().front();
    const std::string script = ToScene() + basket.solve(*this);

    const RunResult run = Run(LastFrame(script) + kLineGoes, {}, script);
    ExpectExit(run, basket.lines);
}

TEST_F(Match3E2eTest, TheShellChainInSpendModeIsWonByAChainOverThreePearls) {
    const std::string board = "Subs/sub52/match3.xml";
    std::string script = Opened("opener_m3_spend");
    script += Move(10, Match3Cell(board, 0, 3)) + Press(4);
    script += Move(6, Match3Cell(board, 0, 4)) + Move(6, Match3Cell(board, 1, 4)) + Release(6);

    const RunResult run = Run(LastFrame(script) + kLineGoes, {}, script);
    ExpectExit(run, {"Sub-game window: game 52 opens over game 2", "Sub-game window: game 52 is finished"});
}

// 12 pixels start the drag of the middle column, 48 more take it down one shell.
TEST_F(Match3E2eTest, TheShellRowsInStretchModeAreWonByPullingAColumnDown) {
    const std::string board = "Subs/sub53/match3.xml";
    const Point pearl = Match3Cell(board, 2, 3);
    std::string script = Opened("opener_m3_stretch");
    script += Move(10, pearl) + Press(4) + Move(4, Below(pearl, 12)) + Move(4, Below(pearl, 60)) + Release(10);

    const RunResult run = Run(LastFrame(script) + kLineGoes, {}, script);
    ExpectExit(run, {"Sub-game window: game 53 opens over game 2", "Sub-game window: game 53 is finished"});
}

// The gun stands under the column of the pointer, below the board. The first time the player
// meets gun mode its tutorial card comes up over the board, and its OK lets play go on.
TEST_F(Match3E2eTest, TheShellGunShowsItsCardAndIsWonByOneShotUnderTheTopRow) {
    // The card's OK and a point of its picture (Data/Gui/Hiding/main.xml and its content file:
    // the card at (312, 96), its OK at (136, 184) in it, 128 by 32).
    constexpr Point kCardOk{312 + 136 + 64, 96 + 184 + 16};
    constexpr Point kCardPicture{400, 150};
    constexpr uint32_t kCardRgb = 0x20293B;
    const Point gun = Below(Match3Cell("Subs/sub54/match3.xml", 2, 4), 60);
    std::string script = Opened("opener_m3_gun");
    const int cardShown = LastFrame(script);
    script += Tap(10, kCardOk) + Move(20, gun) + Click(30, gun);

    const RunResult run = Run(LastFrame(script) + kLineGoes, {cardShown}, script);
    ExpectExit(run, {"Sub-game window: game 54 opens over game 2", "Sub-game window: game 54 is finished"});
    const Snapshot card(SnapshotPath(cardShown));
    ASSERT_TRUE(card.Loaded());
    EXPECT_TRUE(card.Near(kCardPicture.x, kCardPicture.y, kCardRgb))
        << std::hex << card.Rgb(kCardPicture.x, kCardPicture.y);
}

}  // namespace
