// The real program played headless through three of the boathouse's placing games in one
// run, each solved by the pointer: the squares (game 66), the colour balls (67: the red ball
// rolled to its corner, then the gold one out) and the balance scale (68). The red ball is
// seen drawn at its corner.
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

}  // namespace
