// The physics puzzle mode in the real program, played headless: the first run's name is
// confirmed, "MGames" opens the physics groups and "G1" starts "Boxes 1". The level's help is
// closed, a box is dragged from the component list into the world above the target plate and
// "Go" runs it: the box falls onto the plate and the level-end dialog opens. A second run
// follows the level's lesson and links a transformer to an engine on the way. Not a line may
// reach the log.
#include <filesystem>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

// Frames of 1/60 s (the way into the level: play_script.h).
constexpr int kHelpOpen = 419;
constexpr int kCarried = 500;
constexpr int kRunning = 545;
constexpr int kPlaced = 525;
constexpr int kLanded = 595;
constexpr int kWon = 670;
constexpr int kFrames = 690;

// The world's y points up from the ground line at 95 percent of the screen height, x 0 in the
// middle: the plate at the world's (-100, 100) shows at (412, 630).
constexpr uint32_t kBox = 0xC08040;
constexpr uint32_t kPlate = 0x50C050;
constexpr uint32_t kRingTop = 0x9892C9;  // the "action" button, half grown
constexpr uint32_t kButton = 0x58ACE4;

// The square of the ring's top button around the carried box.
constexpr Point kRingTopSpot{480, 235};
constexpr Point kRingTopSize{40, 40};

// The level's picture behind the world: blue-grey, where every button of the ring has at
// least as much red as green.
bool IsLevelPicture(uint32_t rgb) {
    const int r = static_cast<int>((rgb >> 16) & 0xFF);
    const int g = static_cast<int>((rgb >> 8) & 0xFF);
    const int b = static_cast<int>(rgb & 0xFF);
    return b > r + 0x18 && g > r + 0x10;
}

// The level-end dialog's OK (its points filled in) leads on to "Boxes 2", whose help is closed; its two boxes
// are dragged from the list above the wider plate, left and right, and "Go" drops them onto it.
constexpr char kOnToTheSecondLevel[] = R"(680 move 432 464
+10 click 432 464
+90 move 512 432
+10 click 512 432
+30 move 860 104
+10 down LBUTTON
+4 move 700 200
+4 move 500 300
+4 move 350 350
+6 up LBUTTON
+30 move 860 104
+10 down LBUTTON
+4 move 700 200
+4 move 500 300
+4 move 480 350
+6 up LBUTTON
)";
constexpr int kSecondWon = 1100;

class PhysicsE2eTest : public GameRunTest {};

