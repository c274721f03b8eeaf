// The mill yard as a returning player meets it: a player who has come as far as the old mill
// (the progress names it the location to play) presses Play. The yard's first entry shows its
// comic page, clicked away; its water can, picked up, pours into the trough twice: it stays in
// the hand while the trough takes more, then goes back to the strip with water left; the full
// trough is written into the notebook, whose button sparkles. The miller's pouch, picked up,
// opens its inside in the mini window by itself, with no click on it; its coin found, the
// window closes and the spent pouch has left the strip. The yard's own track is heard there,
// neither the menu's music nor the harbour's. The yard's finds done, the mill house's first
// start leads on at once into its child, the loft, with its sieve to find; down the loft's
// hatch, the house lists the sieve left in the loft beside its own two finds.
#include <cstdint>
#include <set>
#include <string>

#include "boathouse_run.h"
#include "quay_scripts.h"
#include "scenes/profile.h"

namespace {

const std::string kYard = "Data/Maps/Old_Mill/Subs/sub0/game0.xml";
const std::string kPouchScene = "Data/Maps/Old_Mill/Subs/sub0/game2.xml";
const std::string kLoft = "Data/Maps/Old_Mill/Subs/sub0/game3.xml";
// Where the pointer rests, clear of every object and button.
constexpr Point kRestHere{700, 60};
// The strip's first slot (the strip's place and hot spot in the sample's layer 2).
constexpr Point kFirstSlot{212 + 44 + 16, 708 + 12 + 24};
// The strip's three slots, their icons 40 pixels square.
constexpr Point kStrip{212 + 44, 708 + 12};
constexpr Point kStripSize{192, 40};
// Where an item in that slot is seen, below its middle.
constexpr Point kInFirstSlot{kFirstSlot.x, kFirstSlot.y + 8};
// The pictures (demo/imagegen.txt): the comic's blue sky, the can's cyan, the trough's
// pourings, half and full.
constexpr uint32_t kCanInside = 0x40C0C0;
constexpr uint32_t kTroughEmpty = 0x6A4A2A;
constexpr uint32_t kTroughHalf = 0x8A70C0;
constexpr uint32_t kTroughFull = 0x2040F0;
// The notebook button's square, where its golden sparkle shows (Data/Game_Param.xml).
constexpr Point kNotebookAt{952 - 48, 96 - 32};
constexpr Point kNotebookSize{96, 64};
// The pouch's pink and the view of its inside (a window of 320 by 224 at 352, 272, the coin
// right of this corner).
constexpr uint32_t kPouchInside = 0xC05878;
constexpr Point kPouchViewCorner{372, 290};
// The loft's brown back, its sieve's rim and the hatch's middle (its 96 by 48 picture at its
// place); the house's brown is redder.
constexpr uint32_t kLoftBack = 0x6A5D4F;
constexpr uint32_t kSieveInside = 0xE0C890;
constexpr Point kHatchMiddle{48, 24};
// The search list's places right of the strip: two rows of two names (Data/Gui/Hiding/hud.xml).
constexpr Point kListNames[] = {{496, 712}, {656, 712}, {496, 740}, {656, 740}};
constexpr Point kListNameSize{150, 28};
// A game's last find has vanished and the next game has faded in; a door's game has faded in.
constexpr int kToNextGame = kFramesOfVanishing + 140;
constexpr int kThroughAHatch = 200;
// A picked-up item has flown to the strip; the comic clicked away has faded out.
constexpr int kToTheStrip = 260;
constexpr int kComicPassed = 150;

// The tracks (Data/Scripts/Sounds/SettingsSounds.xml): the mill's, the harbour's, the menu's.
const std::string kMillMusic = "Data/Sounds/Music/mill.ogg";
const std::string kHarbourMusic = "Data/Sounds/Music/harbour.ogg";
const std::string kMenuMusic = "Data/Sounds/Music/main_theme.ogg";
// A track that ends is followed by the next a few frames later: a look spans that gap.
constexpr int kTrackGap = 10;

bool PouchPink(uint32_t rgb) {
    return Red(rgb) > Green(rgb) + 60 && Blue(rgb) > Green(rgb) + 20;
}

bool Golden(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > 0xE0 && ((rgb >> 8) & 0xFF) > 0xA0 && (rgb & 0xFF) < 0x80;
}

class MillSwitchesRunTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 1; }

    [[nodiscard]] Point YardObject(const std::string& name) const {
        const std::string text = ReadGameFile(kYard);
        return ReadPoint(Between(text, "<name>" + name + "</name>", "</position>"));
    }
    // The trough's middle: its 128 by 64 picture stands at its place.
    [[nodiscard]] Point Trough() const {
        const Point at = YardObject("trough");
        return {at.x + 64, at.y + 32};
    }
    // What the mix let be heard at a frame or within the gap after it.
    [[nodiscard]] std::set<std::string> HeardAround(int frame) const {
        std::set<std::string> heard = HeardAt(frame);
        heard.merge(HeardAt(frame + kTrackGap));
        return heard;
    }
    // The saved progress sent on to the old mill, as the harbour office's gate leaves it.
    void SaveProgressAtTheMill() const {
        const bool saved = WithSavedPlayer([](CProfile& player) {
            player.progress.currentLevelName = "Old_Mill";
            return player.SaveProgress();
        });
        ASSERT_TRUE(saved) << "a new player's progress, saved once the harbour loaded";
    }
    [[nodiscard]] Point LoftObject(const std::string& name) const {
        const std::string text = ReadGameFile(kLoft);
        return ReadPoint(Between(text, "<name>" + name + "</name>", "</position>"));
    }
    // Words in each of the list's first three columns.
    static int ListedNames(const Snapshot& shot) {
        int listed = 0;
        for (const Point at : kListNames) {
            listed += shot.LightPixels(at, kListNameSize) > 30 ? 1 : 0;
        }
        return listed;
    }
    // The house's first start shows the loft instead, one word in its list; down its hatch the
    // house lists three: its flour and horseshoe, and the sieve still in the loft.
    void ExpectTheHouseLeadsIntoItsLoft(int loft, int house) const {
        const Snapshot loftShot(SnapshotPath(loft));
        const Snapshot houseShot(SnapshotPath(house));
        ASSERT_TRUE(loftShot.Loaded() && houseShot.Loaded());
        const Point sieve = LoftObject("sieve");
        EXPECT_TRUE(loftShot.Near(512, 300, kLoftBack)) << "the loft: " << std::hex << loftShot.Rgb(512, 300);
        EXPECT_TRUE(loftShot.Near(sieve.x, sieve.y, kSieveInside)) << std::hex << loftShot.Rgb(sieve.x, sieve.y);
        EXPECT_EQ(ListedNames(loftShot), 1) << "the loft lists its sieve";
        EXPECT_FALSE(houseShot.Near(512, 300, kLoftBack)) << "the house: " << std::hex << houseShot.Rgb(512, 300);
        EXPECT_FALSE(houseShot.Near(sieve.x, sieve.y, kSieveInside)) << "the sieve is up in the loft";
        EXPECT_EQ(ListedNames(houseShot), 3) << "the house lists the loft's sieve too";
    }
    // The view of the pouch's inside shows with its coin, the pouch in the strip; once the coin
    // is found the view has closed and the pouch has left the strip.
    void ExpectThePouchOpensItself(int opened, int spent, Point coin) const {
        const Snapshot view(SnapshotPath(opened));
        const Snapshot after(SnapshotPath(spent));
        ASSERT_TRUE(view.Loaded() && after.Loaded());
        EXPECT_TRUE(PouchPink(view.Rgb(kPouchViewCorner.x, kPouchViewCorner.y)))
            << "the pouch's inside: " << std::hex << view.Rgb(kPouchViewCorner.x, kPouchViewCorner.y);
        EXPECT_TRUE(Golden(view.Rgb(coin.x, coin.y))) << "its coin: " << std::hex << view.Rgb(coin.x, coin.y);
        EXPECT_GT(view.PixelsWhere(kStrip, kStripSize, PouchPink), 200) << "the pouch in the strip";
        EXPECT_FALSE(PouchPink(after.Rgb(kPouchViewCorner.x, kPouchViewCorner.y))) << "the view has closed";
        EXPECT_LT(after.PixelsWhere(kStrip, kStripSize, PouchPink), 20) << "the spent pouch has left the strip";
    }
    static int Press(std::string* script, int frame, Point at) {
        return BoathouseRunTest::Press(script, frame, at, kRestHere);
    }
};

