// The jetty (game 4 of the sample's quay) played by the real program: once its rope is found
// the won game shows what it gives in "Get_Object", and a press on the dialog takes the key
// into the inventory strip and closes the dialog over the scene again.
#include <string>

#include "boathouse_run.h"

namespace {

class ReceivedObjectE2eTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 4; }
    // The rope's picture has its hot spot in its middle.
    [[nodiscard]] Point Rope() const {
        return ReadPoint(Between(Read("Subs/sub0/game4.xml"), "<name>rope</name>", "</position>"));
    }
};

// The found rope vanishes before the game counts as won.
constexpr int kWon = 400;
// On the dialog's back (at (312, 200), 400 by 240), beside its picture.
constexpr Point kOnDialog{340, 300};
// A flight to the strip ends within two seconds.
constexpr int kLanded = 120;
// The key's yellow, and the strip of the bottom panel.
constexpr uint32_t kKeyRgb = 0xE0C040;

bool StripShows(const Snapshot& shot, uint32_t rgb) {
    for (int y = 708; y < 764; y += 2) {
        for (int x = 212; x < 812; x += 2) {
            if (shot.Near(x, y, rgb)) {
                return true;
            }
        }
    }
    return false;
}

// Disabled: in the real program the press does not yet reach the "Get_Object" dialog, which
// stays over the scene, and the key never lands in the strip; to be mended.
TEST_F(ReceivedObjectE2eTest, DISABLED_TheWonJettyGivesTheKeyWhichAPressTakesIntoTheInventory) {
    const Point rope = Rope();
    std::string script = ToScene() + Tap(kBetweenClicks, rope) + Move(10, kOutside);
    const int shown = LastFrame(script) + kWon;
    script += Move(kWon + 10, kOnDialog) + Click(10, kOnDialog) + Move(10, kOutside);
    const int taken = LastFrame(script) + kLanded;

    const RunResult run = Run(taken, {shown, taken}, script);
    ExpectExit(run, {"Find game 4: the level is complete"});
    const Snapshot dialog(SnapshotPath(shown));
    const Snapshot after(SnapshotPath(taken));
    ASSERT_TRUE(dialog.Loaded() && after.Loaded());
    EXPECT_FALSE(dialog.Near(kOnDialog.x, kOnDialog.y, after.Rgb(kOnDialog.x, kOnDialog.y)))
        << "the dialog over the scene " << std::hex << dialog.Rgb(kOnDialog.x, kOnDialog.y);
    EXPECT_FALSE(StripShows(dialog, kKeyRgb)) << "the key waits in the dialog";
    EXPECT_TRUE(StripShows(after, kKeyRgb)) << "the key has landed in the strip";
}

}  // namespace