TEST_F(PhysicsE2eTest, TheFirstLevelIsWonWithABoxOnThePlate) {
    AddLooseFiles();
    const RunResult run =
        Run(kSecondWon, {kHelpOpen, kCarried, kPlaced, kRunning, kLanded, kWon, kSecondWon},
            kIntoTheFirstPhysicsLevel + kBoxAboveThePlate + kPhysicsGo + kOnToTheSecondLevel + kPhysicsGo);
    ExpectCleanExit(run);

    const Snapshot help(SnapshotPath(kHelpOpen));
    ASSERT_TRUE(help.Loaded());
    EXPECT_TRUE(help.Near(400, 326, 0xFFFFFF)) << "the level's help text, \"Place the box on the target.\"";
    EXPECT_TRUE(help.Near(850, 100, kBox)) << "the box's icon below its category";
    const Snapshot carried(SnapshotPath(kCarried));
    ASSERT_TRUE(carried.Loaded());
    EXPECT_TRUE(carried.Near(500, 255, kRingTop)) << "the action ring's top button around the carried box";
    const Snapshot running(SnapshotPath(kRunning));
    ASSERT_TRUE(running.Loaded());
    // While the level runs the level's blue-grey picture shows where the ring's top button
    // was, whatever its growth had been.
    EXPECT_EQ(running.PixelsWhere(kRingTopSpot, kRingTopSize, IsLevelPicture), kRingTopSize.x * kRingTopSize.y)
        << "no ring left on screen while the level runs: " << std::hex << running.Rgb(500, 255);

    const Snapshot placed(SnapshotPath(kPlaced));
    ASSERT_TRUE(placed.Loaded());
    EXPECT_TRUE(placed.Near(380, 335, kBox)) << "the box where it was dropped";
    EXPECT_TRUE(placed.Near(100, 300, 0x6C919A))
        << "the level's picture behind the world, a third of the way down";
    // The lesson's pointer stands on the plate's middle, its arrow down to the right of it.
    EXPECT_TRUE(placed.Near(340, 630, kPlate)) << "the target plate";

    const Snapshot landed(SnapshotPath(kLanded));
    ASSERT_TRUE(landed.Loaded());
    EXPECT_TRUE(landed.Near(392, 600, kBox)) << "the box lies on the plate, below where it was dropped";
    EXPECT_FALSE(landed.Near(380, 335, kBox)) << "and left its place";

    const Snapshot won(SnapshotPath(kWon));
    ASSERT_TRUE(won.Loaded());
    EXPECT_TRUE(won.Near(330, 400, 0x1B2233)) << "the level-end dialog";
    EXPECT_TRUE(won.Near(400, 470, kButton)) << "its OK button under its label";
    EXPECT_FALSE(won.Near(376, 280, kButton)) << "not in the dialog's corner";
    EXPECT_GT(won.LightPixels({520, 324}, {152, 32}), 20) << "the level's points";
    // Go was pressed while the lesson's pointer stood on the unturned box: the dialog covers it.
    EXPECT_FALSE(won.Near(550, 410, 0xF4E9C8)) << "the lesson's pointer over the dialog";

    const Snapshot second(SnapshotPath(kSecondWon));
    ASSERT_TRUE(second.Loaded());
    EXPECT_TRUE(second.Near(330, 400, 0x1B2233)) << "\"Boxes 2\" won";
    EXPECT_TRUE(second.Near(350, 590, kBox) && second.Near(480, 590, kBox)) << "both boxes on the wide plate";
}

// The same level with its lesson followed and the cable tried: the pointer's arrow touches the
// lesson's spot, then the box dropped there, which the ring turns (the lesson's action); the
// pointer then leaves, as the lesson has nothing more to show. The engine is dragged out and
// taken back with the ring's "delete", then
// dragged out again; the transformer is dragged out beside it and the ring's "link" plugs its
// cable into the engine's socket with a click on the engine's casing (its pinion in the middle
// takes no cable). "Go" still wins the level.
// After the box the open category is the instruments', the engine its first icon, then, once
// the engine is out, the transformer. The ring's buttons stand 65 pixels around the
// instrument, a sixth of a turn apart from the top: "right_rot" first, "delete" below, "link"
// down to the left.
const std::string kLessonAndCable = R"(+20 move 468 546
+10 click 468 546
+30 move 860 104
+10 down LBUTTON
+4 move 800 300
+4 move 700 450
+6 up LBUTTON
+20 move 700 515
+10 click 700 515
+30 move 860 104
+10 down LBUTTON
+4 move 800 300
+4 move 700 450
+6 up LBUTTON
+30 move 860 104
+10 down LBUTTON
+4 move 700 300
+4 move 560 450
+6 up LBUTTON
+20 move 504 483
+10 click 504 483
+10 move 722 466
+10 click 722 466
)";

constexpr int kPointerAtSpot = 470;
constexpr int kPointerOnBox = 520;
constexpr int kPointerGone = 560;
constexpr int kEnginePlaced = 610;
constexpr int kEngineTakenBack = 650;
constexpr int kBothPlaced = 750;
constexpr int kLinked = 790;
constexpr int kLevelWon = 960;

