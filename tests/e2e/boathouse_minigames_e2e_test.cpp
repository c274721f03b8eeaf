// The real program played headless through two of the boathouse's mini-games, each left half
// solved and finished after it was opened again: the safe (game 40) and the circle puzzle
// (game 43). The copy of the location's file makes the boathouse the player's start game;
// every place clicked is read from the sample's own files. A game finishes only when the
// state it was left in came back, so the finish lines tell the restore worked.
#include <string>

#include "boathouse_run.h"

namespace {

using BoathouseMiniGamesE2eTest = BoathouseRunTest;

TEST_F(BoathouseMiniGamesE2eTest, TheSafeAndTheCirclePuzzleResumeHalfSolvedAndAreSolved) {
    const std::string safe = "Subs/sub40/safe.xml";
    const std::string circle = "Subs/sub43/circle.xml";
    // The dials are 64-pixel squares; the circle's pictures have their hot spots at their middles.
    const Point leftDial = Cell(safe, 0, {32, 32});
    const Point middleDial = Cell(safe, 1, {32, 32});
    const Point rightDial = Cell(safe, 2, {32, 32});
    const Point turnRight = Cell(circle, 0, {0, 0});
    const Point piece = Cell(circle, 4, {0, 0});

    std::string script = ToScene();
    // The safe: the left dial turned twice, the window left and opened again, the middle dial
    // turned once and the right one three times.
    script += Move(20, Opener("opener_safe")) + Click(10, Opener("opener_safe"));
    script += Click(kWindowFade, leftDial) + Click(kBetweenClicks, leftDial);
    script += Move(kBetweenClicks, kOutside) + Click(10, kOutside);
    script += Move(kWindowFade, Opener("opener_safe")) + Click(10, Opener("opener_safe"));
    script += Click(kWindowFade, middleDial);
    for (int i = 0; i < 3; ++i) {
        script += Click(kBetweenClicks, rightDial);
    }
    // The circle: the pearl slid in, the window left and opened again, the wheel turned.
    script += Move(kFinishedWindowCloses, Opener("opener_circle")) + Click(10, Opener("opener_circle"));
    script += Move(kWindowFade, piece) + Click(10, piece);
    script += Move(30, kOutside) + Click(10, kOutside);
    script += Move(kWindowFade, Opener("opener_circle")) + Click(10, Opener("opener_circle"));
    script += Move(kWindowFade, turnRight) + Click(30, turnRight) + Move(10, kOutside);

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, {"Sub-game window: game 40 opens over game 2", "Sub-game window: game 40 opens over game 2",
                     "Sub-game window: game 40 is finished", "Sub-game window: game 43 opens over game 2",
                     "Sub-game window: game 43 opens over game 2", "Sub-game window: game 43 is finished"});
}

}  // namespace
