// The real program played headless into the harbour: from the menu's Play the location loads
// and its first game starts on the quay, drawn with the objects it lists (their places read
// from the sample's own files); clicks on them find them until the level is complete.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "quay_scripts.h"

namespace fs = std::filesystem;

namespace {

// Frames of 1/60 s (play_script.h): the location loads behind the loading screen and the
// global map fades in; from the map's OK the map fades out and the quay fades in.
constexpr int kQuayShown = kGameShown;

// The boathouse's lockbox with its lid closed.
constexpr uint32_t kClosedLockboxRgb = 0x6A4A2A;

// A point of the bubble's plain picture, clear of its text.
constexpr int kBubbleX = 60;
constexpr int kBubbleY = 370;
// The bubble's dark inside, on which its white text reads.
constexpr uint32_t kBubbleRgb = 0x1E2638;

bool IsBackground(uint32_t rgb) {
    // The quay's picture is a blue gradient.
    return (rgb & 0xFF) > ((rgb >> 16) & 0xFF);
}

// The hint button's sound, by the file the sound script names for it.
constexpr char kHintSound[] = "Data/Sounds/Game/get_hint.wav";

// The run started on the quay, the harbour's first game.
class HarbourE2eTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 1; }
    void SetUp() override {
        BoathouseRunTest::SetUp();
        listed_ = QuayFinds(*this);
        for (const std::string& type : listed_) {
            middles_[type] = ObjectMiddle(*this, type);
        }
        for (const char* type : {"key", "lockbox", "pearl"}) {
            boathouse_[type] = ObjectMiddle(*this, type, "game2.xml");
        }
    }

    // The mouse rests on the quay, then comes to each of the objects in turn and clicks it.
    // All of the list found, its dialogs are closed.
    [[nodiscard]] std::string ClickObjects(const std::vector<std::string>& types) const {
        const std::string script = std::string(kToPlay) + std::to_string(kQuayShown + 1) + " move 512 100\n";
        // The cursor leaves the last object's place.
        return script + ClickOnTheQuay(*this, types) + "+10 move 512 100\n" +
               (types == listed_ ? CloseTheQuaysListDialogs() : "");
    }
    // The quay drawn at the bubble's place in the frame's snapshot, not the bubble's dark inside.
    void ExpectNoBubble(int frame) const {
        const Snapshot shot(SnapshotPath(frame));
        ASSERT_TRUE(shot.Loaded());
        const uint32_t rgb = shot.Rgb(kBubbleX, kBubbleY);
        EXPECT_TRUE(IsBackground(rgb) && !shot.Near(kBubbleX, kBubbleY, kBubbleRgb))
            << "a bubble at frame " << frame << ": " << std::hex << rgb;
    }
    // The rope and the bottle found, the tutorial lets go, and the hint button is pressed; the
    // pointer then rests on the quay 10 frames later, at the script's last line.
    [[nodiscard]] std::string HintAfterTheTutorial() const {
        constexpr Point kHintButton{896, 736};
        const std::string script = ClickObjects({"rope", "bottle"});
        return script + std::to_string(LastFrame(script) + 120) + " move " + At(kHintButton) + "\n+10 click " +
               At(kHintButton) + "\n+10 move 512 100\n";
    }
    // The frame of the click on the nth object (from 1) of ClickObjects.
    static int ClickFrame(int nth) { return kQuayShown + 1 + nth * (kFramesBetweenFinds + 10); }

    std::vector<std::string> listed_;
    std::map<std::string, Point> middles_;
    std::map<std::string, Point> boathouse_;
};

// White letters of the bottom list's names, in its place over the strip (212, 708, 600 by
// 56); the strip's picture drawn over them would leave them grey.
int ListLetterPixels(const Snapshot& shot) {
    return shot.LightPixels({212, 708}, {600, 56});
}

// The global map's brown picture.
bool IsMapPicture(uint32_t rgb) {
    return Channel(rgb, 16) > Channel(rgb, 0) + 40;
}

// The global map over a point of the quay: its brown picture, or the quay's place on it, grey
// once the quay is done.
bool ShowsTheMap(const Snapshot& shot, Point p) {
    constexpr uint32_t kPlaceDone = 0x808080;
    return IsMapPicture(shot.Rgb(p.x, p.y)) || shot.Near(p.x, p.y, kPlaceDone);
}

// The global map opens first: the quay's place open (its blue panel), the pier's closed
// (grey) until the quay is done, on the map's brown picture.
TEST_F(HarbourE2eTest, AfterPlayTheGlobalMapOpensWithOnlyTheQuayOpen) {
    const int shown = kMapOk - 1;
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
    // The location's name stands in the bottom panel right of the empty strip's frame (212 to
    // 488), not over its end.
    EXPECT_GT(map.LightPixels({496, 712}, {160, 48}), 40) << "the name";
    EXPECT_EQ(map.LightPixels({420, 712}, {64, 48}), 0) << "the strip's frame kept clear";
}

// Escape over the map opens the game menu on top of it (its dark box where the map's picture
// was); Resume closes the menu and leaves the map, whose OK then enters the quay.
TEST_F(HarbourE2eTest, EscapeOverTheMapShowsTheMenuOverItAndTheMapsOkStillEntersTheQuay) {
    constexpr Point kMenuInside{330, 480};
    constexpr uint32_t kMenuBoxRgb = 0x191F2E;
    constexpr Point kResume{512, 308};
    constexpr Point kMapOkButton{944, 656};
    std::string script = kToPlay.substr(0, kToPlay.rfind("+90 move"));
    script += std::to_string(kMapOk) + " key ESCAPE\n";
    const int paused = kMapOk + 40;
    script += Tap(paused - kMapOk, kResume) + Move(10, kOutside);
    const int resumed = LastFrame(script) + 40;
    script += Tap(40, kMapOkButton) + Move(10, kOutside);
    const int entered = LastFrame(script) + kQuayShown - kMapOk;
    const RunResult run = Run(entered, {paused, resumed, entered}, script);
    ExpectExit(run, {kTutorialLines.front()});
    const Snapshot menu(SnapshotPath(paused));
    const Snapshot map(SnapshotPath(resumed));
    const Snapshot quay(SnapshotPath(entered));
    ASSERT_TRUE(menu.Loaded() && map.Loaded() && quay.Loaded());
    EXPECT_TRUE(menu.Near(kMenuInside.x, kMenuInside.y, kMenuBoxRgb))
        << "the menu over the map: " << std::hex << menu.Rgb(kMenuInside.x, kMenuInside.y);
    EXPECT_TRUE(IsMapPicture(map.Rgb(kMenuInside.x, kMenuInside.y))) << "the map again";
    EXPECT_TRUE(IsBackground(quay.Rgb(512, 600))) << "the quay: " << std::hex << quay.Rgb(512, 600);
}

// Then five clicks on the sky are false clicks: the quay is blocked for a while, and its
// pointer moves at "speed_cursor_coeff" (0.3), the cursor drawn 30 pixels on for the mouse's
// 100.
TEST_F(HarbourE2eTest, AfterPlayTheQuayIsDrawnWithTheObjectsItLists) {
    ASSERT_FALSE(listed_.empty()) << "the first game lists no objects";
    std::string script = kToPlay;
    for (const int x : {200, 260, 320, 380, 440}) {
        script += (x == 200 ? std::to_string(kQuayShown + 5) : std::string("+5")) + " click " + std::to_string(x) +
                  " 100\n";
    }
    const int slowed = kQuayShown + 40;
    script += std::to_string(slowed - 5) + " move 540 100\n";
    const RunResult run = Run(slowed, {kQuayShown, slowed}, script);
    // The tutorial's first bubble is up by then, clear of the objects.
    ExpectExit(run, {kTutorialLines.front()});
    const Snapshot quay(SnapshotPath(kQuayShown));
    ASSERT_TRUE(quay.Loaded());
    EXPECT_TRUE(IsBackground(quay.Rgb(512, 100))) << std::hex << quay.Rgb(512, 100);
    for (const auto& [type, middle] : middles_) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(IsBackground(quay.Rgb(middle.x, middle.y))) << std::hex << quay.Rgb(middle.x, middle.y);
    }
    EXPECT_GT(ListLetterPixels(quay), 60) << "the list names what to find";
    // The cream arrow, its tip at the pointer, on the blue sky.
    const Snapshot blocked(SnapshotPath(slowed));
    ASSERT_TRUE(blocked.Loaded());
    EXPECT_EQ(quay.LightPixels({470, 100}, {24, 24}), 0) << "the sky, before";
    EXPECT_GT(blocked.LightPixels({470, 100}, {24, 24}), 20) << "the slowed pointer";
    EXPECT_EQ(blocked.LightPixels({540, 100}, {24, 24}), 0) << "where the mouse went";
}

