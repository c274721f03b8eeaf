// The real program started at the harbour's lighthouse, whose first find game names the second
// as its next: the first found, the second follows in the same sub-location, opening with its
// help and with leaves blowing past the tower, and the ship's anchor and lantern found in them
// show their pop-ups; the second found,
// the lighthouse is finished and the global map comes back, where its place keeps its look
// under the pointer and a press shows its finish texts. A second run continues from the saved
// progress: in the middle, in the second game; at the end, on the map with the place finished.
// Made the harbour's only place, the finished lighthouse ends the location: the map shows its
// result, whose OK plays the end comic.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boathouse_scripts.h"
#include "quay_scripts.h"

namespace {

constexpr char kFirstScene[] = "../sub2/game0.xml";
constexpr char kSecondScene[] = "../sub2/game1.xml";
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
constexpr Point kHelpOk{512, 460};
// The band the second game's leaves blow through (Data/Scripts/Wind/lighthouse_leaves.xml,
// leaves of 24 by 24), clear of its objects.
constexpr int kWindLeft = 300;
constexpr int kWindRight = 564;
constexpr int kWindBottom = 204;
// The next game fades in once the found objects have vanished and the level has ended.
constexpr int kToNextGame = kFramesOfVanishing + 200;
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

    // From `frame` on, the pointer comes to each object of the scene and clicks it; the
    // frame after the last click is returned.
    int ClickObjects(std::string* script, int frame, const std::vector<std::string>& types,
                     const std::string& scene) const {
        for (const std::string& type : types) {
            const Point at = ObjectMiddle(*this, type, scene);
            frame += kFramesBetweenFinds + 10;
            *script += std::to_string(frame - 10) + " move " + At(at) + "\n";
            *script += std::to_string(frame) + " click " + At(at) + "\n";
        }
        *script += std::to_string(frame + 10) + " move 512 100\n";
        return frame + 10;
    }

    // The first game found, after its anchor (a part of the ship's two, not listed): its
    // pop-up shows at `partShown` until its OK; the frame at which the second is shown.
    int PlayFirstGame(std::string* script, int* partShown = nullptr) const {
        // The anchor is a ring: its middle is no part of it.
        const Point middle = ObjectMiddle(*this, "anchor", kFirstScene);
        const Point ring{middle.x, middle.y - 20};
        const int anchor = kGameShown + kFramesBetweenFinds + 20;
        *script += std::to_string(anchor - 20) + " move " + At(ring) + "\n";
        *script += std::to_string(anchor - 10) + " click " + At(ring) + "\n";
        *script += std::to_string(anchor) + " move 512 100\n";
        SetFrame(partShown, anchor + kPopUpShown);
        const int closed = PressPopUpOk(script, anchor);
        return ClickObjects(script, closed, {"rope", "shell"}, kFirstScene) + kToNextGame;
    }
    // Then the second, once its help, up as it starts, is closed; its lantern completes the
    // ship, with its pop-up at `wholeShown`; the frame at which the map is back.
    int PlaySecondGame(std::string* script, int secondShown, int* wholeShown = nullptr) const {
        *script += std::to_string(secondShown + 10) + " move " + At(kHelpOk) + "\n";
        *script += std::to_string(secondShown + 20) + " click " + At(kHelpOk) + "\n";
        const int lantern = ClickObjects(script, secondShown + 40, {"bottle", "lantern"}, kSecondScene);
        SetFrame(wholeShown, lantern + kPopUpShown);
        return PressPopUpOk(script, lantern) + kToNextGame;
    }

