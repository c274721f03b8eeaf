// The real program played headless into the harbour: from the menu's Play the location loads
// and its first game starts on the quay, drawn with the objects it lists (their places read
// from the sample's own files); clicks on them find them until the level is complete.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game_run.h"

namespace fs = std::filesystem;

namespace {

// Frames of 1/60 s from the Play click: the menu darkens, the location loads behind the
// loading screen and the global map fades in; from the map's OK the map fades out and the
// quay fades in.
constexpr int kPlayFrame = 270;
constexpr int kMapOkFrame = kPlayFrame + 210;
constexpr int kQuayShown = kMapOkFrame + 200;
constexpr int kFramesBetweenFinds = 60;
// A found object takes a few seconds to vanish; the level is complete once none vanishes.
constexpr int kFramesOfVanishing = 400;

const std::string kHarbour = "Data/Maps/Harbour/";

struct Point {
    int x = 0;
    int y = 0;
};

// The text between the first `open` and the next `close`; empty when either is missing.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    const size_t begin = text.find(open);
    const size_t end = begin == std::string::npos ? begin : text.find(close, begin + open.size());
    return end == std::string::npos ? std::string()
                                    : text.substr(begin + open.size(), end - begin - open.size());
}

// The quay's tutorial (its hint script in the sample): a bubble at the left asks for the
// rope, then for the bottle; the engine logs each step it shows and the end.
const std::vector<std::string> kTutorialLines = {"Hint step 1 of 2: shown (HINT_FIND_ROPE)",
                                                 "Hint step 2 of 2: shown (HINT_FIND_BOTTLE)",
                                                 "Hint steps: all 2 done"};
// A point of the bubble's plain picture, clear of its text.
constexpr int kBubbleX = 60;
constexpr int kBubbleY = 370;
constexpr uint32_t kBubbleRgb = 0xF0E0B0;

// The types the first game of the harbour lists: its "finds" game parameter, "type#count|...".
std::vector<std::string> ListedTypes(const std::string& mainXml) {
    std::vector<std::string> types;
    const std::string finds = Between(mainXml, "<action>finds:", "</action>");
    for (size_t at = 0; at < finds.size();) {
        const size_t bar = std::min(finds.find('|', at), finds.size());
        const std::string token = finds.substr(at, bar - at);
        types.push_back(token.substr(0, token.find('#')));
        at = bar + 1;
    }
    return types;
}

// The numbers of a "a,b,..." text.
std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    for (size_t at = 0; at < text.size();) {
        const size_t comma = std::min(text.find(',', at), text.size());
        numbers.push_back(std::stoi(text.substr(at, comma - at)));
        at = comma + 1;
    }
    return numbers;
}

// The middle of each listed object's sprite on the screen, from the scene's positions, the
// descriptions' sprites and the rectangles and hot spots of the resource script.
class HarbourData {
public:
    explicit HarbourData(const fs::path& game) : game_(game) {}

    std::vector<std::string> Listed() const { return ListedTypes(Read("main.xml")); }

    // scene: the file of the game under Subs/sub0/. A sprite without a hot spot has it at its
    // top-left corner.
    Point Middle(const std::string& type, const std::string& scene = "game1.xml") const {
        return MiddleIn(Read("Subs/sub0/" + scene), type);
    }

private:
    Point MiddleIn(const std::string& scene, const std::string& type) const {
        const std::string placed = Between(scene, "<name>" + type + "</name>", "</position>");
        const std::string x = Between(placed, "<x>", "</x>");
        const std::string y = Between(placed, "<y>", "</y>");
        const std::string sprite = Between(Read("Objects/" + type + ".xml"), "<sprite>", "</sprite>");
        const std::string declaration = Between(Read("Objects.res"), "Sprite " + sprite + " {", "}");
        const std::vector<int> rect = Numbers(Between(declaration, "rect = ", " "));
        std::vector<int> hotspot = Numbers(Between(declaration + " ", "hotspot = ", " "));
        if (hotspot.empty()) {
            hotspot = {0, 0};
        }
        EXPECT_FALSE(x.empty() || y.empty()) << type << " is not placed in the scene";
        EXPECT_TRUE(rect.size() == 4 && hotspot.size() == 2) << type << "'s sprite \"" << sprite << "\"";
        if (x.empty() || y.empty() || rect.size() != 4 || hotspot.size() != 2) {
            return {};
        }
        return {std::stoi(x) - hotspot[0] + rect[2] / 2, std::stoi(y) - hotspot[1] + rect[3] / 2};
    }

