// The real program played headless in the net loft through its mini-games 110 to 114, one
// after another in one run, each solved by the pointer: the mirror and beam, the chain drag,
// the memory cards, the wheels and the terminal keypad. Every place is read from the
// sample's own files.
#include <string>
#include <vector>

#include "loft_scripts.h"

namespace {

using LoftMiniGamesE2eTest = LoftRunTest;

TEST_F(LoftMiniGamesE2eTest, EachGameIsSolvedByThePointer) {
    const std::vector<GameScript> games = ScriptsOf(LoftScripts(), {110, 111, 112, 113, 114});
    const std::string script = ToScene() + InTurn(*this, games);

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, LinesInTurn(games));
}

}  // namespace
