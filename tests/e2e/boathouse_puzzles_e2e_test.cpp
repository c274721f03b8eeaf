// The real program played headless through four of the boathouse's mini-games in one run:
// stones on lines (game 82), the turning maze (83), the image jigsaw (84) and word
// unscrambling (85) are solved by the pointer, and solving the words' rows must not end the
// boathouse's own level: the run logs nothing besides the games' lines.
#include "boathouse_scripts.h"

namespace {

using BoathousePuzzlesE2eTest = BoathouseGamesRunTest;

TEST_F(BoathousePuzzlesE2eTest, TheStonesTheMazeTheJigsawAndTheWordsAreSolvedAndTheLevelStaysOpen) {
    ExpectSolvedInTurn({82, 83, 84, 85});
}

}  // namespace