    std::string Read(const std::string& file) const {
        std::ifstream in(game_ / kHarbour / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path game_;
};

class HarbourE2eTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        AddLooseFiles();
        const HarbourData data(root_ / "game");
        listed_ = data.Listed();
        for (const std::string& type : listed_) {
            middles_[type] = data.Middle(type);
        }
        gangway_ = data.Middle("gangway");
        for (const char* type : {"key", "lockbox", "pearl"}) {
            boathouse_[type] = data.Middle(type, "game2.xml");
        }
    }

    static std::string At(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    // The mouse rests on the quay, then comes to each of the objects in turn and clicks it.
    [[nodiscard]] std::string ClickObjects(const std::vector<std::string>& types) const {
        std::string script = std::string(kToPlay) + std::to_string(kQuayShown + 1) + " move 512 100\n";
        for (const std::string& type : types) {
            script += "+" + std::to_string(kFramesBetweenFinds) + " move " + At(middles_.at(type)) + "\n";
            script += "+10 click " + At(middles_.at(type)) + "\n";
        }
        // The cursor leaves the last object's place.
        return script + "+10 move 512 100\n";
    }
    // The frame of the click on the nth object (from 1) of ClickObjects.
    static int ClickFrame(int nth) { return kQuayShown + 1 + nth * (kFramesBetweenFinds + 10); }

    std::vector<std::string> listed_;
    std::map<std::string, Point> middles_;
    Point gangway_;
    std::map<std::string, Point> boathouse_;
};

bool IsBackground(uint32_t rgb) {
    // The quay's picture is a blue gradient.
    return (rgb & 0xFF) > ((rgb >> 16) & 0xFF);
}

// The global map opens first: the quay's place open (its blue panel), the pier's closed
// (grey) until the quay is done, on the map's brown picture.
TEST_F(HarbourE2eTest, AfterPlayTheGlobalMapOpensWithOnlyTheQuayOpen) {
    const int shown = kMapOkFrame - 1;
    const RunResult run = Run(shown, {shown}, kToPlay);
    ExpectCleanExit(run);
    const Snapshot map(SnapshotPath(shown));
    ASSERT_TRUE(map.Loaded());
    const auto channel = [](uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); };
    const uint32_t back = map.Rgb(512, 600);
    const uint32_t quay = map.Rgb(300, 400);
    const uint32_t pier = map.Rgb(720, 340);
    EXPECT_GT(channel(back, 16), channel(back, 0) + 40) << std::hex << back;
    EXPECT_GT(channel(quay, 0), channel(quay, 16) + 40) << std::hex << quay;
    EXPECT_LT(std::abs(channel(pier, 16) - channel(pier, 0)), 40) << std::hex << pier;
    EXPECT_LT(channel(pier, 8), 0x80) << std::hex << pier;
}

TEST_F(HarbourE2eTest, AfterPlayTheQuayIsDrawnWithTheObjectsItLists) {
    ASSERT_FALSE(listed_.empty()) << "the first game lists no objects";
    const RunResult run = Run(kQuayShown, {kQuayShown}, kToPlay);
    // The tutorial's first bubble is up by then, clear of the objects.
    ExpectExit(run, {kTutorialLines.front()});
    const Snapshot quay(SnapshotPath(kQuayShown));
    ASSERT_TRUE(quay.Loaded());
    EXPECT_TRUE(IsBackground(quay.Rgb(512, 100))) << std::hex << quay.Rgb(512, 100);
    for (const auto& [type, middle] : middles_) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(IsBackground(quay.Rgb(middle.x, middle.y))) << std::hex << quay.Rgb(middle.x, middle.y);
    }
}

