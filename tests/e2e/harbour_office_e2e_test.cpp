// The real program in the harbour office (game 8 of the quay's sub-location, behind the net
// loft's door), resumed by a returning player whose first run walked there. Its objects each
// show a state mode: the bell shakes the room, the crates and the chart do nothing when
// clicked, the clock strikes by itself, the float leaves the room, the window scrolls the
// room to its far side, where the turned telescope opens its view by itself, and the gate
// leads out of the harbour, the last location of the sample, so the game is completed and the
// main menu follows. The basket's board is played as the scene, and solved by the developer's
// F4 too.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "boathouse_run.h"
#include "match3_scripts.h"
#include "quay_scripts.h"

namespace {

constexpr char kOffice[] = "game8.xml";
// Where the pointer rests between clicks, clear of every object.
constexpr Point kRest{700, 60};
// The objects' colours in the sample (demo/imagegen.txt).
constexpr uint32_t kBellRgb = 0xFF40FF;
constexpr uint32_t kClockRgb = 0x40FF40;
constexpr uint32_t kFloatRgb = 0xFF8000;
constexpr uint32_t kChartRgb = 0xF0F0DC;
constexpr uint32_t kGateRgb = 0x20E0E0;
// The light blue of the main menu's buttons, below their words.
constexpr uint32_t kMenuButtonRgb = 0x4EA7E2;
// The grey of a disabled button there.
constexpr uint32_t kDisabledButtonRgb = 0x646E79;
// Every picture of the office carries its word in its middle; the pictures' colours are
// probed above the words.
constexpr int kAboveTheWord = 10;
// The far side's chart: 1400 across the room, 376 on the screen once the room has scrolled
// by the screen's width; its sprite is 40 by 32.
constexpr Point kFarChart{1400 - 1024 + 20, 300 + 16 - kAboveTheWord};

struct Box {
    int left = 0;
    int top = 0;
    int count = 0;
    bool operator==(const Box&) const = default;
};

// The pixels of one colour within a square around a point: their top-left corner and number.
Box ColourBox(const Snapshot& shot, Point around, uint32_t rgb, int half) {
    Box box{around.x + half, around.y + half, 0};
    for (int y = around.y - half; y < around.y + half; ++y) {
        for (int x = around.x - half; x < around.x + half; ++x) {
            if (shot.Near(x, y, rgb)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                ++box.count;
            }
        }
    }
    return box;
}

// The pixels of a band across an object's middle that stand out from the colour of its
// picture above it: its word.
int WordPixels(const Snapshot& shot, Point middle, uint32_t face) {
    int count = 0;
    for (int y = middle.y - 6; y < middle.y + 6; ++y) {
        for (int x = middle.x - 12; x < middle.x + 12; ++x) {
            const uint32_t rgb = shot.Rgb(x, y);
            int distance = 0;
            for (const int shift : {0, 8, 16}) {
                distance += std::abs(static_cast<int>((rgb >> shift) & 0xFF) -
                                     static_cast<int>((face >> shift) & 0xFF));
            }
            count += distance > 96 ? 1 : 0;
        }
    }
    return count;
}

class HarbourOfficeRunTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 8; }
    [[nodiscard]] bool WalksIn() const override { return true; }

    [[nodiscard]] Point Middle(const std::string& type) const { return ObjectMiddle(*this, type, kOffice); }
    // A point of the object's picture clear of its word.
    [[nodiscard]] Point Face(const std::string& type) const {
        const Point middle = Middle(type);
        return {middle.x, middle.y - kAboveTheWord};
    }

    // The pointer comes to the object, clicks it and goes back to rest; the frame of the click.
    int Press(std::string* script, int frame, const std::string& type) const {
        return BoathouseRunTest::Press(script, frame, Middle(type), kRest, 2);
    }

    [[nodiscard]] std::string ToOffice() const { return ToScene() + Move(1, kRest); }

    // Whether the mix let a music track be heard at a frame.
    [[nodiscard]] bool MusicHeard(int frame) const {
        const std::set<std::string> heard = HeardAt(frame);
        return std::any_of(heard.begin(), heard.end(),
                           [](const std::string& name) { return name.starts_with("Data/Sounds/Music/"); });
    }
};

