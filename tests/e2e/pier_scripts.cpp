#include "pier_scripts.h"

#include <string>

#include "quay_scripts.h"

namespace {

// Frames of 1/60 s. A batch of the serial game is followed by a pause of 1.4 s, so its clicks
// are two seconds apart; a found object takes a few seconds to vanish.
constexpr int kPierFramesBetweenFinds = 70;
constexpr int kFramesAfterBatch = 120;
constexpr int kPier = 1;
// A won game's level ends after its last find has vanished, and the next game fades in.
constexpr int kNextGameFadesIn = 200;

// The objects at the points (their middles in the scene's files) clicked in turn; the level
// ends once the last has vanished.
std::string FindAt(const std::vector<Point>& points, int framesBetweenClicks = kPierFramesBetweenFinds) {
    std::string script;
    for (const Point& p : points) {
        script += BoathouseRunTest::Tap(framesBetweenClicks - 10, p);
    }
    return script + BoathouseRunTest::Move(10, kOutside) + BoathouseRunTest::Move(kFramesOfVanishing, kOutside);
}

GameScript Variant(int type, int game, std::string (*solve)(const BoathouseRunTest&)) {
    return {type, game, game, solve, {"Find game " + std::to_string(game) + ": the level is complete"}, kPier};
}

}  // namespace

std::vector<GameScript> PierScripts() {
    return {
        // The silhouettes.
        Variant(2, 20, [](const BoathouseRunTest&) { return FindAt({{200, 300}, {500, 420}, {760, 560}}); }),
        // The differences: the shell of each in the right-hand picture.
        Variant(4, 21, [](const BoathouseRunTest&) { return FindAt({{912, 420}, {632, 560}}); }),
        Variant(6, 22, [](const BoathouseRunTest&) { return FindAt({{300, 400}, {700, 300}}); }),
        Variant(7, 23, [](const BoathouseRunTest&) { return FindAt({{250, 350}, {780, 500}}); }),
        Variant(8, 24, [](const BoathouseRunTest&) { return FindAt({{260, 380}, {640, 300}}); }),
        Variant(9, 25, [](const BoathouseRunTest&) { return FindAt({{300, 300}, {700, 500}}); }),
        // The batches: each lists one of the two, drawn at random, so the rope is clicked again
        // in case the bottle came first.
        Variant(48, 26,
                [](const BoathouseRunTest&) {
                    return FindAt({{250, 450}, {650, 350}, {250, 450}}, kFramesAfterBatch);
                }),
    };
}

std::string PlayThePier(const BoathouseRunTest& run) {
    std::string script;
    for (const char* type : {"rope", "bottle", "shell"}) {
        script += BoathouseRunTest::Tap(kFramesBetweenFinds, ObjectMiddle(run, type, "../sub1/game30.xml"));
    }
    script += BoathouseRunTest::Move(10, kOutside) + BoathouseRunTest::Move(kFramesOfVanishing, kOutside);
    for (const GameScript& variant : PierScripts()) {
        script += BoathouseRunTest::Move(kNextGameFadesIn, kOutside) + variant.solve(run);
    }
    return script;
}