// The pointer's gold arrow from the spot (412, 578), on the plate, down to the right, and the
// edge of its bubble below the arrow.
constexpr Point kPointerArrow{432, 613};
constexpr uint32_t kPointerArrowRgb = 0xFFD700;
constexpr uint32_t kPointerEdge = 0xF4E9C8;
constexpr Point kPointerBubbleTop{562, 638};
constexpr uint32_t kEngine = 0x304050;
// The first icon of the list's open category, 48 by 48 at (824, 72) below its line, in the
// colour of its part; its name is written across it in three bands of 12 rows from its fourth
// row: the engine's one word in the middle band, the transformer's "Trans-" and "former" above
// and below it.
constexpr Point kIconBack{830, 78};
constexpr Point kIconBand{48, 12};
constexpr Point kIconTopBand{824, 76};
constexpr Point kIconMiddleBand{824, 88};
constexpr Point kIconBottomBand{824, 100};
constexpr uint32_t kTransformer = 0x706020;
constexpr uint32_t kCable = 0x4D4D4D;
constexpr uint32_t kPlugIn = 0x30A030;

TEST_F(PhysicsE2eTest, TheLessonIsFollowedAndTheTransformerIsLinkedToTheEngine) {
    AddLooseFiles();
    const std::string script = kIntoTheFirstPhysicsLevel + kBoxToTheLessonSpot + kLessonAndCable + kPhysicsGo;
    const RunResult run = Run(kLevelWon + 20,
                              {kPointerAtSpot, kPointerOnBox, kPointerGone, kEnginePlaced, kEngineTakenBack,
                               kBothPlaced, kLinked, kLevelWon},
                              script);
    ExpectCleanExit(run);

    const auto arrow = [](const Snapshot& shot) { return shot.Near(kPointerArrow.x, kPointerArrow.y, kPointerArrowRgb); };
    const Snapshot atSpot(SnapshotPath(kPointerAtSpot));
    ASSERT_TRUE(atSpot.Loaded());
    EXPECT_TRUE(arrow(atSpot)) << "the lesson's pointer at its spot, before the box is out";
    EXPECT_TRUE(atSpot.Near(kPointerBubbleTop.x, kPointerBubbleTop.y, kPointerEdge)) << "its bubble";
    EXPECT_FALSE(atSpot.Near(320, 121, kPointerEdge)) << "no bubble in the sky where the list is not";
    // The list (824, 40): the parts' own first category, "Blocks", not the shop's long
    // "Цветы · Flowers"; the box's icon (48 by 48 below it) and its count beside it, apart.
    EXPECT_GT(atSpot.LightPixels({824, 40}, {70, 28}), 20) << "the category's name";
    EXPECT_EQ(atSpot.LightPixels({900, 40}, {100, 28}), 0) << "a name as long as the shop's";
    EXPECT_TRUE(atSpot.Near(847, 96, kBox)) << "the box's icon";
    EXPECT_EQ(atSpot.LightPixels({824, 72}, {56, 48}), 0) << "the count drawn over the icon";
    EXPECT_GT(atSpot.LightPixels({880, 90}, {40, 30}), 10) << "the count beside it";
    const Snapshot onBox(SnapshotPath(kPointerOnBox));
    ASSERT_TRUE(onBox.Loaded());
    EXPECT_TRUE(arrow(onBox)) << "the pointer on the box dropped in the lesson's spot";
    EXPECT_TRUE(onBox.Near(392, 563, kBox)) << "the box in the spot, on the plate";
    EXPECT_TRUE(onBox.Near(kIconBack.x, kIconBack.y, kEngine)) << "the engine's icon, first of its category";
    EXPECT_GT(onBox.LightPixels(kIconMiddleBand, kIconBand), 15) << "its one word";
    EXPECT_EQ(onBox.LightPixels(kIconTopBand, kIconBand), 0) << "and no line above it";
    const Snapshot gone(SnapshotPath(kPointerGone));
    ASSERT_TRUE(gone.Loaded());
    EXPECT_FALSE(arrow(gone)) << "the box turned, the pointer left it";

    const Snapshot enginePlaced(SnapshotPath(kEnginePlaced));
    ASSERT_TRUE(enginePlaced.Loaded());
    EXPECT_TRUE(enginePlaced.Near(722, 472, kEngine)) << "the engine where it was dropped";
    EXPECT_TRUE(enginePlaced.Near(kIconBack.x, kIconBack.y, kTransformer)) << "the transformer's icon first";
    EXPECT_GT(enginePlaced.LightPixels(kIconTopBand, kIconBand), 10) << "its \"Trans-\"";
    EXPECT_GT(enginePlaced.LightPixels(kIconBottomBand, kIconBand), 10) << "its \"former\"";
    const Snapshot takenBack(SnapshotPath(kEngineTakenBack));
    ASSERT_TRUE(takenBack.Loaded());
    EXPECT_FALSE(takenBack.Near(722, 472, kEngine)) << "the engine back in the list";

    const Snapshot bothPlaced(SnapshotPath(kBothPlaced));
    ASSERT_TRUE(bothPlaced.Loaded());
    EXPECT_TRUE(bothPlaced.Near(722, 472, kEngine)) << "the engine dragged out again";
    EXPECT_TRUE(bothPlaced.Near(548, 462, kTransformer)) << "the transformer beside it";
    EXPECT_FALSE(bothPlaced.Near(620, 450, kCable)) << "no cable before the link";
    EXPECT_FALSE(bothPlaced.Near(667, 450, kPlugIn)) << "nor a plug in the socket";
    const Snapshot linked(SnapshotPath(kLinked));
    ASSERT_TRUE(linked.Loaded());
    EXPECT_TRUE(linked.Near(620, 450, kCable)) << "the cable from the transformer to the engine";
    EXPECT_TRUE(linked.Near(667, 450, kPlugIn)) << "its plug in the engine's socket";

    const Snapshot won(SnapshotPath(kLevelWon));
    ASSERT_TRUE(won.Loaded());
    EXPECT_TRUE(won.Near(420, 590, kBox)) << "the turned box on the plate";
    EXPECT_TRUE(won.Near(330, 400, 0x1B2233)) << "the level-end dialog";
    EXPECT_FALSE(arrow(won)) << "no pointer over it";
}

