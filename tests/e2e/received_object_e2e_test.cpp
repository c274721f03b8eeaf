// The jetty (game 4 of the sample's quay) played by the real program, reached as a new player
// reaches it: over the quay's gangway and down the boathouse's steps. Once its rope is found
// the won game shows what it gives in "Get_Object", with its picture, and a press on the
// dialog takes it and closes the dialog.
#include <string>
#include <vector>

#include "boathouse_run.h"
#include "quay_scripts.h"

namespace {

class ReceivedObjectE2eTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 1; }
    // The rope's picture has its hot spot in its middle.
    [[nodiscard]] Point Rope() const {
        return ReadPoint(Between(Read("Subs/sub0/game4.xml"), "<name>rope</name>", "</position>"));
    }
};

// The found rope vanishes before the game counts as won.
constexpr int kWon = 400;
// On the dialog's back (at (312, 200), 400 by 240), beside its picture.
constexpr Point kOnDialog{340, 300};
// The dialog's dark back.
constexpr uint32_t kDialogRgb = 0x20293B;
// The top left corner, where the teleport's burst shows over the sky.
constexpr Point kBurstSize{96, 48};
// The dialog's close has ended.
constexpr int kClosed = 120;

TEST_F(ReceivedObjectE2eTest, TheWonJettyGivesTheKeyInADialogThatAPressCloses) {
    const Point rope = Rope();
    std::string script = ThroughTheBoathouseDoor(*this, "jetty_steps");
    const int door = LastFrame(script) - 10;
    script += Tap(kThroughTheDoor, rope) + Move(10, kOutside);
    const int shown = LastFrame(script) + kWon;
    script += Move(kWon + 10, kOnDialog) + Click(10, kOnDialog) + Move(10, kOutside);
    const int closed = LastFrame(script) + kClosed;

    const int zooming = door + 30;
    const RunResult run = Run(closed, {door - 1, zooming, shown, closed}, script);
    std::vector<std::string> lines = kTutorialLines;
    lines.emplace_back("Find game 4: the level is complete");
    ExpectExit(run, lines);
    // The door's fast teleport: the scene zooms toward the click under the teleport's burst,
    // which sparkles in the screen's top left corner.
    const Snapshot clicked(SnapshotPath(door - 1));
    const Snapshot zoom(SnapshotPath(zooming));
    ASSERT_TRUE(clicked.Loaded() && zoom.Loaded());
    int sparks = 0;
    for (int x = 0; x < kBurstSize.x; ++x) {
        for (int y = 0; y < kBurstSize.y; ++y) {
            sparks += clicked.Near(x, y, zoom.Rgb(x, y)) ? 0 : 1;
        }
    }
    EXPECT_GT(sparks, 3) << "the teleport's burst";
    const Snapshot dialog(SnapshotPath(shown));
    const Snapshot after(SnapshotPath(closed));
    ASSERT_TRUE(dialog.Loaded() && after.Loaded());
    EXPECT_TRUE(dialog.Near(kOnDialog.x, kOnDialog.y, kDialogRgb))
        << "the dialog " << std::hex << dialog.Rgb(kOnDialog.x, kOnDialog.y);
    // The light top of the gift's picture (the cover's gradient), above the dialog's middle.
    EXPECT_GT(dialog.Rgb(512, 250) & 0xFF, 0xB0u) << "the picture " << std::hex << dialog.Rgb(512, 250);
    EXPECT_FALSE(after.Near(kOnDialog.x, kOnDialog.y, kDialogRgb)) << "the dialog closed";
}

}  // namespace
