// The real program played headless in the net loft through the games of the types no other
// game of the sample has, one after another in one run, each by its own script.
#include <string>
#include <vector>

#include "new_type_scripts.h"

namespace {

using NewTypesE2eTest = LoftRunTest;

TEST_F(NewTypesE2eTest, EachGameOfTheNewTypesIsSolvedByItsScript) {
    std::string script = ToScene();
    std::vector<std::string> lines;
    for (const GameScript& game : NewTypeScripts()) {
        ASSERT_EQ(game.scene, StartScene()) << "game " << game.game;
        script += game.solve(*this);
        lines.insert(lines.end(), game.lines.begin(), game.lines.end());
    }
    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, lines);
}

}  // namespace