// Once the tutorial lets go, the gangway leads to the boathouse: the key is picked up, taken
// from the inventory and used on the lockbox, which opens on the pearl; the pearl clicked is
// found, and the boathouse, whose one find it is, stays open: the rooms behind its doors lie
// beyond it, and its own gangway leads back to the quay.
TEST_F(HarbourE2eTest, TheGangwayLeadsToTheBoathouseWhereTheKeyOpensTheLockboxOnThePearl) {
    // The first slot of the inventory strip (its place and hot spot in the sample's layer 2)
    // holds the key's icon of 40 by 24.
    constexpr Point kFirstSlot{212 + 44 + 20, 708 + 12 + 12};
    constexpr int kFlightFrames = 420;
    const Point lockbox = boathouse_.at("lockbox");
    const Point pearl = boathouse_.at("pearl");
    std::string script = ClickObjects({"rope", "bottle", "gangway"});
    script += "+" + std::to_string(kThroughAFastDoor) + " click " + At(boathouse_.at("key")) + "\n";
    script += "+" + std::to_string(kFlightFrames) + " click " + At(kFirstSlot) + "\n";
    script += "+20 move " + At(lockbox) + "\n+20 click " + At(lockbox) + "\n";
    script += "+40 move 512 100\n+20 move " + At(pearl) + "\n+20 click " + At(pearl) + "\n";
    const int opened = ClickFrame(3) + kThroughAFastDoor + kFlightFrames + 90;
    const int found = opened + 60 + 2 * kFramesOfVanishing;
    script += "+10 move 512 100\n" + Tap(found + 10 - LastFrame(script), ObjectMiddle(*this, "quay_gangway", "game2.xml"));
    const int back = LastFrame(script) + kThroughAFastDoor;
    const RunResult run = Run(back, {opened, found, back}, script + Move(10, {512, 100}));
    ExpectExit(run, kTutorialLines);
    constexpr uint32_t kPearlRgb = 0xB0A7A8;
    const Snapshot open(SnapshotPath(opened));
    const Snapshot stays(SnapshotPath(found));
    const Snapshot quay(SnapshotPath(back));
    ASSERT_TRUE(open.Loaded() && stays.Loaded() && quay.Loaded());
    // The pearl gone, the boathouse is still there, its gangway back (brown below its word).
    constexpr uint32_t kGangwayRgb = 0x8A6038;
    const Point gangway = ObjectMiddle(*this, "quay_gangway", "game2.xml");
    EXPECT_FALSE(stays.Near(pearl.x, pearl.y, kPearlRgb)) << "the pearl found";
    EXPECT_TRUE(stays.Near(gangway.x, gangway.y + 12, kGangwayRgb))
        << "the boathouse stays " << std::hex << stays.Rgb(gangway.x, gangway.y + 12);
    EXPECT_FALSE(quay.Near(gangway.x, gangway.y + 12, kGangwayRgb)) << "the boathouse has gone";
    // Over the gangway the quay is back, its shell still to find.
    const Point shell = middles_.at("shell");
    EXPECT_TRUE(IsBackground(quay.Rgb(512, 300))) << "the quay " << std::hex << quay.Rgb(512, 300);
    EXPECT_FALSE(IsBackground(quay.Rgb(shell.x, shell.y))) << "the shell " << std::hex << quay.Rgb(shell.x, shell.y);
    // The open lockbox is a frame around the pearl, whose pale grey shows where the closed lid was.
    EXPECT_TRUE(open.Near(pearl.x, pearl.y, kPearlRgb))
        << "the open lockbox shows the pearl: " << std::hex << open.Rgb(pearl.x, pearl.y);
}

// The boathouse's finds done (the jetty's key opens the lockbox on the pearl), Hint points at a
// door of a mini-game the level still has to play: its sparkle stands on one of the window
// openers (the master's office, a room with something to do, is farther from the middle).
TEST_F(HarbourE2eTest, AfterTheBoathousesFindsTheHintPointsAtAWindowOpener) {
    constexpr Point kFirstSlot{212 + 44 + 20, 708 + 12 + 12};
    constexpr Point kHintButton{896, 736};
    std::string script = ClickObjects({"rope", "bottle", "gangway"});
    script += "+" + std::to_string(kThroughAFastDoor) + " click " + At(boathouse_.at("key")) + "\n";
    script += "+420 click " + At(kFirstSlot) + "\n";
    script += "+20 move " + At(boathouse_.at("lockbox")) + "\n+20 click " + At(boathouse_.at("lockbox")) + "\n";
    script += "+40 move 512 100\n+20 move " + At(boathouse_.at("pearl")) + "\n+20 click " +
              At(boathouse_.at("pearl")) + "\n+10 move 512 100\n";
    const int before = LastFrame(script) + 60 + 2 * kFramesOfVanishing;
    script += std::to_string(before) + " move " + At(kHintButton) + "\n+10 click " + At(kHintButton) +
              "\n+10 move 512 100\n";
    const int after = LastFrame(script) + 30;
    const RunResult run = Run(after + 1, {before, after}, script);
    ExpectExit(run, kTutorialLines);
    const Snapshot plain(SnapshotPath(before));
    const Snapshot hinted(SnapshotPath(after));
    ASSERT_TRUE(plain.Loaded() && hinted.Loaded());
    const std::string main = ReadText(root_ / "game" / kHarbour / "main.xml");
    const std::string subgames = Between(main, "<n>2</n>", "</subgames>");
    std::vector<std::string> openers;
    for (size_t at = subgames.find("<subgame>"); at != std::string::npos; at = subgames.find("<subgame>", at + 1)) {
        const std::string entry = Between(subgames, "<subgame>", "</subgame>", at);
        if (entry.find("<mini_window>1</mini_window>") != std::string::npos) {
            openers.push_back(Between(entry, "<clk_object>", "</clk_object>"));
        }
    }
    ASSERT_FALSE(openers.empty());
    // The openers' white words are there before the hint; the sparkle adds to them.
    std::vector<std::string> sparkling;
    for (const std::string& opener : openers) {
        const Point at = ObjectMiddle(*this, opener, "game2.xml");
        if (hinted.SparklePixels(at, 32) > plain.SparklePixels(at, 32)) {
            sparkling.push_back(opener);
        }
    }
    EXPECT_EQ(sparkling.size(), 1u) << "window openers sparkling after the hint: " << testing::PrintToString(sparkling);
}

// The key dragged from the strip and let go over the lockbox opens it, as a click on the key
// and then on the box does.
TEST_F(HarbourE2eTest, TheKeyDraggedFromTheStripOntoTheLockboxOpensIt) {
    constexpr Point kFirstSlot{212 + 44 + 20, 708 + 12 + 12};
    constexpr int kFlightFrames = 420;
    const Point lockbox = boathouse_.at("lockbox");
    std::string script = ClickObjects({"rope", "bottle", "gangway"});
    script += "+" + std::to_string(kThroughAFastDoor) + " click " + At(boathouse_.at("key")) + "\n";
    script += Move(kFlightFrames, kFirstSlot) + "+10 down LBUTTON\n" + Move(10, {kFirstSlot.x + 40, kFirstSlot.y - 100}) +
              Move(10, lockbox) + "+10 up LBUTTON\n";
    const int opened = LastFrame(script) + 50;
    const RunResult run = Run(opened, {opened}, script + Move(10, {512, 100}));
    ExpectExit(run, kTutorialLines);
    const Snapshot open(SnapshotPath(opened));
    ASSERT_TRUE(open.Loaded());
    EXPECT_FALSE(open.Near(lockbox.x, lockbox.y, kClosedLockboxRgb))
        << "the lid is open " << std::hex << open.Rgb(lockbox.x, lockbox.y);
}

