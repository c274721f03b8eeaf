// The road a new player takes, on a harbour made the game's last location with two places, the
// quay and the lighthouse: a press on a place of the global map closes it as a cancel and opens
// the pause menu, whose Resume brings the map back. On the quay the boathouse's pearl is found
// before the quay's shell: the player is back on the quay, which goes on until its own finds are
// done, and the HUD's score has grown. A second run's map names the quay with its count; the
// quay done, the lighthouse's map comes up before its play, and a press there and Resume bring
// it back too. In the lighthouse the HUD's map button, usable since the chart taken in the
// boathouse, opens the location map, where the lighthouse is drawn as where the player stands
// and its gallery, not yet been to, is not drawn. Both lighthouse games found, the location's
// result shows the score, and after the end comic the main menu rolls the credits.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boathouse_scripts.h"
#include "quay_scripts.h"

namespace {

// The map's OK, the quay's and the lighthouse's places (Data/Maps/Harbour/GlobalMap.xml: 160 by
// 120 from their positions), and the lines their names and counts are written on.
constexpr Point kMapOkButton{944, 656};
constexpr Point kQuayPlace{280, 360};
constexpr Point kLighthousePlace{500, 490};
constexpr Point kQuayLabel{120, 430};
constexpr Point kLighthouseLabel{340, 560};
constexpr Point kLabelSize{300, 24};
// The map's title, top left.
constexpr Point kTitleAt{16, 16};
constexpr Point kTitleSize{900, 32};
// The pause menu's Resume (Data/Gui/Hiding/game_menu.xml in the menu at 312, 264).
constexpr Point kResume{512, 308};
// The HUD's score, right-aligned under the column at the top right.
constexpr Point kScoreAt{816, 156};
constexpr Point kScoreSize{200, 28};
// The result's score line ("end_location_dialog" at 312, 232).
constexpr Point kResultScoreAt{520, 296};
constexpr Point kResultScoreSize{150, 20};
constexpr Point kResultOk{512, 440};
// The map fades out before its cancel opens the menu, and fades in again on Resume.
constexpr int kMapCloses = 120;
constexpr int kMapOpens = 120;
// The quay fades in this long after the map's OK.
constexpr int kSceneShows = kGameShown - kMapOk;
// The boathouse's inventory slot of the key, and the key's flight to it.
constexpr Point kFirstSlot{212 + 44 + 20, 708 + 12 + 12};
constexpr int kFlightFrames = 420;
// The boathouse won, the quay is back.
constexpr int kBackOnTheQuay = 400;
// The lighthouse's scenes (from the quay's folder), the help's OK of its second game, and the
// wait from a game's last find to the next game or the map.
// The HUD's map button, the chart on the boathouse's wall, and the location map's fade in.
constexpr Point kMapButton{56, 736};
constexpr Point kChart{964, 320};
constexpr int kLocationMapFadesIn = 90;
// The middles of the lighthouse's and its gallery's places on the location map
// (Data/Scripts/Map/Harbour/map.xml, 160 by 96 from their deltas), and the colour of the
// place where the player stands.
constexpr Point kLighthouseOnChart{500, 588};
constexpr Point kGalleryOnChart{680, 588};
constexpr uint32_t kHere = 0xE0B020;
constexpr char kLighthouseFirst[] = "../sub2/game0.xml";
constexpr char kLighthouseSecond[] = "../sub2/game1.xml";
constexpr Point kHelpOk{512, 460};
constexpr int kToNextGame = kFramesOfVanishing + 200;

// A run's way to Play's map, without the map's OK that ends it.
std::string WithoutMapOk(std::string script) {
    for (int line = 0; line < 2; ++line) {
        script.erase(script.rfind('\n', script.size() - 2) + 1);
    }
    return script;
}

// The number of columns of the rectangle holding a white letter: how long its text reads.
int TextWidth(const Snapshot& shot, Point at, Point size) {
    int columns = 0;
    for (int x = at.x; x < at.x + size.x; ++x) {
        columns += shot.LightPixels({x, at.y}, {1, size.y}) > 0 ? 1 : 0;
    }
    return columns;
}

// The harbour's map picture is brown: red well above blue.
bool ShowsMap(const Snapshot& shot) {
    const uint32_t rgb = shot.Rgb(512, 600);
    return static_cast<int>((rgb >> 16) & 0xFF) > static_cast<int>(rgb & 0xFF) + 40;
}

class RoadRunTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 1; }
    void SetUp() override {
        BoathouseRunTest::SetUp();
        // The pier left out: the lighthouse opens once the quay is done.
        const std::string main = Read("main.xml");
        const size_t pier = main.find("<SubLocation>\n            <n>1</n>");
        ASSERT_NE(pier, std::string::npos);
        const std::string end = "</SubLocation>";
        LeaveOut(main.substr(pier, main.find(end, pier) + end.size() - pier));
        LeaveOut("<action>subloc:1</action>");
        Edit(kHarbour + "GlobalMap.xml", "<sub>\n                    <default_name_desc>Pier", "</sub>");
        // The harbour is the game's last location.
        Edit("Data/Scripts/Game/Maps.xml", "<Level>\n        <name>Old_Mill", "</Level>");
    }

    // The text of a game file from `from` to the next `to` taken out.
    void Edit(const std::string& file, const std::string& from, const std::string& to) const {
        const std::filesystem::path path = root_ / "game" / file;
        std::string text = ReadText(path);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.erase(at, text.find(to, at) + to.size() - at);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // From the map shown at `frame`: a press on the place closes it, the menu opens and its
    // Resume brings the map back; the frames of the menu shown and the map back.
    static std::pair<int, int> CancelAndResume(std::string* script, int frame, Point place) {
        *script += std::to_string(frame) + " move " + At(place) + "\n";
        *script += std::to_string(frame + 20) + " click " + At(place) + "\n";
        const int menu = frame + 20 + kMapCloses;
        *script += std::to_string(menu) + " move " + At(kResume) + "\n";
        *script += std::to_string(menu + 20) + " click " + At(kResume) + "\n";
        *script += std::to_string(menu + 30) + " move " + At(kOutside) + "\n";
        return {menu - 1, menu + 20 + kMapOpens};
    }

    // The pointer comes to a point at `frame` and clicks it 10 frames later, then rests
    // outside; the frame of the click.
    static int TapAt(std::string* script, int frame, Point at) {
        *script += std::to_string(frame) + " move " + At(at) + "\n";
        *script += std::to_string(frame + 10) + " click " + At(at) + "\n";
        *script += std::to_string(frame + 20) + " move " + At(kOutside) + "\n";
        return frame + 10;
    }

    // The objects of a scene found one after another from `frame`; the frame after the last.
    int FindAll(std::string* script, int frame, const std::vector<std::string>& types,
                const std::string& scene) const {
        for (const std::string& type : types) {
            frame = TapAt(script, frame + kFramesBetweenFinds, ObjectMiddle(*this, type, scene)) + 10;
        }
        return frame;
    }

    // The lighthouse's two games from the first shown at `frame`: the anchor (a ring) and its
    // pop-up, the rope and the shell; then the second's help, the bottle and the lantern, whose
    // pop-up completes the ship; the frame at which the map is back.
    int PlayLighthouse(std::string* script, int frame) const {
        const Point anchor = ObjectMiddle(*this, "anchor", kLighthouseFirst);
        int at = TapAt(script, frame + kFramesBetweenFinds, {anchor.x, anchor.y - 20});
        at = TapAt(script, at + kPopUpShown + 20, kPopUpOk);
        const int second = FindAll(script, at, {"rope", "shell"}, kLighthouseFirst) + kToNextGame;
        at = TapAt(script, second + 10, kHelpOk);
        at = FindAll(script, at + 20, {"bottle", "lantern"}, kLighthouseSecond);
        return TapAt(script, at + kPopUpShown + 20, kPopUpOk) + kToNextGame;
    }

    static int PressOk(std::string* script, int frame) {
        *script += std::to_string(frame) + " move " + At(kMapOkButton) + "\n";
        *script += std::to_string(frame + 10) + " click " + At(kMapOkButton) + "\n";
        *script += std::to_string(frame + 20) + " move " + At(kOutside) + "\n";
        return frame + 10 + kSceneShows;
    }
};

