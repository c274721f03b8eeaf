// The boathouse's ladder leads up to the net loft and the loft's hatch back down: both stand at
// one place of their scenes, so that place shows the ladder's wood in the boathouse and the
// hatch's darker wood in the loft. The boathouse comes back as it was left, its level not done.
#include <string>
#include <utility>

#include "boathouse_run.h"
#include "quay_scripts.h"

namespace {

using NetLoftE2eTest = BoathouseReturnRunTest;

constexpr uint32_t kLadderWood = 0xA07848;
constexpr uint32_t kHatchWood = 0x7A5A38;

TEST_F(NetLoftE2eTest, TheLadderLeadsUpToTheLoftAndTheHatchBackDown) {
    const Point ladder = Opener("loft_ladder");
    // The ladder's picture is 96 wide: its middle lies 24 right of an opener's.
    const Point middle{ladder.x + 24, ladder.y};
    // Below the word each picture carries.
    const Point wood{middle.x, middle.y + 16};
    std::string script = ToScene() + Move(20, middle) + Click(10, middle) + Move(10, kOutside);
    const int up = LastFrame(script) + kThroughAFastDoor;
    script += Move(kThroughAFastDoor + 10, middle) + Click(10, middle) + Move(10, kOutside);
    const int down = LastFrame(script) + kThroughAFastDoor;

    const RunResult run = Run(down, {kGameShown, up, down}, script);
    ExpectCleanExit(run);
    for (const auto& [frame, colour] : {std::pair{kGameShown, kLadderWood}, {up, kHatchWood}, {down, kLadderWood}}) {
        SCOPED_TRACE(frame);
        const Snapshot shot(SnapshotPath(frame));
        ASSERT_TRUE(shot.Loaded());
        EXPECT_TRUE(shot.Near(wood.x, wood.y, colour)) << std::hex << shot.Rgb(wood.x, wood.y);
    }
}

}  // namespace