// The HUD's map and help buttons at the left end of the bottom panel (their places in the
// sample's layer 2: the right menu at (824, 704), the buttons at (-816, 16) and (-712, 16) in
// it), and the help's close button (at (196, 352) in the help at (252, 184)).
constexpr char kMapButton[] = "56 736";
constexpr char kHelpButton[] = "160 736";
constexpr char kHelpClose[] = "512 552";
// A point of the inventory strip in the bottom panel, and its colour there.
constexpr int kStripX = 350;
constexpr int kStripY = 736;
constexpr uint32_t kStripRgb = 0x2B2B3A;

// The player follows the tutorial: the bubble asks for the rope before the first click,
// for the bottle once the rope is found, and goes once the bottle is found too. Then the
// HUD's help button opens the help's first page; once it is closed the map button, dim as
// the player has no chart yet, opens nothing. The program quits there, and a second run of it
// continues on the quay with the rope and the bottle found.
TEST_F(HarbourE2eTest,
       TheTutorialEndsWhenRopeAndBottleAreFoundTheHudOpensHelpNotTheMapAndASecondRunContinues) {
    ASSERT_TRUE(middles_.count("rope") != 0 && middles_.count("bottle") != 0) << "the first game lists them";
    const int asksForRope = ClickFrame(1) - 1;
    const int asksForBottle = ClickFrame(2) - 1;
    const int ended = ClickFrame(2) + kFramesBetweenFinds;
    const int helpShown = ended + 70;
    const int mapShown = ended + 180;
    std::string script = ClickObjects({"rope", "bottle"});
    script += std::to_string(ended + 20) + " move " + kHelpButton + "\n+10 click " + kHelpButton + "\n";
    script += std::to_string(helpShown + 10) + " move " + kHelpClose + "\n+10 click " + kHelpClose + "\n";
    script += std::to_string(helpShown + 50) + " move " + kMapButton + "\n+10 click " + kMapButton + "\n";
    const RunResult run = Run(mapShown, {asksForRope, asksForBottle, ended, helpShown, mapShown}, script);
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
    EXPECT_TRUE(end.Near(kStripX, kStripY, kStripRgb))
        << "the strip " << std::hex << end.Rgb(kStripX, kStripY);

    const Snapshot help(SnapshotPath(helpShown));
    ASSERT_TRUE(help.Loaded());
    const uint32_t page = help.Rgb(512, 300);
    EXPECT_GT((page >> 16) & 0xFF, 0xC0u) << "the help's first page " << std::hex << page;
    EXPECT_GT((page >> 8) & 0xFF, 0xB0u) << std::hex << page;
    const Snapshot map(SnapshotPath(mapShown));
    ASSERT_TRUE(map.Loaded());
    EXPECT_FALSE(map.Near(512, 300, page)) << "the help has closed";
    EXPECT_TRUE(map.Near(kStripX, kStripY, kStripRgb))
        << "no location map over the strip " << std::hex << map.Rgb(kStripX, kStripY);

    // The tutorial goes on from its saved step: done, it asks for nothing again.
    const RunResult again = Run(kQuayShown, {kQuayShown}, kToPlayAgain);
    ExpectExit(again, {});
    const Snapshot quay(SnapshotPath(kQuayShown));
    ASSERT_TRUE(quay.Loaded());
    for (const auto& [type, middle] : middles_) {
        SCOPED_TRACE(type);
        const bool found = type == "rope" || type == "bottle";
        EXPECT_EQ(IsBackground(quay.Rgb(middle.x, middle.y)), found)
            << std::hex << quay.Rgb(middle.x, middle.y);
    }
}

// The HUD's hint button: the right menu at (824, 704), the button at (8, 16) in it, 128 by 32.
constexpr char kHintButton[] = "896 736";
// The won game waits wait_time_for_game_end (1.5 s), then the level end stores the
// sub-location completed.
constexpr int kFramesToLevelEnd = 200;

// The whole level with one hint used first: every listed object is found by clicks, the quay
// stays (its rooms stay open behind the gangway) and its walkway leads on; the walk's level
// completes, the player's progress is written, and the completed level hands over to the
// global map, whose picture covers the quay; the quay done, the pier's place is now open.
TEST_F(HarbourE2eTest, TheLevelEndsAfterEveryFindWithOneHintAndTheMapOpensThePier) {
    std::string script = std::string(kToPlay) + std::to_string(kQuayShown + 1) + " move " + kHintButton + "\n";
    script += "+10 click " + std::string(kHintButton) + "\n";
    const std::string clicks = ClickObjects(listed_);
    script += clicks.substr(clicks.find('\n', std::string(kToPlay).size()) + 1);
    const int stays = LastFrame(script) + kFramesOfVanishing;
    script += Move(kFramesOfVanishing, {512, 100}) + WalkOnToThePier(*this);
    const int found = LastFrame(script) + kWalkedOn - 140;
    const int ended = LastFrame(script) + kWalkedOn;
    const RunResult run = Run(ended, {stays, found, ended}, script);
    std::vector<std::string> lines = kTutorialLines;
    lines.push_back(kWalkedOnLine);
    ExpectExit(run, lines);
    const Snapshot quay(SnapshotPath(stays));
    ASSERT_TRUE(quay.Loaded());
    const Point gangway = ObjectMiddle(*this, "gangway");
    EXPECT_TRUE(quay.Near(gangway.x, gangway.y, 0x8A6038)) << "the quay with its gangway " << std::hex
                                                           << quay.Rgb(gangway.x, gangway.y);
    for (const int frame : {found, ended}) {
        SCOPED_TRACE(frame);
        const Snapshot end(SnapshotPath(frame));
        ASSERT_TRUE(end.Loaded());
        for (const auto& [type, middle] : middles_) {
            SCOPED_TRACE(type);
            EXPECT_TRUE(ShowsTheMap(end, middle)) << std::hex << end.Rgb(middle.x, middle.y);
        }
    }
    const Snapshot map(SnapshotPath(ended));
    const uint32_t backPixel = map.Rgb(512, 600);
    const uint32_t pier = map.Rgb(720, 340);
    EXPECT_TRUE(IsMapPicture(backPixel)) << "the map's picture " << std::hex << backPixel;
    EXPECT_GT(Channel(pier, 0), Channel(pier, 16) + 40) << "the pier's open place " << std::hex << pier;
    // OK goes on to the pier now: no red dot marks the quay as where to go; the map's one mark
    // over the quay is a plate saying that the game began there.
    constexpr uint32_t kRedDotRgb = 0xE04030;
    constexpr uint32_t kBegunPlateRgb = 0xF0E0B0;
    int red = 0;
    int plate = 0;
    for (int y = 250; y < 300; ++y) {
        for (int x = 200; x < 360; ++x) {
            red += map.Near(x, y, kRedDotRgb) ? 1 : 0;
            plate += map.Near(x, y, kBegunPlateRgb) ? 1 : 0;
        }
    }
    EXPECT_EQ(red, 0) << "a red dot by the quay";
    EXPECT_GT(plate, 1000) << "the plate above the quay";
    // The finds alone save the progress long before the end: only the level end marks the
    // walk's game finished in its sub-location's record, the quay's never.
    EXPECT_TRUE(WithSavedPlayer([](const CProfile& player) {
        const TLocationState* quay = player.progress.FindLocationState(0);
        return quay != nullptr && quay->numberSet.contains(9) && !quay->numberSet.contains(1);
    })) << "the progress written at the end names the walk's game finished";
}

// The pier's place on the map is open: blue, where a closed place is grey.
bool PierOpen(const Snapshot& map) {
    const uint32_t pier = map.Rgb(720, 340);
    return Channel(pier, 0) > Channel(pier, 16) + 40;
}

// The quay done, the pier stays open on every later start with that progress: the first save
// of a start (the map's OK) keeps the quay's done flag instead of writing the new run's unset
// one over it.
TEST_F(HarbourE2eTest, TheDoneQuayKeepsThePierOpenOnEveryLaterStart) {
    const std::string script = ClickObjects(listed_) + Move(kFramesOfVanishing, {512, 100}) +
                               WalkOnToThePier(*this) + Move(kWalkedOn, {512, 100});
    std::vector<std::string> lines = kTutorialLines;
    lines.push_back(kWalkedOnLine);
    ExpectExit(Run(LastFrame(script), {}, script), lines);
    const int mapShown = kMapOk - 1;
    for (const int start : {2, 3}) {
        SCOPED_TRACE("start " + std::to_string(start));
        const RunResult run = Run(kGameShown, {mapShown}, kToPlayAgain);
        ExpectExit(run, {});
        const Snapshot map(SnapshotPath(mapShown));
        ASSERT_TRUE(map.Loaded());
        EXPECT_TRUE(IsMapPicture(map.Rgb(512, 600))) << std::hex << map.Rgb(512, 600);
        EXPECT_TRUE(PierOpen(map)) << "the pier's place " << std::hex << map.Rgb(720, 340);
    }
}

