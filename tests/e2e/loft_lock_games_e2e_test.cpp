// The real program played headless in the net loft (game 3) through its lock and scene
// games in one run: games 100 to 105 opened from their openers in the top row and solved by
// the pointer, each window closing before the next one opens. Every place clicked is read
// from the sample's own files.
#include <cstdint>
#include <string>

#include "loft_scripts.h"

namespace {

// The revert game's shell: a disc of this colour.
constexpr uint32_t kShell = 0xF0C0A0;

using LoftLockGamesE2eTest = LoftRunTest;

}  // namespace

TEST_F(LoftLockGamesE2eTest, TheLocksTheSwapThePairsTheRevertAndTheShiftGamesAreSolvedByThePointer) {
    const std::string closed = Move(kFinishedWindowCloses, kOutside);
    // The revert game, opened over the loft: its shell waits in the strip, is taken from there
    // and used on its empty place.
    std::string script = ToScene() + InTurn(*this, ScriptsOf(LoftScripts(), {100, 101, 102, 103})) + closed +
                         OpenTheRevertGame(*this);
    const int shellInStrip = LastFrame(script);
    script += UseTheRevertShell(*this) + closed + InTurn(*this, ScriptsOf(LoftScripts(), {105}));

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {shellInStrip}, script);
    ExpectExit(run, LinesInTurn(ScriptsOf(LoftScripts(), {100, 101, 102, 103, 104, 105})));
    // Had the game ended at once, its window would be gone and the strip empty again.
    const Snapshot inStrip(SnapshotPath(shellInStrip));
    ASSERT_TRUE(inStrip.Loaded());
    EXPECT_TRUE(inStrip.Near(kStripFirstSlot.x, kStripFirstSlot.y, kShell))
        << std::hex << inStrip.Rgb(kStripFirstSlot.x, kStripFirstSlot.y);
    // The loft's search list stands beside the strip: none of its white words over the shell's slot.
    const auto white = [](uint32_t rgb) {
        return ((rgb >> 16) & 0xFF) > 0xE0 && ((rgb >> 8) & 0xFF) > 0xE0 && (rgb & 0xFF) > 0xE0;
    };
    EXPECT_EQ(inStrip.PixelsWhere({kStripFirstSlot.x - 32, 708}, {64, 56}, white), 0)
        << "words over the shell";
}
