// The real program played headless through the boathouse's magic circles (game 63), linked
// magic circles (64) and imprints (65), each solved by dragging its rings or knobs.
#include "boathouse_scripts.h"

namespace {

using MagicCirclesImprintsE2eTest = BoathouseGamesRunTest;

TEST_F(MagicCirclesImprintsE2eTest, TheRingsAndTheImprintsAreSolvedByDragging) {
    ExpectSolvedInTurn({63, 64, 65});
}

}  // namespace
