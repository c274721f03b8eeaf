// The real program in a window on an X display (a private Xvfb), played by the same input
// script as a headless run: read back from the X server as a player sees it, the window
// shows the main menu as the headless snapshot draws it. The OpenGL renderer is the one a
// player gets; the software one shown through SDL copies its pixels 1:1, which the engine's
// window tests hold it to.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <limits>
#include <string>
#include <vector>

#include "game_run.h"
#include "play_script.h"
#include "platform/engine/image_difference.h"
#include "platform/engine/x_display.h"

namespace {

// Frames of at least 1/60 s (a window never runs faster; a slower machine only lets the
// fades end sooner). The splash's three items are skipped, a name is given in the first
// run's dialog, and the mouse leaves the screen so that no button is lit and the cursor's
// sparkle, which plays on its own clock, is drawn nowhere.
constexpr char kScript[] = R"(20 click 10 10
+34 click 10 10
+34 click 10 10
+40 move 432 464
+1 type Lee
+6 click 432 464
+8 move -100 -100
)";
// From this frame to the last the menu holds still: whenever the window is captured in
// between (a second or more), it must show the same picture.
constexpr int kMenuSettled = 165;
constexpr int kLastFrame = 225;
constexpr char kTitle[] = "Kelmora";

// The OpenGL renderer matches the software one within 3 per channel (rounding of blend
// products and bilinear weights). The menu draws no lines, the one place where the two may
// differ by a pixel, so every pixel is held to the tolerance.
constexpr int kChannelTolerance = 3;

std::vector<uint32_t> Pixels(const Snapshot& snapshot) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(snapshot.Width()) * snapshot.Height());
    for (int y = 0; y < snapshot.Height(); ++y) {
        for (int x = 0; x < snapshot.Width(); ++x) {
            pixels.push_back(0xFF000000u | snapshot.Rgb(x, y));
        }
    }
    return pixels;
}

// What the window showed: its last size, and of its captures the one closest to the menu.
struct Sighting {
    bool windowFound = false;
    int width = 0, height = 0;
    int captures = 0;
    ImageDifference closest{0, std::numeric_limits<int>::max(), -1};
};

class MenuWindowE2eTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        std::string why;
        if (!EnsureDisplay(&why)) {
            // CI installs Xvfb: there a missing display is a fault, not a reason to skip.
            if (std::getenv("CI")) {
                FAIL() << "No X display in CI: " << why;
            }
            GTEST_SKIP() << "No X display (" << why << "); the windowed game is not tried";
        }
    }

    // Captures the game's window until it shows the menu or the run ends.
    static Sighting WatchWindow(pid_t run, const Snapshot& menu) {
        const std::vector<uint32_t> expected = Pixels(menu);
        Sighting sighting;
        while (Running(run) && sighting.closest.outside > 0) {
            const unsigned long window = FindShownWindow(kTitle);
            sighting.windowFound = sighting.windowFound || window != 0;
            const std::vector<uint32_t> shot = window != 0
                                                   ? CaptureWindow(window, &sighting.width, &sighting.height)
                                                   : std::vector<uint32_t>{};
            if (sighting.width == menu.Width() && sighting.height == menu.Height() && !shot.empty()) {
                ++sighting.captures;
                const ImageDifference difference = CompareImages(expected, shot, kChannelTolerance, false);
                sighting.closest =
                    difference.outside < sighting.closest.outside ? difference : sighting.closest;
            }
            usleep(20 * 1000);
        }
        return sighting;
    }

    // Starts the windowed game and waits until the menu has written the player named there.
    pid_t StartInTheMenu() const;
    // The run a lost window or display ended: an orderly exit as a close's (code 0, no report of
    // a sanitizer or a crash), one log line saying what happened, and the player's files read at
    // the next start.
    void ExpectEndedAsAClose(const RunResult& lost) const;
};

