// The real program played headless in the net loft through the games of the types no other
// game of the sample has, one after another in one run, each by its own script; and the
// shelf left with its float still on it.
#include <string>
#include <vector>

#include "new_type_scripts.h"

namespace {

using NewTypesE2eTest = LoftRunTest;

TEST_F(NewTypesE2eTest, EachGameOfTheNewTypesIsSolvedByItsScript) {
    const std::vector<GameScript> games = NewTypeScripts();
    const std::string script = ToScene() + InTurn(*this, games);
    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, LinesInTurn(games));
}

// The shelf's list holds only the pearl: found, it completes the list, yet the window stays
// while the float waits on the shelf for the inventory.
TEST_F(NewTypesE2eTest, TheShelfWaitsForItsFloatOnceThePearlIsFound) {
    const std::string script = ToScene() + FindTheShelfsPearl(*this) + Move(kFinishedWindowCloses, kOutside);
    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, {"Sub-game window: game 107 opens over game 3", "Find game 107: the level is complete"});
}

}  // namespace
