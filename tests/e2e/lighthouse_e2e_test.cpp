// The real program started at the harbour's lighthouse, whose first find game names the second
// as its next: the first found, the second follows in the same sub-location, opening with its
// help and with leaves blowing past the tower, and the ship's anchor and lantern found in them
// show their pop-ups; the second found,
// the lighthouse is finished and the global map comes back, where its place keeps its look
// under the pointer and a press shows its finish texts. A second run continues from the saved
// progress: in the middle, in the second game; at the end, on the map with the place finished.
// The whole game's run (old_mill_e2e_test) plays the lighthouse on a new player's road, after
// the quay and the pier, to the harbour's result and its end comic.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boathouse_scripts.h"
#include "lighthouse_scripts.h"
#include "quay_scripts.h"

namespace {

// The middle of the lighthouse's place on the map (Data/Maps/Harbour/GlobalMap.xml: 160 by
// 120 from its position), where the pointer rests; and a point of it up left of the pointer,
// with the same point of the quay's place, which nothing hovers.
constexpr Point kLighthousePlace{500, 490};
constexpr Point kLighthouseProbe{440, 450};
constexpr Point kQuayProbe{220, 320};
// A finished place's slate-blue panel, which keeps its look under the pointer.
constexpr uint32_t kFinishedPlaceRgb = 0x4E6F87;
// Inside "help_dialog" (its place 312, 252, 400 by 200), clear of its texts and its button;
// and its caption's line.
constexpr Point kHelpInside{340, 380};
constexpr int kCaptionLeft = 336;
constexpr int kCaptionTop = 270;
// The band the second game's leaves blow through (Data/Scripts/Wind/lighthouse_leaves.xml,
// leaves of 24 by 24), clear of its objects.
constexpr int kWindLeft = 300;
constexpr int kWindRight = 564;
constexpr int kWindBottom = 204;
// A later run up to its global map, which the location's load shows; Play is pressed at
// frame 270, and the map is up 200 frames later.
constexpr char kToTheMapAgain[] = R"(40 click 10 10
+40 click 10 10
+40 click 10 10
+140 move 512 316
+10 click 512 316
)";
constexpr int kMapShownAgain = 470;
// The line of the pop-up's description, and the middle of its picture ("Data_Spt", 80 by 80
// at 472, 280).
constexpr int kPopUpTextTop = 370;
constexpr Point kPopUpPicture{512, 320};
// Where the pop-ups' pictures lie: the anchor's from 475 to 550, the whole ship's to 630.
constexpr Point kPopUpPictures{470, 280};
constexpr Point kPopUpPicturesSize{170, 80};

class LighthouseRunTest : public BoathouseRunTest {
protected:
    // Game 140, the first of the lighthouse's, as the harbour's start game.
    [[nodiscard]] int StartScene() const override { return 140; }
    [[nodiscard]] int StartSubLocation() const override { return 2; }
    void SetUp() override {
        BoathouseRunTest::SetUp();
        // Open from the start; its map place takes the number it plays under.
        LeaveOut("<enable_work_dependes><action>subloc:1</action></enable_work_dependes>");
        const std::filesystem::path map = root_ / "game/Data/Maps/Harbour/GlobalMap.xml";
        std::string text = ReadText(map);
        ASSERT_TRUE(Renumber(&text, "<n>0</n>", "<n>9</n>") && Renumber(&text, "<n>2</n>", "<n>0</n>"));
        std::ofstream(map, std::ios::binary | std::ios::trunc) << text;
    }

    static bool Renumber(std::string* text, const std::string& from, const std::string& to) {
        const size_t at = text->find(from);
        if (at != std::string::npos) {
            text->replace(at, from.size(), to);
        }
        return at != std::string::npos;
    }

    // The first game played from the start, the anchor's pop-up up at `partShown`; the frame at
    // which the second is shown.
    int PlayFirstGame(std::string* script, int* partShown = nullptr) const {
        *script = ToScene();
        return Play(PlayTheLighthousesFirstGame(*this), script, partShown);
    }
    // Then the second, whose lantern completes the ship, with its pop-up at `wholeShown`; the
    // frame at which the map is back.
    int PlaySecondGame(std::string* script, int* wholeShown = nullptr) const {
        return Play(PlayTheLighthousesSecondGame(*this), script, wholeShown);
    }
    static int Play(const LighthouseGame& game, std::string* script, int* popUpShown) {
        if (popUpShown != nullptr) {
            *popUpShown = LastFrame(*script) + game.popUpShown;
        }
        *script += game.script;
        return LastFrame(*script);
    }