// Once the tutorial lets go, the gangway leads to the boathouse: the key is picked up, taken
// from the inventory and used on the lockbox, which opens on the pearl; the pearl clicked is
// found and leaves.
TEST_F(HarbourE2eTest, TheGangwayLeadsToTheBoathouseWhereTheKeyOpensTheLockboxOnThePearl) {
    // The first slot of the inventory strip (its place and hot spot in the sample's layer 2)
    // holds the key's icon of 40 by 24.
    constexpr Point kFirstSlot{212 + 44 + 20, 708 + 12 + 12};
    constexpr int kFlightFrames = 420;
    const Point lockbox = boathouse_.at("lockbox");
    const Point pearl = boathouse_.at("pearl");
    middles_["gangway"] = gangway_;
    std::string script = ClickObjects({"rope", "bottle", "gangway"});
    script += "+" + std::to_string(kFramesBetweenFinds) + " click " + At(boathouse_.at("key")) + "\n";
    script += "+" + std::to_string(kFlightFrames) + " click " + At(kFirstSlot) + "\n";
    script += "+20 move " + At(lockbox) + "\n+20 click " + At(lockbox) + "\n";
    script += "+40 move 512 100\n+20 move " + At(pearl) + "\n+20 click " + At(pearl) + "\n";
    const int opened = ClickFrame(3) + kFramesBetweenFinds + kFlightFrames + 90;
    const int found = opened + 60 + 2 * kFramesOfVanishing;
    const RunResult run = Run(found, {opened, found}, script + "+10 move 512 100\n");
    ExpectExit(run, kTutorialLines);
    const Snapshot open(SnapshotPath(opened));
    ASSERT_TRUE(open.Loaded());
    // The open lockbox is a frame around the pearl: neither its closed lid nor the water shows.
    EXPECT_FALSE(open.Near(pearl.x, pearl.y, 0x6A4A2A) || IsBackground(open.Rgb(pearl.x, pearl.y)))
        << "the open lockbox shows the pearl: " << std::hex << open.Rgb(pearl.x, pearl.y);
    const Snapshot end(SnapshotPath(found));
    ASSERT_TRUE(end.Loaded());
    EXPECT_TRUE(IsBackground(end.Rgb(pearl.x, pearl.y))) << std::hex << end.Rgb(pearl.x, pearl.y);
}

TEST_F(HarbourE2eTest, EveryListedObjectIsFoundByClicksAndTheLevelCompletes) {
    const int found =
        kQuayShown + 1 + static_cast<int>(listed_.size()) * (kFramesBetweenFinds + 10) + kFramesOfVanishing;
    const RunResult run = Run(found, {found}, ClickObjects(listed_));
    std::vector<std::string> lines = kTutorialLines;
    lines.push_back("Find game 1: the level is complete");
    ExpectExit(run, lines);
    // The completed level hands over to the global map, whose picture now covers the quay.
    const Snapshot end(SnapshotPath(found));
    ASSERT_TRUE(end.Loaded());
    for (const auto& [type, middle] : middles_) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(IsBackground(end.Rgb(middle.x, middle.y))) << std::hex << end.Rgb(middle.x, middle.y);
    }
}

// Map, quay, level end and back: once every object of the quay is found the level ends and
// the global map opens again, the pier's place now open as the quay is done.
TEST_F(HarbourE2eTest, TheQuayDoneLeadsBackToTheMapWithThePierOpen) {
    const int back =
        kQuayShown + 1 + static_cast<int>(listed_.size()) * (kFramesBetweenFinds + 10) + kFramesOfVanishing + 200;
    const RunResult run = Run(back, {back}, ClickObjects(listed_));
    const Snapshot map(SnapshotPath(back));
    ASSERT_TRUE(map.Loaded());
    const auto channel = [](uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); };
    const uint32_t backPixel = map.Rgb(512, 600);
    const uint32_t pier = map.Rgb(720, 340);
    EXPECT_GT(channel(backPixel, 16), channel(backPixel, 0) + 40) << "the map's picture " << std::hex << backPixel;
    EXPECT_GT(channel(pier, 0), channel(pier, 16) + 40) << "the pier's open place " << std::hex << pier;
}

// The player follows the tutorial: the bubble asks for the rope before the first click,
// for the bottle once the rope is found, and goes once the bottle is found too.
TEST_F(HarbourE2eTest, TheTutorialAsksForTheRopeThenTheBottleAndEndsWhenBothAreFound) {
    ASSERT_TRUE(middles_.count("rope") != 0 && middles_.count("bottle") != 0) << "the first game lists them";
    const int asksForRope = ClickFrame(1) - 1;
    const int asksForBottle = ClickFrame(2) - 1;
    const int ended = ClickFrame(2) + kFramesBetweenFinds;
    const RunResult run =
        Run(ended, {asksForRope, asksForBottle, ended}, ClickObjects({"rope", "bottle"}));
    ExpectExit(run, kTutorialLines);
    for (const int frame : {asksForRope, asksForBottle}) {
        SCOPED_TRACE(frame);
        const Snapshot shown(SnapshotPath(frame));
        ASSERT_TRUE(shown.Loaded());
        EXPECT_TRUE(shown.Near(kBubbleX, kBubbleY, kBubbleRgb)) << std::hex << shown.Rgb(kBubbleX, kBubbleY);
    }
    const Snapshot end(SnapshotPath(ended));
    ASSERT_TRUE(end.Loaded());
    EXPECT_TRUE(IsBackground(end.Rgb(kBubbleX, kBubbleY))) << std::hex << end.Rgb(kBubbleX, kBubbleY);
}

// The HUD's hint button: the right menu at (824, 704), the button at (8, 16) in it, 128 by 32.
constexpr char kHintButton[] = "896 736";
// The won game waits wait_time_for_game_end (1.5 s), then the level end stores the
// sub-location completed.
constexpr int kFramesToLevelEnd = 200;

