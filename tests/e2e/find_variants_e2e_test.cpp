// The real program started in the lantern game of the harbour's second sub-location: the
// sample reaches it only after the quay and the pier's own game, so the copy of the location's
// file makes that sub-location the first and the game the player's start game. The variants
// are each solved by the table of every game type; after their first find the silhouettes'
// list and the differences' counter show one object fewer.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "boathouse_run.h"

namespace {

class LanternRunTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 22; }
    [[nodiscard]] int StartSubLocation() const override { return 1; }
};

// The lantern game's darkness, over 2000 pixels across, is clear at the pointer and dark far from
// it, where the quay's blue picture lies under it.
TEST_F(LanternRunTest, TheLanternLightsTheQuayAroundThePointerOnly) {
    const int shown = kGameShown + 30;
    const RunResult run = Run(shown, {shown}, ToScene());
    ExpectCleanExit(run);
    const Snapshot lantern(SnapshotPath(shown));
    ASSERT_TRUE(lantern.Loaded());
    const uint32_t lit = lantern.Rgb(700, 130);
    const uint32_t dark = lantern.Rgb(200, 500);
    EXPECT_GT(lit & 0xFF, (lit >> 16) & 0xFF) << "the quay's blue: " << std::hex << lit;
    for (const int shift : {0, 8, 16}) {
        EXPECT_LT((dark >> shift) & 0xFF, 0x30u) << std::hex << dark;
    }
}

// With the pointer in the screen's top-right corner the darkness still reaches the far edges:
// nothing of the quay shows at the left or along the bottom, down to the HUD's panel.
TEST_F(LanternRunTest, TheDarknessCoversTheScreenFromItsCorner) {
    const int moved = kGameShown + 30;
    const std::string script = ToScene() + Move(10, {1015, 5});
    const RunResult run = Run(moved + 10, {moved + 10}, script);
    ExpectCleanExit(run);
    const Snapshot lantern(SnapshotPath(moved + 10));
    ASSERT_TRUE(lantern.Loaded());
    for (const Point p : {Point{5, 5}, Point{140, 400}, Point{5, 700}, Point{500, 700}, Point{1015, 700}}) {
        const uint32_t rgb = lantern.Rgb(p.x, p.y);
        for (const int shift : {0, 8, 16}) {
            EXPECT_LT((rgb >> shift) & 0xFF, 0x30u) << p.x << "," << p.y << ": " << std::hex << rgb;
        }
    }
    // Round the pointer in the corner the lantern lights the quay's blue.
    const uint32_t lit = lantern.Rgb(820, 80);
    EXPECT_TRUE(Blue(lit) > Red(lit) + 0x20 && Blue(lit) > 0x60) << "the light in the corner " << std::hex << lit;
}

// The magnifier game of the pier (24) with the harbour's falling leaves: the magnifier shows the
// 60 by 60 pixels round the pointer twice as large, the leaves drifting there included. The
// run's copy of the leaves lets two petals (16 by 16) fall in a narrow band through the
// pointer's square, so that one crosses it every second or so whatever the random draws.
class MagnifierRunTest : public BoathouseRunTest {
protected:
    static constexpr Point kPointer{512, 300};
    [[nodiscard]] int StartScene() const override { return 24; }
    [[nodiscard]] int StartSubLocation() const override { return 1; }
    void SetUp() override {
        BoathouseRunTest::SetUp();
        std::string text = Read("main.xml");
        const size_t magnifier = text.find("<game_type>8</game_type>");
        ASSERT_NE(magnifier, std::string::npos);
        text.insert(text.find("</Game>", magnifier), "<wind_name>leaves</wind_name>");
        std::ofstream(root_ / "game" / kHarbour / "main.xml", std::ios::binary | std::ios::trunc) << text;
        std::ofstream(root_ / "game" / "Data/Scripts/Wind/leaves.xml", std::ios::binary | std::ios::trunc)
            << R"(<?xml version="1.0" encoding="UTF-8"?>
<Wind><Sprites size="1"><action>Data/Wind/petal.png</action></Sprites><density>2</density>
<gravity><x>0</x><y>1.2</y></gravity><nostandart>1</nostandart>
<rect><left>)" << kPointer.x - 14 << "</left><top>" << kPointer.y - 50 << "</top><right>" << kPointer.x - 2
            << "</right><bottom>" << kPointer.y + 30 << "</bottom></rect><max_alpha>220</max_alpha></Wind>";
    }
};