// The pause menu's dark box over black, where no game has started.
constexpr uint32_t kMenuBox = 0x191F2E;

bool ShowsMenu(const Snapshot& shot) {
    return shot.Near(330, 480, kMenuBox) && !ShowsMap(shot);
}

// The quay's picture is a blue gradient: blue above red where no object lies.
bool IsQuayBackground(uint32_t rgb) {
    return (rgb & 0xFF) > ((rgb >> 16) & 0xFF);
}

TEST_F(RoadRunTest, TheRoadFromTheQuayToTheCredits) {
    // The first run: the map's place pressed and resumed, then the quay's rope and bottle, the
    // boathouse's chart and pearl and back on the quay.
    std::string script = WithoutMapOk(kToPlay);
    const int firstMap = kMapOk - 1;
    const auto [menu, mapAgain] = CancelAndResume(&script, kMapOk, kQuayPlace);
    const int quay = PressOk(&script, mapAgain + 10);
    script += std::to_string(quay) + " move " + At(kOutside) + "\n";
    script += ClickOnTheQuay(*this, {"rope", "bottle", "gangway"});
    script += "+" + std::to_string(kThroughAFastDoor) + " click " + At(kChart) + "\n+10 move " +
              At(kOutside) + "\n";
    script += "+60 click " + At(ObjectMiddle(*this, "key", "game2.xml")) + "\n";
    script += "+" + std::to_string(kFlightFrames) + " click " + At(kFirstSlot) + "\n";
    const Point lockbox = ObjectMiddle(*this, "lockbox", "game2.xml");
    const Point pearl = ObjectMiddle(*this, "pearl", "game2.xml");
    script += "+20 move " + At(lockbox) + "\n+20 click " + At(lockbox) + "\n";
    script += "+40 move 512 100\n+20 move " + At(pearl) + "\n+20 click " + At(pearl) + "\n+10 move " +
              At(kOutside) + "\n";
    const int back = LastFrame(script) + kBackOnTheQuay;
    const RunResult run = Run(back, {firstMap, menu, mapAgain, quay, back}, script);
    std::vector<std::string> lines = kTutorialLines;
    lines.push_back("Find game 2: the level is complete");
    ExpectExit(run, lines);
    const Snapshot first(SnapshotPath(firstMap));
    const Snapshot paused(SnapshotPath(menu));
    const Snapshot resumed(SnapshotPath(mapAgain));
    const Snapshot start(SnapshotPath(quay));
    const Snapshot end(SnapshotPath(back));
    ASSERT_TRUE(first.Loaded() && paused.Loaded() && resumed.Loaded() && start.Loaded() && end.Loaded());
    EXPECT_TRUE(ShowsMap(first));
    EXPECT_TRUE(ShowsMenu(paused)) << std::hex << paused.Rgb(330, 480);
    EXPECT_TRUE(ShowsMap(resumed)) << "Resume brings the map back " << std::hex << resumed.Rgb(512, 600);
    // The map's title tells how to set off: with OK, a click on a place being a pause.
    EXPECT_GT(TextWidth(first, kTitleAt, kTitleSize), 500) << "the title's whole line";
    const int nameOnly = TextWidth(first, kQuayLabel, kLabelSize);
    EXPECT_GT(nameOnly, 20) << "the quay's name";
    // Back on the quay its two finds stay found and the shell is still to find.
    for (const char* type : {"rope", "bottle", "shell"}) {
        SCOPED_TRACE(type);
        const Point middle = ObjectMiddle(*this, type);
        EXPECT_EQ(IsQuayBackground(end.Rgb(middle.x, middle.y)), std::string(type) != "shell")
            << std::hex << end.Rgb(middle.x, middle.y);
    }
    EXPECT_GT(TextWidth(end, kScoreAt, kScoreSize), TextWidth(start, kScoreAt, kScoreSize) + 8)
        << "the score has grown past \"Score: 0\"";
    // The quay is not finished: the progress keeps its count of two found of three.
    EXPECT_NE(ReadText(Profiles() / "Anna" / "Anna.save").find("(2/3)"), std::string::npos);

    // The second run: the map names the quay with its count; the shell ends the quay, and the
    // lighthouse's map comes up before its play.
    std::string again = WithoutMapOk(std::string(kToPlayAgain));
    const int quayAgain = PressOk(&again, kMapOk);
    const int shell = TapAt(&again, quayAgain + kFramesBetweenFinds, ObjectMiddle(*this, "shell"));
    const int quayDone = TapAt(&again, shell + kPopUpShown + 20, kPopUpOk) + kFramesOfVanishing + 200;
    const auto [lighthouseMenu, lighthouseMap] = CancelAndResume(&again, quayDone, kLighthousePlace);
    const int lighthouse = PressOk(&again, lighthouseMap + 10);
    const int chartShown = TapAt(&again, lighthouse + 10, kMapButton) + kLocationMapFadesIn;
    const int secondGame = PlayLighthouse(&again, TapAt(&again, chartShown + 10, kMapOkButton) + 90);
    const int result = secondGame + 150;
    const int comic = TapAt(&again, result + 10, kResultOk) + 200;
    const int credits = TapAt(&again, comic, {512, 384}) + 300;
    const std::vector<int> shots = {firstMap,   quayAgain,  quayDone, lighthouseMenu, lighthouseMap,
                                    lighthouse, chartShown, result,   credits};
    const RunResult second = Run(credits, shots, again);
    ExpectExit(second, {"Find game 1: the level is complete", "Find game 140: the level is complete",
                        "Find game 141: the level is complete"});
    const Snapshot counted(SnapshotPath(firstMap));
    ASSERT_TRUE(counted.Loaded());
    EXPECT_GT(TextWidth(counted, kQuayLabel, kLabelSize), nameOnly + 20) << "the quay's count after its name";
    const Snapshot nextMap(SnapshotPath(quayDone));
    ASSERT_TRUE(nextMap.Loaded());
    EXPECT_TRUE(ShowsMap(nextMap));
    EXPECT_EQ(TextWidth(nextMap, kQuayLabel, kLabelSize), 0) << "a finished place has no label";
    EXPECT_GT(TextWidth(nextMap, kLighthouseLabel, kLabelSize), 100) << "the lighthouse's name and count";
    const Snapshot lighthousePaused(SnapshotPath(lighthouseMenu));
    const Snapshot lighthouseResumed(SnapshotPath(lighthouseMap));
    const Snapshot lighthouseShown(SnapshotPath(lighthouse));
    ASSERT_TRUE(lighthousePaused.Loaded() && lighthouseResumed.Loaded() && lighthouseShown.Loaded());
    EXPECT_TRUE(ShowsMenu(lighthousePaused));
    EXPECT_TRUE(ShowsMap(lighthouseResumed));
    const Point rope = ObjectMiddle(*this, "rope", kLighthouseFirst);
    EXPECT_FALSE(IsQuayBackground(lighthouseShown.Rgb(rope.x, rope.y)))
        << "the lighthouse's first game plays";
    const Snapshot chart(SnapshotPath(chartShown));
    ASSERT_TRUE(chart.Loaded());
    EXPECT_TRUE(chart.Near(kLighthouseOnChart.x, kLighthouseOnChart.y, kHere))
        << "the lighthouse where the player stands " << std::hex
        << chart.Rgb(kLighthouseOnChart.x, kLighthouseOnChart.y);
    EXPECT_FALSE(chart.Near(kGalleryOnChart.x, kGalleryOnChart.y, kHere))
        << "the gallery not been to " << std::hex << chart.Rgb(kGalleryOnChart.x, kGalleryOnChart.y);
    const Snapshot outcome(SnapshotPath(result));
    ASSERT_TRUE(outcome.Loaded());
    EXPECT_GT(TextWidth(outcome, kResultScoreAt, kResultScoreSize), 14)
        << "the location's score is more than 0";
    const Snapshot rolled(SnapshotPath(credits));
    ASSERT_TRUE(rolled.Loaded());
    EXPECT_TRUE(rolled.Near(40, 20, 0x1B2233)) << "the credits' page " << std::hex << rolled.Rgb(40, 20);
}

}  // namespace