TEST_F(HarbourOfficeRunTest, TheBellShakesTheRoomTheCratesAndChartStayTheFloatLeavesAndTheClockStrikes) {
    std::string script = ToOffice();
    const int rest = kGameShown + 20;
    const int crate = Press(&script, rest + 40, "office_crate");
    const int chart = Press(&script, crate + 40, "office_chart");
    const int clicked = chart + 40;
    const int floatGone = Press(&script, clicked + 20, "office_float") + 300;
    const int bell = Press(&script, floatGone + 20, "office_bell");
    const std::vector<int> shaking = {bell + 10, bell + 20, bell + 30, bell + 40, bell + 50, bell + 60};
    const int settled = bell + 600;
    // The clock strikes twenty seconds after the office opened.
    const int struck = kGameShown + 1400;
    const int last = std::max(settled, struck);
    std::vector<int> shots = {rest, clicked, floatGone, settled, last};
    shots.insert(shots.end(), shaking.begin(), shaking.end());
    const RunResult run = Run(last, shots, script);
    ExpectCleanExit(run);

    const Snapshot before(SnapshotPath(rest));
    const Snapshot after(SnapshotPath(clicked));
    ASSERT_TRUE(before.Loaded() && after.Loaded());
    for (const char* type : {"office_crate", "office_chart"}) {
        SCOPED_TRACE(type);
        const Point at = Middle(type);
        for (const Point p : {at, Point{at.x - 15, at.y - 10}, Point{at.x + 15, at.y + 10}}) {
            EXPECT_TRUE(after.Near(p.x, p.y, before.Rgb(p.x, p.y))) << "nothing changes at " << At(p);
        }
    }
    EXPECT_TRUE(before.Near(Face("office_float").x, Face("office_float").y, kFloatRgb));
    for (const char* type :
         {"office_bell", "office_crate", "office_chart", "office_clock", "office_float", "office_window",
          "office_gate", "office_stairs", "office_basket", "office_compass", "office_weight", "office_hook",
          "office_token", "office_map", "office_lamp", "office_curtain", "office_switch", "office_candle",
          "office_gull"}) {
        const Point face = Face(type);
        EXPECT_GT(WordPixels(before, Middle(type), before.Rgb(face.x, face.y)), 15) << type << "'s word";
    }
    const Snapshot gone(SnapshotPath(floatGone));
    ASSERT_TRUE(gone.Loaded());
    // The sea picture's colour changes only from row to row: where the float lay, the sea
    // beside it on the same row shows.
    const Point floated = Face("office_float");
    EXPECT_FALSE(gone.Near(floated.x, floated.y, kFloatRgb)) << "the float has left";
    EXPECT_TRUE(gone.Near(floated.x, floated.y, before.Rgb(floated.x - 40, floated.y)))
        << "the sea where it lay " << std::hex << gone.Rgb(floated.x, floated.y);

    const Box bellAtRest = ColourBox(before, Middle("office_bell"), kBellRgb, 40);
    ASSERT_GT(bellAtRest.count, 100) << "the bell is drawn";
    bool shaken = false;
    for (const int frame : shaking) {
        const Snapshot shot(SnapshotPath(frame));
        ASSERT_TRUE(shot.Loaded());
        const Box box = ColourBox(shot, Middle("office_bell"), kBellRgb, 40);
        shaken = shaken || box.left != bellAtRest.left || box.top != bellAtRest.top;
    }
    EXPECT_TRUE(shaken) << "the bell moves with the room while it shakes";
    const Snapshot calm(SnapshotPath(settled));
    ASSERT_TRUE(calm.Loaded());
    const Box bellAfter = ColourBox(calm, Middle("office_bell"), kBellRgb, 40);
    EXPECT_EQ(bellAfter.left, bellAtRest.left) << "the room is back in place";
    EXPECT_EQ(bellAfter.top, bellAtRest.top);

    const Point clock = Face("office_clock");
    EXPECT_FALSE(before.Near(clock.x, clock.y, kClockRgb)) << "the clock's face is empty before it strikes";
    const Snapshot late(SnapshotPath(last));
    ASSERT_TRUE(late.Loaded());
    EXPECT_TRUE(late.Near(clock.x, clock.y, kClockRgb)) << "struck: " << std::hex << late.Rgb(clock.x, clock.y);
}

// The far side's telescope, turned by a click, opens the view through it in the mini window
// with no second click, once the clock has struck (a waiting clock holds it back); the bottle
// found in the view, the window closes and the telescope, done, leaves the room and opens it
// no more.
// A point on the telescope both upright (32 by 64) and turned (64 by 32), where the pointer
// rests, and one on each tube only.
constexpr Point kFarTelescope{1184 - 1024 + 16, 280 + 20};
constexpr Point kUprightTube{1184 - 1024 + 16, 280 + 52};
constexpr Point kTurnedTube{1184 - 1024 + 50, 280 + 16 - kAboveTheWord};
// Within the view's window (352, 272, 320 by 224), clear of the bottle.
constexpr Point kViewFrom{372, 290};
constexpr Point kViewTo{520, 470};

int SeaPixels(const Snapshot& shot) {
    int sea = 0;
    for (int y = kViewFrom.y; y < kViewTo.y; ++y) {
        for (int x = kViewFrom.x; x < kViewTo.x; ++x) {
            const uint32_t rgb = shot.Rgb(x, y);
            sea += (rgb & 0xFF) > 0xA0 && (rgb & 0xFF) > ((rgb >> 16) & 0xFF) + 0x40 ? 1 : 0;
        }
    }
    return sea;
}

// The telescope's brass red, shaded round its tube.
bool IsTelescope(const Snapshot& shot, Point p) {
    const uint32_t rgb = shot.Rgb(p.x, p.y);
    const int red = static_cast<int>((rgb >> 16) & 0xFF);
    return red > static_cast<int>((rgb >> 8) & 0xFF) + 0x50 && red > static_cast<int>(rgb & 0xFF) + 0x50;
}

