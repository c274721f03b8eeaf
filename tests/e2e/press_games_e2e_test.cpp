// The real program played headless through the boathouse's press-sequence games in one run:
// the signal lamps (game 60) watched and repeated phrase by phrase, the switchboard (61)
// wired and switched on, and the valves (62) turned right, each by the pointer alone.
#include "boathouse_scripts.h"

namespace {

using PressGamesE2eTest = BoathouseGamesRunTest;

TEST_F(PressGamesE2eTest, TheLampsTheSwitchboardAndTheValvesAreSolved) {
    ExpectSolvedInTurn({60, 61, 62});
}

}  // namespace