// The same placement run and stopped at once: the level restarts from the placement saved at
// Go, with the box on the plate and the cable still plugged into the engine's socket (an
// unplugged cable would show its loose plug at the transformer instead).
constexpr char kPhysicsStop[] = R"(+5 move 216 736
+10 click 216 736
)";
constexpr int kGoClicked = 810;
constexpr int kStopped = 825;
constexpr int kRestarted = kStopped + 30;

TEST_F(PhysicsE2eTest, TheCablePluggedBeforeGoIsStillPluggedAfterStop) {
    AddLooseFiles();
    const std::string script =
        kIntoTheFirstPhysicsLevel + kBoxToTheLessonSpot + kLessonAndCable + kPhysicsGo + kPhysicsStop;
    const RunResult run = Run(kRestarted + 10, {kGoClicked + 10, kRestarted}, script);
    ExpectCleanExit(run);

    const Snapshot running(SnapshotPath(kGoClicked + 10));
    ASSERT_TRUE(running.Loaded());
    EXPECT_TRUE(running.Near(620, 450, kCable)) << "the cable while the level runs";

    const Snapshot restarted(SnapshotPath(kRestarted));
    ASSERT_TRUE(restarted.Loaded());
    EXPECT_TRUE(restarted.Near(392, 563, kBox)) << "the box back where it was placed";
    EXPECT_TRUE(restarted.Near(722, 472, kEngine)) << "the engine";
    EXPECT_TRUE(restarted.Near(667, 450, kPlugIn)) << "the cable's plug in the engine's socket";
}

}  // namespace