    // The pointer rests on the lighthouse's place from `frame`; the frame of its press.
    static int PressLighthouse(std::string* script, int frame) {
        *script += std::to_string(frame) + " move " + At(kLighthousePlace) + "\n";
        *script += std::to_string(frame + 30) + " click " + At(kLighthousePlace) + "\n";
        return frame + 30;
    }

    static int BrightPixelsOfCaption(const Snapshot& shot) {
        int bright = 0;
        for (int x = kCaptionLeft; x < kCaptionLeft + 200; ++x) {
            for (int y = kCaptionTop; y < kCaptionTop + 16; ++y) {
                bright += (shot.Rgb(x, y) & 0xFF) > 0xA0 ? 1 : 0;
            }
        }
        return bright;
    }

    // The finished place under the pointer looks like the quay's, which nothing hovers, and
    // its press opens the dark help dialog with its caption.
    void ExpectFinishedPlace(int hovered, int pressed) const {
        const Snapshot map(SnapshotPath(hovered));
        ASSERT_TRUE(map.Loaded());
        for (const Point& place : {kLighthouseProbe, kQuayProbe}) {
            EXPECT_TRUE(map.Near(place.x, place.y, kFinishedPlaceRgb))
                << "a finished place, hovered or not: " << std::hex << map.Rgb(place.x, place.y);
        }
        EXPECT_EQ(BrightPixelsOfCaption(map), 0) << "no help before the press";
        const Snapshot help(SnapshotPath(pressed));
        ASSERT_TRUE(help.Loaded());
        const uint32_t inside = help.Rgb(kHelpInside.x, kHelpInside.y);
        for (const int shift : {0, 8, 16}) {
            EXPECT_LT((inside >> shift) & 0xFF, 0x50u) << "the help's dark back " << std::hex << inside;
        }
        EXPECT_GT(BrightPixelsOfCaption(help), 10) << "the caption \"Lighthouse\"";
    }
};

// The help's dark back, which the harbour's blue picture never is.
bool ShowsHelp(const Snapshot& shot) {
    const uint32_t inside = shot.Rgb(kHelpInside.x, kHelpInside.y);
    return ((inside >> 16) & 0xFF) < 0x50 && ((inside >> 8) & 0xFF) < 0x50 && (inside & 0xFF) < 0x50;
}

// The brown leaves over the blue picture.
int LeafPixels(const Snapshot& shot) {
    int leaves = 0;
    for (int y = 0; y < kWindBottom; ++y) {
        for (int x = kWindLeft; x < kWindRight; ++x) {
            const uint32_t rgb = shot.Rgb(x, y);
            leaves += ((rgb >> 16) & 0xFF) > (rgb & 0xFF) + 60 ? 1 : 0;
        }
    }
    return leaves;
}

const std::vector<std::string> kBothGamesDone = {"Find game 140: the level is complete",
                                                 "Find game 141: the level is complete"};

// The second game's objects are drawn where its scene places them, and the first's are gone.
bool ShowsSecondGame(const LighthouseRunTest& run, const Snapshot& shot) {
    const Point bottle = ObjectMiddle(run, "bottle", kLighthouseSecond);
    const Point anchor = ObjectMiddle(run, "anchor", kLighthouseFirst);
    const uint32_t atBottle = shot.Rgb(bottle.x, bottle.y);
    const uint32_t atAnchor = shot.Rgb(anchor.x, anchor.y);
    // The harbour's picture is a blue gradient: blue above red.
    const auto background = [](uint32_t rgb) { return (rgb & 0xFF) > ((rgb >> 16) & 0xFF); };
    return !background(atBottle) && background(atAnchor);
}

// The pop-up's bright text in its description's line.
int BrightPixelsOfPopUpText(const Snapshot& shot) {
    int bright = 0;
    for (int x = 340; x < 684; ++x) {
        for (int y = kPopUpTextTop; y < kPopUpTextTop + 24; ++y) {
            bright += (shot.Rgb(x, y) & 0xFF) > 0xA0 && ((shot.Rgb(x, y) >> 8) & 0xFF) > 0xA0 ? 1 : 0;
        }
    }
    return bright;
}

// The ship's parts' brown picture, not the pop-up's dark blue back.
bool ShowsPopUpPicture(const Snapshot& shot) {
    const uint32_t rgb = shot.Rgb(kPopUpPicture.x, kPopUpPicture.y);
    return ((rgb >> 16) & 0xFF) > (rgb & 0xFF) + 0x20;
}

// The pixels of the rectangle that differ between two snapshots.
int DifferingPixels(const Snapshot& a, const Snapshot& b, Point at, Point size) {
    int differing = 0;
    for (int y = at.y; y < at.y + size.y; ++y) {
        for (int x = at.x; x < at.x + size.x; ++x) {
            differing += b.Near(x, y, a.Rgb(x, y)) ? 0 : 1;
        }
    }
    return differing;
}