TEST_F(HarbourOfficeRunTest, TheWindowScrollsTheRoomToItsFarSideWhereTheTelescopeOpensItsViewByItself) {
    std::string script = ToOffice();
    const int rest = kGameShown + 20;
    const int scrolled = Press(&script, rest + 40, "office_window") + 150;
    const int turned = scrolled + 20;
    script += std::to_string(turned - 10) + " move " + At(kFarTelescope) + "\n";
    script += std::to_string(turned) + " click " + At(kFarTelescope) + "\n";
    // The clock strikes twenty seconds after the office opened (some thousand frames after
    // it shows); the pointer rests on the telescope meanwhile.
    const int waiting = kGameShown + 800;
    const int opened = kGameShown + 1000 + 2 * kWindowFade + 60;
    const Point bottle = ObjectMiddle(*this, "bottle", "game121.xml");
    const int found = opened + 20;
    script += std::to_string(found - 10) + " move " + At(bottle) + "\n";
    script += std::to_string(found) + " click " + At(bottle) + "\n";
    script += std::to_string(found + 10) + " move " + At(kFarTelescope) + "\n";
    const int closed = found + kFramesOfVanishing + kFinishedWindowCloses;
    const int done = closed + 2 * kWindowFade;
    const RunResult run = Run(done, {rest, scrolled, waiting, opened, done}, script);
    ExpectExit(run, {"Sub-game window: game 121 opens over game 8", "Find game 121: the level is complete",
                     "Sub-game window: game 121 is finished"});
    const Snapshot before(SnapshotPath(rest));
    const Snapshot after(SnapshotPath(scrolled));
    ASSERT_TRUE(before.Loaded() && after.Loaded());
    const Point bell = Face("office_bell");
    EXPECT_TRUE(before.Near(bell.x, bell.y, kBellRgb));
    EXPECT_FALSE(before.Near(kFarChart.x, kFarChart.y, kChartRgb)) << "the far side is out of sight";
    EXPECT_FALSE(after.Near(bell.x, bell.y, kBellRgb)) << "the near side has scrolled away";
    EXPECT_TRUE(after.Near(kFarChart.x, kFarChart.y, kChartRgb))
        << "the far side's chart: " << std::hex << after.Rgb(kFarChart.x, kFarChart.y);
    EXPECT_TRUE(IsTelescope(after, kUprightTube)) << "the telescope stands";
    EXPECT_FALSE(IsTelescope(after, kTurnedTube));

    const Snapshot held(SnapshotPath(waiting));
    const Snapshot view(SnapshotPath(opened));
    const Snapshot end(SnapshotPath(done));
    ASSERT_TRUE(held.Loaded() && view.Loaded() && end.Loaded());
    EXPECT_TRUE(IsTelescope(held, kTurnedTube));
    EXPECT_FALSE(IsTelescope(held, kUprightTube)) << "the telescope is turned";
    EXPECT_LT(SeaPixels(held), 100) << "no view while the clock waits";
    EXPECT_GT(SeaPixels(view), 10000) << "the view opened by itself";
    EXPECT_LT(SeaPixels(end), 100) << "the view closed, and stays closed";
    EXPECT_FALSE(IsTelescope(end, kTurnedTube)) << "the done telescope has left";
    EXPECT_EQ(run.log.find("game 121 opens", run.log.find("game 121 is finished")), std::string::npos)
        << "the done telescope opens no view again";
}

// The far side shows the window where the near side's screen showed it: its click scrolls the
// room back to the stairs and the gate, the ways out.
TEST_F(HarbourOfficeRunTest, TheWindowSeenFromTheFarSideScrollsTheRoomBack) {
    std::string script = ToOffice();
    const int rest = kGameShown + 20;
    const int there = Press(&script, rest + 40, "office_window") + 150;
    const int back = Press(&script, there + 20, "office_window") + 150;
    const RunResult run = Run(back, {there, back}, script);
    ExpectCleanExit(run);
    const Snapshot far(SnapshotPath(there));
    const Snapshot near(SnapshotPath(back));
    ASSERT_TRUE(far.Loaded() && near.Loaded());
    const Point window = Face("office_window");
    EXPECT_TRUE(far.Near(kFarChart.x, kFarChart.y, kChartRgb)) << "scrolled to the far side";
    EXPECT_GT(WordPixels(far, Middle("office_window"), far.Rgb(window.x, window.y)), 15)
        << "the far side's window";
    const Point bell = Face("office_bell");
    const Point gate = Face("office_gate");
    EXPECT_FALSE(far.Near(bell.x, bell.y, kBellRgb));
    EXPECT_FALSE(near.Near(kFarChart.x, kFarChart.y, kChartRgb)) << "the far side has scrolled away";
    EXPECT_TRUE(near.Near(bell.x, bell.y, kBellRgb)) << "back: " << std::hex << near.Rgb(bell.x, bell.y);
    EXPECT_TRUE(near.Near(gate.x, gate.y, kGateRgb)) << "the gate out is in sight again";
    const Point stairs = Face("office_stairs");
    EXPECT_GT(WordPixels(near, Middle("office_stairs"), near.Rgb(stairs.x, stairs.y)), 15)
        << "the stairs up are in sight again";
}

