// The real program started in the lantern game of the harbour's second sub-location: the
// sample reaches it only after the quay and the pier's own game, so the copy of the location's
// file makes that sub-location the first and the game the player's start game. The variants
// are each solved by the table of every game type.
#include <cstdint>
#include <string>

#include "boathouse_run.h"

namespace {

class LanternRunTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 22; }
    [[nodiscard]] int StartSubLocation() const override { return 1; }
};

// The lantern game's darkness, over 2000 pixels across, is clear at the pointer and dark far from
// it, where the quay's blue picture lies under it.
TEST_F(LanternRunTest, TheLanternLightsTheQuayAroundThePointerOnly) {
    const int shown = kGameShown + 30;
    const RunResult run = Run(shown, {shown}, ToScene());
    ExpectCleanExit(run);
    const Snapshot lantern(SnapshotPath(shown));
    ASSERT_TRUE(lantern.Loaded());
    const uint32_t lit = lantern.Rgb(700, 130);
    const uint32_t dark = lantern.Rgb(200, 500);
    EXPECT_GT(lit & 0xFF, (lit >> 16) & 0xFF) << "the quay's blue: " << std::hex << lit;
    for (const int shift : {0, 8, 16}) {
        EXPECT_LT((dark >> shift) & 0xFF, 0x30u) << std::hex << dark;
    }
}

// With the pointer in the screen's top-right corner the darkness still reaches the far edges:
// nothing of the quay shows at the left or along the bottom, down to the HUD's panel.
TEST_F(LanternRunTest, TheDarknessCoversTheScreenFromItsCorner) {
    const int moved = kGameShown + 30;
    const std::string script = ToScene() + Move(10, {1015, 5});
    const RunResult run = Run(moved + 10, {moved + 10}, script);
    ExpectCleanExit(run);
    const Snapshot lantern(SnapshotPath(moved + 10));
    ASSERT_TRUE(lantern.Loaded());
    for (const Point p : {Point{5, 5}, Point{140, 400}, Point{5, 700}, Point{500, 700}, Point{1015, 700}}) {
        const uint32_t rgb = lantern.Rgb(p.x, p.y);
        for (const int shift : {0, 8, 16}) {
            EXPECT_LT((rgb >> shift) & 0xFF, 0x30u) << p.x << "," << p.y << ": " << std::hex << rgb;
        }
    }
}

}  // namespace