TEST_F(MenuWindowE2eTest, TheOpenGlWindowShowsTheMenuAsTheHeadlessRunDrawsIt) {
    AddLooseFiles();
    // The menu's background clip and its sky's twinkles, sparks and gulls play on the wall clock in a
    // window, so which of their pictures a capture meets cannot be told from the headless
    // frames; without them the settled menu holds still.
    ASSERT_TRUE(std::filesystem::remove(root_ / "game" / "Data" / "Video" / "General" / "menu.ogv"));
    for (const char* decoration : {"AuthorizeAnim.xml", "AuthorizeParticles.xml", "AuthorizeMovies.xml"}) {
        ASSERT_TRUE(std::filesystem::remove(root_ / "game" / "Data" / "Scripts" / "Scenes" / decoration));
    }
    ExpectCleanExit(Run(kLastFrame, {kMenuSettled, kLastFrame}, kScript));
    const Snapshot menu(SnapshotPath(kMenuSettled));
    const Snapshot last(SnapshotPath(kLastFrame));
    ASSERT_TRUE(menu.Loaded());
    ASSERT_TRUE(last.Loaded());
    ASSERT_EQ(CompareImages(Pixels(menu), Pixels(last), 0, false).outside, 0)
        << "the headless menu moves while the window is watched";

    // The window's run is a first run too.
    ForgetUserData();
    const pid_t run = StartWindowed("gl", kLastFrame, kScript);
    ASSERT_GT(run, 0);
    const Sighting sighting = WatchWindow(run, menu);
    const RunResult windowed = Finish(run);
    ExpectCleanExit(windowed);
    EXPECT_NE(windowed.log.find("Renderer: OpenGL"), std::string::npos) << windowed.log;
    ASSERT_TRUE(sighting.windowFound) << "no window named " << kTitle << "\n" << windowed.output;
    // A window of the display's size: the game left the window for full screen.
    ASSERT_EQ(sighting.width, menu.Width());
    ASSERT_EQ(sighting.height, menu.Height());
    const ImageDifference& closest = sighting.closest;
    EXPECT_EQ(closest.outside, 0) << "of " << sighting.captures << " captures the closest to the menu has "
                                  << closest.outside << " pixels off by more than " << kChannelTolerance
                                  << " (up to " << closest.largest << "), the first at ("
                                  << closest.firstAt % menu.Width() << ", " << closest.firstAt / menu.Width()
                                  << ")";
}

// The log's lines that begin with the prefix.
int LinesStartingWith(const std::string& log, const std::string& prefix) {
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

pid_t MenuWindowE2eTest::StartInTheMenu() const {
    constexpr int kEndless = 1000000;
    const pid_t run = StartWindowed("gl", kEndless, kScript);
    const std::filesystem::path profile = Profiles() / "Lee" / "Lee.prf";
    while (run > 0 && Running(run) && !std::filesystem::exists(profile)) {
        usleep(50 * 1000);
    }
    usleep(500 * 1000);
    return run;
}

void MenuWindowE2eTest::ExpectEndedAsAClose(const RunResult& lost) const {
    EXPECT_EQ(lost.exitCode, 0) << lost.output;
    for (const char* report : {"X Error", "AddressSanitizer", "runtime error:", "Segmentation fault"}) {
        EXPECT_EQ(lost.output.find(report), std::string::npos) << lost.output;
    }
    EXPECT_EQ(LinesStartingWith(lost.log, "Window: "), 1) << lost.log;
    ExpectCleanExit(Run(LastFrame(kToPlayAgain), {}, kToPlayAgain));
}

// The game's window destroyed from outside, as when its display goes away, ends the game as a
// close does. Xlib's own handler ended the program from the middle of a frame, and the exit's
// destructors met objects the game's threads (the sound thread, the menu clip's decoders)
// still used; then the GL driver, presenting into the window that was gone, took the garbage of
// its unanswered question for the window's size, and its threads crashed in half the runs.
TEST_F(MenuWindowE2eTest, AWindowDestroyedFromOutsideEndsTheGameAsACloseDoes) {
    AddLooseFiles();
    const pid_t run = StartInTheMenu();
    ASSERT_GT(run, 0);
    const unsigned long window = FindShownWindow(kTitle);
    EXPECT_NE(window, 0u);
    EXPECT_TRUE(window != 0 && Xdotool("windowclose " + std::to_string(window)));
    ExpectEndedAsAClose(window != 0 ? Finish(run) : Kill(run));
}

// The display server gone under the game ends it as a close does, as the window destroyed.
// Last in the file: nothing of the display can be used after it.
TEST_F(MenuWindowE2eTest, ADisplayGoneEndsTheGameAsACloseDoes) {
    AddLooseFiles();
    const pid_t run = StartInTheMenu();
    ASSERT_GT(run, 0);
    if (!StopPrivateDisplay()) {
        Kill(run);
        GTEST_SKIP() << "the session's display is not one to kill";
    }
    ExpectEndedAsAClose(Finish(run));
}

}  // namespace
