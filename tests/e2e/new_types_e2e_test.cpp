// The real program played headless in the net loft: the shelf left with its float still on it.
#include <cstdint>
#include <string>
#include <vector>

#include "new_type_scripts.h"

namespace {

using NewTypesE2eTest = LoftRunTest;

// The shelf's list holds only the pearl: found, it completes the list, yet the window stays
// while the float waits on the shelf for the inventory: long after a finished window would have
// closed, the float shows in its orange-red on its place, over the loft dimmed behind the window.
TEST_F(NewTypesE2eTest, TheShelfWaitsForItsFloatOnceThePearlIsFound) {
    constexpr uint32_t kFloatRgb = 0xE05030;
    constexpr Point kLoftBehind{300, 200};
    // The hint bubble (Data/Maps/Harbour/Hints/game107.xml): its back and its light words drawn
    // above the window's shade that dims the loft, as bright as the quay's bubble.
    constexpr Point kBubble{50, 110};
    constexpr uint32_t kBubbleRgb = 0x1E2638;
    const std::string shelf = Read("Subs/sub107/shelf.xml");
    const size_t floatObject = shelf.find("<object>", shelf.find("<object>") + 1);
    const Point corner = ReadPoint(Between(shelf, "<position>", "</position>", floatObject));
    const Point middle{corner.x + 24, corner.y + 24};
    const std::string toPearl = ToScene() + FindTheShelfsPearl(*this);
    // The bubble saying what to do stands at the top left until the pearl is found.
    const int asking = LastFrame(toPearl) - 12;
    const std::string script = toPearl + Move(kFinishedWindowCloses, kOutside);
    const int waiting = LastFrame(script);
    const RunResult run = Run(waiting + kFinishLogged, {asking, waiting}, script);
    ExpectExit(run, {"Sub-game window: game 107 opens over game 3", "Hint step 1 of 1: shown (HINT_ALLTOINV)",
                     "Find game 107: the level is complete"});
    const Snapshot bubble(SnapshotPath(asking));
    const Snapshot shot(SnapshotPath(waiting));
    ASSERT_TRUE(bubble.Loaded() && shot.Loaded());
    EXPECT_TRUE(bubble.Near(kBubble.x, kBubble.y, kBubbleRgb)) << std::hex << bubble.Rgb(kBubble.x, kBubble.y);
    EXPECT_GT(bubble.LightPixels({kBubble.x + 24, kBubble.y + 24}, {300, 60}), 100) << "its words";
    EXPECT_TRUE(shot.Near(middle.x, middle.y, kFloatRgb)) << "the float " << std::hex << shot.Rgb(middle.x, middle.y);
    const uint32_t loft = shot.Rgb(kLoftBehind.x, kLoftBehind.y);
    for (const int shift : {0, 8, 16}) {
        EXPECT_LT((loft >> shift) & 0xFF, 0x40u) << "the loft dimmed behind the window " << std::hex << loft;
    }
}

}  // namespace
