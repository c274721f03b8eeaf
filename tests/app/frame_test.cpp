/*
 * Drives the game's frame and render callbacks on a headless engine and checks which calls they
 * make and in what order. A recording scene and a recording control append a word to one shared
 * list, which the tests compare with the expected sequence. Keys come from a script file that must
 * be written before the engine starts, so a test picks its own way to start it. The game's state
 * is global, so tear-down puts it back for the next test. The last fixture adds a profile and two
 * cursor animations read from the game folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/callbacks.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "data/records/globals.h"
#include "dialogs/globals.h"
#include "engine/hge.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"
#include "services/cursor_manager.h"
#include "services/media/animation_manager.h"

namespace {

// Scene and control share this list, so it shows how their calls interleave and not just that they
// happened.
std::vector<std::string> g_calls;

// Ticks and the last pass are recorded too, so a running frame that made either call would fail
// the exact comparison with kRunningFrame.
class RecordingScene : public CBaseScene {
public:
    void Tick(float) override { g_calls.push_back("tick"); }
    void Update(float) override { g_calls.push_back("update"); }
    void RenderBack() override { g_calls.push_back("back"); }
    void RenderMiddle() override { g_calls.push_back("middle"); }
    void RenderMain() override { g_calls.push_back("main"); }
    void RenderFront() override { g_calls.push_back("front"); }
    void RenderOverlay() override { g_calls.push_back("overlay"); }
    void RenderTop() override { g_calls.push_back("top"); }
    void RenderLast() override { g_calls.push_back("last"); }
    bool CanEscapeToMenu() override {
        g_calls.push_back("escape");
        return true;
    }
};

class RecordingControl : public CBaseGui {
public:
    void Update(float) override { g_calls.push_back("gui update"); }
    void Render() override { g_calls.push_back("gui render"); }
    void OnKey(int) override { g_calls.push_back("key"); }
};

// A button pressed in this frame's GUI update, as the GUI's click hook notes it.
class ClickedButton : public CBaseGui {
public:
    void Update(float) override { g_hintClickedButtons.insert("fresh_btn"); }
};

// A control made by code, as the GUI files make them, in a layer.
template <class T>
T* AddControl(int layer, const char* name) {
    // The layer takes ownership; the pointer handed back is for the test to look at and must not
    // be used after g_guiManager.Release().
    auto control = std::make_unique<T>();
    control->SetName(name);
    return static_cast<T*>(g_guiManager.layers[layer].Add(std::move(control)));
}

// The keyboard is absent here: a key reaches the control before "gui update", so tests with input
// put "key" in front.
const std::vector<std::string> kRunningFrame = {"gui update", "update", "back",    "middle", "main",
                                                "gui render", "front",  "overlay", "top"};
// The running frame without its two updates; the drawing passes keep their order.
const std::vector<std::string> kUnfocusedFrame = {"back",  "middle",  "main", "gui render",
                                                  "front", "overlay", "top"};

// Leaves the engine unstarted after SetUp: a test calls StartEngine or StartWithInput itself
// before it runs frames.
class FrameTest : public HeadlessEngine {
protected:
    void SetUp() override {
        g_sceneManager.scene = std::make_unique<RecordingScene>();
        g_guiManager.currentLayer = 2;
        g_guiManager.layers[2].Add(std::make_unique<RecordingControl>());
        // Cleared last, so that nothing recorded while the scene and the control were put in place
        // counts as part of a frame.
        g_calls.clear();
    }
    void TearDown() override {
        g_sceneManager.Release();
        g_sceneManager.requestedKind = 0;
        g_sceneManager.state = CSceneManager::kRunning;
        g_guiManager.Release();
        g_gameRunning = true;
        g_locationLoaded = true;
        // Some tests end with the focus lost; without this the next one would start frozen.
        FocusGainFunc();
        g_frameState = {};
        g_switches = {};
        g_debugFlags = {};
        // The engine goes last, after the scene and the controls that were made for it are
        // released.
        HeadlessEngine::TearDown();
    }
    // The engine with an input script of the given lines.
    void StartWithInput(const std::string& script) {
        // One file per test: ctest runs the tests of this program in parallel processes.
        const std::string path = ::testing::TempDir() + "frame_test_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the engine opens it.
        std::ofstream(path) << script;
        StartEngine({{"KELMORA_INPUT", path}});
    }
    void RunGameFrames(int frames) {
        RunFrames(
            frames, [] { FrameFunc(); }, [] { RenderFunc(); });
    }
};

TEST_F(FrameTest, ARunningFrameUpdatesThenDrawsInOrder) {
    StartEngine();
    RunGameFrames(1);
    EXPECT_EQ(g_calls, kRunningFrame);
}

// The tutorial engine idles without a game; a click it did not see then must not answer a
// step it waits for later.
TEST_F(FrameTest, TheHintEngineSeesOnlyTheButtonsClickedInThisFrame) {
    StartEngine();
    g_guiManager.layers[2].Add(std::make_unique<ClickedButton>());
    g_hintClickedButtons = {"stale_btn"};
    RunGameFrames(1);
    // The exact set checks both halves: the stale name is dropped before the GUI update, and the
    // one added during that update is still there after the frame.
    EXPECT_EQ(g_hintClickedButtons, (std::set<std::string>{"fresh_btn"}));
    // TearDown does not reset this set.
    g_hintClickedButtons.clear();
}

TEST_F(FrameTest, WhileALocationLoadsOnlyTheTickAndTheLastPassRun) {
    StartEngine();
    g_gameRunning = false;
    // Two frames show that the pair repeats for as long as the load lasts.
    RunGameFrames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"tick", "last", "tick", "last"}));
}

TEST_F(FrameTest, AFinishedLoadIsJoinedAndTheGameRunsAgain) {
    StartEngine();
    g_gameRunning = false;
    g_locationLoadThread = std::make_unique<os::Thread>();
    g_locationLoadThread->Start([](const std::atomic<bool>&) { g_locationLoaded = true; });
    while (!g_locationLoaded) {
        std::this_thread::yield();
    }
    RunGameFrames(1);
    EXPECT_TRUE(g_gameRunning);
    EXPECT_EQ(g_locationLoadThread, nullptr);
    // The frame that joins the thread is already a whole running frame, with no "tick" or "last"
    // left over from loading.
    EXPECT_EQ(g_calls, kRunningFrame);
}

TEST_F(FrameTest, ALostFocusFreezesInputGuiAndScenesButKeepsRendering) {
    StartWithInput("1 key A\n2 key A\n");
    FocusLostFunc();
    RunGameFrames(1);
    EXPECT_EQ(g_calls, kUnfocusedFrame);
    g_calls.clear();
    FocusGainFunc();
    RunGameFrames(1);
    std::vector<std::string> withKey = {"key"};
    withKey.insert(withKey.end(), kRunningFrame.begin(), kRunningFrame.end());
    // The script presses A in both frames, yet one "key" is recorded: the press made without focus
    // is dropped, not kept for later.
    EXPECT_EQ(g_calls, withKey);
}

// The first press switches to the main menu two updates later; a key still held then asks
// for no second switch.
TEST_F(FrameTest, EscapeHeldOverSeveralFramesActsOnce) {
    StartWithInput("1 down ESCAPE\n6 up ESCAPE\n");
    // Layer 1 is the main menu, where Escape opens the exit dialog; on layer 3 it asks the scene
    // through CanEscapeToMenu.
    g_guiManager.currentLayer = 3;
    // The key is down from frame 1 and up in frame 6, so the switch completes while it is still
    // held.
    RunGameFrames(7);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "escape"), 1) << "once per press";
    EXPECT_EQ(g_sceneManager.kind, 1) << "back to the main menu";
    EXPECT_EQ(g_sceneManager.state, CSceneManager::kRunning) << "no second request";
}

// A tap that goes down and up between two frames (as xdotool sends it) still acts.
TEST_F(FrameTest, EscapeTappedWithinOneFrameActs) {
    // Both events fall in frame 2, so code that looked only at whether the key is down at the
    // frame would miss the press.
    StartWithInput("2 down ESCAPE\n2 up ESCAPE\n");
    g_guiManager.currentLayer = 3;
    RunGameFrames(4);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "escape"), 1);
    EXPECT_EQ(g_sceneManager.requestedKind, 1);
}

TEST_F(FrameTest, EscapeOnTheMainMenuOpensTheExitDialog) {
    StartWithInput("1 down ESCAPE\n");
    g_guiManager.currentLayer = 1;
    auto* exit = AddControl<CXDialog>(1, "exit_dialog");
    exit->SetEnabled(false);
    RunGameFrames(4);
    EXPECT_EQ(exit->state, CXDialog::kOpen);
    // Escape is not released during the four frames, so a single entry also shows that holding it
    // does not open the dialog again.
    EXPECT_EQ(g_modalDialogs, std::vector<CXDialog*>{exit});
    EXPECT_EQ(g_focusGui, exit) << "the top dialog takes the keyboard";
}

}  // namespace

namespace {

TEST_F(FrameTest, LosingFocusOpensTheMenuOnlyWhileAGameRuns) {
    StartEngine();
    g_gameParams.lost_focus_menu_dlg = true;
    auto* menu = AddControl<CXDialog>(2, "menu_dialog");
    menu->SetEnabled(false);
    g_gameRunning = false;
    FocusLostFunc();
    EXPECT_EQ(menu->state, CXDialog::kClosed) << "a location still loads";
    // Focus returns first, so the second loss starts from the same state as the first with just
    // g_gameRunning changed.
    FocusGainFunc();
    g_gameRunning = true;
    FocusLostFunc();
    EXPECT_EQ(menu->state, CXDialog::kOpen);
    // TearDown leaves g_gameParams alone, so the option is switched off here.
    g_gameParams.lost_focus_menu_dlg = false;
}

TEST_F(FrameTest, TheFpsLabelShowsTheRateAndFollowsAltF) {
    // Alt stays down from frame 1 on, which makes both presses of F, in frames 5 and 70, count as
    // Alt+F.
    StartWithInput("1 down ALT\n5 key F\n70 key F\n");
    g_switches.cheatsOn = true;
    auto* fps = AddControl<CText>(2, "fps");
    std::vector<bool> visible;
    std::vector<std::wstring> shown;
    std::vector<std::wstring> expected;
    RunFrames(
        72,
        [&] {
            FrameFunc();
            visible.push_back(fps->visible);
            shown.push_back(fps->text);
            // The rate changes during the run, so it is sampled right after the frame that wrote
            // the label.
            expected.push_back(L"FPS: " + std::to_wstring(g_hge->Timer_GetFPS()));
        },
        [] { RenderFunc(); });
    EXPECT_EQ(shown, expected);
    EXPECT_NE(shown.back(), L"FPS: 0") << "a second has passed";
    // Index n holds frame n + 1: the press of frame 5 is at visible[4], and the label first shows
    // at visible[5].
    EXPECT_FALSE(visible[3]);
    EXPECT_FALSE(visible[4]) << "the press is seen after the label is updated";
    EXPECT_TRUE(visible[5]);
    EXPECT_TRUE(visible[69]);
    EXPECT_FALSE(visible[70]) << "the second press hides it";
    EXPECT_FALSE(g_debugFlags.f) << "Alt+F is not the F toggle";
}

}  // namespace

namespace {

// The engine reads its files from the assembled game folder.
char* ReadSampleFile(const char* name, uint32_t* size) {
    std::ifstream in(std::string(KELMORA_GAME_DIR) + "/" + name, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // One byte more for a closing zero that size leaves out: a 10-byte file takes 11 bytes and
    // reports 10. It comes from malloc because FreeSampleFile gives it to free.
    char* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = '\0';
    *size = static_cast<uint32_t>(bytes.size());
    return copy;
}

int FreeSampleFile(char* buffer) {
    std::free(buffer);
    return 1;
}

// Cursor kinds 0 and 1, each with its own copy of the sample's spark: eight frames at 12 a
// second, looping without a pause. Both run from the start, as start-up starts them.
class CursorAnimationTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        StartEngine();
        // The file callbacks must be in place before Create, which needs the animation's files.
        g_hge->System_SetState(HGE_FILEREADFUNC, ReadSampleFile);
        g_hge->System_SetState(HGE_FILEFREEFUNC, FreeSampleFile);
        g_animationManager.descriptions["pulse"] = {
            .path = "Data/Scripts/Animations/cursor.res", .name = "pulse", .parts = {"cursor_pulse"}};
        for (int kind = 0; kind < 2; ++kind) {
            const int handle = g_animationManager.Create("pulse");
            ASSERT_GE(handle, 0);
            g_animationManager.Start(handle, true, false, false);
            // Pushed in the order of the kinds, so the index into cursor_anim_handles is the
            // cursor kind, as ShownFrame relies on.
            g_gameParams.cursor_anim_handles.push_back(handle);
        }
        g_profileManager.CreateProfile(L"Player", "");
    }
    void TearDown() override {
        if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
            g_profileManager.DeleteProfile(profile->name);
        }
        // Cleared along with the profile, so the next test does not start from one that was
        // deleted.
        g_frameProfile = nullptr;
        g_gameParams.cursor_anim_handles.clear();
        g_animationManager.ReleaseAll();
        g_cursorManager.kind = 0;
        FrameTest::TearDown();
    }
    [[nodiscard]] static int ShownFrame(int kind) {
        return g_animationManager.instances.at(g_gameParams.cursor_anim_handles[kind]).state->frame;
    }
};

// The new kind's animation restarts at its first frame and runs on from there at its pace.
TEST_F(CursorAnimationTest, ANewCursorKindRestartsItsAnimationAtTheFirstFrame) {
    // Half a second at 12 frames a second puts the spark near frame 6 of 8, short of wrapping back
    // to 0.
    RunGameFrames(30);
    ASSERT_NE(ShownFrame(1), 0) << "kind 1's spark has run half a second unseen";
    g_cursorManager.kind = 1;
    RunGameFrames(1);
    EXPECT_EQ(ShownFrame(1), 0);
    RunGameFrames(15);
    // 15 game frames are a quarter of a second, or 3 animation frames; 2 is accepted for a step
    // that falls just after the last update.
    EXPECT_GE(ShownFrame(1), 2) << "a quarter of a second later it has run on, not held its first frame";
    EXPECT_LE(ShownFrame(1), 3);
}

}  // namespace