TEST_F(MillSwitchesRunTest, TheYardOpensWithItsComicAndItsWaterCanPoursTwiceGoesBackToTheStripAndTheNotebookSparkles) {
    const RunResult first = Run(kMapOk, {}, kToPlay);
    ExpectCleanExit(first);
    SaveProgressAtTheMill();

    std::string script = std::string(kToPlayAgain) + std::to_string(kGameShown) + " move " + At(kRestHere) + "\n";
    const int comic = kGameShown + 10;
    const int yard = Press(&script, comic + 10, kRestHere) + kComicPassed;
    const int picked = Press(&script, yard + 20, YardObject("water_can")) + kToTheStrip;
    const int half = Press(&script, Press(&script, picked + 20, kFirstSlot) + 30, Trough()) + 60;
    const int full = Press(&script, half + 20, Trough()) + 60;
    const int pouchPicked = Press(&script, full + 20, YardObject("pouch"));
    const int pouchOpened = pouchPicked + kToTheStrip + kWindowFade + 40;
    const Point coin = ReadPoint(Between(ReadGameFile(kPouchScene), "<position>", "</position>"));
    const int coinFound = Press(&script, pouchOpened + 20, coin);
    const int pouchSpent = coinFound + kFramesOfVanishing + kFinishedWindowCloses + 2 * kWindowFade;
    int frame = pouchSpent;
    for (const char* name : {"sack", "cogwheel", "bucket"}) {
        frame = Press(&script, frame + kFramesBetweenFinds + 10, YardObject(name));
    }
    const int loft = frame + kToNextGame;
    const Point hatch = LoftObject("mill_hatch");
    const int house = Press(&script, loft + 20, {hatch.x + kHatchMiddle.x, hatch.y + kHatchMiddle.y}) + kThroughAHatch;
    const RunResult second =
        Run(house, {comic, yard, picked, half, full, pouchOpened, pouchSpent, loft, house}, script);
    ExpectExit(second, {"Sub-game window: game 2 opens over game 0", "Find game 2: the level is complete",
                        "Sub-game window: game 2 is finished", "Find game 0: the level is complete"});
    ExpectTheHouseLeadsIntoItsLoft(loft, house);

    const Snapshot comicShot(SnapshotPath(comic));
    const Snapshot yardShot(SnapshotPath(yard));
    const Snapshot pickedShot(SnapshotPath(picked));
    const Snapshot halfShot(SnapshotPath(half));
    const Snapshot fullShot(SnapshotPath(full));
    ASSERT_TRUE(comicShot.Loaded() && yardShot.Loaded() && pickedShot.Loaded() && halfShot.Loaded() &&
                fullShot.Loaded());
    const uint32_t sky = comicShot.Rgb(512, 100);
    EXPECT_TRUE(((sky & 0xFF) > ((sky >> 16) & 0xFF) + 40)) << "the yard's comic page: " << std::hex << sky;
    const Point can = YardObject("water_can");
    const Point trough = Trough();
    EXPECT_TRUE(yardShot.Near(can.x, can.y, kCanInside)) << "the can in the yard: " << std::hex
                                                         << yardShot.Rgb(can.x, can.y);
    EXPECT_TRUE(yardShot.Near(trough.x, trough.y, kTroughEmpty)) << std::hex << yardShot.Rgb(trough.x, trough.y);
    EXPECT_TRUE(pickedShot.Near(kInFirstSlot.x, kInFirstSlot.y, kCanInside))
        << "the can in the strip: " << std::hex << pickedShot.Rgb(kInFirstSlot.x, kInFirstSlot.y);
    EXPECT_TRUE(halfShot.Near(trough.x, trough.y, kTroughHalf)) << std::hex << halfShot.Rgb(trough.x, trough.y);
    EXPECT_TRUE(halfShot.Near(kRestHere.x - 10, kRestHere.y + 10, kCanInside))
        << "the can stays in the hand: " << std::hex << halfShot.Rgb(kRestHere.x - 10, kRestHere.y + 10);
    EXPECT_FALSE(halfShot.Near(kInFirstSlot.x, kInFirstSlot.y, kCanInside)) << "not in the strip";
    EXPECT_EQ(halfShot.PixelsWhere(kNotebookAt, kNotebookSize, Golden), 0) << "no sparkle before the entry";
    EXPECT_GT(fullShot.PixelsWhere(kNotebookAt, kNotebookSize, Golden), 40) << "the notebook's sparkle";
    EXPECT_TRUE(fullShot.Near(trough.x, trough.y, kTroughFull)) << std::hex << fullShot.Rgb(trough.x, trough.y);
    ExpectThePouchOpensItself(pouchOpened, pouchSpent, coin);
    for (const int frame : {yard, full}) {
        SCOPED_TRACE(frame);
        const std::set<std::string> heard = HeardAround(frame);
        EXPECT_TRUE(heard.contains(kMillMusic)) << "the yard's own track";
        EXPECT_FALSE(heard.contains(kHarbourMusic));
        EXPECT_FALSE(heard.contains(kMenuMusic)) << "the menu's music has faded out in play";
    }
    EXPECT_TRUE(fullShot.Near(kInFirstSlot.x, kInFirstSlot.y, kCanInside))
        << "the can, water left, back in the strip: " << std::hex
        << fullShot.Rgb(kInFirstSlot.x, kInFirstSlot.y);
}

}  // namespace
