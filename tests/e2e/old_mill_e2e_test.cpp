// The real program through the whole game, a new process at each stop: a new player starts on
// the quay, crosses to the boathouse, plays the harbour master's office behind its door (its
// opening conversation first) and the jetty down its steps (its gift), climbs to the net loft
// and goes through its door into the harbour office, and leaves the game there
// (harbour_road.h). A player who takes the office's gate from there leaves the harbour
// unfinished for the old mill; the whole road instead goes on in a later run that finishes every
// place of the harbour, the pier and the lighthouse too, until its result and its end comic,
// whose close leads through the next-location scene to the old mill, the second and last
// location, whose map, yard and house are the mill's own. A third run continues there from the
// saved progress, clicks the yard's comic page away, gathers the yard's wheat for the
// millstone, finds the yard's objects and the sieve in the loft that the house leads on into
// at its first start, and leaves by the mill house's door, which completes the
// game and opens the credits on the main menu. A fourth run chooses the mill again in free play
// and finds in its yard once more. The score each process saved is read back: the yard's finds
// and its level end raise it, and free play leaves it. Every place of the mill finished, its
// map shows the end dialog instead, whose OK also ends the game.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harbour_road.h"
#include "quay_scripts.h"
#include "scenes/profile.h"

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
// The credits' picture, right of the credit lines: a sun setting over the evening sea, low
// over it (kCreditsSun) 150 frames after the mill's door.
constexpr Point kCreditsPicture{600, 240};
constexpr Point kCreditsPictureSize{320, 240};
constexpr Point kCreditsSun{760, 430};
// The free-play chooser's place of the mill (Data/Maps/Global_Map_Locations.xml).
constexpr Point kChooserMill{724, 340};
// The wheat's slot, the strip's first (the strip's place and hot spot in the sample's layer 2),
// a point of its icon's top and one of its bottom third; the icon, 40 pixels square as every
// icon of the strip, is yellow, the back picture under it grey. The millstone turns white once
// it has ground the wheat.
constexpr Point kWheatSlotTop{212 + 44 + 4, 708 + 12 + 8};
constexpr Point kWheatSlotBottom{212 + 44 + 4, 708 + 12 + 36};
constexpr Point kWheatIcon{212 + 44, 708 + 12};
constexpr int kIconSide = 40;
constexpr Point kWheatSlot{212 + 44 + 16, 708 + 12 + 24};
constexpr uint32_t kWheatInside = 0xE8C040;
constexpr uint32_t kWheatBack = 0x909090;
constexpr uint32_t kGroundInside = 0xF0ECE0;
// A sheaf picked up has flown to the strip.
constexpr int kToTheStrip = 260;
// The frames of a find: the next find waits, and the game's last find vanishes before the
// next game fades in.
constexpr int kBetweenFinds = kFramesBetweenFinds + 10;
constexpr int kToNextGame = kFramesOfVanishing + 140;
// The yard's comic page, up when the yard's game would show, is clicked away and fades to black
// before the yard fades in.
constexpr int kComicPassed = 150;

bool Greenish(uint32_t rgb) {
    return Green(rgb) > Red(rgb) && Green(rgb) > Blue(rgb);
}
// The comic page: a blue sky, where the yard is green.
bool Bluish(uint32_t rgb) {
    return Blue(rgb) > Red(rgb) + 40 && Blue(rgb) > Green(rgb);
}
// The loading screen's amber bar, dim while the screen fades in, over its dark blue; the mill's
// map and the black between scenes have no such red.
bool IsAmber(uint32_t rgb) {
    return Red(rgb) > 0x40 && Red(rgb) > Blue(rgb) + 0x28;
}
// The inside of the loading screen's bar, filled from the left.
constexpr Point kBarAt = {266, 580};
constexpr Point kBarSize = {490, 24};

