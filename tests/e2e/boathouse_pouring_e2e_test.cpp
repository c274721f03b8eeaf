// The real program played headless through the boathouse's pouring game (game 89): the full
// five-vessel is poured into the three-vessel, then what is left into the four-vessel, whose
// two units are the target. Each pour plays the sample's pouring clip. Every place clicked
// is read from the sample's own files.
#include <string>

#include "boathouse_run.h"

namespace {

// A vessel is taken once its pressed look has faded in, a quarter second after the click.
constexpr int kTaken = 30;
// The taken vessel fades out, the one-second clip plays and the vessel fades back in.
constexpr int kPoured = 120;
// The target holds for 0.7 s before the game counts as solved.
constexpr int kSolveDelay = 60;

using BoathousePouringE2eTest = BoathouseRunTest;

TEST_F(BoathousePouringE2eTest, TwoPoursMeasureTheTarget) {
    const std::string beer = "Subs/sub89/beer.xml";
    // The vessels are 48 by 96 pictures.
    const auto vessel = [&](int nth) { return Cell(beer, nth, {24, 48}); };
    const auto press = [](int after, Point p) { return Move(after, p) + Click(10, p); };

    std::string script = ToScene();
    script += press(20, Opener("opener_beer"));
    script += press(kWindowFade, vessel(0)) + press(kTaken, vessel(1));
    script += press(kPoured, vessel(0)) + press(kTaken, vessel(2));
    script += Move(kPoured + kSolveDelay, kOutside);

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, {"Sub-game window: game 89 opens over game 2", "Sub-game window: game 89 is finished"});
}

}  // namespace
