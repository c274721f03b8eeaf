// The real program played headless through the boathouse's click games, one after another in
// one run, each solved by the pointer: add the herb (game 86), the lamp lock (87), the code
// lock (88), the route memory game (90), the crossword (91) and the sensor run (92). Every
// place clicked is read from the sample's own files.
#include <string>
#include <vector>

#include "boathouse_run.h"

namespace {

// A button acts a quarter second after its click; a code wheel's roll of one step lasts
// about a fifth of a second more.
constexpr int kRollEnds = 40;
// The route's tiles light within half a second and fade within another.
constexpr int kRouteFades = 90;
// The runner crosses ten 32-pixel cells at 333 pixels a second.
constexpr int kRunnerArrives = 90;

class BoathouseClickGamesE2eTest : public BoathouseRunTest {
protected:
};

TEST_F(BoathouseClickGamesE2eTest, EachClickGameIsSolvedByThePointer) {
    const std::string addc = "Subs/sub86/addc.xml";
    const std::string lamps = "Subs/sub87/lamps.xml";
    const std::string code = "Subs/sub88/code.xml";
    const std::string route = "Subs/sub90/route.xml";
    const std::string cross = "Subs/sub91/cross.xml";
    const std::string sensors = "Subs/sub92/sensors.xml";
    // Herbs, tiles and squares are 48-pixel pictures, buttons 64 by 32; the pot is a 96-pixel
    // disc at the field's origin.
    const Point herb = Cell(addc, 0, {24, 24});
    const Point field = Field(addc);
    const Point pot{field.x + 48, field.y + 48};

    std::string script = ToScene();
    script += Open("opener_addc", 20);
    for (int drop = 0; drop < 2; ++drop) {
        script += Tap(drop == 0 ? kWindowFade : kBetweenClicks, herb) + Tap(kBetweenClicks, pot);
    }
    script += Open("opener_lamps") + Tap(kWindowFade, Cell(lamps, 0, {32, 16}));
    script += Tap(kBetweenClicks, Cell(lamps, 1, {32, 16}));
    script += Open("opener_code") + Tap(kWindowFade, Cell(code, 1, {32, 16}));
    script += Tap(kRollEnds, Cell(code, 1, {32, 16}));
    // The route: a click ends the demonstration's hold; once it has faded, the tiles in order.
    script += Open("opener_route") + Tap(kWindowFade, Cell(route, 0, {24, 24}));
    script += Tap(kRouteFades, Cell(route, 0, {24, 24}));
    script += Tap(kBetweenClicks, Cell(route, 1, {24, 24})) + Tap(kBetweenClicks, Cell(route, 2, {24, 24}));
    script += Open("opener_cross");
    for (int square = 0; square < 3; ++square) {
        script += Tap(square == 0 ? kWindowFade : kBetweenClicks, Cell(cross, square, {24, 24}));
    }
    script += Open("opener_sensors") + Tap(kWindowFade, Cell(sensors, 0, {32, 16}));
    script += Move(kRunnerArrives, kOutside);

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    std::vector<std::string> lines;
    for (const int game : {86, 87, 88, 90, 91, 92}) {
        lines.push_back("Sub-game window: game " + std::to_string(game) + " opens over game 2");
        lines.push_back("Sub-game window: game " + std::to_string(game) + " is finished");
    }
    ExpectExit(run, lines);
}

}  // namespace