namespace {

// Group 5 from the mini-games list: "G5" starts "Planks 1", whose plank is laid above the
// plate from its icon; "Go" drops it onto the plate, which wins the group's goal ("doska").
const std::string kIntoThePlanks = std::string(kFirstRunNamed) + R"(+10 move 512 466
+10 click 512 466
+70 move 400 424
+10 click 400 424
+90 move 512 432
+10 click 512 432
)";
constexpr char kPlankAboveThePlate[] = R"(+30 move 860 80
+10 down LBUTTON
+4 move 700 200
+4 move 500 300
+4 move 420 400
+6 up LBUTTON
)";

constexpr int kPlanksHelp = 419;
constexpr int kPlankIcon = 470;
constexpr int kPlankPlaced = 525;
constexpr int kPlanksWon = 700;
constexpr uint32_t kPlank = 0xC0A073;

TEST_F(PhysicsE2eTest, TheFifthGroupsPlankIsLaidOnThePlate) {
    AddLooseFiles();
    const RunResult run = Run(kPlanksWon + 20, {kPlanksHelp, kPlankIcon, kPlankPlaced, kPlanksWon},
                              kIntoThePlanks + kPlankAboveThePlate + kPhysicsGo);
    ExpectCleanExit(run);

    const Snapshot help(SnapshotPath(kPlanksHelp));
    ASSERT_TRUE(help.Loaded());
    EXPECT_TRUE(help.Near(330, 400, 0x1B2233)) << "the level's help";
    const Snapshot icon(SnapshotPath(kPlankIcon));
    ASSERT_TRUE(icon.Loaded());
    EXPECT_TRUE(icon.Near(850, 80, kPlank)) << "the plank's icon in the list";
    EXPECT_TRUE(icon.Near(600, 700, 0x416248)) << "no lesson: no pointer at the foot of the screen";
    const Snapshot placed(SnapshotPath(kPlankPlaced));
    ASSERT_TRUE(placed.Loaded());
    EXPECT_TRUE(placed.Near(380, 400, kPlank)) << "the plank where it was dropped";
    EXPECT_FALSE(placed.Near(420, 609, kPlank)) << "not yet on the plate";
    const Snapshot won(SnapshotPath(kPlanksWon));
    ASSERT_TRUE(won.Loaded());
    EXPECT_TRUE(won.Near(420, 609, kPlank)) << "the plank lies on the plate";
    EXPECT_TRUE(won.Near(330, 400, 0x1B2233)) << "the level-end dialog: the group's goal is met";
}

}  // namespace

namespace {

// The designer's editor in a game without a pack: E lists every instrument of every
// category (the ball, plank and iron at x0 beside the box), 2 puts the sample's laser at the
// world's (150, 400), a double click on the box's entry opens the text dialog, the typed 5
// becomes its stock, and E again shows the play list with the box alone.
constexpr char kDesignerCount[] = R"(+30 key E
+20 key 2
+30 move 850 170
+10 click 850 170
+5 click 850 170
+20 move 500 378
+10 click 500 378
+10 type 5
+20 move 432 464
+10 click 432 464
+30 key E
)";

constexpr int kDesigning = 525;
constexpr int kCountDialog = 590;
constexpr int kPlayingAgain = 660;
constexpr uint32_t kBall = 0x3070D0;
constexpr uint32_t kLaser = 0x7080A0;

