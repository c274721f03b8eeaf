// The physics groups 2, 3, 4 and 6 in the real program, played headless from the mini-games
// list: each group's level is solved with its instrument and judged by what is drawn (the
// mirror's shot destroying the crate, the teleported ball on the plate, the beam on the plate),
// and the workshop of group 4, which has no goal, runs its machines and is never won. Not a
// line may reach the log.
#include <string>

#include "game_run.h"

namespace {

// "MGames" opens the groups; the group's button (a column 56 pixels apart from "G1" at 200)
// starts its first level and the help's OK closes the level's help.
std::string IntoGroup(int group) {
    return std::string(kFirstRunNamed) + "+10 move 512 466\n+10 click 512 466\n+70 move 400 " +
           std::to_string(200 + 56 * (group - 1)) + "\n+10 click 400 " +
           std::to_string(200 + 56 * (group - 1)) + "\n+90 move 512 432\n+10 click 512 432\n";
}

// The only instrument of the level, the first icon of its category, dragged to the point.
std::string DragTheInstrumentTo(Point to) {
    return "+30 move 860 80\n+10 down LBUTTON\n+4 move 700 300\n+4 move " + std::to_string((700 + to.x) / 2) +
           " " + std::to_string((300 + to.y) / 2) + "\n+4 move " + At(to) + "\n+6 up LBUTTON\n";
}

constexpr int kHelpOpen = 419;
constexpr int kPlaced = 525;
constexpr uint32_t kDialog = 0x1B2233;  // the level-end dialog's face
constexpr uint32_t kPlate = 0x50C050;
constexpr uint32_t kCrate = 0xC08040;  // the box sprite

class PhysicsGroupsE2eTest : public GameRunTest {};

// Group 2: the timed laser on the left fires to the right every two seconds. The mirror is put
// in its line at the world's (0, 200) and turned one step with the ring's "left_rot" (a
// sixth of a turn up to the left of the mirror): the shot is sent up to the left, onto the
// crate hanging there, which goes; the mirror has reflected, so the group's goal is met.
constexpr Point kMirrorSpot{512, 530};
constexpr int kMirrorTurned = 560;
constexpr int kCrateShot = 615;
constexpr int kMirrorsWon = 760;
constexpr uint32_t kMirror = 0xD0E8F8;
constexpr uint32_t kTimedLaser = 0xB060A0;

TEST_F(PhysicsGroupsE2eTest, TheSecondGroupsMirrorSendsTheShotToTheCrate) {
    AddLooseFiles();
    const std::string script = IntoGroup(2) + DragTheInstrumentTo(kMirrorSpot) +
                               "+20 move 456 497\n+10 click 456 497\n" + kPhysicsGo;
    const RunResult run = Run(kMirrorsWon + 20, {kHelpOpen, kMirrorTurned, kCrateShot, kMirrorsWon}, script);
    ExpectCleanExit(run);

    const Snapshot help(SnapshotPath(kHelpOpen));
    ASSERT_TRUE(help.Loaded());
    EXPECT_TRUE(help.Near(330, 400, kDialog)) << "the level's help";
    const Snapshot turned(SnapshotPath(kMirrorTurned));
    ASSERT_TRUE(turned.Loaded());
    EXPECT_TRUE(turned.Near(112, 530, kTimedLaser)) << "the timed laser on the left";
    EXPECT_TRUE(turned.Near(512, 530, kMirror)) << "the mirror where it was dropped";
    EXPECT_TRUE(turned.Near(387, 300, kCrate)) << "the crate up to the left";
    EXPECT_TRUE(turned.Near(762, 630, kPlate)) << "the level's target plate";
    const Snapshot shot(SnapshotPath(kCrateShot));
    ASSERT_TRUE(shot.Loaded());
    EXPECT_TRUE(shot.Near(512, 530, kMirror)) << "the mirror took the shot on its face and stays";
    EXPECT_FALSE(shot.Near(387, 300, kCrate)) << "the reflected shot destroyed the crate";
    const Snapshot won(SnapshotPath(kMirrorsWon));
    ASSERT_TRUE(won.Loaded());
    EXPECT_TRUE(won.Near(330, 400, kDialog)) << "the level-end dialog: the mirror has reflected";
}

// Group 3: a ball falls onto the teleport entry on the left. The exit is put above the plate
// and linked to the entry with the ring's "link" and a click on the entry: the ball fades out
// on the entry and comes down onto the plate below the exit, which wins the group's goal. A
// second ball falls into the black hole beside the entry and is gone.
constexpr Point kExitSpot{612, 410};
constexpr int kLinked = 560;
constexpr int kTeleported = 700;
constexpr int kTeleportsWon = 820;
constexpr uint32_t kBall = 0x3070D0;
constexpr uint32_t kExitRing = 0xFFA060;

TEST_F(PhysicsGroupsE2eTest, TheThirdGroupsExitBringsTheBallToThePlate) {
    AddLooseFiles();
    const std::string script = IntoGroup(3) + DragTheInstrumentTo(kExitSpot) +
                               "+20 move 556 443\n+10 click 556 443\n+10 move 212 610\n+10 click 212 610\n" +
                               kPhysicsGo;
    const RunResult run = Run(kTeleportsWon + 20, {kLinked, kTeleported, kTeleportsWon}, script);
    ExpectCleanExit(run);

    const Snapshot linked(SnapshotPath(kLinked));
    ASSERT_TRUE(linked.Loaded());
    EXPECT_TRUE(linked.Near(212, 330, kBall)) << "the ball above the entry";
    EXPECT_TRUE(linked.Near(62, 330, kBall)) << "the ball above the black hole";
    EXPECT_TRUE(linked.Near(kExitSpot.x + 19, kExitSpot.y, kExitRing)) << "the exit where it was dropped";
    EXPECT_TRUE(linked.Near(612, 630, kPlate)) << "the plate";
    EXPECT_FALSE(linked.Near(612, 594, kBall)) << "nothing on the plate yet";
    const Snapshot teleported(SnapshotPath(kTeleported));
    ASSERT_TRUE(teleported.Loaded());
    EXPECT_TRUE(teleported.Near(612, 594, kBall)) << "the ball came out of the exit onto the plate";
    EXPECT_FALSE(teleported.Near(212, 330, kBall)) << "the ball left its place";
    EXPECT_FALSE(teleported.Near(62, 330, kBall)) << "so did the second one";
    const Snapshot won(SnapshotPath(kTeleportsWon));
    ASSERT_TRUE(won.Loaded());
    EXPECT_TRUE(won.Near(330, 400, kDialog)) << "the level-end dialog: the exit has brought a body";
    EXPECT_FALSE(won.Near(kExitSpot.x, kExitSpot.y - 19, kExitRing)) << "the exit stays under the dialog";
}

// Group 6: the anti-gravity beam dropped above the plate falls onto it, which wins the group's
// goal; the hover block, switched on, hangs where it is the whole run.
constexpr Point kBeamSpot{412, 400};
constexpr int kBeamLanded = 615;
constexpr int kBeamWon = 720;
constexpr uint32_t kBeam = 0x40C0C0;
constexpr uint32_t kHoverBlock = 0x9090E0;

TEST_F(PhysicsGroupsE2eTest, TheSixthGroupsBeamFallsOntoThePlate) {
    AddLooseFiles();
    const RunResult run = Run(kBeamWon + 20, {kPlaced, kBeamLanded, kBeamWon},
                              IntoGroup(6) + DragTheInstrumentTo(kBeamSpot) + kPhysicsGo);
    ExpectCleanExit(run);

    const Snapshot placed(SnapshotPath(kPlaced));
    ASSERT_TRUE(placed.Loaded());
    EXPECT_TRUE(placed.Near(kBeamSpot.x + 18, kBeamSpot.y, kBeam)) << "the beam where it was dropped";
    EXPECT_TRUE(placed.Near(712, 430, kHoverBlock)) << "the hover block in the air";
    const Snapshot landed(SnapshotPath(kBeamLanded));
    ASSERT_TRUE(landed.Loaded());
    EXPECT_FALSE(landed.Near(kBeamSpot.x + 18, kBeamSpot.y, kBeam)) << "the beam fell";
    EXPECT_TRUE(landed.Near(412, 606, kBeam)) << "onto the plate";
    EXPECT_TRUE(landed.Near(712, 430, kHoverBlock)) << "the hover block still hangs";
    const Snapshot won(SnapshotPath(kBeamWon));
    ASSERT_TRUE(won.Loaded());
    EXPECT_TRUE(won.Near(330, 400, kDialog)) << "the level-end dialog";
}

// Group 4 has no instrument, so its goal never decides. The workshop stocks a chain, laid from
// the magnet (where it is taken out) to the crate in the laser's line (the next click), and
// "Go" at frame 568 runs the machines for the level's eight seconds: the rocket flies off its
// place and the magnet lifts the iron; the laser shoots the crate, so the chain swings down
// from the magnet into the laser's line, and the next shot takes it whole (a body goes with
// its tree, and the links hang on one another); the dynamite blasts the crate beside it,
// while the crate behind the shield and the bunker stay; the fan blows the ball over the push
// switch against the lever, whose off side switches it off. The level is not won: the
// attempt starts over, the chain laid again from the magnet to the crate as it was at Go.
constexpr char kChainFromTheMagnetToTheCrate[] = R"(+30 move 860 80
+10 down LBUTTON
+4 move 700 200
+4 move 600 260
+4 move 512 300
+6 up LBUTTON
+20 move 612 430
+10 click 612 430
)";
constexpr int kChainLaid = 560;
constexpr int kWorkshopRunning = 630;
constexpr int kWorkshopBlasted = 790;
constexpr int kWorkshopOver = 1150;
constexpr uint32_t kRocket = 0xE0E0E0;
constexpr uint32_t kIron = 0x8890A0;
constexpr uint32_t kBunker = 0x708050;
constexpr uint32_t kChainLink = 0xC8C8D5;
constexpr uint32_t kLeverOn = 0x205020;
constexpr uint32_t kLeverOff = 0x502020;

