// The real program from the end of the harbour to the end of the game, a new process after
// each location: the harbour office's gate leads through the next-location scene to the old
// mill, the second and last location, whose map, yard and house are the mill's own; a later
// run continues there from the saved progress, finds the yard's objects and leaves by the mill
// house's door, which completes the game and opens the credits on the main menu. A third run
// chooses the mill again in free play and finds in its yard once more. Every place of the mill
// finished, its map shows the end dialog instead, whose OK also ends the game.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boathouse_run.h"
#include "quay_scripts.h"

namespace {

const std::string kMill = "Data/Maps/Old_Mill/";
// The mill's pictures (demo/imagegen.txt): its map and yard are green, its house brown; the
// sack is a light panel, the door a dark one with its words in the middle.
constexpr uint32_t kSackInside = 0xD0B080;
constexpr uint32_t kDoorInside = 0x7A4A20;
// The end dialog over the map (its place 312, 232, 400 by 240; OK the middle of its foot),
// a point of its dark back clear of its texts.
constexpr Point kEndDialogInside{330, 250};
constexpr Point kEndDialogOk{512, 440};
// The credits' picture: a sun low over the evening sea, right of the credit lines.
constexpr Point kCreditsSun{760, 430};
// The free-play chooser's place of the mill (Data/Maps/Global_Map_Locations.xml).
constexpr Point kChooserMill{724, 340};
// Where the pointer rests, clear of every object and button.
constexpr Point kRest{700, 60};
// The frames of a find: the next find waits, and the game's last find vanishes before the
// next game fades in.
constexpr int kBetweenFinds = kFramesBetweenFinds + 10;
constexpr int kToNextGame = kFramesOfVanishing + 140;

int Red(uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
int Green(uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }
bool Greenish(uint32_t rgb) { return Green(rgb) > Red(rgb) && Green(rgb) > Blue(rgb); }
bool Dark(uint32_t rgb) { return Red(rgb) < 0x50 && Green(rgb) < 0x50 && Blue(rgb) < 0x50; }

class OldMillRunTest : public BoathouseRunTest {
protected:
    // The harbour's end: the office, whose gate leads out of the harbour.
    [[nodiscard]] int StartScene() const override { return 8; }

    // The mill's yard played through from `frame`, its three finds then the house's two; the
    // frame after the last press.
    int FindEverything(std::string* script, int frame) const {
        for (const char* name : {"sack", "cogwheel", "bucket"}) {
            frame = Press(script, frame + kBetweenFinds, MillObject("game0.xml", name));
        }
        frame += kToNextGame;
        for (const char* name : {"flour", "horseshoe"}) {
            frame = Press(script, frame + kBetweenFinds, MillObject("game1.xml", name));
        }
        return frame + 10;
    }
    // An object's place in a scene of the mill's yard (its sprites turn about their middles).
    [[nodiscard]] Point MillObject(const std::string& scene, const std::string& name) const {
        const std::string text = ReadGameFile(kMill + "Subs/sub0/" + scene);
        return ReadPoint(Between(text, "<name>" + name + "</name>", "</position>"));
    }
    [[nodiscard]] Point HarbourGate() const { return ObjectMiddle(*this, "office_gate", "game8.xml"); }

    // A press on a point from `frame`, the pointer resting afterwards; the frame of the press.
    static int Press(std::string* script, int frame, Point at) {
        *script += std::to_string(frame - 10) + " move " + At(at) + "\n";
        *script += std::to_string(frame) + " click " + At(at) + "\n";
        *script += std::to_string(frame + 10) + " move " + At(kRest) + "\n";
        return frame;
    }
};

TEST_F(OldMillRunTest, TheHarboursGateLeadsToTheOldMillWhoseDoorEndsTheGameAndFreePlayReplaysIt) {
    // The gate: the harbour fades, the next-location scene passes, the mill loads behind the
    // loading screen and its global map shows.
    std::string toMill = std::string(kToPlay) + std::to_string(kGameShown) + " move " + At(kRest) + "\n";
    const int millMap = Press(&toMill, kGameShown + 30, HarbourGate()) + 200;
    const RunResult first = Run(millMap, {millMap}, toMill);
    ExpectCleanExit(first);
    {
        const Snapshot map(SnapshotPath(millMap));
        ASSERT_TRUE(map.Loaded());
        EXPECT_TRUE(Greenish(map.Rgb(512, 600))) << "the mill's map, not the harbour's: " << std::hex << map.Rgb(512, 600);
        EXPECT_TRUE(Greenish(map.Rgb(512, 340))) << "the mill yard's place: " << std::hex << map.Rgb(512, 340);
        const Point gate = HarbourGate();
        EXPECT_FALSE(map.Near(gate.x, gate.y, 0x20E0E0)) << "nothing of the harbour office shows";
    }

    // A later run goes on in the mill: the map's OK enters the yard, whose three finds lead into
    // the mill house; its door leaves the last location.
    std::string inMill = std::string(kToPlayAgain) + std::to_string(kGameShown) + " move " + At(kRest) + "\n";
    const int yard = kGameShown + 10;
    int frame = yard;
    for (const char* name : {"sack", "cogwheel", "bucket"}) {
        frame = Press(&inMill, frame + kBetweenFinds, MillObject("game0.xml", name));
    }
    const int house = frame + kToNextGame;
    const int door = Press(&inMill, house + 20, MillObject("game1.xml", "mill_door"));
    const int credits = door + 150;
    const RunResult second = Run(credits, {yard, house, credits}, inMill);
    ExpectExit(second, {"Find game 0: the level is complete"});
    {
        const Snapshot yardShot(SnapshotPath(yard));
        ASSERT_TRUE(yardShot.Loaded());
        const Point sack = MillObject("game0.xml", "sack");
        EXPECT_TRUE(yardShot.Near(sack.x, sack.y, kSackInside)) << std::hex << yardShot.Rgb(sack.x, sack.y);
        EXPECT_TRUE(Greenish(yardShot.Rgb(512, 100))) << "the yard's own picture";
        const Snapshot houseShot(SnapshotPath(house));
        ASSERT_TRUE(houseShot.Loaded());
        const Point doorAt = MillObject("game1.xml", "mill_door");
        EXPECT_TRUE(houseShot.Near(doorAt.x - 30, doorAt.y + 60, kDoorInside))
            << std::hex << houseShot.Rgb(doorAt.x - 30, doorAt.y + 60);
        EXPECT_FALSE(houseShot.Near(sack.x, sack.y, kSackInside)) << "the yard has gone";
        const Snapshot end(SnapshotPath(credits));
        ASSERT_TRUE(end.Loaded());
        const uint32_t sun = end.Rgb(kCreditsSun.x, kCreditsSun.y);
        EXPECT_TRUE(Red(sun) > 0xE0 && Green(sun) > 0xC0 && Blue(sun) < 0xB0) << "the credits: " << std::hex << sun;
    }

    // Free play, open once the game is completed: the chooser of reached locations, the mill
    // chosen, its yard played again from the start.
    std::string freePlay = R"(40 click 10 10
+40 click 10 10
+40 click 10 10
+140 move 224 316
+10 click 224 316
+10 move 700 60
)";
    const int chooser = 590;
    const int replay = Press(&freePlay, chooser + 10, kChooserMill) + 100;
    const int found = Press(&freePlay, replay + 60, MillObject("game0.xml", "sack")) + 150;
    const RunResult third = Run(found, {chooser, replay, found}, freePlay);
    ExpectCleanExit(third);
    const Snapshot chooserShot(SnapshotPath(chooser));
    const Snapshot replayShot(SnapshotPath(replay));
    const Snapshot foundShot(SnapshotPath(found));
    ASSERT_TRUE(chooserShot.Loaded() && replayShot.Loaded() && foundShot.Loaded());
    // The chooser's places are blue panels on its sand-coloured picture; the pointer is on the
    // mill's, clear of this corner.
    const uint32_t place = chooserShot.Rgb(kChooserMill.x + 70, kChooserMill.y + 40);
    EXPECT_GT(Blue(place), Red(place) + 20) << "the mill's place in the chooser: " << std::hex << place;
    const Point sack = MillObject("game0.xml", "sack");
    EXPECT_TRUE(replayShot.Near(sack.x, sack.y, kSackInside)) << "the yard again, its sack back in place";
    EXPECT_FALSE(foundShot.Near(sack.x, sack.y, kSackInside)) << "found again in free play";
}

// The mill first in the list, so that Play enters it.
TEST_F(OldMillRunTest, EveryPlaceOfTheMillFinishedTheMapsEndDialogEndsTheGame) {
    const std::filesystem::path maps = root_ / "game/Data/Scripts/Game/Maps.xml";
    std::string list = ReadText(maps);
    const size_t harbour = list.find("<Level>");
    const size_t mill = list.find("<Level>", harbour + 1);
    ASSERT_NE(mill, std::string::npos);
    list = list.substr(0, harbour) + list.substr(mill);
    std::ofstream(maps, std::ios::binary | std::ios::trunc) << list;
    std::string script = std::string(kToPlay) + std::to_string(kGameShown) + " move " + At(kRest) + "\n";
    const int ended = FindEverything(&script, kGameShown + 10) + 440;
    const int menu = Press(&script, ended + 20, kEndDialogOk) + 150;
    const RunResult run = Run(menu, {ended, menu}, script);
    ExpectExit(run, {"Find game 0: the level is complete", "Find game 1: the level is complete"});
    const Snapshot end(SnapshotPath(ended));
    const Snapshot after(SnapshotPath(menu));
    ASSERT_TRUE(end.Loaded() && after.Loaded());
    EXPECT_TRUE(Dark(end.Rgb(kEndDialogInside.x, kEndDialogInside.y))) << "the end dialog";
    EXPECT_TRUE(Greenish(end.Rgb(512, 600))) << "over the mill's map: " << std::hex << end.Rgb(512, 600);
    // The main menu's evening sky, where the map was.
    const uint32_t sky = after.Rgb(512, 600);
    EXPECT_FALSE(Greenish(sky)) << std::hex << sky;
    EXPECT_GT(Red(sky) + Blue(sky), 2 * Green(sky)) << "the main menu: " << std::hex << sky;
}

}  // namespace