// The magnifier's window, 120 by 120 round the pointer and drawn over the wind, shows a petal
// passing twice as large (a petal at its own size has some 150 pink pixels): looked for every
// 10 frames for five seconds.
TEST_F(MagnifierRunTest, TheMagnifierShowsTheLeavesFallingOverThePier) {
    const std::string script = ToScene() + Move(10, kPointer);
    const int pointed = LastFrame(script) + 60;
    std::vector<int> looks;
    for (int frame = pointed; frame <= pointed + 300; frame += 10) {
        looks.push_back(frame);
    }
    const RunResult run = Run(looks.back(), looks, script);
    ExpectCleanExit(run);
    const auto pink = [](uint32_t rgb) { return Red(rgb) > Green(rgb) + 25 && Blue(rgb) > Green(rgb) + 5; };
    int mostPink = 0;
    for (const int frame : looks) {
        const Snapshot shot(SnapshotPath(frame));
        ASSERT_TRUE(shot.Loaded()) << "frame " << frame;
        mostPink = std::max(mostPink, shot.PixelsWhere({kPointer.x - 60, kPointer.y - 60}, {121, 121}, pink));
    }
    EXPECT_GT(mostPink, 300) << "the most pink the window showed in five seconds";
}

// A variant's first find and where it shows: the list of silhouettes right of the strip loses
// one of its three, and the counter of differences left (at 968, 676 under the right menu)
// goes from 2 to 1, one figure of fewer white pixels.
struct FirstFind {
    int game;
    Point at;
    Point shownAt;
    Point shownSize;
    int shapesBefore;
    int shapesAfter;
};

// The silhouettes are pale grey-blue, the figures white, both on the dark panel.
constexpr int kPale = 0x80;

// The shapes standing side by side in the rectangle: runs of columns with a pale pixel.
int Shapes(const Snapshot& shot, Point at, Point size) {
    int shapes = 0;
    bool inShape = false;
    for (int x = at.x; x < at.x + size.x; ++x) {
        const bool pale = shot.LightPixels({x, at.y}, {1, size.y}, kPale) > 0;
        shapes += pale && !inShape ? 1 : 0;
        inShape = pale;
    }
    return shapes;
}

class FirstFindRunTest : public BoathouseRunTest, public ::testing::WithParamInterface<FirstFind> {
protected:
    [[nodiscard]] int StartScene() const override { return GetParam().game; }
    [[nodiscard]] int StartSubLocation() const override { return 1; }
};

TEST_P(FirstFindRunTest, TheFirstFindLeavesOneObjectFewerShown) {
    const FirstFind& find = GetParam();
    const int before = kGameShown + 10;
    const std::string script = ToScene() + Tap(20, find.at) + Move(10, kOutside);
    const int after = LastFrame(script) + 120;
    const RunResult run = Run(after, {before, after}, script);
    ExpectCleanExit(run);
    const Snapshot first(SnapshotPath(before));
    const Snapshot found(SnapshotPath(after));
    ASSERT_TRUE(first.Loaded() && found.Loaded());
    EXPECT_EQ(Shapes(first, find.shownAt, find.shownSize), find.shapesBefore);
    EXPECT_EQ(Shapes(found, find.shownAt, find.shownSize), find.shapesAfter);
    EXPECT_LT(found.LightPixels(find.shownAt, find.shownSize, kPale),
              first.LightPixels(find.shownAt, find.shownSize, kPale));
}

INSTANTIATE_TEST_SUITE_P(Variants, FirstFindRunTest,
                         ::testing::Values(FirstFind{20, {760, 560}, {496, 708}, {320, 56}, 3, 2},
                                           FirstFind{21, {912, 420}, {968, 676}, {48, 28}, 1, 1}),
                         [](const ::testing::TestParamInfo<FirstFind>& info) {
                             return "Game" + std::to_string(info.param.game);
                         });

// The caption of the differences' counter is a control of the hidden-object layer whose GUI
// file gives it game type 4: shown while the differences game (21) is played, hidden in the
// silhouettes game (20, type 2) though its file leaves nothing else to hide it.
struct CaptionRun {
    int game;
    bool shown;
};

// Printed by its fields: the padding after `shown` would give the test a different name at
// every discovery.
void PrintTo(const CaptionRun& run, std::ostream* out) {
    *out << "game " << run.game << (run.shown ? ", shown" : ", hidden");
}

class CaptionRunTest : public BoathouseRunTest, public ::testing::WithParamInterface<CaptionRun> {
protected:
    [[nodiscard]] int StartScene() const override { return GetParam().game; }
    [[nodiscard]] int StartSubLocation() const override { return 1; }
};

TEST_P(CaptionRunTest, TheCaptionShowsOnlyInItsGameType) {
    const int shown = kGameShown + 10;
    const RunResult run = Run(shown, {shown}, ToScene());
    ExpectCleanExit(run);
    const Snapshot game(SnapshotPath(shown));
    ASSERT_TRUE(game.Loaded());
    // The white letters of "Differences left:", right-aligned left of the counter at 968, 676.
    const int letters = game.LightPixels({776, 676}, {184, 28}, 0xE0);
    if (GetParam().shown) {
        EXPECT_GT(letters, 150);
    } else {
        EXPECT_LT(letters, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(GameTypes, CaptionRunTest,
                         ::testing::Values(CaptionRun{21, true}, CaptionRun{20, false}),
                         [](const ::testing::TestParamInfo<CaptionRun>& info) {
                             return "Game" + std::to_string(info.param.game);
                         });

}  // namespace
