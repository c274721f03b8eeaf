// The game on desktops smaller than its 1024x768 screen, where it scales its picture: at
// 1280x720 a full screen of 0.9375 between black bars, at 800x600 a full screen of 0.78125.
// The scripts move the engine's mouse as a player moves the drawn cursor: to the point that
// shows what the cursor is over, from the first run's menu on. The safe (game 40), the energy chain (42) and the shells
// board (51) are played in the boathouse, and a box is carried into the first physics level:
// each must take the clicks where its picture is drawn.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boathouse_scripts.h"
#include "game_scripts.h"
#include "match3_scripts.h"

namespace {

// How a desktop shows the logical screen: a pixel is left + scale x the logical point. The
// engine's mouse under the drawn cursor is mouse x the logical point: on a desktop smaller than
// the logical screen the cursor pass draws it beside the bar at the picture's scale, on a
// larger one the mouse comes in logical units.
struct Desktop {
    const char* size;
    float scale;
    float left;
    float mouse;
};

void PrintTo(const Desktop& desktop, std::ostream* out) {
    *out << desktop.size;
}

constexpr Desktop kDesktops[] = {{"1280x720", 0.9375f, 160.0f, 0.9375f},
                                 {"800x600", 0.78125f, 0.0f, 0.78125f}};

std::string Real(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// The script with every pointer position moved from the logical screen to the engine's mouse.
std::string OnDesktop(const std::string& script, const Desktop& desktop) {
    std::istringstream lines(script);
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string frame;
        std::string command;
        float x = 0.0f;
        float y = 0.0f;
        if (words >> frame >> command && (command == "move" || command == "click") && words >> x >> y) {
            line = frame + " " + command + " " + Real(x * desktop.mouse) + " " + Real(y * desktop.mouse);
        }
        result += line + "\n";
    }
    return result;
}

// Within 24 per channel of the colour.
bool Close(uint32_t rgb, uint32_t wanted) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = Channel(rgb, shift);
        const int b = Channel(wanted, shift);
        if (a - b > 24 || b - a > 24) {
            return false;
        }
    }
    return true;
}

// A colour over most of the 8 by 8 square at a logical point, as the desktop draws it.
struct Seen {
    Point at;
    uint32_t rgb;
    const char* what;
};

void ExpectSeen(const Snapshot& shot, const Desktop& desktop, const std::vector<Seen>& looks) {
    ASSERT_TRUE(shot.Loaded());
    ASSERT_EQ(std::to_string(shot.Width()) + "x" + std::to_string(shot.Height()), desktop.size);
    for (const Seen& look : looks) {
        const Point pixel{static_cast<int>(desktop.left + desktop.scale * static_cast<float>(look.at.x)),
                          static_cast<int>(desktop.scale * static_cast<float>(look.at.y))};
        const int pixels = shot.PixelsWhere(pixel, {8, 8}, [&](uint32_t rgb) { return Close(rgb, look.rgb); });
        EXPECT_GE(pixels, 48) << look.what << " at " << pixel.x << "," << pixel.y << ": " << std::hex
                              << shot.Rgb(pixel.x, pixel.y);
    }
}

class ScaledScreenBoathouseE2eTest : public BoathouseRunTest, public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override {
        environment_ = std::string("KELMORA_DESKTOP=") + GetParam().size;
        BoathouseRunTest::SetUp();
    }
};

