// The real program played headless through the boathouse's pouring game (game 89): the full
// five-vessel is poured into the three-vessel, then what is left into the four-vessel, whose
// two units are the target. Each pour plays the sample's pouring clip.
#include "boathouse_scripts.h"

namespace {

using BoathousePouringE2eTest = BoathouseGamesRunTest;

TEST_F(BoathousePouringE2eTest, TwoPoursMeasureTheTarget) {
    ExpectSolvedInTurn({89});
}

}  // namespace