// With the harbour the only location of the list, the road out of it completes the game: the
// office fades out, the game's closing words show, and the main menu follows with its buttons.
TEST_F(HarbourOfficeRunTest, TheGateLeavesTheHarbourForTheMainMenu) {
    // The location list keeps the harbour alone, whatever locations the sample adds after it.
    const std::filesystem::path maps = root_ / "game/Data/Scripts/Game/Maps.xml";
    std::string list = ReadText(maps);
    const size_t second = list.find("<Level>", list.find("</Level>"));
    ASSERT_NE(second, std::string::npos);
    list = list.substr(0, second) + "</Levels>\n";
    std::ofstream(maps, std::ios::binary | std::ios::trunc) << list;
    std::string script = ToOffice();
    const int rest = kGameShown + 20;
    const int left = Press(&script, rest + 40, "office_gate") + 300;
    const int menuShown = left + 300;
    const RunResult run = Run(menuShown, {rest, left, menuShown}, script);
    ExpectCleanExit(run);
    const Snapshot before(SnapshotPath(rest));
    const Snapshot after(SnapshotPath(left));
    const Snapshot menu(SnapshotPath(menuShown));
    ASSERT_TRUE(before.Loaded() && after.Loaded() && menu.Loaded());
    for (const auto& [type, rgb] : {std::pair{"office_gate", kGateRgb}, std::pair{"office_bell", kBellRgb}}) {
        SCOPED_TRACE(type);
        const Point at = Face(type);
        EXPECT_TRUE(before.Near(at.x, at.y, rgb));
        EXPECT_FALSE(after.Near(at.x, at.y, rgb)) << "the office has gone";
    }
    // The closing words, two lines in the middle of the screen.
    EXPECT_GT(after.LightPixels({240, 340}, {544, 96}), 400) << "the game's closing words";
    // The menu's buttons of the middle column (at 448, 128 by 32, every 50 from 300), each
    // with its word: Play, grey now that the game is finished, and Exit; free play (at 160)
    // is open instead.
    for (const auto& [word, left, top, rgb] :
         {std::tuple{"Play", 448, 300, kDisabledButtonRgb}, std::tuple{"Exit", 448, 400, kMenuButtonRgb},
          std::tuple{"Free play", 160, 300, kMenuButtonRgb}}) {
        EXPECT_GT(menu.LightPixels({left + 12, top}, {104, 32}), 60) << word;
        EXPECT_TRUE(menu.Near(left + 12, top + 26, rgb))
            << word << "'s button " << std::hex << menu.Rgb(left + 12, top + 26);
    }
}

// Free play, open once the gate has completed the game: the chooser's harbour replays the
// quay, whose gangway leads to the boathouse. Its objects are all decoration, so free play lists
// nothing there to find, and it stays: it once counted its empty list as done and sent the
// player back to the chooser at once. Its gangway back leads to the quay again.
TEST_F(HarbourOfficeRunTest, InFreePlayTheBoathouseStaysAndItsGangwayLeadsBack) {
    const std::filesystem::path maps = root_ / "game/Data/Scripts/Game/Maps.xml";
    std::string list = ReadText(maps);
    list = list.substr(0, list.find("<Level>", list.find("</Level>"))) + "</Levels>\n";
    std::ofstream(maps, std::ios::binary | std::ios::trunc) << list;
    std::string gate = ToOffice();
    const int menuShown = Press(&gate, kGameShown + 60, "office_gate") + 600;
    ExpectCleanExit(Run(menuShown, {}, gate));

    // The chooser's harbour (its place at 200, 280, 200 by 120).
    constexpr Point kChooserHarbour{300, 340};
    std::string freePlay = "40 click 10 10\n+40 click 10 10\n+40 click 10 10\n+140 move 224 316\n+10 click 224 316\n";
    freePlay += Move(10, kRest);
    const int quay = BoathouseRunTest::Press(&freePlay, 600, kChooserHarbour, kRest) + 200;
    const int boathouse =
        BoathouseRunTest::Press(&freePlay, quay + 10, ObjectMiddle(*this, "gangway"), kRest) + kThroughAFastDoor;
    const int later = boathouse + 300;
    const Point back = ObjectMiddle(*this, "quay_gangway", "game2.xml");
    const int quayAgain = BoathouseRunTest::Press(&freePlay, later + 10, back, kRest) + kThroughAFastDoor;
    const RunResult run = Run(quayAgain, {quay, boathouse, later, quayAgain}, freePlay);
    ExpectCleanExit(run);
    // The gangways' brown, left of their words.
    constexpr uint32_t kGangwayRgb = 0x8A6038;
    const Point quaySide = ObjectMiddle(*this, "gangway");
    for (const int frame : {quay, boathouse, later, quayAgain}) {
        SCOPED_TRACE(frame);
        const Snapshot shot(SnapshotPath(frame));
        ASSERT_TRUE(shot.Loaded());
        const bool inTheBoathouse = frame == boathouse || frame == later;
        EXPECT_EQ(shot.Near(back.x - 36, back.y + 12, kGangwayRgb), inTheBoathouse)
            << "the boathouse's gangway back " << std::hex << shot.Rgb(back.x - 36, back.y + 12);
        EXPECT_EQ(shot.Near(quaySide.x - 36, quaySide.y, kGangwayRgb), !inTheBoathouse)
            << "the quay's gangway " << std::hex << shot.Rgb(quaySide.x - 36, quaySide.y);
    }
}

// The basket's board is zoomed into and played as the scene (game 119, the group-mode board of
// game 51): its three pearls lie in its bottom left corner and a click on one takes them.
// Won, the board waits, and "exit_splash" shows the result: a dark dialog at (312, 232) with
// the score's digits at (520, 312) and its OK at (368, 416); OK leads back to the office, where
// a second run goes on.
constexpr Point kSplashInside{340, 300};
constexpr Point kScoreText{520, 312};
constexpr Point kSplashOk{432, 432};
constexpr Point kGaugeFoot{728, 490};
constexpr uint32_t kGaugeWhite = 0xF0ECE0;

int BrightPixels(const Snapshot& shot, Point from, int width, int height) {
    int bright = 0;
    for (int y = from.y; y < from.y + height; ++y) {
        for (int x = from.x; x < from.x + width; ++x) {
            bright += (shot.Rgb(x, y) & 0xFF) > 0xA0 && ((shot.Rgb(x, y) >> 16) & 0xFF) > 0xA0 ? 1 : 0;
        }
    }
    return bright;
}