class OldMillRunTest : public HarbourRoadRunTest {
protected:
    // The mill's yard played through from `frame`, its three finds, then the loft's sieve (the
    // house's first start leads on into its loft) and the house's two; the frame after the
    // last press.
    int FindEverything(std::string* script, int frame) const {
        for (const char* name : {"sack", "cogwheel", "bucket"}) {
            frame = Press(script, frame + kBetweenFinds, MillObject("game0.xml", name));
        }
        frame = Press(script, frame + kToNextGame, MillObject("game3.xml", "sieve")) + kToNextGame;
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
    // A player who leaves the harbour by its office's gate, before finishing it, comes to the
    // mill's map as well. Played from a copy of the progress saved in the office, from which the
    // whole road then goes on.
    void LeaveByTheGate() const {
        const std::filesystem::path userData = root_ / "userdata";
        const std::filesystem::path kept = root_ / "userdata_in_the_office";
        std::filesystem::copy(userData, kept, std::filesystem::copy_options::recursive);
        std::string script = ToSceneAgain();
        const ToTheNextLocation toMill = Leaving(Press(&script, kGameShown + 30, HarbourGate()), 28, 200);
        const RunResult run = Run(toMill.map, toMill.Looks(), script);
        ExpectCleanExit(run);
        ExpectTheMillsMap(toMill);
        std::filesystem::remove_all(userData);
        std::filesystem::rename(kept, userData);
    }
    // The harbour fades to the black of the next-location scene, the loading screen's bar shows
    // its amber, and the mill's green map follows, nothing of the harbour office left.
    void ExpectTheMillsMap(const ToTheNextLocation& road) const {
        const Snapshot black(SnapshotPath(road.passing), Snapshot::Expect::MayBeBlack);
        ASSERT_TRUE(black.Loaded());
        EXPECT_TRUE(Dark(black.Rgb(512, 384)) && Dark(black.Rgb(512, 600))) << "the next-location scene";
        // The loading screen fades in from the black: one of its looks must show the bar.
        int amberSeen = 0;
        for (const int frame : road.loading) {
            const Snapshot bar(SnapshotPath(frame), Snapshot::Expect::MayBeBlack);
            ASSERT_TRUE(bar.Loaded()) << frame;
            amberSeen = std::max(amberSeen, bar.PixelsWhere(kBarAt, kBarSize, IsAmber));
        }
        EXPECT_GT(amberSeen, kBarSize.y * 4) << "the loading screen's bar";
        const Snapshot map(SnapshotPath(road.map));
        ASSERT_TRUE(map.Loaded());
        EXPECT_TRUE(Greenish(map.Rgb(512, 600)))
            << "the mill's map, not the harbour's: " << std::hex << map.Rgb(512, 600);
        EXPECT_TRUE(Greenish(map.Rgb(512, 340)))
            << "the mill yard's place: " << std::hex << map.Rgb(512, 340);
        const Point gate = HarbourGate();
        EXPECT_FALSE(map.Near(gate.x, gate.y, 0x20E0E0)) << "nothing of the harbour office shows";
    }
    // The middle of the millstone, whose 128 by 128 picture stands at its place.
    [[nodiscard]] Point Millstone() const {
        const Point at = MillObject("game0.xml", "millstone");
        return {at.x + 64, at.y + 64};
    }
    // The places of the yard's three sheaves of wheat.
    [[nodiscard]] std::vector<Point> Sheaves() const {
        const std::string text = ReadGameFile(kMill + "Subs/sub0/game0.xml");
        std::vector<Point> sheaves;
        for (size_t at = text.find("<name>wheat</name>"); at != std::string::npos;
             at = text.find("<name>wheat</name>", at + 1)) {
            sheaves.push_back(ReadPoint(Between(text, "<position>", "</position>", at)));
        }
        return sheaves;
    }
    // The score the player's progress file holds, read as the game reads it; -1 without one.
    [[nodiscard]] int SavedScore() const {
        int score = -1;
        WithSavedPlayer([&](const CProfile& player) {
            score = player.progress.score;
            return true;
        });
        return score;
    }

    // The wheat's slot: one sheaf shows the grey back with the yellow sheaf's bottom third and
    // leaves the millstone as it is; the three show the whole sheaf, which the millstone grinds.
    void ExpectWheatGathered(int oneSheaf, int refused, int whole, int ground) const {
        const Snapshot partShot(SnapshotPath(oneSheaf));
        const Snapshot stoneShot(SnapshotPath(refused));
        const Snapshot wholeShot(SnapshotPath(whole));
        const Snapshot groundShot(SnapshotPath(ground));
        ASSERT_TRUE(partShot.Loaded() && stoneShot.Loaded() && wholeShot.Loaded() && groundShot.Loaded());
        EXPECT_TRUE(partShot.Near(kWheatSlotTop.x, kWheatSlotTop.y, kWheatBack))
            << "the back picture above the part: " << std::hex
            << partShot.Rgb(kWheatSlotTop.x, kWheatSlotTop.y);
        EXPECT_TRUE(partShot.Near(kWheatSlotBottom.x, kWheatSlotBottom.y, kWheatInside))
            << "a third of the sheaf: " << std::hex << partShot.Rgb(kWheatSlotBottom.x, kWheatSlotBottom.y);
        const Point at = Millstone();
        EXPECT_FALSE(stoneShot.Near(at.x, at.y, kGroundInside)) << "a part cannot be taken to the millstone";
        EXPECT_TRUE(wholeShot.Near(kWheatSlotTop.x, kWheatSlotTop.y, kWheatInside))
            << "the whole sheaf: " << std::hex << wholeShot.Rgb(kWheatSlotTop.x, kWheatSlotTop.y);
        const auto yellow = [](uint32_t rgb) {
            return (rgb >> 16) > 0xC0 && ((rgb >> 8) & 0xFF) > 0xA0 && (rgb & 0xFF) < 0x80;
        };
        const int inSlot = wholeShot.PixelsWhere(kWheatIcon, {kIconSide, kIconSide}, yellow);
        EXPECT_GT(inSlot, kIconSide * kIconSide / 2) << "the whole sheaf fills its slot";
        EXPECT_EQ(wholeShot.PixelsWhere({kWheatIcon.x - 8, 704}, {kIconSide + 16, 64}, yellow), inSlot)
            << "no part of the sheaf outside its slot in the strip's band";
        EXPECT_TRUE(groundShot.Near(at.x, at.y, kGroundInside))
            << "the millstone has ground the wheat: " << std::hex << groundShot.Rgb(at.x, at.y);
        EXPECT_FALSE(groundShot.Near(kWheatSlotBottom.x, kWheatSlotBottom.y, kWheatInside))
            << "the wheat is spent";
    }

    // The yard's comic page clicked away from `frame`; the frame the yard shows.
    static int PastTheComic(std::string* script, int frame) {
        return Press(script, frame + 10, kRest) + kComicPassed;
    }
};

TEST_F(OldMillRunTest, ANewPlayerCrossesTheHarbourToTheOldMillWhoseDoorEndsTheGameAndFreePlayReplaysIt) {
    // A new player crosses the harbour to its office and leaves the game there.
    const HarbourRoad road = ThroughTheHarbour();
    const RunResult first =
        Run(LastFrame(road.script) + 10, {road.conversation, road.gift, road.loft, road.office}, road.script);
    std::vector<std::string> lines = kTutorialLines;
    lines.insert(lines.end(), {"Find game 5: the level is complete", "Find game 4: the level is complete"});
    ExpectExit(first, lines);
    ExpectTheHarbourRoad(road);
    const int roadScore = SavedScore();
    LeaveByTheGate();

    // A later run finishes every place of the harbour, whose end comic leads on to the mill.
    const HarbourEnd end = ToTheHarboursEnd();
    const ToTheNextLocation toMill = Leaving(end.comicClosed, 80, 260);
    std::vector<int> looks = toMill.Looks();
    looks.insert(looks.end(), {end.firstMap, end.menu, end.mapAgain, end.quay, end.pierMap, end.lighthouseMap,
                               end.chart, end.result, end.comic});
    const RunResult second = Run(toMill.map, looks, end.script);

    ExpectExit(second, HarboursEndLines());
    ExpectTheHarboursEnd(end);
    ExpectTheMillsMap(toMill);
    // The road's finds had already saved a score: the later finds add to it, and the progress
    // is saved on the way to the mill, which it names the location to play.
    const int harbourScore = SavedScore();
    EXPECT_GT(harbourScore, roadScore) << "the rest of the harbour's finds scored";
    std::string savedLevel;
    WithSavedPlayer([&](const CProfile& player) {
        savedLevel = player.progress.currentLevelName;
        return true;
    });
    EXPECT_EQ(savedLevel, "Old_Mill") << "the progress is saved on the way to the mill";

    // A later run goes on in the mill: the map's OK enters the yard. Its first sheaf of wheat
    // fills a third of its slot, which cannot be taken yet, so the millstone clicked next stays
    // as it is; the three sheaves make the whole load, taken to the millstone, which grinds it.
    // The yard's three finds lead into the mill house; its door leaves the last location.
    std::string inMill = std::string(kToPlayAgain) + std::to_string(kGameShown) + " move " + At(kRest) + "\n";
    const int comic = kGameShown + 10;
    const int yard = PastTheComic(&inMill, comic);
    const std::vector<Point> sheaves = Sheaves();
    ASSERT_EQ(sheaves.size(), 3u);
    const Point millstone = Millstone();
    const int oneSheaf = Press(&inMill, yard + kBetweenFinds, sheaves[0]) + kToTheStrip;
    const int refused = Press(&inMill, Press(&inMill, oneSheaf + 20, kWheatSlot) + 30, millstone) + 30;
    int frame = refused;
    for (size_t i = 1; i < sheaves.size(); ++i) {
        frame = Press(&inMill, frame + kBetweenFinds, sheaves[i]);
    }
    const int whole = frame + kToTheStrip;
    const int ground = Press(&inMill, Press(&inMill, whole + 20, kWheatSlot) + 30, millstone) + 60;
    frame = ground;
    for (const char* name : {"sack", "cogwheel", "bucket"}) {
        frame = Press(&inMill, frame + kBetweenFinds, MillObject("game0.xml", name));
    }
    const int house = Press(&inMill, frame + kToNextGame, MillObject("game3.xml", "sieve")) + kToNextGame;
    const int door = Press(&inMill, house + 20, MillObject("game1.xml", "mill_door"));
    const int credits = door + 150;
    const RunResult third = Run(credits, {comic, yard, oneSheaf, refused, whole, ground, house, credits}, inMill);
    ExpectExit(third, {"Find game 0: the level is complete", "Find game 3: the level is complete"});
    ExpectWheatGathered(oneSheaf, refused, whole, ground);
    const int millScore = SavedScore();
    EXPECT_GE(millScore, harbourScore + 30) << "the yard's three finds of 10 and its level end";
    {
        const Snapshot comicShot(SnapshotPath(comic));
        ASSERT_TRUE(comicShot.Loaded());
        EXPECT_TRUE(Bluish(comicShot.Rgb(512, 100))) << "the yard's comic: " << std::hex << comicShot.Rgb(512, 100);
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
        EXPECT_TRUE(Red(sun) > 0xE0 && Green(sun) > 0xC0 && Blue(sun) < 0xB0)
            << "the credits: " << std::hex << sun;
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
    const RunResult fourth = Run(found, {chooser, replay, found}, freePlay);
    ExpectCleanExit(fourth);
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
    EXPECT_EQ(SavedScore(), millScore) << "free play saves no progress";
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
    const int ended = FindEverything(&script, PastTheComic(&script, kGameShown)) + 440;
    const int menu = Press(&script, ended + 20, kEndDialogOk) + 150;
    const RunResult run = Run(menu, {ended, menu}, script);
    ExpectExit(run, {"Find game 0: the level is complete", "Find game 3: the level is complete",
                     "Find game 1: the level is complete"});
    const Snapshot end(SnapshotPath(ended));
    const Snapshot after(SnapshotPath(menu));
    ASSERT_TRUE(end.Loaded() && after.Loaded());
    EXPECT_TRUE(Dark(end.Rgb(kEndDialogInside.x, kEndDialogInside.y))) << "the end dialog";
    EXPECT_TRUE(Greenish(end.Rgb(512, 600))) << "over the mill's map: " << std::hex << end.Rgb(512, 600);
    // The credits on the main menu, where the map was: their picture's sun wherever it has
    // set to by now, which no next location's map shows, and the game saved as completed.
    const auto sunny = [](uint32_t rgb) { return Red(rgb) > 0xE0 && Green(rgb) > 0xC0 && Blue(rgb) < 0xC0; };
    EXPECT_GT(after.PixelsWhere(kCreditsPicture, kCreditsPictureSize, sunny), 400) << "the credits' sun";
    EXPECT_FALSE(Greenish(after.Rgb(512, 600))) << "the mill's map has gone";
    bool finished = false;
    WithSavedPlayer([&](const CProfile& player) {
        finished = player.progress.gameFinished != 0;
        return true;
    });
    EXPECT_TRUE(finished) << "the game is saved as completed";
}

}  // namespace