// The whole level with one hint used first: the level ends, the global map follows and the
// player's progress is written.
TEST_F(HarbourE2eTest, TheLevelEndsAfterEveryFindWithOneHint) {
    std::string script = std::string(kToPlay) + std::to_string(kQuayShown + 1) + " move " + kHintButton + "\n";
    script += "+10 click " + std::string(kHintButton) + "\n";
    const std::string clicks = ClickObjects(listed_);
    script += clicks.substr(clicks.find('\n', std::string(kToPlay).size()) + 1);
    const int ended = kQuayShown + 11 + static_cast<int>(listed_.size()) * (kFramesBetweenFinds + 10) +
                      kFramesOfVanishing + kFramesToLevelEnd;
    const RunResult run = Run(ended, {ended}, script);
    std::vector<std::string> lines = kTutorialLines;
    lines.push_back("Find game 1: the level is complete");
    ExpectExit(run, lines);
    // The completed level hands over to the global map, whose picture covers the quay.
    const Snapshot end(SnapshotPath(ended));
    ASSERT_TRUE(end.Loaded());
    for (const auto& [type, middle] : middles_) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(IsBackground(end.Rgb(middle.x, middle.y))) << std::hex << end.Rgb(middle.x, middle.y);
    }
    EXPECT_FALSE(ReadText(Profiles() / "Anna" / "Anna.save").empty()) << "the progress written at the end";
}

// The chest on the quay opens its inside in the mini window (game 10, a find game of its own):
// once the tutorial's rope and bottle are found, a click on the chest opens it, a click on
// the pearl inside finds it, and the finished window closes over the quay again.
TEST_F(HarbourE2eTest, TheChestOpensItsInsideInTheMiniWindowWhereThePearlIsFound) {
    const HarbourData data(root_ / "game");
    const Point chest = data.Middle("chest");
    const Point pearl = data.Middle("pearl", "game10.xml");
    const int chestClick = ClickFrame(3);
    // The window takes well over a second to fade in; nothing inside is picked before.
    const int pearlClick = chestClick + 2 * kFramesBetweenFinds;
    const int closed = pearlClick + kFramesOfVanishing;
    std::string script = ClickObjects({"rope", "bottle"});
    script += std::to_string(chestClick - 10) + " move " + At(chest) + "\n";
    script += std::to_string(chestClick) + " click " + At(chest) + "\n";
    script += std::to_string(pearlClick - 10) + " move " + At(pearl) + "\n";
    script += std::to_string(pearlClick) + " click " + At(pearl) + "\n";
    script += std::to_string(pearlClick + 10) + " move 512 100\n";
    const RunResult run = Run(closed, {}, script);
    std::vector<std::string> lines = kTutorialLines;
    lines.insert(lines.end(), {"Sub-game window: game 10 opens over game 1", "Find game 10: the level is complete",
                               "Sub-game window: game 10 is finished"});
    ExpectExit(run, lines);
}

}  // namespace

// The shell tray in the boathouse opens the match-3 board in the mini window. Its bottom row
// is laid by hand (pearl pearl starfish pearl starfish): swapping the starfish in the middle
// with the pearl at its right lines up three pearls, which is the game's goal.
TEST_F(HarbourE2eTest, TheShellTrayOpensMatch3WhereALineOfPearlsWinsIt) {
    // The board's cells are 48 pixels from (392, 264).
    constexpr Point kStarfish{392 + 2 * 48 + 24, 264 + 4 * 48 + 24};
    constexpr Point kPearl{392 + 3 * 48 + 24, 264 + 4 * 48 + 24};
    constexpr int kBoardSettles = 240;
    constexpr int kLineGoes = 600;
    const Point tray = HarbourData(root_ / "game").Middle("m3_tray", "game2.xml");
    middles_["gangway"] = gangway_;
    std::string script = ClickObjects({"rope", "bottle", "gangway"});
    script += "+" + std::to_string(kFramesBetweenFinds) + " click " + At(tray) + "\n";
    script += "+" + std::to_string(kBoardSettles) + " click " + At(kStarfish) + "\n";
    script += "+20 click " + At(kPearl) + "\n+10 move 512 100\n";
    const int end = ClickFrame(3) + kFramesBetweenFinds + kBoardSettles + 30 + kLineGoes;
    const RunResult run = Run(end, {}, script);
    std::vector<std::string> lines = kTutorialLines;
    lines.push_back("Sub-game window: game 50 opens over game 2");
    lines.push_back("Sub-game window: game 50 is finished");
    ExpectExit(run, lines);
}
