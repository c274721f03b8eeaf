// The real program played headless in the net loft (game 3) through its lock and scene
// games in one run: games 100 to 105 opened from their openers in the top row and solved by
// the pointer, each window closing before the next one opens. Every place clicked is read
// from the sample's own files.
#include <cstdint>
#include <string>
#include <vector>

#include "boathouse_run.h"

namespace {

constexpr int kDragStep = 3;
// The middle of the inventory strip's first slot (its place and hot spot in the sample's layer
// 2) for an icon of 48 by 48.
constexpr Point kFirstSlot{212 + 44 + 24, 708 + 12 + 24};
// The revert game's shell: a disc of this colour.
constexpr uint32_t kShell = 0xF0C0A0;

Point Offset(Point p, int dx, int dy) {
    return {p.x + dx, p.y + dy};
}

class LoftLockGamesE2eTest : public LoftRunTest {
protected:
    void Open(const std::string& opener, int game, int wait) {
        script_ += Move(wait, Opener(opener)) + Click(10, Opener(opener));
        lines_.push_back("Sub-game window: game " + std::to_string(game) + " opens over game 3");
    }
    void Finished(int game) {
        lines_.push_back("Sub-game window: game " + std::to_string(game) + " is finished");
    }
    // A press at from, the pointer moved by step for each of the steps, and let go.
    void Drag(int after, Point from, Point step, int steps) {
        script_ += Move(after, from) + "+2 down LBUTTON\n";
        Point at = from;
        for (int i = 0; i < steps; ++i) {
            at = Offset(at, step.x, step.y);
            script_ += Move(kDragStep, at);
        }
        script_ += "+" + std::to_string(kDragStep) + " up LBUTTON\n";
    }
    // The middle of the nth object of a scene file, its picture size given.
    [[nodiscard]] Point SceneObject(const std::string& scene, int nth, Point size) const {
        const std::string text = Read(scene);
        size_t at = 0;
        for (int i = 0; i <= nth; ++i) {
            at = text.find("<object>", at + 1);
        }
        const Point place = ReadPoint(Between(text, "<position>", "</position>", at));
        return {place.x + size.x / 2, place.y + size.y / 2};
    }

    std::string script_;
    std::vector<std::string> lines_;
};

}  // namespace

TEST_F(LoftLockGamesE2eTest, TheLocksTheSwapThePairsTheRevertAndTheShiftGamesAreSolvedByThePointer) {
    script_ = ToScene();
    // The key lock: the key taken from its hook and dropped in the keyway's left half.
    const std::string lock = "Subs/sub100/keylock.xml";
    Open("opener_keylock", 100, 20);
    script_ += Click(kWindowFade, Cell(lock, 1, {20, 20})) + Move(10, Cell(lock, 0, {50, 30})) +
               Click(10, Cell(lock, 0, {50, 30}));
    Finished(100);
    // The block box: the gate slid down out of the runner's way, the runner out to the right.
    const std::string box = "Subs/sub101/blockbox.xml";
    Open("opener_blockbox", 101, kFinishedWindowCloses);
    Drag(kWindowFade, Cell(box, 4, {30, 60}), {0, 50}, 2);
    Drag(kBetweenClicks, Cell(box, 3, {40, 30}), {50, 0}, 4);
    Finished(101);
    // The swap game: the two tiles on each other's places clicked.
    const std::string swap = "Subs/sub102/swap.xml";
    Open("opener_swap", 102, kFinishedWindowCloses);
    script_ += Click(kWindowFade, Cell(swap, 0, {32, 32})) + Click(kBetweenClicks, Cell(swap, 1, {32, 32}));
    Finished(102);
    // The pairs: the two stars, then the two moons.
    const std::string pairs = "Subs/sub103/pairs.xml";
    Open("opener_pairs", 103, kFinishedWindowCloses);
    script_ += Move(kWindowFade, kOutside);
    for (int nth : {0, 3, 1, 2}) {
        script_ += Click(kBetweenClicks, SceneObject(pairs, nth, {48, 48}));
    }
    Finished(103);
    // The revert game, opened over the loft: its shell waits in the strip, is taken from there
    // and used on its empty place.
    const std::string revert = "Subs/sub104/revert.xml";
    Open("opener_revert", 104, kFinishedWindowCloses);
    script_ += Move(kWindowFade, kOutside);
    const int shellInStrip = LastFrame(script_);
    const Point place = SceneObject(revert, 0, {48, 48});
    script_ += Click(kBetweenClicks, kFirstSlot) + Move(10, Offset(place, -100, 100)) + Move(10, place) +
               Click(10, place);
    Finished(104);
    // The shift game: the crate dragged off the coin, the coin then clicked.
    const std::string shift = "Subs/sub105/shift.xml";
    Open("opener_shift", 105, kFinishedWindowCloses);
    Drag(kWindowFade, SceneObject(shift, 1, {32, 32}), {25, 0}, 4);
    script_ += Move(20, SceneObject(shift, 0, {16, 16})) + Click(10, SceneObject(shift, 0, {16, 16}));
    lines_.push_back("Find game 105: the level is complete");
    Finished(105);

    const RunResult run = Run(LastFrame(script_) + kFinishLogged, {shellInStrip}, script_);
    ExpectExit(run, lines_);
    // Had the game ended at once, its window would be gone and the strip empty again.
    const Snapshot inStrip(SnapshotPath(shellInStrip));
    ASSERT_TRUE(inStrip.Loaded());
    EXPECT_TRUE(inStrip.Near(kFirstSlot.x, kFirstSlot.y, kShell))
        << std::hex << inStrip.Rgb(kFirstSlot.x, kFirstSlot.y);
}