// The walkway is roped off until the quay's list is found: clicked once the tutorial's rope and
// bottle are found, it leaves the player on the quay and its panel says why. The shell found
// opens it, and it stays open over a trip over the gangway and back and over a restart: the
// next run walks on to the pier from the quay.
TEST_F(HarbourE2eTest, TheWalkwayOpensOnceTheQuaysListIsFoundAndStaysOpenOverAGangwayTripAndARestart) {
    constexpr Point kRest{512, 100};
    constexpr uint32_t kOpenRgb = 0x8A6038;
    constexpr uint32_t kBarredRgb = 0x5A4838;
    // The panel slides in, stays four seconds and slides back.
    constexpr int kPanelGone = 330;
    const Point walkway = ObjectMiddle(*this, "pier_walkway");
    const Point plank{walkway.x, walkway.y + 12};  // below the walkway's words
    std::string script = ClickObjects({"rope", "bottle"}) + Move(10, kRest) + Tap(20, walkway) + Move(10, kRest);
    const int barred = LastFrame(script) + 50;
    script += Move(kPanelGone, kRest) + Tap(10, ObjectMiddle(*this, "shell")) + Move(10, kRest) +
              CloseTheQuaysListDialogs() + Move(40, kRest);
    const int opened = LastFrame(script);
    script += Tap(20, ObjectMiddle(*this, "gangway")) + Move(kThroughAFastDoor, kRest);
    const int inBoathouse = LastFrame(script);
    script += Tap(10, ObjectMiddle(*this, "quay_gangway", "game2.xml")) + Move(kThroughAFastDoor, kRest);
    const int back = LastFrame(script);
    const RunResult run = Run(back, {barred, opened, inBoathouse, back}, script);
    ExpectExit(run, kTutorialLines);
    const Snapshot roped(SnapshotPath(barred));
    ASSERT_TRUE(roped.Loaded());
    EXPECT_TRUE(roped.Near(plank.x, plank.y, kBarredRgb)) << "the rope across " << std::hex << roped.Rgb(plank.x, plank.y);
    EXPECT_TRUE(IsBackground(roped.Rgb(512, 300))) << "still the quay " << std::hex << roped.Rgb(512, 300);
    EXPECT_TRUE(roped.Near(720, 28, 0x3A2E1C)) << "the walkway's panel " << std::hex << roped.Rgb(720, 28);
    EXPECT_GT(roped.LightPixels({292, 32}, {440, 60}), 20) << "the panel's words";
    for (const int frame : {opened, back}) {
        SCOPED_TRACE(frame);
        const Snapshot quay(SnapshotPath(frame));
        ASSERT_TRUE(quay.Loaded());
        EXPECT_TRUE(IsBackground(quay.Rgb(512, 300))) << "the quay " << std::hex << quay.Rgb(512, 300);
        EXPECT_TRUE(quay.Near(plank.x, plank.y, kOpenRgb)) << "the open walkway " << std::hex << quay.Rgb(plank.x, plank.y);
    }
    const Snapshot boathouse(SnapshotPath(inBoathouse));
    ASSERT_TRUE(boathouse.Loaded());
    const Point gangwayBack = ObjectMiddle(*this, "quay_gangway", "game2.xml");
    EXPECT_TRUE(boathouse.Near(gangwayBack.x, gangwayBack.y + 12, kOpenRgb))
        << "the boathouse's gangway back " << std::hex << boathouse.Rgb(gangwayBack.x, gangwayBack.y + 12);

    const std::string again = std::string(kToPlayAgain) + Move(kQuayShown + 20 - LastFrame(kToPlayAgain), kRest) +
                              WalkOnToThePier(*this);
    const int ended = LastFrame(again) + kWalkedOn;
    const RunResult restarted = Run(ended, {kQuayShown, ended}, again);
    ExpectExit(restarted, {kWalkedOnLine});
    const Snapshot quay(SnapshotPath(kQuayShown));
    ASSERT_TRUE(quay.Loaded());
    EXPECT_TRUE(quay.Near(plank.x, plank.y, kOpenRgb)) << "open after the restart " << std::hex << quay.Rgb(plank.x, plank.y);
    const Snapshot map(SnapshotPath(ended));
    ASSERT_TRUE(map.Loaded());
    EXPECT_TRUE(IsMapPicture(map.Rgb(512, 600))) << std::hex << map.Rgb(512, 600);
    EXPECT_TRUE(PierOpen(map)) << "the pier's place " << std::hex << map.Rgb(720, 340);
}

// The jetty (a room of the quay's sub-location) played through from its start: its one rope
// ends its list, but the pier waits for the quay itself.
class JettyRunTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 4; }
};

TEST_F(JettyRunTest, TheJettysListLeavesThePierClosed) {
    const std::string script = ToScene() + PlayTheJetty(*this) + Move(kFramesToLevelEnd, kOutside);
    ExpectExit(Run(LastFrame(script), {}, script), {"Find game 4: the level is complete"});
    const int mapShown = kMapOk - 1;
    const RunResult again = Run(mapShown, {mapShown}, kToPlayAgain);
    ExpectExit(again, {});
    const Snapshot map(SnapshotPath(mapShown));
    ASSERT_TRUE(map.Loaded());
    EXPECT_TRUE(IsMapPicture(map.Rgb(512, 600))) << std::hex << map.Rgb(512, 600);
    EXPECT_FALSE(PierOpen(map)) << "the pier's place " << std::hex << map.Rgb(720, 340);
}

// The chest on the quay opens its inside in the mini window (game 10, a find game of its own):
// once the tutorial's rope and bottle are found, a click on the chest opens it, a click on
// the pearl inside finds it, and the finished window closes over the quay again.
TEST_F(HarbourE2eTest, TheChestOpensItsInsideInTheMiniWindowWhereThePearlIsFound) {
    const Point chest = ObjectMiddle(*this, "chest");
    const Point pearl = ObjectMiddle(*this, "pearl", "game10.xml");
    const int chestClick = ClickFrame(3);
    // The window takes well over a second to fade in; nothing inside is picked before.
    const int pearlClick = chestClick + 2 * kFramesBetweenFinds;
    const int closed = pearlClick + kFramesOfVanishing;
    const int beforeChest = chestClick - 20;
    const int windowOpen = pearlClick - 12;
    std::string script = ClickObjects({"rope", "bottle"});
    script += std::to_string(chestClick - 10) + " move " + At(chest) + "\n";
    script += std::to_string(chestClick) + " click " + At(chest) + "\n";
    script += std::to_string(pearlClick - 10) + " move " + At(pearl) + "\n";
    script += std::to_string(pearlClick) + " click " + At(pearl) + "\n";
    script += std::to_string(pearlClick + 10) + " move 512 100\n";
    const RunResult run = Run(closed, {beforeChest, windowOpen}, script);
    std::vector<std::string> lines = kTutorialLines;
    lines.insert(lines.end(),
                 {"Sub-game window: game 10 opens over game 1", "Find game 10: the level is complete",
                  "Sub-game window: game 10 is finished"});
    ExpectExit(run, lines);
    // The window's picture shows the pearl (a white disc) over the quay.
    const Snapshot before(SnapshotPath(beforeChest));
    const Snapshot open(SnapshotPath(windowOpen));
    ASSERT_TRUE(before.Loaded() && open.Loaded());
    const uint32_t quay = before.Rgb(pearl.x, pearl.y);
    const uint32_t shown = open.Rgb(pearl.x, pearl.y);
    EXPECT_GT((shown >> 16) & 0xFF, ((quay >> 16) & 0xFF) + 0x40) << std::hex << quay << " then " << shown;
}

