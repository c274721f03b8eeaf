// The physics puzzle mode in the real program, played headless: the first run's name is
// confirmed, "MGames" opens the physics groups and "G1" starts "Boxes 1". The level's help is
// closed, a box is dragged from the component list into the world above the target plate and
// "Go" runs it: the box falls onto the plate and the level-end dialog opens. Not a line may
// reach the log.
#include <string>

#include "game_run.h"

namespace {

// Frames of 1/60 s; the splash and the name dialog as in the menu's own run. A button takes a
// click once the mouse has rested on it. "G1" is the first button of the mini-games dialog,
// the help's OK the middle of its foot. The box icon is the first of the open category,
// below its line at the list's top; the drop point (400, 350) is the world's (-112, 379.6), in
// the lesson's spot. The world's y points up from the ground line at 95 percent of the screen
// height, x 0 in the middle: the plate at the world's (-100, 100) shows at (412, 630).
constexpr char kScript[] = R"(40 click 10 10
+40 click 10 10
+40 click 10 10
+120 move 432 464
+1 type Anna
+9 click 432 464
+10 move 512 466
+10 click 512 466
+70 move 400 200
+10 click 400 200
+90 move 512 432
+10 click 512 432
+30 move 860 104
+10 down LBUTTON
+4 move 700 200
+4 move 500 300
+4 move 400 350
+6 up LBUTTON
+20 move 80 736
+10 click 80 736
)";
constexpr int kPlaced = 525;
constexpr int kLanded = 595;
constexpr int kWon = 670;
constexpr int kFrames = 690;

constexpr uint32_t kBox = 0xC08040;
constexpr uint32_t kPlate = 0x50C050;

class PhysicsE2eTest : public GameRunTest {};

TEST_F(PhysicsE2eTest, TheFirstLevelIsWonWithABoxOnThePlate) {
    AddLooseFiles();
    const RunResult run = Run(kFrames, {kPlaced, kLanded, kWon}, kScript);
    ExpectCleanExit(run);

    const Snapshot placed(SnapshotPath(kPlaced));
    ASSERT_TRUE(placed.Loaded());
    EXPECT_TRUE(placed.Near(380, 335, kBox)) << "the box where it was dropped";
    EXPECT_TRUE(placed.Near(440, 630, kPlate)) << "the target plate";

    const Snapshot landed(SnapshotPath(kLanded));
    ASSERT_TRUE(landed.Loaded());
    EXPECT_TRUE(landed.Near(420, 590, kBox)) << "the box lies on the plate, below where it was dropped";
    EXPECT_FALSE(landed.Near(380, 335, kBox)) << "and left its place";

    const Snapshot won(SnapshotPath(kWon));
    ASSERT_TRUE(won.Loaded());
    EXPECT_TRUE(won.Near(330, 400, 0x1B2233)) << "the level-end dialog";
}

}  // namespace