// The ship's two parts lie in the lighthouse's two scenes: the anchor found in the first shows
// its part's pop-up, the lantern found in the second the whole ship's.
TEST_F(LighthouseRunTest, TheSecondGameFollowsTheFirstAndTheFinishedPlaceShowsItsTexts) {
    std::string script;
    int partShown = 0;
    int wholeShown = 0;
    const int secondShown = PlayFirstGame(&script, &partShown);
    const int mapBack = PlaySecondGame(&script, &wholeShown);
    const int pressed = PressLighthouse(&script, mapBack);
    const int helpShown = pressed + 60;
    const int firstPlays = kGameShown + 10;
    const int secondPlays = secondShown + 60;
    const RunResult run = Run(
        helpShown, {firstPlays, partShown, wholeShown, secondShown, secondPlays, pressed - 1, helpShown}, script);
    ExpectExit(run, kBothGamesDone);
    const Snapshot first(SnapshotPath(firstPlays));
    const Snapshot part(SnapshotPath(partShown));
    const Snapshot whole(SnapshotPath(wholeShown));
    const Snapshot help(SnapshotPath(secondShown));
    const Snapshot second(SnapshotPath(secondPlays));
    ASSERT_TRUE(first.Loaded() && part.Loaded() && whole.Loaded() && help.Loaded() && second.Loaded());
    EXPECT_EQ(BrightPixelsOfPopUpText(first), 0) << "no pop-up before the find";
    EXPECT_GT(BrightPixelsOfPopUpText(part), 20) << "the anchor's text";
    EXPECT_GT(BrightPixelsOfPopUpText(whole), 20) << "the ship's text";
    EXPECT_TRUE(ShowsPopUpPicture(part)) << "the anchor's picture " << std::hex
                                         << part.Rgb(kPopUpPicture.x, kPopUpPicture.y);
    EXPECT_TRUE(ShowsPopUpPicture(whole)) << "the ship's picture " << std::hex
                                          << whole.Rgb(kPopUpPicture.x, kPopUpPicture.y);
    // Each find shows its own pop-up: "The ship's anchor: one part of two." beside the anchor's
    // picture, "The ship's parts are all found!" beside the whole ship's, twice as wide.
    EXPECT_GT(DifferingPixels(part, whole, {340, kPopUpTextTop}, {344, 24}), 100) << "the two texts";
    EXPECT_GT(DifferingPixels(part, whole, kPopUpPictures, kPopUpPicturesSize), 1000) << "the two pictures";
    EXPECT_FALSE(ShowsHelp(first)) << "the first game has no help";
    EXPECT_TRUE(ShowsHelp(help)) << "the second game's help " << std::hex
                                 << help.Rgb(kHelpInside.x, kHelpInside.y);
    EXPECT_GT(BrightPixelsOfCaption(help), 10) << "its caption";
    EXPECT_TRUE(ShowsSecondGame(*this, second));
    EXPECT_FALSE(ShowsHelp(second)) << "OK has closed the help";
    EXPECT_EQ(LeafPixels(first), 0) << "no wind in the first game";
    EXPECT_GT(LeafPixels(second), 20) << "the second game's leaves";
    ExpectFinishedPlace(pressed - 1, helpShown);

    // The progress keeps the place finished: the next run's map shows it so from the start.
    std::string again = kToTheMapAgain;
    const int againPressed = PressLighthouse(&again, kMapShownAgain);
    const RunResult next = Run(againPressed + 60, {againPressed - 1, againPressed + 60}, again);
    ExpectCleanExit(next);
    ExpectFinishedPlace(againPressed - 1, againPressed + 60);
}

// Quit in the middle: the first game is found and the second plays; the next run goes on in
// the second game, whose help the player has seen.
TEST_F(LighthouseRunTest, ASecondRunContinuesInTheSecondGame) {
    std::string script;
    const int secondShown = PlayFirstGame(&script);
    const RunResult run = Run(secondShown, {}, script);
    ExpectExit(run, {kBothGamesDone.front()});
    const RunResult next = Run(kGameShown + 30, {kGameShown + 30}, kToPlayAgain);
    ExpectCleanExit(next);
    const Snapshot shot(SnapshotPath(kGameShown + 30));
    ASSERT_TRUE(shot.Loaded());
    EXPECT_TRUE(ShowsSecondGame(*this, shot));
    EXPECT_FALSE(ShowsHelp(shot)) << "the help opens once";
}

}  // namespace