// The chest's window left by a click outside opens again from the chest, whose pearl is then
// found: the chest keeps its closed picture until its inside is solved, and only then turns to
// its open one on the quay.
TEST_F(HarbourE2eTest, TheChestLeftByAClickOutsideOpensAgain) {
    const Point chest = ObjectMiddle(*this, "chest");
    const std::string leftOutside = ClickObjects({"rope", "bottle"}) + Tap(30, chest) +
                                    Tap(kWindowFade + 30, kOutside) + Move(kWindowFade + 30, {512, 100});
    const std::string script = leftOutside + Tap(20, chest) +
                               Tap(2 * kFramesBetweenFinds, ObjectMiddle(*this, "pearl", "game10.xml")) +
                               Move(kFramesOfVanishing, {512, 100});
    const int shut = LastFrame(leftOutside) + 10;
    const int opened = LastFrame(script) + 60;
    std::vector<std::string> lines = kTutorialLines;
    lines.insert(lines.end(),
                 {"Sub-game window: game 10 opens over game 1", "Sub-game window: game 10 opens over game 1",
                  "Find game 10: the level is complete", "Sub-game window: game 10 is finished"});
    ExpectExit(Run(opened, {shut, opened}, script), lines);
    // The chest's pictures (demo/imagegen.txt), 64 by 48 about its middle: panels of one border
    // colour, the closed one brown inside, the open one golden.
    constexpr uint32_t kClosedInside = 0xA0703C;
    constexpr uint32_t kOpenInside = 0xF0C060;
    constexpr int kMostOfIt = 64 * 48 / 3;
    const Point corner{chest.x - 32, chest.y - 24};
    constexpr Point kChestSize{64, 48};
    const auto pixels = [&](const Snapshot& shot, uint32_t rgb) {
        return shot.PixelsWhere(corner, kChestSize, [rgb](uint32_t seen) { return NearRgb(seen, rgb); });
    };
    const Snapshot left(SnapshotPath(shut));
    const Snapshot solved(SnapshotPath(opened));
    ASSERT_TRUE(left.Loaded() && solved.Loaded());
    EXPECT_GT(pixels(left, kClosedInside), kMostOfIt) << "the chest left unsolved is still closed";
    EXPECT_EQ(pixels(left, kOpenInside), 0);
    EXPECT_EQ(pixels(solved, kClosedInside), 0) << "the chest solved is closed no more";
    EXPECT_GT(pixels(solved, kOpenInside), kMostOfIt) << "the chest solved shows its open picture";
}

// The hint button pressed while the chest's window is open gives the hint and leaves the
// window open: its pearl is found there afterwards, with no second opening of the chest.
TEST_F(HarbourE2eTest, HintWhileTheChestsWindowIsOpenKeepsItOpen) {
    constexpr Point kHintButton{896, 736};
    const std::string script = ClickObjects({"rope", "bottle"}) + Tap(30, ObjectMiddle(*this, "chest")) +
                               Tap(kWindowFade + 30, kHintButton) + Move(10, {512, 100}) +
                               Tap(60, ObjectMiddle(*this, "pearl", "game10.xml")) + Move(kFramesOfVanishing, {512, 100});
    std::vector<std::string> lines = kTutorialLines;
    lines.insert(lines.end(), {"Sub-game window: game 10 opens over game 1", "Find game 10: the level is complete",
                               "Sub-game window: game 10 is finished"});
    ExpectExit(Run(LastFrame(script) + 10, {}, script), lines);
}

// A window solved after the tutorial's end does not bring the tutorial back: once the word
// search is solved, neither the lifebuoy's window opened and closed nor the next run asks for
// the rope again, and the quay's objects still take clicks: the compass opens its window, and
// in the next run the shell, the quay's last find, opens its walkway on to the pier.
TEST_F(HarbourE2eTest, ASolvedWindowLeavesTheTutorialDoneInThisRunAndTheNext) {
    std::string first = ClickObjects({"rope", "bottle"}) + FindTheLogbooksWords(*this) +
                        Move(kFinishedWindowCloses, kOutside) + Tap(10, LifebuoyMiddle(*this)) +
                        Tap(kWindowFade + 30, kOutside) + Move(kWindowFade + 60, {512, 100});
    const int afterTheLifebuoy = LastFrame(first);
    first += Tap(10, CompassMiddle(*this)) + Move(10, kOutside);
    std::vector<std::string> lines = kTutorialLines;
    for (const std::string& line : SolvedInWindow(13, 1)) {
        lines.push_back(line);
    }
    lines.insert(lines.end(), {"Sub-game window: game 12 opens over game 1",
                               "Sub-game window: game 11 opens over game 1"});
    ExpectExit(Run(LastFrame(first) + 10, {afterTheLifebuoy}, first), lines);
    ExpectNoBubble(afterTheLifebuoy);

    const int bubbleDue = kQuayShown + 120;
    const std::string again = std::string(kToPlayAgain) + std::to_string(bubbleDue) + " move 512 100\n" +
                              Tap(10, middles_.at("shell")) + Move(10, {512, 100}) + CloseTheQuaysListDialogs() +
                              WalkOnToThePier(*this);
    ExpectExit(Run(LastFrame(again) + kWalkedOn, {bubbleDue}, again), {kWalkedOnLine});
    ExpectNoBubble(bubbleDue);
}

// A progress saved with the tutorial's first step although the rope and the bottle were found
// (as a window's script once left it): each step asks for an object already taken and closes
// at once, so the bubble is gone a second later and the shell takes its click.
TEST_F(HarbourE2eTest, ASavedTutorialStepWhoseObjectIsTakenClosesByItself) {
    const std::string first = ClickObjects({"rope", "bottle"}) + Move(30, {512, 100});
    ExpectExit(Run(LastFrame(first) + 10, {}, first), kTutorialLines);
    ASSERT_TRUE(WithSavedPlayer([](CProfile& player) {
        TLocationState& quay = player.progress.locationStates[0];
        EXPECT_EQ(quay.gameValue, 2) << "the tutorial's saved step";
        quay.gameValue = 0;
        return player.SaveProgress();
    }));
    const int bubbleGone = kQuayShown + 120;
    const std::string again = std::string(kToPlayAgain) + std::to_string(bubbleGone) + " move 512 100\n" +
                              Tap(10, middles_.at("shell")) + Move(10, {512, 100}) + CloseTheQuaysListDialogs() +
                              WalkOnToThePier(*this);
    std::vector<std::string> lines = kTutorialLines;
    lines.push_back(kWalkedOnLine);
    ExpectExit(Run(LastFrame(again) + kWalkedOn, {bubbleGone}, again), lines);
    ExpectNoBubble(bubbleGone);
}

// The quay's walkway taken, the pier's first game shows the global map, whose OK enters the
// pier; its three objects found, the silhouettes follow (the pier's games are played one after
// another) and are found too.
TEST_F(HarbourE2eTest, TheQuayLeadsThroughTheMapToThePierAndItsFirstVariant) {
    std::string script = ClickObjects(listed_) + WalkOnToThePier(*this);
    const int mapOk = LastFrame(script) + kWalkedOn;
    const int pierShown = mapOk + 200;
    script += std::to_string(mapOk - 10) + " move 944 656\n";
    script += std::to_string(mapOk) + " click 944 656\n";
    int frame = pierShown;
    for (const char* scene : {"../sub1/game30.xml", "../sub1/game20.xml"}) {
        for (const std::string& type : listed_) {
            const Point at = ObjectMiddle(*this, type, scene);
            frame += kFramesBetweenFinds + 10;
            script += std::to_string(frame - 10) + " move " + At(at) + "\n";
            script += std::to_string(frame) + " click " + At(at) + "\n";
        }
        script += std::to_string(frame + 10) + " move 512 100\n";
        // The found objects vanish, the level ends after its wait and the next game fades in.
        frame += kFramesOfVanishing + 200;
    }
    const RunResult run = Run(frame - 200, {mapOk - 5, pierShown}, script);
    std::vector<std::string> lines = kTutorialLines;
    lines.insert(lines.end(), {kWalkedOnLine, "Find game 30: the level is complete",
                               "Find game 20: the level is complete"});
    ExpectExit(run, lines);
    // The map's picture is up before its OK; the pier's, not the map's, once its game plays.
    const Snapshot map(SnapshotPath(mapOk - 5));
    ASSERT_TRUE(map.Loaded());
    EXPECT_TRUE(IsMapPicture(map.Rgb(512, 600))) << std::hex << map.Rgb(512, 600);
    const Snapshot pier(SnapshotPath(pierShown));
    ASSERT_TRUE(pier.Loaded());
    EXPECT_TRUE(IsBackground(pier.Rgb(512, 100))) << std::hex << pier.Rgb(512, 100);
}