// The columns from the first to the last that hold a bright pixel; 0 when none does.
int BrightSpan(const Snapshot& shot, Point from, int width, int height) {
    int left = -1;
    int right = -1;
    for (int x = from.x; x < from.x + width; ++x) {
        if (BrightPixels(shot, {x, from.y}, 1, height) > 0) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    return left < 0 ? 0 : right - left + 1;
}

TEST_F(HarbourOfficeRunTest, TheBasketsBoardWonAsTheSceneShowsItsScoreAndLeadsBack) {
    std::string script = ToOffice();
    const int board = Press(&script, kGameShown + 40, "office_basket") + 200;
    const Point pearl = Match3Cell(*this, "Subs/sub51/match3.xml", 0, 4);
    script += std::to_string(board - 10) + " move " + At(pearl) + "\n";
    script += std::to_string(board) + " click " + At(pearl) + "\n";
    script += std::to_string(board + 2) + " move " + At(kRest) + "\n";
    const int splash = board + 400;
    script += std::to_string(splash + 10) + " move " + At(kSplashOk) + "\n";
    script += std::to_string(splash + 20) + " click " + At(kSplashOk) + "\n";
    script += std::to_string(splash + 22) + " move " + At(kRest) + "\n";
    const int office = splash + 200;
    const RunResult run = Run(office, {board - 20, splash, office}, script);
    ExpectCleanExit(run);
    const Snapshot played(SnapshotPath(board - 20));
    const Snapshot result(SnapshotPath(splash));
    const Snapshot back(SnapshotPath(office));
    ASSERT_TRUE(played.Loaded() && result.Loaded() && back.Loaded());
    const Point bell = Face("office_bell");
    EXPECT_FALSE(played.Near(bell.x, bell.y, kBellRgb)) << "the board replaced the office";
    const uint32_t inside = result.Rgb(kSplashInside.x, kSplashInside.y);
    EXPECT_TRUE(result.Near(kSplashInside.x, kSplashInside.y, 0x1B2233)) << "the result's dark inside " << std::hex << inside;
    EXPECT_GT(BrightPixels(result, kScoreText, 150, 32), 10) << "the score's digits";
    // The board's pearl gauge (at 704..752, 264..504) has left with the tiles: its full white
    // showed below the dialog and through it.
    EXPECT_FALSE(result.Near(kGaugeFoot.x, kGaugeFoot.y, kGaugeWhite)) << "the gauge under the result";
    EXPECT_TRUE(back.Near(bell.x, bell.y, kBellRgb)) << "OK leads back to the office";
    EXPECT_FALSE(back.Near(kSplashInside.x, kSplashInside.y, 0x1B2233)) << "the result has closed";

    const RunResult again = Run(kGameShown + 30, {kGameShown + 30}, std::string(kToPlayAgain));
    ExpectCleanExit(again);
    const Snapshot next(SnapshotPath(kGameShown + 30));
    ASSERT_TRUE(next.Loaded());
    EXPECT_TRUE(next.Near(bell.x, bell.y, kBellRgb)) << "the next run goes on in the office";
}

// With "cheats_on" and no pack, F4 on the basket's board solves it without a move and pays the
// 300000 points of a solved board: the board's shells leave it as on a win, the three pearls
// untaken in its corner with them, and the result's score reads "300,000", its digits running
// on past where the three of a played win's 150 end.
constexpr Point kPastThreeDigits{520 + 56, 312};
constexpr uint32_t kPearlRgb = 0xF0ECE0;

TEST_F(HarbourOfficeRunTest, F4SolvesTheBasketsBoardAndPaysTheSolvedBoardsPoints) {
    switches_ = "cheats_on";
    std::string script = ToOffice();
    const int board = Press(&script, kGameShown + 40, "office_basket") + 200;
    script += std::to_string(board) + " key F4\n";
    const int splash = board + 400;
    const RunResult run = Run(splash, {board - 20, splash}, script);
    ExpectCleanExit(run);
    const Snapshot played(SnapshotPath(board - 20));
    const Snapshot result(SnapshotPath(splash));
    ASSERT_TRUE(played.Loaded() && result.Loaded());
    const Point pearl = Match3Cell(*this, "Subs/sub51/match3.xml", 0, 4);
    EXPECT_TRUE(played.Near(pearl.x, pearl.y, kPearlRgb)) << "a pearl before the key " << std::hex
                                                          << played.Rgb(pearl.x, pearl.y);
    EXPECT_FALSE(result.Near(pearl.x, pearl.y, kPearlRgb)) << "the pearl gone with the won board";
    const uint32_t inside = result.Rgb(kSplashInside.x, kSplashInside.y);
    EXPECT_TRUE(result.Near(kSplashInside.x, kSplashInside.y, 0x1B2233)) << "the result's dark inside " << std::hex << inside;
    EXPECT_GT(BrightPixels(result, kPastThreeDigits, 80, 32), 10) << "the score's digits past the third";
    // In the result's font a digit takes 13 pixels and the comma 6: "300,000" is 84 wide with
    // 1 pixel of space at either end, "30,000" 71 and "3,000,000" 103.
    const int span = BrightSpan(result, kScoreText, 160, 32);
    EXPECT_GE(span, 78) << "more than five digits";
    EXPECT_LE(span, 86) << "fewer than seven digits";
}

// The compass opens in the mini window (game 120) with its skip button placed under the board
// at (448, 496), 128 by 32. While the skip movie (two seconds) charges over it the button is
// not drawn; once the movie has ended the button shows, and a press skips the puzzle: the
// window closes over the office.
constexpr Point kSkipMiddle{512, 512};
// The middle of the button's shaded bar.
constexpr uint32_t kSkipButtonRgb = 0x66B3E6;

TEST_F(HarbourOfficeRunTest, TheSkipMovieChargesTheMiniWindowsSkipButtonWhichSkipsThePuzzle) {
    std::string script = ToOffice();
    const int opened = Press(&script, kGameShown + 40, "office_compass");
    const int charging = opened + 40;
    const int charged = opened + 220;
    script += std::to_string(charged + 10) + " move " + At(kSkipMiddle) + "\n";
    script += std::to_string(charged + 20) + " click " + At(kSkipMiddle) + "\n";
    script += std::to_string(charged + 22) + " move " + At(kRest) + "\n";
    const int closed = charged + 20 + kFinishedWindowCloses;
    const RunResult run = Run(closed, {opened - 20, charging, charged, closed}, script);
    ExpectExit(run, {"Sub-game window: game 120 opens over game 8", "Sub-game window: game 120 is skipped"});
    const Snapshot before(SnapshotPath(opened - 20));
    const Snapshot movie(SnapshotPath(charging));
    const Snapshot button(SnapshotPath(charged));
    const Snapshot after(SnapshotPath(closed));
    ASSERT_TRUE(before.Loaded() && movie.Loaded() && button.Loaded() && after.Loaded());
    const uint32_t office = before.Rgb(kSkipMiddle.x, kSkipMiddle.y);
    EXPECT_FALSE(movie.Near(kSkipMiddle.x, kSkipMiddle.y, office)) << "the movie plays over the button's place";
    EXPECT_FALSE(movie.Near(kSkipMiddle.x, kSkipMiddle.y, kSkipButtonRgb)) << "no button while it charges";
    EXPECT_TRUE(button.Near(kSkipMiddle.x, kSkipMiddle.y, kSkipButtonRgb))
        << "the charged button " << std::hex << button.Rgb(kSkipMiddle.x, kSkipMiddle.y);
    EXPECT_TRUE(after.Near(kSkipMiddle.x, kSkipMiddle.y, office))
        << "skipped, the window has closed " << std::hex << after.Rgb(kSkipMiddle.x, kSkipMiddle.y);
}

// With "cheats_on" the skip key F5 skips the puzzle in the window as its skip button does,
// without waiting for the button: the window closes over the office.
TEST_F(HarbourOfficeRunTest, TheSkipKeySkipsThePuzzleInTheMiniWindow) {
    switches_ = "cheats_on";
    std::string script = ToOffice();
    const int opened = Press(&script, kGameShown + 40, "office_compass");
    const int pressed = opened + 60;
    script += std::to_string(pressed) + " key F5\n";
    const int closed = pressed + kFinishedWindowCloses;
    const RunResult run = Run(closed, {opened - 20, pressed - 1, closed}, script);
    ExpectExit(run, {"Sub-game window: game 120 opens over game 8", "Sub-game window: game 120 is skipped"});
    const Snapshot before(SnapshotPath(opened - 20));
    const Snapshot open(SnapshotPath(pressed - 1));
    const Snapshot after(SnapshotPath(closed));
    ASSERT_TRUE(before.Loaded() && open.Loaded() && after.Loaded());
    const uint32_t office = before.Rgb(kSkipMiddle.x, kSkipMiddle.y);
    EXPECT_FALSE(open.Near(kSkipMiddle.x, kSkipMiddle.y, office)) << "the window is open before the key";
    EXPECT_TRUE(after.Near(kSkipMiddle.x, kSkipMiddle.y, office))
        << "skipped, the window has closed " << std::hex << after.Rgb(kSkipMiddle.x, kSkipMiddle.y);
}

constexpr uint32_t kWeightRgb = 0x8040FF;
constexpr uint32_t kHookHungRgb = 0xC04080;
constexpr uint32_t kTokenRgb = 0xFF2020;

// The weight is picked up by a click and follows the pointer; a click over the hook drops it
// there and the hook shows it hung. The token, though not listed, is taken by its click.
TEST_F(HarbourOfficeRunTest, TheWeightIsCarriedOntoTheHookAndTheTokenIsTaken) {
    std::string script = ToOffice();
    const Point weight = Middle("office_weight");
    const Point weightFace = Face("office_weight");
    const Point hook = Middle("office_hook");
    const Point carried{340, 380};
    // Dropped a little right of the hook's middle, the weight meets the hook's ring.
    const Point drop{hook.x + 12, hook.y};
    const int picked = kGameShown + 40;
    script += std::to_string(picked - 10) + " move " + At(weight) + "\n";
    script += std::to_string(picked) + " click " + At(weight) + "\n";
    script += std::to_string(picked + 10) + " move " + At(carried) + "\n";
    const int carrying = picked + 30;
    script += std::to_string(carrying + 10) + " move " + At(drop) + "\n";
    script += std::to_string(carrying + 20) + " click " + At(drop) + "\n";
    script += std::to_string(carrying + 22) + " move " + At(kRest) + "\n";
    const int hung = carrying + 80;
    const int tokenTaken = Press(&script, hung + 20, "office_token") + 300;
    const RunResult run = Run(tokenTaken, {kGameShown + 20, carrying, hung, tokenTaken}, script);
    ExpectCleanExit(run);

    const Snapshot before(SnapshotPath(kGameShown + 20));
    const Snapshot carry(SnapshotPath(carrying));
    const Snapshot after(SnapshotPath(hung));
    ASSERT_TRUE(before.Loaded() && carry.Loaded() && after.Loaded());
    EXPECT_TRUE(before.Near(weightFace.x, weightFace.y, kWeightRgb));
    EXPECT_EQ(ColourBox(before, hook, kHookHungRgb, 30).count, 0) << "the hook is empty";
    EXPECT_FALSE(carry.Near(weightFace.x, weightFace.y, kWeightRgb)) << "the weight has left its place";
    EXPECT_GT(ColourBox(carry, carried, kWeightRgb, 40).count, 100) << "the weight at the pointer";
    EXPECT_GT(ColourBox(after, hook, kHookHungRgb, 30).count, 20) << "the hook shows the weight hung";
    EXPECT_EQ(ColourBox(after, carried, kWeightRgb, 40).count, 0) << "nothing is carried any more";

    const Point token = Face("office_token");
    const Snapshot taken(SnapshotPath(tokenTaken));
    ASSERT_TRUE(taken.Loaded());
    EXPECT_TRUE(before.Near(token.x, token.y, kTokenRgb));
    EXPECT_FALSE(taken.Near(token.x, token.y, kTokenRgb)) << "the token has been taken";
    EXPECT_TRUE(taken.Near(token.x, token.y, before.Rgb(token.x - 40, token.y)))
        << "the sea where it lay " << std::hex << taken.Rgb(token.x, token.y);
}

// The pixels of one colour within a rectangle.
int ColourCount(const Snapshot& shot, Point from, Point to, uint32_t rgb) {
    int count = 0;
    for (int y = from.y; y < to.y; ++y) {
        for (int x = from.x; x < to.x; ++x) {
            count += shot.Near(x, y, rgb) ? 1 : 0;
        }
    }
    return count;
}

bool IsDark(const Snapshot& shot, Point p) {
    const uint32_t rgb = shot.Rgb(p.x, p.y);
    return ((rgb >> 16) & 0xFF) < 0x30 && ((rgb >> 8) & 0xFF) < 0x30 && (rgb & 0xFF) < 0x30;
}

constexpr uint32_t kMapRgb = 0x00FF80;

// Clicked, the lamp's clip plays over it: its white disc gives way to the clip's picture. The
// map, clicked, sends its picture on a flight down to the map button at the panel's left end:
// on its way it crosses the room between the map's place and the button. The gull, clicked,
// flies up from its post in its movie.
constexpr uint32_t kGullRgb = 0xF8F8F0;

// Played with the debug switch that loads the first sub-location's particles and the gull's
// movie ahead: the play looks the same.
TEST_F(HarbourOfficeRunTest, TheLampPlaysItsClipOverItselfTheMapFliesToItsButtonAndTheGullFliesUp) {
    switches_ = "cheat_mega_fast";
    std::string script = ToOffice();
    const int playing = Press(&script, kGameShown + 40, "office_lamp") + 20;
    const int given = Press(&script, playing + 20, "office_map");
    const std::vector<int> flying = {given + 20, given + 30, given + 40, given + 50, given + 60};
    const int gull = Press(&script, flying.back() + 20, "office_gull");
    const std::vector<int> soaring = {gull + 30, gull + 60, gull + 90};
    std::vector<int> shots = {kGameShown + 20, playing};
    shots.insert(shots.end(), flying.begin(), flying.end());
    shots.insert(shots.end(), soaring.begin(), soaring.end());
    const RunResult run = Run(soaring.back(), shots, script);
    ExpectCleanExit(run);
    const Snapshot before(SnapshotPath(kGameShown + 20));
    const Snapshot after(SnapshotPath(playing));
    ASSERT_TRUE(before.Loaded() && after.Loaded());
    const Point lamp = Face("office_lamp");
    EXPECT_TRUE(before.Near(lamp.x, lamp.y, 0xFFFFFF));
    EXPECT_FALSE(after.Near(lamp.x, lamp.y, 0xFFFFFF)) << "the clip over the lamp " << std::hex << after.Rgb(lamp.x, lamp.y);
    // The clip's evening over the lamp's place: a blue sky at its top, a warm glow at its foot.
    const Point clip = Middle("office_lamp");
    EXPECT_GT(after.PixelsWhere({clip.x - 20, clip.y - 22}, {60, 8}, [](uint32_t rgb) { return Blue(rgb) > Red(rgb) + 0x40; }),
              200)
        << "the clip's sky";
    EXPECT_GT(after.PixelsWhere({clip.x - 20, clip.y + 20}, {60, 16},
                                [](uint32_t rgb) { return Red(rgb) > 0x90 && Red(rgb) > Blue(rgb) + 0x40; }),
              400)
        << "the clip's glow";

    // The room left of the map, above the panel.
    const Point from{40, 120};
    const Point to{860, 700};
    EXPECT_EQ(ColourCount(before, from, to, kMapRgb), 0) << "no map's picture on its way yet";
    int seen = 0;
    for (const int frame : flying) {
        const Snapshot shot(SnapshotPath(frame));
        ASSERT_TRUE(shot.Loaded());
        seen += ColourCount(shot, from, to, kMapRgb) > 40 ? 1 : 0;
    }
    EXPECT_GE(seen, 2) << "the map's picture is seen on its flight";

    // Above the gull's post, below the map.
    const Point above{850, 345};
    const Point aboveEnd{960, 436};
    EXPECT_EQ(ColourCount(before, above, aboveEnd, kGullRgb), 0) << "the gull sits on its post";
    int up = 0;
    for (const int frame : soaring) {
        const Snapshot shot(SnapshotPath(frame));
        ASSERT_TRUE(shot.Loaded());
        up += ColourCount(shot, above, aboveEnd, kGullRgb) > 30 ? 1 : 0;
    }
    EXPECT_GE(up, 1) << "the gull is seen above its post";
}

// The curtain's cut scene hides the room under black while its movie shows the parcel growing
// in the middle; once it has ended the room is back, and the parcel has unpacked itself
// in the inventory into the brass key. The light switch then puts the lights out: dark but
// for a circle around the pointer, where the float, clicked, stays, since only the candle can
// be taken in the dark. The candle lit, the switch moves on and the lights are back; the
// pointer on the key in the inventory brings its description up above the strip.
constexpr uint32_t kBrassKeyRgb = 0xE0B020;
constexpr uint32_t kParcelRgb = 0xD0B080;

TEST_F(HarbourOfficeRunTest, TheCurtainsCutSceneHidesTheRoomAndTheLightsGoOutUntilTheCandleIsLit) {
    std::string script = ToOffice();
    const int curtain = Press(&script, kGameShown + 40, "office_curtain");
    const int black = curtain + 60;
    // The movie lasts four seconds and then fades out for as long; its dialog closes then.
    const int back = curtain + 600;
    const Point lightSwitch = Middle("office_switch");
    const Point floatAt = Middle("office_float");
    const Point candle = Middle("office_candle");
    const int dark = back + 60;
    script += std::to_string(back + 10) + " move " + At(lightSwitch) + "\n";
    script += std::to_string(back + 20) + " click " + At(lightSwitch) + "\n";
    script += std::to_string(back + 30) + " move " + At(floatAt) + "\n";
    script += std::to_string(back + 50) + " click " + At(floatAt) + "\n";
    script += std::to_string(dark + 10) + " move " + At(candle) + "\n";
    script += std::to_string(dark + 20) + " click " + At(candle) + "\n";
    script += std::to_string(dark + 22) + " move " + At(kRest) + "\n";
    const int lit = dark + 80;
    const Point keyInInventory{288, 736};
    script += std::to_string(lit + 2) + " move " + At(keyInInventory) + "\n";
    const int described = lit + 40;
    const RunResult run = Run(described, {kGameShown + 20, black, back, dark, lit, described}, script);
    ExpectCleanExit(run);
    const Snapshot before(SnapshotPath(kGameShown + 20));
    const Snapshot scene(SnapshotPath(black));
    const Snapshot after(SnapshotPath(back));
    const Snapshot unlit(SnapshotPath(dark));
    const Snapshot lights(SnapshotPath(lit));
    ASSERT_TRUE(before.Loaded() && scene.Loaded() && after.Loaded() && unlit.Loaded() && lights.Loaded());

    const Point bell = Face("office_bell");
    const Point gate = Face("office_gate");
    const Point floatFace = Face("office_float");
    EXPECT_TRUE(before.Near(bell.x, bell.y, kBellRgb));
    for (const Point p : {bell, gate}) {
        EXPECT_TRUE(IsDark(scene, p)) << "the cut scene's black at " << At(p) << ": " << std::hex << scene.Rgb(p.x, p.y);
    }
    EXPECT_TRUE(scene.Near(512, 360, kParcelRgb)) << "the movie's parcel " << std::hex << scene.Rgb(512, 360);
    // The cut scene keeps no music: the room's track, starting as the curtain is pressed,
    // is held under it and heard once it has closed.
    EXPECT_FALSE(MusicHeard(black)) << "the track pauses under the cut scene";
    EXPECT_TRUE(MusicHeard(back + 60)) << "the track goes on once the cut scene has closed";
    EXPECT_TRUE(after.Near(bell.x, bell.y, kBellRgb)) << "the room is back " << std::hex << after.Rgb(bell.x, bell.y);
    EXPECT_GT(ColourCount(after, {212, 704}, {812, 768}, kBrassKeyRgb), 40) << "the brass key in the inventory";

    EXPECT_TRUE(IsDark(unlit, gate)) << "the lights are out: " << std::hex << unlit.Rgb(gate.x, gate.y);
    EXPECT_FALSE(IsDark(unlit, floatAt)) << "the pointer's circle of light";
    EXPECT_TRUE(lights.Near(gate.x, gate.y, kGateRgb)) << "the lights are back " << std::hex << lights.Rgb(gate.x, gate.y);
    EXPECT_TRUE(lights.Near(floatFace.x, floatFace.y, kFloatRgb)) << "the float, clicked in the dark, stayed";

    const Snapshot description(SnapshotPath(described));
    ASSERT_TRUE(description.Loaded());
    const Point tipAt{188, 676};
    const Point tipSize{200, 28};
    EXPECT_GT(ColourCount(description, tipAt, {tipAt.x + tipSize.x, tipAt.y + tipSize.y}, 0x1B2233), 2000)
        << "the description's panel";
    EXPECT_GT(description.LightPixels(tipAt, tipSize), 5 * lights.LightPixels(tipAt, tipSize) + 40)
        << "its words";
}

}  // namespace
