#include "new_type_scripts.h"

#include <string>

namespace {

constexpr int kLoft = 3;
// A find blocks the next click for a moment.
constexpr int kBetweenFinds = 70;
constexpr char kShelf[] = "Subs/sub107/shelf.xml";

Point Offset(Point p, Point by) {
    return {p.x + by.x, p.y + by.y};
}

// The place of the nth object (from 0) of a scene file, plus offset.
Point SceneObjectPlus(const BoathouseRunTest& run, const std::string& scene, int nth, Point offset) {
    const std::string text = run.Read(scene);
    size_t at = 0;
    for (int i = 0; i <= nth; ++i) {
        at = text.find("<object>", at + 1);
    }
    return Offset(ReadPoint(Between(text, "<position>", "</position>", at)), offset);
}

// The opener's window opened, the pointer moved off the opener while the window fades in.
std::string OpenWindow(const BoathouseRunTest& run, const std::string& opener) {
    return run.Open(opener, kBetweenClicks) + BoathouseRunTest::Move(kWindowFade, kOutside);
}

// The finished window gone and the pointer outside again.
std::string WindowClosed() {
    return BoathouseRunTest::Move(kFinishedWindowCloses, kOutside);
}

// Each object of the scene clicked in turn, the given offset from its place.
std::string TapEach(const BoathouseRunTest& run, const std::string& scene, int count, Point offset) {
    std::string script;
    for (int nth = 0; nth < count; ++nth) {
        script += BoathouseRunTest::Tap(kBetweenFinds, SceneObjectPlus(run, scene, nth, offset));
    }
    return script;
}

// A drag game's piece picked up by a click at from and put down by a click at to.
std::string Carry(Point from, Point to) {
    return BoathouseRunTest::Tap(kBetweenClicks, from) + BoathouseRunTest::Tap(kBetweenClicks, to);
}

// The middle of a 64 by 64 piece lying at a place of its field.
Point PieceMiddle(const BoathouseRunTest& run, const std::string& description, Point place) {
    return Offset(run.Field(description), {place.x + 32, place.y + 32});
}

constexpr char kCoincidence[] = "Subs/sub106/coincidence.xml";

// The rope, then the bottle: their places are their middles.
std::string SolveCoincidence(const BoathouseRunTest& run) {
    return FindTheCoincidencesRope(run) +
           BoathouseRunTest::Tap(kBetweenFinds, SceneObjectPlus(run, kCoincidence, 1, {0, 0})) + WindowClosed();
}

std::string SolveLamps(const BoathouseRunTest& run) {
    const std::string scene = "Subs/sub108/lamps.xml";
    return OpenWindow(run, "opener_actions") + TapEach(run, scene, 2, {24, 24}) +
           BoathouseRunTest::Tap(kBetweenFinds, SceneObjectPlus(run, scene, 2, {0, 0})) + WindowClosed();
}

// The float (its place is its top-left corner) taken from the shelf once the pearl is found;
// the window finishes once the float has landed.
std::string SolveShelf(const BoathouseRunTest& run) {
    return FindTheShelfsPearl(run) +
           BoathouseRunTest::Tap(kBetweenFinds, SceneObjectPlus(run, kShelf, 1, {24, 24})) + WindowClosed();
}

// The first buoy let go short of its mark stays there; taken from there onto its mark, then
// the second buoy onto its own.
std::string SolveBuoys(const BoathouseRunTest& run) {
    const std::string buoys = "Subs/sub115/buoys.xml";
    const Point firstHome = run.Cell(buoys, 0, {32, 32});
    const Point shortOfMark = PieceMiddle(run, buoys, {120, 180});
    return OpenWindow(run, "opener_tryedit") + Carry(firstHome, shortOfMark) +
           Carry(shortOfMark, PieceMiddle(run, buoys, {80, 60})) +
           Carry(run.Cell(buoys, 1, {32, 32}), PieceMiddle(run, buoys, {240, 60})) + WindowClosed();
}

// The first crate onto its square; the second let go on the first one's square goes back
// home, and is then laid on its own.
std::string SolveCrates(const BoathouseRunTest& run) {
    const std::string crates = "Subs/sub116/crates.xml";
    const Point firstSquare = PieceMiddle(run, crates, {136, 40});
    const Point secondHome = run.Cell(crates, 1, {32, 32});
    return OpenWindow(run, "opener_grid") + Carry(run.Cell(crates, 0, {32, 32}), firstSquare) +
           Carry(secondHome, firstSquare) + Carry(secondHome, PieceMiddle(run, crates, {200, 104})) +
           WindowClosed();
}

std::vector<std::string> WindowLines(int game, std::vector<std::string> during) {
    std::vector<std::string> lines{"Sub-game window: game " + std::to_string(game) + " opens over game 3"};
    lines.insert(lines.end(), during.begin(), during.end());
    lines.push_back("Sub-game window: game " + std::to_string(game) + " is finished");
    return lines;
}

std::string FindComplete(int game) {
    return "Find game " + std::to_string(game) + ": the level is complete";
}

}  // namespace

std::string FindTheCoincidencesRope(const BoathouseRunTest& run) {
    return OpenWindow(run, "opener_coincidence") + TapEach(run, kCoincidence, 1, {0, 0});
}

std::string FindTheShelfsPearl(const BoathouseRunTest& run) {
    return OpenWindow(run, "opener_alltoinv") +
           BoathouseRunTest::Tap(kBetweenFinds, SceneObjectPlus(run, kShelf, 0, {0, 0}));
}

std::vector<GameScript> NewTypeScripts() {
    return {
        {3, 106, kLoft, SolveCoincidence, WindowLines(106, {FindComplete(106)})},
        {25, 107, kLoft, SolveShelf,
         WindowLines(107, {"Hint step 1 of 1: shown (HINT_ALLTOINV)", FindComplete(107)})},
        {18, 108, kLoft, SolveLamps, WindowLines(108, {FindComplete(108)})},
        {57, 115, kLoft, SolveBuoys, WindowLines(115, {})},
        {62, 116, kLoft, SolveCrates, WindowLines(116, {})},
    };
}