// What the player sees of the logbook: the quay's tutorial done, the logbook opened.
class LogbookViewTest : public HarbourE2eTest {
protected:
    // The script up to the word search open and faded in; opened_ is its first frame.
    std::string OpenTheLogbook() {
        std::string script = ClickObjects({"rope", "bottle"});
        script += std::to_string(LastFrame(script) + 120) + " move 512 100\n";
        script += Tap(30, ObjectMiddle(*this, "logbook"));
        opened_ = LastFrame(script) + kWindowFade + 30;
        return script;
    }

    int opened_ = 0;
};

// The ink of a letter: dark, where the grid's cells are cream.
bool IsInk(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) < 0xA0 && ((rgb >> 8) & 0xFF) < 0x80;
}

// The word search shows its sixteen letters, each in its 40-pixel cell, the words to find
// over the strip and under the grid how a word is marked, and the quay stays drawn around
// the small window in every frame: the shell still to find and the compass.
TEST_F(LogbookViewTest, TheWordSearchShowsItsLettersOverTheQuay) {
    const std::string script = OpenTheLogbook();
    const std::vector<int> frames = {opened_, opened_ + 1, opened_ + 2};
    const RunResult run = Run(opened_ + 3, frames, script);
    std::vector<std::string> lines = kTutorialLines;
    lines.push_back("Sub-game window: game 13 opens over game 1");
    ExpectExit(run, lines);
    const Point field = Field("Subs/sub13/words.xml");
    for (const int frame : frames) {
        SCOPED_TRACE(frame);
        const Snapshot shot(SnapshotPath(frame));
        ASSERT_TRUE(shot.Loaded());
        for (int cell = 0; cell < 16; ++cell) {
            int ink = 0;
            for (int y = 4; y < 36; ++y) {
                for (int x = 4; x < 36; ++x) {
                    ink +=
                        IsInk(shot.Rgb(field.x + 40 * (cell % 4) + x, field.y + 40 * (cell / 4) + y)) ? 1 : 0;
                }
            }
            EXPECT_GT(ink, 15) << "no letter in cell " << cell;
        }
        EXPECT_GT(ListLetterPixels(shot), 60) << "the words to find";
        // The window's back at (392, 244) carries its two lines 230 below its top.
        EXPECT_GT(shot.LightPixels({412, 474}, {200, 40}, 0xA0), 60) << "the rule under the grid";
        for (const char* type : {"shell", "compass"}) {
            const Point at = ObjectMiddle(*this, type);
            EXPECT_FALSE(IsBackground(shot.Rgb(at.x, at.y)))
                << type << " " << std::hex << shot.Rgb(at.x, at.y);
        }
    }
}

// A click outside the word search closes it without ending the quay's level: the shell is
// still to find, and once found it ends the level.
TEST_F(LogbookViewTest, AClickOutsideClosesTheWordSearchAndTheQuayPlaysOn) {
    const std::string opened = OpenTheLogbook();
    const std::string closed = opened + std::to_string(opened_) + " click " + At(kOutside) + "\n" +
                               Move(kWindowFade + 60, {512, 100});
    std::vector<std::string> lines = kTutorialLines;
    lines.push_back("Sub-game window: game 13 opens over game 1");
    const int closedFrame = LastFrame(closed);
    const RunResult left = Run(closedFrame + 10, {closedFrame}, closed);
    ExpectExit(left, lines);
    // The bottom list names the shell again, as before the window opened.
    const Snapshot after(SnapshotPath(closedFrame));
    ASSERT_TRUE(after.Loaded());
    EXPECT_GT(ListLetterPixels(after), 20) << "the list's names after the window closed";

    // The same from a new player's first run, the shell clicked once the window has closed: the
    // list done, the walkway leads on.
    ForgetUserData();
    const std::string found = closed + Tap(10, ObjectMiddle(*this, "shell")) + Move(10, {512, 100}) +
                              CloseTheQuaysListDialogs() + WalkOnToThePier(*this);
    const RunResult run = Run(LastFrame(found) + kWalkedOn, {}, found);
    lines.push_back(kWalkedOnLine);
    ExpectExit(run, lines);
}