TEST_F(PhysicsE2eTest, TheDesignerListsEveryInstrumentAndTakesAStockCount) {
    AddLooseFiles();
    const RunResult run = Run(kPlayingAgain + 20, {kDesigning, kCountDialog, kPlayingAgain},
                              kIntoTheFirstPhysicsLevel + kDesignerCount);
    ExpectCleanExit(run);

    const Snapshot designing(SnapshotPath(kDesigning));
    ASSERT_TRUE(designing.Loaded());
    EXPECT_TRUE(designing.Near(847, 96, kBall)) << "the ball's icon first, though the level stocks none";
    EXPECT_TRUE(designing.Near(826, 396, 0xFFFFFF)) << "the third category, empty, listed all the same";
    EXPECT_TRUE(designing.Near(662, 330, kLaser)) << "the laser of the 2 key";
    const Snapshot dialog(SnapshotPath(kCountDialog));
    ASSERT_TRUE(dialog.Loaded());
    EXPECT_TRUE(dialog.Near(330, 400, 0x1B2233)) << "the text dialog for the box's count";
    const Snapshot playing(SnapshotPath(kPlayingAgain));
    ASSERT_TRUE(playing.Loaded());
    EXPECT_TRUE(playing.Near(847, 96, kBox)) << "the play list: the box first, in stock";
    EXPECT_FALSE(playing.Near(826, 396, 0xFFFFFF)) << "no empty category";
    EXPECT_TRUE(playing.Near(662, 330, kLaser)) << "the laser stays";
}

}  // namespace

namespace {

// The designer's save, before any placement or count entry: E switches the editor on, 2 puts
// the laser down, S opens the text dialog, the typed name "lab" and OK write the level's
// bodies to "data/Maps/lab/lab.xml" of the user-data folder, as a level's scene file. Then the
// panel's Options button (top right, above the list) opens the options dialog.
constexpr char kDesignerSave[] = R"(+30 key E
+20 key 2
+20 key S
+20 move 500 378
+10 click 500 378
+10 type lab
+20 move 432 464
+10 click 432 464
)";

constexpr int kSaveDialog = 540;
constexpr int kSaved = 620;
constexpr char kOptionsButton[] = R"(+10 move 936 20
+10 click 936 20
)";
constexpr int kOptionsShown = 700;

TEST_F(PhysicsE2eTest, TheDesignerSavesTheLevelsBodiesUnderAName) {
    AddLooseFiles();
    const RunResult run = Run(kOptionsShown, {kSaveDialog, kSaved, kOptionsShown},
                              kIntoTheFirstPhysicsLevel + kDesignerSave + kOptionsButton);
    ExpectCleanExit(run);

    const Snapshot dialog(SnapshotPath(kSaveDialog));
    ASSERT_TRUE(dialog.Loaded());
    EXPECT_TRUE(dialog.Near(330, 400, 0x1B2233)) << "the text dialog for the scene's name";
    const Snapshot saved(SnapshotPath(kSaved));
    ASSERT_TRUE(saved.Loaded());
    EXPECT_FALSE(saved.Near(330, 400, 0x1B2233)) << "closed with OK";
    EXPECT_TRUE(saved.Near(662, 330, kLaser)) << "the laser stays";
    EXPECT_GT(saved.LightPixels({872, 4}, {128, 32}), 20) << "the Options button's word";
    const Snapshot options(SnapshotPath(kOptionsShown));
    ASSERT_TRUE(options.Loaded());
    EXPECT_GT(options.LightPixels({312, 272}, {400, 28}), 20) << "the options dialog's title";

    const std::filesystem::path file = Profiles().parent_path() / "data" / "Maps" / "lab" / "lab.xml";
    const std::string text = ReadText(file);
    ASSERT_FALSE(text.empty()) << file;
    EXPECT_NE(text.find("<Scene>"), std::string::npos);
    EXPECT_NE(text.find("<type_name>lazer</type_name>"), std::string::npos) << "the laser of the 2 key";
    EXPECT_NE(text.find("<type_name>target</type_name>"), std::string::npos) << "the level's plate";
    // Every body written (each has its required damping) is marked static.
    const auto occurrences = [&text](const std::string& what) {
        int count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
            ++count;
        }
        return count;
    };
    EXPECT_GT(occurrences("<ang_damping>"), 1) << "the laser's and the plate's bodies";
    EXPECT_EQ(occurrences("<body_static>1</body_static>"), occurrences("<ang_damping>")) << "every body marked static";
}

}  // namespace
