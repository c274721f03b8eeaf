// The real program played headless through the boathouse's magic circles (game 63), linked
// magic circles (64) and imprints (65), each solved by dragging its rings or knobs. Every
// place pressed is read from the sample's own files; the drags' sizes follow the pictures
// (imagegen.txt) and the distances the descriptions' comments give.
#include <cmath>
#include <numbers>
#include <string>

#include "boathouse_run.h"

namespace {

// The rings' dots lie at 0.35 of their pictures' sides from the centre: 180 and 100 pixels.
constexpr int kMiddleRingDots = 63;
constexpr int kInnerRingDots = 35;
// A ring settles within half a second of its release.
constexpr int kSettled = 40;
// A matched imprint pair fades into the next within half a second.
constexpr int kStageFaded = 45;

std::string Down(int after) {
    return "+" + std::to_string(after) + " down LBUTTON\n";
}

std::string Up(int after) {
    return "+" + std::to_string(after) + " up LBUTTON\n";
}

}  // namespace

class MagicCirclesImprintsE2eTest : public BoathouseRunTest {
protected:
    // A press at the bottom of a circle of the radius round centre, the mouse a quarter turn along
    // the circle (clockwise on the screen or back), then the release: the ring under the press
    // turns about a quarter turn with it.
    static std::string QuarterTurn(Point centre, int radius, bool clockwise) {
        const auto on = [&](int degrees) {
            const double angle = degrees * std::numbers::pi / 180.0;
            return Point{centre.x + static_cast<int>(std::lround(radius * std::cos(angle))),
                         centre.y + static_cast<int>(std::lround(radius * std::sin(angle)))};
        };
        std::string script = Move(kBetweenClicks, on(90)) + Down(2);
        for (int step = 1; step <= 9; ++step) {
            script += Move(2, on(90 + (clockwise ? 10 : -10) * step));
        }
        return script + Up(2);
    }

    // A press 20 pixels below a knob's centre and a move 20 pixels left: the knob turns 0.5524
    // radians, its imprint 2.76 pixels on.
    static std::string KnobDrag(Point knob) {
        return Move(kBetweenClicks, {knob.x, knob.y + 20}) + Down(2) + Move(2, {knob.x - 20, knob.y + 20}) +
               Up(2);
    }
};

TEST_F(MagicCirclesImprintsE2eTest, TheRingsAndTheImprintsAreSolvedByDragging) {
    const std::string circles = "Subs/sub63/circles.xml";
    const std::string linked = "Subs/sub64/circles.xml";
    const std::string imprints = "Subs/sub65/imprints.xml";
    const Point centre = Cell(circles, 0, {0, 0});
    const Point linkedCentre = Cell(linked, 0, {0, 0});
    const Point knobX = Cell(imprints, 7, {0, 0});
    const Point knobY = Cell(imprints, 8, {0, 0});

    std::string script = ToScene();
    // The middle ring a step on, the inner one two of its eighth steps on.
    script += Move(20, Opener("opener_magic")) + Click(10, Opener("opener_magic"));
    script += Move(kWindowFade, kOutside);
    script += QuarterTurn(centre, kMiddleRingDots, true) + Move(kSettled, kOutside);
    script += QuarterTurn(centre, kInnerRingDots, true) + Move(kSettled, kOutside);
    // The middle ring a step back turns the inner one a step on.
    script +=
        Move(kFinishedWindowCloses, Opener("opener_magic_linked")) + Click(10, Opener("opener_magic_linked"));
    script += Move(kWindowFade, kOutside);
    script += QuarterTurn(linkedCentre, kMiddleRingDots, false) + Move(kSettled, kOutside);
    // The first imprint 5.5 pixels left of and above its place: two drags of each knob; the
    // second 5.5 pixels left: two more of the first knob.
    script += Move(kFinishedWindowCloses, Opener("opener_imprints")) + Click(10, Opener("opener_imprints"));
    script += Move(kWindowFade, kOutside);
    script += KnobDrag(knobX) + KnobDrag(knobX) + KnobDrag(knobY) + KnobDrag(knobY);
    script += Move(kStageFaded, kOutside);
    script += KnobDrag(knobX) + KnobDrag(knobX) + Move(10, kOutside);

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, {"Sub-game window: game 63 opens over game 2", "Sub-game window: game 63 is finished",
                     "Sub-game window: game 64 opens over game 2", "Sub-game window: game 64 is finished",
                     "Sub-game window: game 65 opens over game 2", "Sub-game window: game 65 is finished"});
}