// The hidden-object screen's decorations (its scene file's animations) show over the quay:
// the card back placed on the sky is seen there once the quay is shown, the sky beside it
// still plain.
TEST_F(HarbourE2eTest, TheLocationScreensDecorationsShowOverTheScene) {
    constexpr Point kCardAt{100, 40};
    constexpr Point kCardMiddle{kCardAt.x + 32, kCardAt.y + 32};
    std::ofstream(root_ / "game" / "Data" / "Scripts" / "Scenes" / "HidingAnim.xml", std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Animations><Objects><object>"
           "<name>card_back</name><position><x>"
        << kCardAt.x << "</x><y>" << kCardAt.y
        << "</y></position><rotation>0</rotation><hide>0</hide><type>1</type>"
           "<anim_idle>0</anim_idle><anim_begin>0</anim_begin><under_gui>0</under_gui>"
           "</object></Objects></Animations>\n";
    const std::string script = std::string(kToPlay) + std::to_string(kQuayShown - 10) + " move 512 316\n";
    const RunResult run = Run(kQuayShown + 1, {kQuayShown}, script);
    ExpectExit(run, {kTutorialLines.front()});
    const Snapshot quay(SnapshotPath(kQuayShown));
    ASSERT_TRUE(quay.Loaded());
    const uint32_t sky = quay.Rgb(kCardAt.x - 20, kCardMiddle.y);
    EXPECT_TRUE(IsBackground(sky)) << std::hex << sky;
    // The card back is a darker blue than the sky, in a cream frame.
    EXPECT_FALSE(quay.Near(kCardMiddle.x, kCardMiddle.y, sky))
        << "the card back under the game's picture: " << std::hex << quay.Rgb(kCardMiddle.x, kCardMiddle.y);
}

// The hint button, once the tutorial lets go, makes the hint's sparkle appear at the shell,
// the one object left to find; the spent button's clips then give way to its grey charge bar.
TEST_F(HarbourE2eTest, TheHintSparklesAtTheShell) {
    const std::string script = HintAfterTheTutorial();
    const int before = LastFrame(script) - 20;
    const int after = LastFrame(script) + 30;
    const int charging = after + 120;
    const RunResult run = Run(charging + 1, {before, after, charging}, script);
    ExpectExit(run, kTutorialLines);
    EXPECT_TRUE(HeardFrom(before).contains(kHintSound)) << "the hint's sound at the player's volume";
    const Point shell = ObjectMiddle(*this, "shell");
    const Snapshot plain(SnapshotPath(before));
    const Snapshot hinted(SnapshotPath(after));
    ASSERT_TRUE(plain.Loaded());
    ASSERT_TRUE(hinted.Loaded());
    EXPECT_EQ(plain.SparklePixels(shell), 0);
    EXPECT_GT(hinted.SparklePixels(shell), 0);

    // The button (right menu at 824, 704; the button at 36, 16 in it, 128 by 32): blue until the
    // hint, then the charge's grey bar with its words in its place.
    const Snapshot spent(SnapshotPath(charging));
    ASSERT_TRUE(spent.Loaded());
    constexpr Point kButtonAt{862, 722};
    constexpr Point kButtonSize{124, 28};
    const auto blue = [](uint32_t rgb) { return (rgb & 0xFF) > ((rgb >> 16) & 0xFF) + 0x60; };
    const auto grey = [](uint32_t rgb) {
        const int r = static_cast<int>(rgb >> 16), b = static_cast<int>(rgb & 0xFF);
        return r > 0x60 && std::abs(r - b) < 0x18;
    };
    EXPECT_GT(plain.PixelsWhere(kButtonAt, kButtonSize, blue), 2000) << "the button";
    EXPECT_EQ(spent.PixelsWhere(kButtonAt, kButtonSize, blue), 0) << "no button while it charges";
    EXPECT_GT(spent.PixelsWhere(kButtonAt, kButtonSize, grey), 2000) << "the charge's grey bar in its place";
    EXPECT_GT(spent.LightPixels(kButtonAt, kButtonSize, 0xF0), 20) << "its words";
}

// A player who turned the effects down to 0 hears none on the quay: neither the finds nor the
// hint, while the harbour's track plays at the music's volume.
TEST_F(HarbourE2eTest, WithTheSoundVolumeAt0NoEffectIsHeard) {
    const std::filesystem::path params = root_ / "game" / "Data" / "Game_Param.xml";
    std::string text = ReadText(params);
    const std::string volume = "<sound_volume>80</sound_volume>";
    ASSERT_NE(text.find(volume), std::string::npos);
    text.replace(text.find(volume), volume.size(), "<sound_volume>0</sound_volume>");
    std::ofstream(params, std::ios::binary | std::ios::trunc) << text;
    const std::string script = HintAfterTheTutorial();
    const RunResult run = Run(LastFrame(script) + 60, {}, script);
    ExpectExit(run, kTutorialLines);
    const std::set<std::string> heard = HeardFrom(kQuayShown - 100);
    EXPECT_TRUE(heard.contains("Data/Sounds/Music/harbour.ogg")) << "the track";
    for (const std::string& name : heard) {
        EXPECT_TRUE(name.starts_with("Data/Sounds/Music/")) << name << " heard at volume 0";
    }
}

// While the tutorial's bubble asks for the rope, the hint sparkles at the rope too, not at the
// bottle nearer the middle of the screen.
TEST_F(HarbourE2eTest, TheHintDuringTheTutorialSparklesAtTheRopeItAsksFor) {
    constexpr Point kHintButton{896, 736};
    // The bubble shows a second into the game.
    const int before = kQuayShown + 90;
    const std::string script = std::string(kToPlay) + std::to_string(before) + " move " + At(kHintButton) +
                               "\n+10 click " + At(kHintButton) + "\n+10 move 512 100\n";
    const int after = LastFrame(script) + 30;
    const RunResult run = Run(after + 1, {before, after}, script);
    ExpectExit(run, {kTutorialLines.front()});
    const Point rope = middles_.at("rope");
    const Point bottle = middles_.at("bottle");
    const Point centre{512, 384};
    const auto distance = [&centre](Point p) { return std::hypot(p.x - centre.x, p.y - centre.y); };
    ASSERT_LT(distance(bottle), distance(rope)) << "the bottle is the listed object nearest the middle";
    const Snapshot plain(SnapshotPath(before));
    const Snapshot hinted(SnapshotPath(after));
    ASSERT_TRUE(plain.Loaded());
    ASSERT_TRUE(hinted.Loaded());
    EXPECT_EQ(plain.SparklePixels(rope), 0);
    EXPECT_GT(hinted.SparklePixels(rope), 0) << "the rope the tutorial asks for";
    EXPECT_EQ(hinted.SparklePixels(bottle), 0) << "not the bottle";
}

// The log lines of the player's files: any of them after a kill means a file the next start
// could not read as it was written.
std::vector<std::string> UserFileLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Progress:", 0) == 0 || line.rfind("Profile", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Killed twenty times at random moments of a scripted play, each run going on from what the
// one before left, the game never leaves a progress file that fails to load: the next start
// reads it without a complaint, and a last run ends in order, going on in the boathouse the
// first run's gangway led to. The moments spread over the time the whole play takes on this
// machine: start, menu, map and the quay's finds, at which the progress is written.
TEST_F(HarbourE2eTest, KilledAtRandomMomentsItLeavesAProgressThatLoads) {
    const std::string clicks = ClickObjects({"rope", "bottle", "gangway"});
    const std::string again = kToPlayAgain + clicks.substr(std::string(kToPlay).size());
    const auto start = std::chrono::steady_clock::now();
    const RunResult whole = Run(LastFrame(clicks) + kThroughAFastDoor, {}, clicks);
    const auto play =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    const fs::path progress = Profiles() / "Anna" / "Anna.save";
    ASSERT_FALSE(ReadText(progress).empty()) << "the finds' progress written";
    // A fixed seed, so that a failure repeats.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int64_t> moment(play.count() / 10, play.count());
    constexpr int kEndless = 1000000;
    for (int i = 0; i < 20; ++i) {
        const pid_t run = StartHeadless(kEndless, again);
        ASSERT_GT(run, 0);
        const std::chrono::milliseconds lifetime(moment(random));
        std::this_thread::sleep_for(lifetime);
        const RunResult killed = Kill(run);
        SCOPED_TRACE("run " + std::to_string(i) + " killed after " + std::to_string(lifetime.count()) +
                     " ms");
        EXPECT_EQ(UserFileLines(killed.log), std::vector<std::string>{});
    }
    EXPECT_FALSE(ReadText(progress).empty()) << "a progress file left";
    const RunResult last = Run(kQuayShown, {kQuayShown}, kToPlayAgain);
    EXPECT_EQ(last.exitCode, 0) << last.output;
    EXPECT_EQ(UserFileLines(last.log), std::vector<std::string>{});
    // The gangway found led to the boathouse, where the last run goes on: its closed lockbox
    // and its list's one name, the pearl.
    const Snapshot resumed(SnapshotPath(kQuayShown));
    ASSERT_TRUE(resumed.Loaded());
    const Point lockbox = boathouse_.at("lockbox");
    EXPECT_TRUE(resumed.Near(lockbox.x, lockbox.y, kClosedLockboxRgb))
        << "the boathouse's lockbox " << std::hex << resumed.Rgb(lockbox.x, lockbox.y);
    EXPECT_GT(ListLetterPixels(resumed), 20) << "the boathouse's list";
}

// The quay played in orders drawn from a seed. Each step opens one of its windows and leaves
// it (the word search or the chest solved, a mini-game skipped, any of them left by a click
// outside), walks through the rooms behind the gangway, or quits and starts the program
// again. A walk finishes each room's list before it walks on: the boathouse's pearl (its key
// on the lockbox), then up the ladder the net loft's shell, down its hatch and back over the
// gangway; a later walk passes the finished rooms, which stay open, the same way. After every
// step the tutorial has not come back (no bubble over the quay, no step logged again) and the
// shell is still listed; after a walk's climb the loft is shown; the next window's open
// (logged) shows that the quay still takes clicks; and in the end the shell, the quay's last
// find, ends its level and the map opens the pier. A plain run plays two seeds;
// KELMORA_HARBOUR_SEEDS=n plays seeds 1 to n, KELMORA_HARBOUR_SEED=s seed s alone.
class QuayOrdersTest : public HarbourE2eTest {
protected:
    enum class Leave { kSolve, kSkip, kOutside, kWalk };
    struct Window {
        const char* opener;
        int game;
        std::vector<Leave> ways;
        bool done = false;
    };
    // One process of the play: its script, its log lines and the frames after each step, each
    // with whether the shell is still listed then.
    struct Process {
        std::string script;
        std::vector<std::string> lines;
        std::vector<std::pair<int, bool>> steps;
        // The frames at which the loft is shown, and whether its shell is still there.
        std::vector<std::pair<int, bool>> lofts;
    };

    static std::vector<unsigned> Seeds() {
        if (const char* seed = std::getenv("KELMORA_HARBOUR_SEED")) {
            return {static_cast<unsigned>(std::strtoul(seed, nullptr, 10))};
        }
        const char* count = std::getenv("KELMORA_HARBOUR_SEEDS");
        const unsigned seeds = count != nullptr ? static_cast<unsigned>(std::strtoul(count, nullptr, 10)) : 2;
        std::vector<unsigned> all;
        for (unsigned seed = 1; seed <= seeds; ++seed) {
            all.push_back(seed);
        }
        return all;
    }

    void Play(unsigned seed) {
        std::mt19937 draw(seed);
        std::vector<Window> windows = {{"chest", 10, {Leave::kSolve, Leave::kOutside}},
                                       {"compass", 11, {Leave::kSkip, Leave::kOutside}},
                                       {"lifebuoy", 12, {Leave::kSkip, Leave::kOutside}},
                                       {"logbook", 13, {Leave::kSolve, Leave::kSkip, Leave::kOutside}},
                                       {"gangway", 2, {Leave::kWalk}}};
        bool roomsFinished = false;
        Process process{ClickObjects({"rope", "bottle"}) + Move(30, kOnTheQuay), kTutorialLines, {}, {}};
        std::string order;
        const int steps = 3 + static_cast<int>(draw() % 3);
        // The quay stays open once its list is done: the shell may be its first find of all.
        const int shellStep = static_cast<int>(draw() % static_cast<unsigned>(steps + 1));
        bool shellFound = false;
        bool restarted = true;
        for (int step = 0; step < steps; ++step) {
            if (step == shellStep) {
                FindTheShell(process, order);
                shellFound = true;
            }
            std::vector<Window*> open;
            for (Window& window : windows) {
                if (!window.done || window.game == 2) {
                    open.push_back(&window);
                }
            }
            if (!restarted && draw() % 4 == 0) {
                order += " restart,";
                FinishProcess(process, order);
                process = {std::string(kToPlayAgain) + std::to_string(kQuayShown + 1) + " move " +
                               At(kOnTheQuay) + "\n",
                           {},
                           {},
                           {}};
                restarted = true;
                continue;
            }
            Window& window = *open[draw() % open.size()];
            const Leave way = window.ways[draw() % window.ways.size()];
            order += std::string(" ") + window.opener + kWayNames[static_cast<int>(way)] + ",";
            if (way == Leave::kWalk) {
                process.script += WalkThroughTheRooms(roomsFinished, &process.lofts, process.script);
            } else {
                process.script += StepScript(window, way);
            }
            const std::vector<std::string> lines = way == Leave::kWalk ? std::vector<std::string>{} : StepLines(window, way);
            roomsFinished = roomsFinished || way == Leave::kWalk;
            process.lines.insert(process.lines.end(), lines.begin(), lines.end());
            process.steps.emplace_back(LastFrame(process.script), !shellFound);
            window.done = way != Leave::kOutside && way != Leave::kWalk;
            restarted = false;
        }
        if (!shellFound) {
            FindTheShell(process, order);
        }
        order += " the walkway";
        process.script += Move(kFramesOfVanishing, kOnTheQuay) + WalkOnToThePier(*this);
        process.lines.push_back(kWalkedOnLine);
        const int map = LastFrame(process.script) + kWalkedOn;
        FinishProcess(process, order, map);
        const Snapshot shot(SnapshotPath(map));
        ASSERT_TRUE(shot.Loaded());
        EXPECT_TRUE(IsMapPicture(shot.Rgb(512, 600)) && PierOpen(shot))
            << order << ": the map with the pier open " << std::hex << shot.Rgb(720, 340);
    }

private:
    static constexpr Point kOnTheQuay{512, 100};
    static constexpr Point kSkip{63, 16};

    // The quay's last find: its dialogs say that the walkway leads on, and the quay stays.
    void FindTheShell(Process& process, std::string& order) const {
        order += " the shell,";
        process.script += Tap(10, middles_.at("shell")) + Move(10, kOnTheQuay) + CloseTheQuaysListDialogs();
    }

    static constexpr const char* kWayNames[] = {" solved", " skipped", " left", " walked"};
    // The strip's first slot (its place and hot spot in the sample's layer 2), where the
    // boathouse's key lands, and the frames of its flight.
    static constexpr Point kFirstSlot{212 + 44 + 20, 708 + 12 + 12};
    static constexpr int kKeyFlies = 420;

    // Over the gangway into the boathouse and up to the loft, down again and back to the quay;
    // on the first walk each room's list is finished before the walk goes on. `lofts` gets the
    // frame at which the loft is shown, the walk going on from the script `before`.
    [[nodiscard]] std::string WalkThroughTheRooms(bool finished, std::vector<std::pair<int, bool>>* lofts,
                                                  const std::string& before) const {
        std::string walk = Tap(20, ObjectMiddle(*this, "gangway")) + Move(kThroughAFastDoor, kOnTheQuay);
        if (!finished) {
            walk += Tap(10, boathouse_.at("key")) + Tap(kKeyFlies, kFirstSlot) + Tap(20, boathouse_.at("lockbox")) +
                    Move(40, kOnTheQuay) + Tap(20, boathouse_.at("pearl")) + Move(10, kOnTheQuay);
        }
        walk += Tap(kFramesBetweenFinds, ObjectMiddle(*this, "loft_ladder", "game2.xml")) + Move(10, kOnTheQuay);
        lofts->emplace_back(LastFrame(before + walk) + kThroughAFastDoor - 20, !finished);
        walk += Move(kThroughAFastDoor, kOnTheQuay);
        if (!finished) {
            walk += Tap(10, ObjectMiddle(*this, "shell", "game3.xml")) + Move(10, kOnTheQuay);
        }
        walk += Tap(kFramesBetweenFinds, ObjectMiddle(*this, "loft_hatch", "game3.xml")) + Move(10, kOnTheQuay);
        walk += Tap(kThroughAFastDoor, ObjectMiddle(*this, "quay_gangway", "game2.xml")) + Move(10, kOnTheQuay);
        return walk + Move(kThroughAFastDoor, kOnTheQuay);
    }



    [[nodiscard]] Point OpenerOf(const Window& window) const {
        const std::string opener = window.opener;
        if (opener == "compass") {
            return CompassMiddle(*this);
        }
        return opener == "lifebuoy" ? LifebuoyMiddle(*this) : ObjectMiddle(*this, opener);
    }

    [[nodiscard]] std::string StepScript(const Window& window, Leave way) const {
        if (way == Leave::kSolve && window.game == 13) {
            return FindTheLogbooksWords(*this) + Move(kFinishedWindowCloses, kOnTheQuay);
        }
        const std::string open = Tap(20, OpenerOf(window));
        switch (way) {
            case Leave::kSolve:
                return open + Tap(2 * kFramesBetweenFinds, ObjectMiddle(*this, "pearl", "game10.xml")) +
                       Move(kFramesOfVanishing, kOnTheQuay);
            case Leave::kSkip:
                return open + Tap(kWindowFade + 30, kSkip) + Move(kFinishedWindowCloses, kOnTheQuay);
            case Leave::kOutside:
            case Leave::kWalk:
                break;
        }
        return open + Tap(kWindowFade + 30, kOutside) + Move(kWindowFade + 30, kOnTheQuay);
    }

    static std::vector<std::string> StepLines(const Window& window, Leave way) {
        const std::string name = "Sub-game window: game " + std::to_string(window.game);
        std::vector<std::string> lines = {name + " opens over game 1"};
        if (way == Leave::kSolve && window.game == 10) {
            lines.push_back("Find game 10: the level is complete");
        }
        if (way != Leave::kOutside) {
            lines.push_back(name + (way == Leave::kSkip ? " is skipped" : " is finished"));
        }
        return lines;
    }

    // The process run up to `last` (its script's end by default), its log and the quay after
    // each of its steps checked.
    void FinishProcess(const Process& process, const std::string& order, int last = 0) {
        SCOPED_TRACE(order);
        std::vector<int> looks;
        for (const auto& [step, listed] : process.steps) {
            looks.push_back(step);
        }
        for (const auto& [loft, shellThere] : process.lofts) {
            looks.push_back(loft);
        }
        if (last != 0) {
            looks.push_back(last);
        }
        const RunResult run = Run(last != 0 ? last : LastFrame(process.script) + 10, looks, process.script);
        ExpectExit(run, process.lines);
        for (const auto& [step, listed] : process.steps) {
            ExpectNoBubble(step);
            const Snapshot shot(SnapshotPath(step));
            EXPECT_EQ(ListLetterPixels(shot) > 20, listed) << "the shell listed at frame " << step;
        }
        // The loft's hatch, its brown below the word; its shell until the first walk found it.
        const Point hatch = ObjectMiddle(*this, "loft_hatch", "game3.xml");
        const Point shell = ObjectMiddle(*this, "shell", "game3.xml");
        for (const auto& [loft, shellThere] : process.lofts) {
            const Snapshot shot(SnapshotPath(loft));
            EXPECT_TRUE(shot.Near(hatch.x, hatch.y + 16, 0x7A5A38))
                << "the loft at frame " << loft << ": " << std::hex << shot.Rgb(hatch.x, hatch.y + 16);
            EXPECT_NE(IsBackground(shot.Rgb(shell.x, shell.y)), shellThere)
                << "the loft's shell at frame " << loft << ": " << std::hex << shot.Rgb(shell.x, shell.y);
        }
    }
};

TEST_F(QuayOrdersTest, InAnyOrderOfWindowsWalksAndRestartsTheQuayTakesClicksAndItsWalkwayLeadsOn) {
    for (const unsigned seed : Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ForgetUserData();
        Play(seed);
    }
}

}  // namespace
