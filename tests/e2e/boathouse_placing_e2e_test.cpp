// The real program played headless through three of the boathouse's placing games in one
// run, each solved by the pointer: the squares (game 66), the colour balls (67: the red ball
// rolled to its corner, then the gold one out) and the balance scale (68). The red ball is
// seen drawn at its corner. Then the tide gauge's cursor, held on a float's line.
#include <string>

#include "boathouse_scripts.h"

namespace {

using BoathousePlacingE2eTest = BoathouseRunTest;

TEST_F(BoathousePlacingE2eTest, TheSquaresTheColourBallsAndTheScaleAreSolved) {
    const std::vector<GameScript> games = BoathouseScripts({66, 67, 68});
    const std::string script = ToScene() + InTurn(*this, games);
    // The same run up to the red ball rolled: the balls' script begins with that half.
    GameScript redRolled = games[1];
    redRolled.solve = RedBallRolledHome;
    const int redHome = LastFrame(ToScene() + InTurn(*this, {games[0], redRolled})) + kBallRolls - 1;

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {redHome}, script);
    ExpectExit(run, LinesInTurn(games));
    // The window's picture covers the whole screen, so a ball past its middle is drawn.
    const Snapshot rolled(SnapshotPath(redHome));
    ASSERT_TRUE(rolled.Loaded());
    const Point red = RedBallOnColumn(*this, 3);
    EXPECT_TRUE(rolled.Near(red.x, red.y, 0xE04040)) << std::hex << rolled.Rgb(red.x, red.y);
}

// The tide gauge (game 45): the first float held and the mouse taken down and far off to the
// right. The cursor is drawn on the float's line at the mouse's height, not at the mouse. The
// shelf's openers have their hot spots at their middles.
TEST_F(BoathousePlacingE2eTest, AHeldFloatKeepsTheCursorOnItsLine) {
    const Point opener = {Opener("tide_gauge").x - 24, Opener("tide_gauge").y - 24};
    const Point grab = Cell("Subs/sub45/sliders.xml", 0, {16, 32});
    const Point aside{grab.x + 160, grab.y + 20};
    std::string script = ToScene() + Move(kPointerArrives, opener) + Click(20, opener) +
                         Move(kWindowFade, grab) + "+5 down LBUTTON\n" + Move(5, {grab.x + 80, grab.y + 10}) +
                         Move(5, aside);
    const int held = LastFrame(script) + 5;
    script += "+10 up LBUTTON\n";
    const RunResult run = Run(held + 20, {held}, script);
    ExpectExit(run, {"Sub-game window: game 45 opens over game 2"});
    const Snapshot snapshot(SnapshotPath(held));
    ASSERT_TRUE(snapshot.Loaded());
    EXPECT_GT(snapshot.LightPixels({grab.x, aside.y}, {24, 24}), 20) << "the cursor on the float's line";
    EXPECT_EQ(snapshot.LightPixels(aside, {24, 24}), 0) << "none where the mouse went";
}

}  // namespace