TEST_F(PhysicsGroupsE2eTest, TheFourthGroupsWorkshopRunsItsMachinesAndIsNeverWon) {
    AddLooseFiles();
    const RunResult run =
        Run(kWorkshopOver + 20, {kChainLaid, kWorkshopRunning, kWorkshopBlasted, kWorkshopOver},
            IntoGroup(4) + kChainFromTheMagnetToTheCrate + kPhysicsGo);
    ExpectCleanExit(run);

    const Snapshot laid(SnapshotPath(kChainLaid));
    ASSERT_TRUE(laid.Loaded());
    EXPECT_TRUE(laid.Near(562, 365, kChainLink)) << "the chain from the magnet to the crate";
    EXPECT_TRUE(laid.Near(212, 598, kCrate)) << "the crate beside the dynamite";
    EXPECT_TRUE(laid.Near(27, 598, kCrate)) << "the crate behind the shield";
    EXPECT_TRUE(laid.Near(282, 606, kBunker)) << "the bunker";
    EXPECT_TRUE(laid.Near(362, 606, kRocket)) << "the rocket on its pad";
    EXPECT_TRUE(laid.Near(512, 514, kIron)) << "the iron below the magnet";
    EXPECT_TRUE(laid.Near(612, 430, kCrate)) << "the crate in the laser's line";
    EXPECT_TRUE(laid.Near(552, 606, kBall)) << "the ball beside the fan";
    EXPECT_TRUE(laid.Near(712, 606, kLeverOn)) << "the lever, on";
    const Snapshot running(SnapshotPath(kWorkshopRunning));
    ASSERT_TRUE(running.Loaded());
    EXPECT_FALSE(running.Near(362, 606, kRocket)) << "the rocket flew off";
    EXPECT_FALSE(running.Near(512, 514, kIron)) << "the magnet lifted the iron";
    const Snapshot blasted(SnapshotPath(kWorkshopBlasted));
    ASSERT_TRUE(blasted.Loaded());
    EXPECT_FALSE(blasted.Near(612, 430, kCrate)) << "the laser shot the crate";
    EXPECT_FALSE(blasted.Near(562, 365, kChainLink)) << "and the chain is no longer held there";
    EXPECT_FALSE(blasted.Near(512, 322, kChainLink)) << "nor hanging from the magnet: shot whole";
    EXPECT_FALSE(blasted.Near(212, 598, kCrate)) << "the dynamite destroyed the crate beside it";
    EXPECT_TRUE(blasted.Near(27, 598, kCrate)) << "the shield kept the crate behind it";
    EXPECT_TRUE(blasted.Near(282, 606, kBunker)) << "the bunker withstood the blast";
    EXPECT_FALSE(blasted.Near(552, 606, kBall)) << "the fan blew the ball away";
    EXPECT_TRUE(blasted.Near(664, 606, kBall)) << "against the lever";
    EXPECT_TRUE(blasted.Near(712, 606, kLeverOff)) << "which it switched off";
    const Snapshot over(SnapshotPath(kWorkshopOver));
    ASSERT_TRUE(over.Loaded());
    EXPECT_FALSE(over.Near(330, 400, kDialog)) << "no level-end dialog: the fourth group is never won";
    EXPECT_TRUE(over.Near(212, 598, kCrate)) << "the time ran out and the attempt starts over from Go";
    EXPECT_TRUE(over.Near(562, 365, kChainLink)) << "with the chain laid before Go, link by link";
}

