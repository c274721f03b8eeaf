// The real program played headless through the boathouse's small template puzzles, games 70
// to 80, in one run: each opened from its opener in the lowest row and solved by the pointer,
// its window closing before the next one opens. The flower (game 81) is then only opened and
// left: its petals are painted with a brush of the palette, which this player never holds.
#include <string>
#include <vector>

#include "boathouse_scripts.h"

namespace {

using TemplatePuzzlesE2eTest = BoathouseRunTest;

TEST_F(TemplatePuzzlesE2eTest, EachSmallPuzzleOpensFromItsOpenerAndIsSolvedByThePointer) {
    const std::vector<GameScript> games = BoathouseScripts({70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80});
    std::string script = ToScene() + InTurn(*this, games);
    // The flower: a petal clicked without the palette, the window left.
    script += Open("opener_flower") + Click(kWindowFade, Cell("Subs/sub81/flower.xml", 0, {32, 32}));
    script += Tap(20, kOutside);
    std::vector<std::string> lines = LinesInTurn(games);
    lines.push_back(SolvedInWindow(81).front());

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, lines);
}

}  // namespace
