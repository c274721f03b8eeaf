// The jetty (game 4 of the sample's quay) played by the real program: once its rope is found
// the won game shows what it gives in "Get_Object", with its picture, and a press on the
// dialog takes it and closes the dialog.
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
// The dialog's dark back.
constexpr uint32_t kDialogRgb = 0x20293B;
// The dialog's close has ended.
constexpr int kClosed = 120;

TEST_F(ReceivedObjectE2eTest, TheWonJettyGivesTheKeyInADialogThatAPressCloses) {
    const Point rope = Rope();
    std::string script = ToScene() + Tap(kBetweenClicks, rope) + Move(10, kOutside);
    const int shown = LastFrame(script) + kWon;
    script += Move(kWon + 10, kOnDialog) + Click(10, kOnDialog) + Move(10, kOutside);
    const int closed = LastFrame(script) + kClosed;

    const RunResult run = Run(closed, {shown, closed}, script);
    ExpectExit(run, {"Find game 4: the level is complete"});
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