    static void SetFrame(int* out, int frame) {
        if (out != nullptr) {
            *out = frame;
        }
    }
    // The pop-up's OK pressed once the pop-up is up after `frame`; the frame after the press.
    static int PressPopUpOk(std::string* script, int frame) {
        const int press = frame + kPopUpShown + 20;
        *script += std::to_string(press - 10) + " move " + At(kPopUpOk) + "\n";
        *script += std::to_string(press) + " click " + At(kPopUpOk) + "\n";
        *script += std::to_string(press + 10) + " move 512 100\n";
        return press + 10;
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
    const Point bottle = ObjectMiddle(run, "bottle", kSecondScene);
    const Point anchor = ObjectMiddle(run, "anchor", kFirstScene);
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

// The ship's two parts lie in the lighthouse's two scenes: the anchor found in the first shows
// its part's pop-up, the lantern found in the second the whole ship's.
TEST_F(LighthouseRunTest, TheSecondGameFollowsTheFirstAndTheFinishedPlaceShowsItsTexts) {
    std::string script = kToPlay;
    int partShown = 0;
    int wholeShown = 0;
    const int secondShown = PlayFirstGame(&script, &partShown);
    const int mapBack = PlaySecondGame(&script, secondShown, &wholeShown);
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
    std::string script = kToPlay;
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

// The lighthouse alone makes up the harbour: once it is finished every place of the location
// is, and the map that comes back shows the location's result.
class LighthouseAloneRunTest : public LighthouseRunTest {
protected:
    void SetUp() override {
        LighthouseRunTest::SetUp();
        for (const int quayAndPier : {9, 1}) {
            LeaveOutSubLocation(quayAndPier);
        }
    }

    void LeaveOutSubLocation(int n) const {
        const std::string text = Read("main.xml");
        const size_t from = text.find("<SubLocation>\n            <n>" + std::to_string(n) + "</n>");
        ASSERT_NE(from, std::string::npos) << n;
        const std::string end = "</SubLocation>";
        const size_t to = text.find(end, from);
        ASSERT_NE(to, std::string::npos) << n;
        LeaveOut(text.substr(from, to + end.size() - from));
    }
};

// "end_location_dialog" at (312, 232), 400 by 240: its caption's line, and its OK.
constexpr int kEndCaptionTop = 252;
constexpr Point kEndOk{512, 440};
// The comic's page at (64, 48), its gradient's top, unlike the map's sand there; its words in
// the middle of the page, clear of the pointer put aside.
constexpr uint32_t kComicTop = 0xE5B65B;
constexpr Point kAside{1000, 20};
constexpr int kComicWordsTop = 330;
constexpr int kComicWordsBottom = 440;

int BrightPixels(const Snapshot& shot, int left, int top, int width, int height) {
    int bright = 0;
    for (int x = left; x < left + width; ++x) {
        for (int y = top; y < top + height; ++y) {
            const uint32_t rgb = shot.Rgb(x, y);
            bright += ((rgb >> 16) & 0xFF) > 0xD0 && ((rgb >> 8) & 0xFF) > 0xD0 && (rgb & 0xFF) > 0xB0 ? 1 : 0;
        }
    }
    return bright;
}

TEST_F(LighthouseAloneRunTest, TheFinishedLocationShowsItsResultAndThenItsEndComic) {
    std::string script = kToPlay;
    const int secondShown = PlayFirstGame(&script);
    const int mapBack = PlaySecondGame(&script, secondShown);
    const int result = mapBack + 150;
    script += std::to_string(result) + " move " + At(kEndOk) + "\n";
    script += std::to_string(result + 20) + " click " + At(kEndOk) + "\n";
    script += std::to_string(result + 40) + " move " + At(kAside) + "\n";
    const int comic = result + 200;
    const RunResult run = Run(comic, {result, comic}, script);
    ExpectExit(run, kBothGamesDone);

    const Snapshot end(SnapshotPath(result));
    ASSERT_TRUE(end.Loaded());
    const uint32_t back = end.Rgb(330, 420);
    for (const int shift : {0, 8, 16}) {
        EXPECT_LT((back >> shift) & 0xFF, 0x50u) << "the result's dark back " << std::hex << back;
    }
    EXPECT_GT(BrightPixels(end, 336, kEndCaptionTop, 352, 24), 20) << "the caption";
    EXPECT_GT(BrightPixels(end, 520, kEndCaptionTop + 44, 150, 20), 5) << "the location's score";
    EXPECT_GT(BrightPixels(end, 520, kEndCaptionTop + 128, 150, 20), 5) << "the rank";

    const Snapshot page(SnapshotPath(comic));
    ASSERT_TRUE(page.Loaded());
    EXPECT_TRUE(page.Near(64, 48, kComicTop)) << "the comic's page " << std::hex << page.Rgb(64, 48);
    EXPECT_GT(BrightPixels(page, 200, kComicWordsTop, 624, kComicWordsBottom - kComicWordsTop), 100)
        << "the comic's words";
}

}  // namespace
