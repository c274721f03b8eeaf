// The jetty (game 4 of the sample's quay) played by the real program, reached as a new player
// reaches it: over the quay's gangway and down the boathouse's steps, a fast door whose click
// zooms the boathouse toward it before the switch. Once its rope is found the won game shows
// what it gives in "Get_Object", with its picture, and a press on the dialog takes it and
// closes the dialog.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "boathouse_run.h"
#include "core/inventory_item_store.h"
#include "quay_scripts.h"
#include "scenes/profile.h"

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
// The gift's picture (its place in the dialog at 72, 40): the key's shaft, the left side of
// its bow and the bow's hole, in brass on a dark plate.
constexpr uint32_t kKeyRgb = 0xE0C040;
constexpr Point kKeyShaft{312 + 72 + 160, 200 + 40 + 96};
constexpr Point kKeyBow{312 + 72 + 40, 200 + 40 + 96};
constexpr Point kKeyHole{312 + 72 + 70, 200 + 40 + 96};
// The top left corner, where the teleport's burst shows over the sky.
constexpr Point kBurstSize{96, 48};
// The dialog's close has ended.
constexpr int kClosed = 120;
// The door's zoom holds the picture still for about 1.3 s, then grows it for about 0.85 s
// before the fade to black: two frames of the growth, after the click.
constexpr int kGrowing = 100;
constexpr int kGrown = 120;
// The boathouse's steps to the jetty: a panel of this edge, 96 by 40 (its fill is close to the
// sky's colour there); and its circle opener: a disc of this fill, 48 across.
constexpr uint32_t kStepsEdgeRgb = 0x203040;
constexpr Point kStepsSize{96, 40};
constexpr uint32_t kCircleRgb = 0xC0A0E0;
constexpr int kCircleSize = 48;
// The sky at the screen's top, clear of objects and buttons before the zoom and while it
// grows (the part of the picture drawn there lies between the rows of objects).
constexpr Point kSky{640, 10};

// The pixels of one colour within a rectangle around a point (half its size each way).
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    [[nodiscard]] float Width() const { return static_cast<float>(right - left + 1); }
    [[nodiscard]] float MiddleX() const { return 0.5f * static_cast<float>(left + right); }
    [[nodiscard]] float MiddleY() const { return 0.5f * static_cast<float>(top + bottom); }
};

PixelBox BoxOf(const Snapshot& shot, Point around, Point half, uint32_t rgb) {
    PixelBox box{around.x + half.x, around.y + half.y, around.x - half.x - 1, around.y - half.y - 1};
    for (int y = std::max(0, around.y - half.y); y < std::min(shot.Height(), around.y + half.y); ++y) {
        for (int x = std::max(0, around.x - half.x); x < std::min(shot.Width(), around.x + half.x); ++x) {
            if (shot.Near(x, y, rgb)) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
            }
        }
    }
    return box;
}

int ChannelGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (const int shift : {0, 8, 16}) {
        gap = std::max(
            gap, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return gap;
}

// While the door's zoom grows, the boathouse's picture and its objects grow together about
// the clicked point: the clicked steps grow about the click (the pointer rests on them before,
// hiding part of their bottom edge: their top-left corner is followed); the circle opener
// keeps its place in the grown picture; the sky at the screen's top shows the picture's row
// that the same growth brings there from below (the picture is a gradient, darker downwards).
void ExpectGrownAboutTheClick(const Snapshot& before, const Snapshot& zoom, Point click, Point circle) {
    // Up to the zoom's end (1.6 times) the steps lie within their size around the click.
    const PixelBox steps = BoxOf(before, click, kStepsSize, kStepsEdgeRgb);
    const PixelBox grownSteps = BoxOf(zoom, click, kStepsSize, kStepsEdgeRgb);
    ASSERT_TRUE(steps.Width() > 0.0f && grownSteps.Width() > 0.0f) << "the steps are seen";
    const float growth = grownSteps.Width() / steps.Width();
    EXPECT_GT(growth, 1.1f) << "the steps grow";
    const auto placed = [&](float x, float y) {
        return std::pair{click.x + (x - click.x) * growth, click.y + (y - click.y) * growth};
    };
    const float tolerance = 2.0f;
    const auto [stepsLeft, stepsTop] = placed(static_cast<float>(steps.left), static_cast<float>(steps.top));
    EXPECT_NEAR(grownSteps.left, stepsLeft, tolerance) << "the steps grow about the click";
    EXPECT_NEAR(grownSteps.top, stepsTop, tolerance) << "the steps grow about the click";
    const Point discHalf{kCircleSize, kCircleSize};
    const PixelBox disc = BoxOf(before, circle, discHalf, kCircleRgb);
    const auto [discX, discY] = placed(disc.MiddleX(), disc.MiddleY());
    const PixelBox grownDisc =
        BoxOf(zoom, {static_cast<int>(discX), static_cast<int>(discY)}, discHalf, kCircleRgb);
    EXPECT_GT(grownDisc.Width(), disc.Width()) << "the circle grows";
    EXPECT_NEAR(grownDisc.MiddleX(), discX, tolerance) << "the circle keeps its place";
    EXPECT_NEAR(grownDisc.MiddleY(), discY, tolerance) << "the circle keeps its place";
    const int row = static_cast<int>(std::lround(click.y + (kSky.y - click.y) / growth));
    EXPECT_GT(ChannelGap(zoom.Rgb(kSky.x, kSky.y), before.Rgb(kSky.x, kSky.y)), 6) << "the sky darkens";
    EXPECT_LE(ChannelGap(zoom.Rgb(kSky.x, kSky.y), before.Rgb(kSky.x, row)), 2)
        << "the picture's row " << row << ": " << std::hex << zoom.Rgb(kSky.x, kSky.y) << " for "
        << before.Rgb(kSky.x, row);
}

TEST_F(ReceivedObjectE2eTest, TheDoorZoomsTowardTheClickAndTheWonJettyGivesTheKeyInADialogThatAPressCloses) {
    const Point rope = Rope();
    std::string script = ThroughTheBoathouseDoor(*this, "jetty_steps");
    const int door = LastFrame(script) - 10;
    script += Tap(kThroughTheDoor, rope) + Move(10, kOutside);
    const int shown = LastFrame(script) + kWon;
    script += Move(kWon + 10, kOnDialog) + Click(10, kOnDialog) + Move(10, kOutside);
    const int closed = LastFrame(script) + kClosed;

    const int zooming = door + 30;
    const RunResult run =
        Run(closed, {door - 1, zooming, door + kGrowing, door + kGrown, shown, closed}, script);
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
    const Point steps = ObjectMiddle(*this, "jetty_steps", "game2.xml");
    const Point circle = ObjectMiddle(*this, "opener_circle", "game2.xml");
    for (const int frame : {door + kGrowing, door + kGrown}) {
        SCOPED_TRACE(frame - door);
        const Snapshot grown(SnapshotPath(frame));
        ASSERT_TRUE(grown.Loaded());
        ExpectGrownAboutTheClick(clicked, grown, steps, circle);
    }
    const Snapshot dialog(SnapshotPath(shown));
    const Snapshot after(SnapshotPath(closed));
    ASSERT_TRUE(dialog.Loaded() && after.Loaded());
    EXPECT_TRUE(dialog.Near(kOnDialog.x, kOnDialog.y, kDialogRgb))
        << "the dialog " << std::hex << dialog.Rgb(kOnDialog.x, kOnDialog.y);
    // The gift's picture is the key: its brass shaft and the left side of its bow, with the
    // dark plate showing through the bow.
    for (const Point brass : {kKeyShaft, kKeyBow}) {
        EXPECT_TRUE(dialog.Near(brass.x, brass.y, kKeyRgb))
            << "the key at " << At(brass) << ": " << std::hex << dialog.Rgb(brass.x, brass.y);
    }
    EXPECT_FALSE(dialog.Near(kKeyHole.x, kKeyHole.y, kKeyRgb)) << "the bow's hole";
    EXPECT_FALSE(after.Near(kOnDialog.x, kOnDialog.y, kDialogRgb)) << "the dialog closed";
    // One key given is one key kept: the dialog's show counts it, its press only flies it in.
    int keys = 0;
    ASSERT_TRUE(WithSavedPlayer([&keys](CProfile& player) {
        const InventoryItem* key =
            player.progress.GetItemStore(0).FindInventoryItem("key", CInventoryItemStore::kMainList);
        keys = key != nullptr ? key->count : 0;
        return true;
    }));
    EXPECT_EQ(keys, 1) << "the keys the saved inventory holds";
}

}  // namespace
