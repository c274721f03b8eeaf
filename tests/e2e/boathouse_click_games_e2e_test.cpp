// The real program played headless through the boathouse's click games, one after another in
// one run, each solved by the pointer: add the herb (game 86), the lamp lock (87), the code
// lock (88), the route memory game (90), the crossword (91) and the sensor run (92).
#include "boathouse_scripts.h"

namespace {

using BoathouseClickGamesE2eTest = BoathouseGamesRunTest;

TEST_F(BoathouseClickGamesE2eTest, EachClickGameIsSolvedByThePointer) {
    ExpectSolvedInTurn({86, 87, 88, 90, 91, 92});
}

}  // namespace
