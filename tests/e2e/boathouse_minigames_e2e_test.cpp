// The real program played headless through two of the boathouse's mini-games, each left half
// solved and finished after it was opened again: the safe (game 40) and the circle puzzle
// (game 43). The copy of the location's file makes the boathouse the player's start game. A
// game finishes only when the state it was left in came back, so the finish lines tell the
// restore worked.
#include "boathouse_scripts.h"

namespace {

using BoathouseMiniGamesE2eTest = BoathouseGamesRunTest;

TEST_F(BoathouseMiniGamesE2eTest, TheSafeAndTheCirclePuzzleResumeHalfSolvedAndAreSolved) {
    ExpectSolvedInTurn({40, 43});
}

}  // namespace
