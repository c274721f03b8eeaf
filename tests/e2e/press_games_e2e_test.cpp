// The real program played headless through the boathouse's press-sequence games in one run:
// the signal lamps (game 60) watched and repeated phrase by phrase, the switchboard (61)
// wired and switched on, and the valves (62) turned right. Every place clicked is read from
// the sample's own files; each game is solved by the pointer alone.
#include <string>

#include "boathouse_run.h"

namespace {

// Frames of 1/60 s. The lamps' demonstration of a phrase: the pause or the overlay's flash,
// then a press every half second; a press of the player is reported once the button is up
// and its look has faded.
constexpr int kPhraseShown = 150;
constexpr int kHover = 10;
constexpr int kPressReported = 30;
// Each handle turns a quarter in 12 frames.
constexpr int kTurned = 20;

class PressGamesE2eTest : public BoathouseRunTest {
protected:
    // A button pressed as a player does: the pointer comes over it before the click.
    static std::string Press(Point p) { return Move(kPressReported, p) + Click(kHover, p); }
};

TEST_F(PressGamesE2eTest, TheLampsTheSwitchboardAndTheValvesAreSolved) {
    const std::string lamps = "Subs/sub60/press.xml";
    const std::string board = "Subs/sub61/display.xml";
    const std::string valves = "Subs/sub62/medical.xml";
    // Lamps and plugs are squares with their hot spots at the corner, the handles turn about
    // their middles.
    const auto lamp = [&](int nth) { return Cell(lamps, nth, {32, 32}); };
    const Point leftPlug = Cell(board, 2, {24, 24});
    const Point rightPlug = Cell(board, 3, {24, 24});
    const Point powerSwitch = Cell(board, 8, {16, 16});

    std::string script = ToScene();
    // The lamps: phrase 0 2 shown and repeated, phrase 3 1 shown and repeated, the replay.
    script += Move(20, Opener("opener_press")) + Click(10, Opener("opener_press"));
    script += Move(kWindowFade + kPhraseShown, kOutside);
    script += Press(lamp(0)) + Press(lamp(2)) + Move(kPressReported, kOutside);
    script += Move(kPhraseShown, kOutside) + Press(lamp(3)) + Press(lamp(1)) + Move(kPressReported, kOutside);
    // The switchboard: two wires from the left plug, one from the right, the power on.
    script += Move(kFinishedWindowCloses + kFinishLogged, Opener("opener_display")) +
              Click(10, Opener("opener_display"));
    script += Move(kWindowFade, leftPlug) + Click(kHover, leftPlug) + Click(kBetweenClicks, leftPlug);
    script += Move(kBetweenClicks, rightPlug) + Click(kHover, rightPlug);
    script += Move(kBetweenClicks, powerSwitch) + Click(kHover, powerSwitch) + Move(kHover, kOutside);
    // The valves: the left and the middle handle once, the right one twice.
    script += Move(kFinishedWindowCloses + kFinishLogged, Opener("opener_medical")) +
              Click(10, Opener("opener_medical"));
    script += Move(kWindowFade, Cell(valves, 0, {0, 0})) + Click(kHover, Cell(valves, 0, {0, 0}));
    script += Move(kTurned, Cell(valves, 1, {0, 0})) + Click(kHover, Cell(valves, 1, {0, 0}));
    script += Move(kTurned, Cell(valves, 2, {0, 0})) + Click(kHover, Cell(valves, 2, {0, 0}));
    script += Click(kTurned, Cell(valves, 2, {0, 0})) + Move(kTurned, kOutside);

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, {"Sub-game window: game 60 opens over game 2", "Sub-game window: game 60 is finished",
                     "Sub-game window: game 61 opens over game 2", "Sub-game window: game 61 is finished",
                     "Sub-game window: game 62 opens over game 2", "Sub-game window: game 62 is finished"});
}

}  // namespace
