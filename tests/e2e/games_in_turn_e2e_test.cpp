// The real program played headless through games of every family one after another in one
// process, in the boathouse as a returning player who came over the quay's gangway: a drag
// game from the shelf, a press game, the rings, the safe left half solved and finished when
// opened again, a template puzzle and a click game, each window closed before the next opens;
// last the flower, opened without the palette and left with its board up. Each game on its
// own is a row of the game-type table; this run shows that one game's leavings do not spoil
// the next.
#include <string>
#include <vector>

#include "boathouse_scripts.h"

namespace {

using GamesInTurnE2eTest = BoathouseReturnRunTest;

TEST_F(GamesInTurnE2eTest, GamesOfEveryFamilyFollowOneAnotherInOneRun) {
    const std::vector<GameScript> games = BoathouseScripts({44, 60, 63, 40, 70, 86});
    std::string script = ToScene() + InTurn(*this, games);
    // The flower: a petal clicked without the palette changes nothing, and the window stays.
    const Point petal = Cell("Subs/sub81/flower.xml", 0, {32, 32});
    script += Move(kFinishedWindowCloses, kOutside) + Open("opener_flower") + Click(kWindowFade, petal);
    script += Move(20, kOutside);
    const int flower = LastFrame(script) + 20;

    const RunResult run = Run(flower + 1, {flower}, script);
    std::vector<std::string> lines = LinesInTurn(games);
    lines.push_back(SolvedInWindow(81).front());
    ExpectExit(run, lines);
    const Snapshot shot(SnapshotPath(flower));
    ASSERT_TRUE(shot.Loaded());
    // The clicked petal keeps the pink of the petal beside it, which no one clicked.
    const Point next = Cell("Subs/sub81/flower.xml", 1, {32, 32});
    const uint32_t pink = shot.Rgb(next.x, next.y);
    EXPECT_GT(Red(pink), 0xC0) << "the petal beside it " << std::hex << pink;
    EXPECT_TRUE(shot.Near(petal.x, petal.y, pink)) << "the clicked petal " << std::hex << shot.Rgb(petal.x, petal.y);
}

}  // namespace