// Group 5's second level follows the first: "Planks 1" is won (the plank laid above its plate)
// and the level-end dialog's OK starts "Planks 2", whose plank is dropped onto the conveyor:
// the belt carries it to its right end, it tips off onto the plate and the level is won.
constexpr char kIntoThePlanksAndWinTheFirst[] = R"(+10 move 512 466
+10 click 512 466
+70 move 400 424
+10 click 400 424
+90 move 512 432
+10 click 512 432
+30 move 860 80
+10 down LBUTTON
+4 move 700 200
+4 move 500 300
+4 move 420 400
+6 up LBUTTON
+20 move 80 736
+10 click 80 736
+170 move 400 470
+10 click 400 470
+90 move 512 432
+10 click 512 432
)";
constexpr Point kOnTheConveyor{262, 440};
constexpr int kSecondPlankPlaced = 900;
constexpr int kPlankCarried = 1010;
constexpr int kSecondPlanksWon = 1250;
constexpr uint32_t kPlank = 0xC0A073;
constexpr uint32_t kConveyor = 0x807060;

TEST_F(PhysicsGroupsE2eTest, TheFifthGroupsSecondPlankRidesTheConveyorOntoThePlate) {
    AddLooseFiles();
    const std::string script = std::string(kFirstRunNamed) + kIntoThePlanksAndWinTheFirst +
                               DragTheInstrumentTo(kOnTheConveyor) + kPhysicsGo;
    const RunResult run =
        Run(kSecondPlanksWon + 20, {kSecondPlankPlaced, kPlankCarried, kSecondPlanksWon}, script);
    ExpectCleanExit(run);

    const Snapshot placed(SnapshotPath(kSecondPlankPlaced));
    ASSERT_TRUE(placed.Loaded());
    EXPECT_TRUE(placed.Near(262, 440, kPlank)) << "the plank where it was dropped";
    EXPECT_TRUE(placed.Near(200, 530, kConveyor)) << "the conveyor below it";
    EXPECT_FALSE(placed.Near(330, 400, kDialog)) << "the first level's dialog is gone";
    const Snapshot carried(SnapshotPath(kPlankCarried));
    ASSERT_TRUE(carried.Loaded());
    EXPECT_FALSE(carried.Near(262, 440, kPlank)) << "the plank fell onto the belt";
    EXPECT_TRUE(carried.Near(360, 505, kPlank)) << "which carried it to its right end";
    const Snapshot won(SnapshotPath(kSecondPlanksWon));
    ASSERT_TRUE(won.Loaded());
    EXPECT_TRUE(won.Near(330, 400, kDialog)) << "the level-end dialog: the plank lies on the plate";
}

}  // namespace