// The dials turned to blue, green and yellow, the chain's tile turned up with its links lit,
// and the shells board's gauge filled with the pearls a click took.
TEST_P(ScaledScreenBoathouseE2eTest, TheSafeTheChainAndTheShellsBoardTakeClicksWhereTheyAreDrawn) {
    const Desktop& desktop = GetParam();
    std::vector<GameScript> every = BoathouseScripts();
    for (const GameScript& script : Match3Scripts()) {
        every.push_back(script);
    }
    const std::vector<GameScript> games = ScriptsOf(every, {40, 42, 51});
    ASSERT_EQ(games.size(), 3u);
    std::string script = OnDesktop(ToScene() + games[0].solve(*this), desktop);
    const int safeOpen = LastFrame(script) + 5;
    script += OnDesktop(Move(kFinishedWindowCloses, kOutside) + games[1].solve(*this), desktop);
    // Six frames after the click on the tile, before the solved window fades.
    const int chainLit = LastFrame(script) - kBetweenClicks + 6;
    script += OnDesktop(Move(kFinishedWindowCloses, kOutside) + games[2].solve(*this), desktop);
    const int gaugeFull = LastFrame(script) + 10;

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {safeOpen, chainLit, gaugeFull}, script);
    ExpectExit(run, LinesInTurn(games));
    {
        SCOPED_TRACE("the safe");
        ExpectSeen(Snapshot(SnapshotPath(safeOpen)), desktop,
                   {{{356, 304}, 0x4040C0, "the left dial on its third face"},
                    {{468, 304}, 0x40C040, "the middle dial on its second"},
                    {{580, 304}, 0xE0E040, "the right dial on its fourth"}});
    }
    {
        SCOPED_TRACE("the chain");
        ExpectSeen(Snapshot(SnapshotPath(chainLit)), desktop,
                   {{{458, 340}, 0x909090, "the tile turned up, left of the pointer"},
                    {{440, 364}, 0xFFF080, "the left link lit"},
                    {{496, 364}, 0xFFF080, "the right link lit"}});
    }
    {
        SCOPED_TRACE("the shells board");
        ExpectSeen(Snapshot(SnapshotPath(gaugeFull)), desktop, {{{712, 486}, 0xF0ECE0, "the full gauge's foot"}});
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScaledScreenBoathouseE2eTest, ::testing::ValuesIn(kDesktops),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                             return std::string(info.param.size[0] == '1' ? "Wide1280x720" : "Narrow800x600");
                         });

class ScaledScreenPhysicsE2eTest : public GameRunTest, public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        environment_ = std::string("KELMORA_DESKTOP=") + GetParam().size;
        AddLooseFiles();
    }
};

// The box is carried as the first physics test carries it into the air above the plate (the
// world's (-112, 379.6), the logical screen's (400, 350)), then held half a second before the
// drop: a held box stays under the pointer and lands where the pointer let it go.
TEST_P(ScaledScreenPhysicsE2eTest, ABoxCarriedIntoTheLevelStaysUnderThePointer) {
    const Desktop& desktop = GetParam();
    const std::string carried = R"(+30 move 860 104
+10 down LBUTTON
+4 move 700 200
+4 move 500 300
+4 move 400 350
+30 up LBUTTON
)";
    const std::string script = OnDesktop(kIntoTheFirstPhysicsLevel + carried, desktop);
    const int dropped = LastFrame(script);
    const int held = dropped - 10;
    const RunResult run = Run(dropped + 10, {held, dropped + 5}, script);
    ExpectCleanExit(run);
    {
        SCOPED_TRACE("held");
        ExpectSeen(Snapshot(SnapshotPath(held)), desktop, {{{376, 331}, 0xC08040, "the box under the pointer"}});
    }
    {
        SCOPED_TRACE("dropped");
        ExpectSeen(Snapshot(SnapshotPath(dropped + 5)), desktop, {{{376, 331}, 0xC08040, "the box where it was let go"}});
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScaledScreenPhysicsE2eTest, ::testing::ValuesIn(kDesktops),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                             return std::string(info.param.size[0] == '1' ? "Wide1280x720" : "Narrow800x600");
                         });

// Every screen in full screen (the option ticked; the smaller desktops have no window anyway):
// the logical screen as it is, fitted between bars, shrunk, and enlarged between bars.
constexpr Desktop kFullScreens[] = {{"1024x768", 1.0f, 0.0f, 1.0f},
                                    {"1280x720", 0.9375f, 160.0f, 0.9375f},
                                    {"800x600", 0.78125f, 0.0f, 0.78125f},
                                    {"1920x1080", 1.40625f, 240.0f, 1.0f}};

class FullScreenE2eTest : public GameRunTest, public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        environment_ = std::string("KELMORA_DESKTOP=") + GetParam().size;
        AddLooseFiles();
        const std::filesystem::path params = root_ / "game" / "Data" / "Game_Param.xml";
        std::string text = ReadText(params);
        const std::string windowed = "<full_screen>0</full_screen>";
        ASSERT_NE(text.find(windowed), std::string::npos);
        text.replace(text.find(windowed), windowed.size(), "<full_screen>1</full_screen>");
        std::ofstream(params, std::ios::binary | std::ios::trunc) << text;
    }
};

