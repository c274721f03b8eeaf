// The real program started at the harbour's lighthouse, whose two find games are numbered by
// their places: the first found, the second follows in the same sub-location; the second found,
// the lighthouse is finished and the global map comes back, where its place keeps its look
// under the pointer and a press shows its finish texts. A second run continues from the saved
// progress: in the middle, in the second game; at the end, on the map with the place finished.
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
// Inside "help_dialog" (its place 312, 252, 400 by 200), clear of its texts and its button;
// and its caption's line.
constexpr Point kHelpInside{340, 380};
constexpr int kCaptionLeft = 336;
constexpr int kCaptionTop = 270;
// The lantern is a part of the ship: "find_global_obj_dialog" at (312, 232) shows the part's
// picture (a yellow disc at 336, 288, 96 by 96) and its words; its OK lets the level end.
constexpr Point kPartPicture{384, 336};
constexpr Point kPartOk{512, 440};
constexpr int kPartWaits = 60;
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

class LighthouseRunTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 0; }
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

    // The first game found; the frame at which the second is shown.
    int PlayFirstGame(std::string* script) const {
        return ClickObjects(script, kGameShown, {"rope", "shell"}, kFirstScene) + kToNextGame;
    }
    // Then the second, the found part's dialog closed; the frame at which the map is back.
    int PlaySecondGame(std::string* script, int secondShown) {
        partShown_ = ClickObjects(script, secondShown, {"bottle", "lantern"}, kSecondScene) + kPartWaits;
        *script += std::to_string(partShown_) + " move " + At(kPartOk) + "\n";
        *script += std::to_string(partShown_ + 10) + " click " + At(kPartOk) + "\n";
        return partShown_ + 10 + kToNextGame;
    }

    // The found part's dialog: its picture and its words.
    void ExpectFoundPart() const {
        const Snapshot part(SnapshotPath(partShown_));
        ASSERT_TRUE(part.Loaded());
        const uint32_t picture = part.Rgb(kPartPicture.x, kPartPicture.y);
        EXPECT_TRUE(((picture >> 16) & 0xFF) > 0xC0 && (picture & 0xFF) < 0x80) << "the lantern " << std::hex << picture;
        int bright = 0;
        for (int x = 464; x < 688; ++x) {
            for (int y = 288; y < 400; ++y) {
                bright += (part.Rgb(x, y) & 0xFF) > 0xC0 ? 1 : 0;
            }
        }
        EXPECT_GT(bright, 40) << "the part's words";
    }

    int partShown_ = 0;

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
        EXPECT_TRUE(map.Near(kLighthouseProbe.x, kLighthouseProbe.y, map.Rgb(kQuayProbe.x, kQuayProbe.y)))
            << "no hover look: " << std::hex << map.Rgb(kLighthouseProbe.x, kLighthouseProbe.y) << " "
            << map.Rgb(kQuayProbe.x, kQuayProbe.y);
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

const std::vector<std::string> kBothGamesDone = {"Find game 0: the level is complete",
                                                 "Find game 1: the level is complete"};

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

TEST_F(LighthouseRunTest, TheSecondGameFollowsTheFirstAndTheFinishedPlaceShowsItsTexts) {
    std::string script = kToPlay;
    const int secondShown = PlayFirstGame(&script);
    const int mapBack = PlaySecondGame(&script, secondShown);
    const int pressed = PressLighthouse(&script, mapBack);
    const int helpShown = pressed + 60;
    const RunResult run = Run(helpShown, {secondShown - 20, partShown_, pressed - 1, helpShown}, script);
    ExpectExit(run, kBothGamesDone);
    ExpectFoundPart();
    const Snapshot second(SnapshotPath(secondShown - 20));
    ASSERT_TRUE(second.Loaded());
    EXPECT_TRUE(ShowsSecondGame(*this, second));
    ExpectFinishedPlace(pressed - 1, helpShown);

    // The progress keeps the place finished: the next run's map shows it so from the start.
    std::string again = kToTheMapAgain;
    const int againPressed = PressLighthouse(&again, kMapShownAgain);
    const RunResult next = Run(againPressed + 60, {againPressed - 1, againPressed + 60}, again);
    ExpectCleanExit(next);
    ExpectFinishedPlace(againPressed - 1, againPressed + 60);
}

// Quit in the middle: the first game is found and the second plays; the next run goes on in
// the second game.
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
}

// The lighthouse alone makes up the harbour: once it is finished every place of the location
// is, and the map that comes back shows the location's result; its OK plays the end comic.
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
// The comic's page at (64, 48), its gradient's top, unlike the map's sand there; where its
// words stand, in the middle of the page, and where the pointer then rests.
constexpr uint32_t kComicTop = 0xE5B65B;
constexpr Point kAside{1000, 20};
// Where the end comic's words stand, in the middle of its page.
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
    EXPECT_GT(BrightPixels(page, 200, kComicWordsTop, 624, kComicWordsBottom - kComicWordsTop), 100) << "the comic's words";
}

}  // namespace
