// The real program played headless through four of the boathouse's mini-games in one run:
// stones on lines (game 82), the turning maze (83), the image jigsaw (84) and word
// unscrambling (85) are each opened from their opener, read from the sample's own files, and
// closed again.
#include <string>

#include "boathouse_run.h"

namespace {

using BoathousePuzzlesE2eTest = BoathouseRunTest;

TEST_F(BoathousePuzzlesE2eTest, TheFourGamesOpenAndClose) {
    // A mini-game opened from its opener and its window closed again by a click outside it.
    const auto openAndClose = [](const Point& opener) {
        return Move(kFinishedWindowCloses, opener) + Click(10, opener) + Click(kWindowFade, kOutside);
    };

    std::string script = ToScene();
    script += openAndClose(Opener("opener_stones"));
    script += openAndClose(Opener("opener_maze"));
    script += openAndClose(Opener("opener_jigsaw"));
    script += openAndClose(Opener("opener_words"));

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, {"Sub-game window: game 82 opens over game 2", "Sub-game window: game 83 opens over game 2",
                     "Sub-game window: game 84 opens over game 2", "Sub-game window: game 85 opens over game 2"});
}

}  // namespace