// The level is laid out on the logical screen, whatever the desktop's pixels: "Boxes 1" shows
// its target plate where a 1024x768 screen shows it, left of the lesson's pointer, and the
// level's picture around it.
TEST_P(FullScreenE2eTest, TheFirstLevelsPlateIsWhereTheLevelPutsIt) {
    const Desktop& desktop = GetParam();
    const std::string script = OnDesktop(kIntoTheFirstPhysicsLevel, desktop);
    const int shown = LastFrame(script) + 30;
    const RunResult run = Run(shown, {shown}, script);
    ExpectCleanExit(run);
    ExpectSeen(Snapshot(SnapshotPath(shown)), desktop,
               {{{340, 630}, 0x50C050, "the target plate"},
                {{100, 300}, 0x6C919A, "the level's picture a third of the way down"},
                {{340, 560}, 0x5A7F7A, "the level's picture above the plate"}});
}

// The game starts with the mouse in the logical screen's middle: the splash draws the cursor's
// arrow there, down to the right of its tip.
TEST_P(FullScreenE2eTest, TheSplashShowsTheCursorInTheScreensMiddle) {
    const Desktop& desktop = GetParam();
    constexpr int kSplashShown = 45;
    ExpectCleanExit(Run(kSplashShown, {kSplashShown}));
    const Snapshot splash(SnapshotPath(kSplashShown));
    ASSERT_TRUE(splash.Loaded());
    const Point tip{static_cast<int>(desktop.left + desktop.scale * 512.0f),
                    static_cast<int>(desktop.scale * 384.0f)};
    const int arrow = splash.PixelsWhere({tip.x + 1, tip.y + 12}, {8, 8},
                                         [](uint32_t rgb) { return Close(rgb, 0xF4E9C8); });
    EXPECT_GE(arrow, 48) << "the cursor's arrow below its tip at " << tip.x << "," << tip.y;
}

INSTANTIATE_TEST_SUITE_P(Desktops, FullScreenE2eTest, ::testing::ValuesIn(kFullScreens),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                             return std::string("FullScreen") + info.param.size;
                         });

class ScaledScreenMenuE2eTest : public GameRunTest, public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        environment_ = std::string("KELMORA_DESKTOP=") + GetParam().size;
        AddLooseFiles();
    }
};

// The players' list, taller for its notice under the buttons, is drawn whole and its Cancel
// takes the click where it is drawn: the list's panel left of the menu's buttons (150, 500)
// is gone when the mini-games open.
TEST_P(ScaledScreenMenuE2eTest, ThePlayersListClosesWithItsCancelAndTheMiniGamesOpen) {
    const Desktop& desktop = GetParam();
    const std::string script = OnDesktop(std::string(kFirstRunNamed) + R"(+10 move 512 566
+10 click 512 566
+40 move 592 472
+20 click 592 472
+40 move 512 466
+10 click 512 466
)",
                                         desktop);
    constexpr int kPlayers = 320;
    constexpr uint32_t kPanel = 0x1B2233;
    const int miniGames = LastFrame(script) + 30;
    const RunResult run = Run(miniGames + 10, {kPlayers, miniGames}, script);
    ExpectCleanExit(run);
    ExpectSeen(Snapshot(SnapshotPath(kPlayers)), desktop,
               {{{150, 500}, kPanel, "the players' panel left of the menu's buttons"},
                {{300, 520}, kPanel, "the players' panel under their buttons"}});
    const Snapshot games(SnapshotPath(miniGames));
    ExpectSeen(games, desktop, {{{650, 560}, kPanel, "the groups' panel"}});
    const Point left{static_cast<int>(desktop.left + desktop.scale * 150.0f), static_cast<int>(desktop.scale * 500.0f)};
    // The panel's own colour to a few steps: the menu's dark blue behind it is near it.
    const auto panel = [&](uint32_t rgb) {
        return std::abs(Channel(rgb, 16) - 0x1B) <= 4 && std::abs(Channel(rgb, 8) - 0x22) <= 4 &&
               std::abs(Channel(rgb, 0) - 0x33) <= 4;
    };
    EXPECT_EQ(games.PixelsWhere(left, {8, 8}, panel), 0)
        << "the players' list closed: " << std::hex << games.Rgb(left.x, left.y);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScaledScreenMenuE2eTest, ::testing::ValuesIn(kDesktops),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                             return std::string(info.param.size[0] == '1' ? "Wide1280x720" : "Narrow800x600");
                         });

}  // namespace
