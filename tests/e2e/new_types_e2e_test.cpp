// The real program played headless in the net loft through the games of the types no other
// game of the sample has, one after another in one run, each by its own script.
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

}  // namespace
