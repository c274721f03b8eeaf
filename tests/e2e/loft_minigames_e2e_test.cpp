// The real program played headless in the net loft through its mini-games 110 to 114, one
// after another in one run, each solved by the pointer: the mirror and beam, the chain drag,
// the memory cards, the wheels and the terminal keypad. Every place is read from the
// sample's own files.
#include <string>
#include <vector>

#include "boathouse_run.h"

namespace {

// The beam completes at the click and the game is solved a second later.
constexpr int kBeamSolves = 90;
// The wheels turn a quarter in 0.4 s; the pegs then have to stay together 1.5 s.
constexpr int kPegsSolve = 150;
// The chain is pulled 4 pixels a frame, two cells of 64 pixels and a little more.
constexpr int kPullSteps = 34;
constexpr int kPullStep = 4;

class LoftMiniGamesE2eTest : public LoftRunTest {
protected:
    // The middle of a grid cell of the mirror game: field, grid origin (the first point),
    // column and row of 64 pixels.
    [[nodiscard]] Point MirrorCell(const std::string& description, int column, int row) const {
        const Point field = Field(description);
        const Point origin = ReadPoint(Between(Read(description), "<points>", "</hge_vector>"));
        return {field.x + origin.x + 64 * column + 32, field.y + origin.y + 64 * row + 32};
    }
};

TEST_F(LoftMiniGamesE2eTest, EachGameIsSolvedByThePointer) {
    const std::string mirror = "Subs/sub110/mirror.xml";
    const std::string pulse = "Subs/sub111/pulse.xml";
    const std::string memory = "Subs/sub112/memory.xml";
    const std::string wheel = "Subs/sub113/wheel.xml";
    const std::string terminal = "Subs/sub114/terminal.xml";

    std::string script = ToScene();
    // The last mirror turned once sends the beam up into the receiver.
    script += Open("opener_mirror", 20) + Tap(kWindowFade, MirrorCell(mirror, 2, 2)) + Move(kBeamSolves, kOutside);

    // The chain's right end (cell 1 of the grid at the field plus its offset) pulled right.
    const Point pulseField = Field(pulse);
    const Point gridOrigin = ReadPoint(Between(Read(pulse), "<gun_delta_pos_kernel>", "</gun_delta_pos_kernel>"));
    Point head{pulseField.x + gridOrigin.x + 64 + 32, pulseField.y + gridOrigin.y + 32};
    script += Open("opener_pulse") + Move(kWindowFade, head) + "+10 down LBUTTON\n";
    for (int step = 0; step < kPullSteps; ++step) {
        head.x += kPullStep;
        script += Move(1, head);
    }
    script += "+10 up LBUTTON\n" + Move(30, kOutside);

    // Two pairs dealt at random onto four places: turning them in this order meets every two
    // cards one after the other, so both pairs go whatever the deal.
    const Point cards = Field(memory);
    script += Open("opener_memory");
    bool first = true;
    for (int place : {0, 1, 2, 3, 0, 2, 1, 3}) {
        const Point at{cards.x + 80 * (place % 2) + 32, cards.y + 80 * (place / 2) + 32};
        script += Tap(first ? kWindowFade : kBetweenClicks, at);
        first = false;
    }

    // The left wheel (its picture centred on its position) turns both wheels a quarter.
    script += Open("opener_wheel") + Tap(kWindowFade, Cell(wheel, 0, {0, 0})) + Move(kPegsSolve, kOutside);

    // The code: keys 2, 0, 3 and 1, then enter (cell 4); keys are 64 by 32.
    script += Open("opener_terminal");
    first = true;
    for (int key : {2, 0, 3, 1, 4}) {
        script += Tap(first ? kWindowFade : kBetweenClicks, Cell(terminal, key, {32, 16}));
        first = false;
    }
    script += Move(20, kOutside);

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    std::vector<std::string> lines;
    for (const int game : {110, 111, 112, 113, 114}) {
        lines.push_back("Sub-game window: game " + std::to_string(game) + " opens over game 3");
        lines.push_back("Sub-game window: game " + std::to_string(game) + " is finished");
    }
    ExpectExit(run, lines);
}

}  // namespace
