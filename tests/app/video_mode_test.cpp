/*
 * Checks how the game sizes its window or full screen, scales the logical screen onto it and maps
 * the mouse, all on a headless engine. The desktop's size comes from the KELMORA_DESKTOP variable
 * and, for tests that run frames, also from g_desktopWidth and g_desktopHeight, which are given
 * the same size. Results are read from globals such as g_viewport, g_camera and g_screenWidth,
 * which outlive a test, so the fixture resets shared state after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/callbacks.h"
#include "app/video_mode.h"
#include "core/engine/gui.h"
#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "core/headless_engine.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "scenes/display_type.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"
#include "services/cursor_manager.h"

namespace {

class VideoModeTest : public HeadlessEngine {
protected:
    // Also called by hand between the cases of the last test, so it has to bear a second run: the
    // profile is looked up first and deleted only if there is one.
    void TearDown() override {
        if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
            g_profileManager.DeleteProfile(profile->name);
        }
        g_switches = {};
        g_logicalScale = 1.0f;
        g_viewport = {};
        g_desktopWidth = g_desktopHeight = 0;
        g_screenWidth = g_screenHeight = 0;
        g_gameParams.default_settings.full_screen = false;
        g_frameProfile = nullptr;
        g_frameState = {};
        HeadlessEngine::TearDown();
    }
    // Start-up's window steps on the given desktop, then one frame of the game.
    void StartOnDesktop(const char* desktop, int width, int height) {
        SetEnvironment("KELMORA_DESKTOP", desktop);
        g_desktopWidth = width;
        g_desktopHeight = height;
        StartEngine();
        ApplyVideoMode();
        // After this step the choice is in the settings, but the engine's own window state keeps
        // the old mode until a frame has run, so tests call RunOneFrame before they check it.
        ChooseWindowMode();
    }
    void RunOneFrame() {
        RunFrames(
            1, [] { FrameFunc(); }, [] { RenderFunc(); });
    }
};

// The result is the largest 4:3 size that fits the desktop, capped at 1024x768. On 1280x720 the
// height is the limit: 720 * 4 / 3 = 960. On 900x1600 it is the width: 900 * 3 / 4 = 675.
TEST_F(VideoModeTest, FitWindowSizeFindsTheLargest4By3Window) {
    const struct {
        const char* desktop;
        int width, height;
        float logicalScale;  // 2.0: left as it was
    } cases[] = {
        {"1024x768", 1024, 768, 2.0f}, {"1920x1080", 1024, 768, 2.0f}, {"1280x720", 960, 720, 2.0f},
        {"800x600", 800, 600, 1.0f},   {"640x480", 640, 480, 1.0f},    {"1000x800", 1000, 750, 1.0f},
        {"900x1600", 900, 675, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        SetEnvironment("KELMORA_DESKTOP", c.desktop);
        // Starts away from 1.0 so that a reset can be told from no write. The desktop's width
        // decides, not the window's: 1280x720 gives a window only 960 wide and keeps 2.0, while
        // 1000x800 gives one of 1000 and resets to 1.0.
        g_logicalScale = 2.0f;
        int width = 0;
        int height = 0;
        FitWindowSize(&width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(g_logicalScale, c.logicalScale);
    }
}

// Full screen scales the logical screen to the desktop and centres it. On 1920x1080 the scale is
// 1080 / 768 = 1.40625, the picture is 1024 * 1.40625 = 1440 pixels wide and each bar takes (1920
// - 1440) / 2 = 240. The bars are kept in logical units, hence the division by the scale. The wide
// logical screen is 1280x800, which gives 1080 / 800 = 1.35 and bars of 96.
TEST_F(VideoModeTest, ViewportScalesAndBarsInFullScreen) {
    const struct {
        const char* name;
        const char* desktop;
        bool wide;
        bool windowed;
        bool nullDeltaX;
        float sx, sy, leftBar, rightBar, rightBarEnd;
        int firstColumn;  // where the logical x 0 lands
        int cameraWidth, cameraHeight;  // the logical screen the camera places the world on
    } cases[] = {
        {"16:9", "1920x1080", false, false, false, 1.40625f, 1.40625f, -240.0f / 1.40625f, 1024.0f,
         1024.0f + 240.0f / 1.40625f, 240, 1024, 768},
        {"16:9 wide screen", "1920x1080", true, false, false, 1.35f, 1.35f, -96.0f / 1.35f, 1280.0f,
         1280.0f + 96.0f / 1.35f, 96, 1280, 800},
        {"4:3", "1600x1200", false, false, false, 1.5625f, 1.5625f, 0.0f, 0.0f, 0.0f, 0, 1024, 768},
        {"window", "1920x1080", false, true, false, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 1024, 768},
        {"null_delta_x", "1920x1080", false, false, true, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 1024, 768},
    };
    StartEngine();
    CProfile* profile = g_profileManager.CreateProfile(L"Player", "");
    // Stays on for each case, so the "window" case shows that the engine's window state, not this
    // option, decides the scaling.
    profile->settings.fullScreen = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetEnvironment("KELMORA_DESKTOP", c.desktop);
        profile->settings.wide_screen = c.wide;
        g_switches.nullDeltaX = c.nullDeltaX;
        g_hge->System_SetState(HGE_WINDOWED, c.windowed);
        HTARGET target = g_hge->Target_Create(1920, 1200, false);
        ASSERT_TRUE(g_hge->Gfx_BeginScene(target));
        g_hge->Gfx_Clear(0xFF000000);
        SetupViewport(false);
        hgeQuad quad{};
        quad.blend = BLEND_DEFAULT;
        const float corners[4][2] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
        for (int i = 0; i < 4; ++i) {
            quad.v[i] = {corners[i][0], corners[i][1], 0.5f, 0xFFFFFFFF, 0, 0};
        }
        g_hge->Gfx_RenderQuad(&quad);
        g_hge->Gfx_EndScene();

        EXPECT_FLOAT_EQ(g_viewport.scaleX, c.sx);
        EXPECT_FLOAT_EQ(g_viewport.scaleY, c.sy);
        EXPECT_NEAR(g_viewport.leftBar.x0, c.leftBar, 1e-3f);
        EXPECT_NEAR(g_viewport.rightBar.x0, c.rightBar, 1e-3f);
        EXPECT_NEAR(g_viewport.rightBar.x1, c.rightBarEnd, 1e-3f);
        EXPECT_EQ(g_viewport.leftBar.y1, c.leftBar != 0.0f ? 1024.0f : 0.0f);
        EXPECT_EQ(g_camera.screenWidth, c.cameraWidth);
        EXPECT_EQ(g_camera.screenHeight, c.cameraHeight);
        EXPECT_EQ(g_camera.screenWidthF, static_cast<float>(c.cameraWidth));
        HTEXTURE pixels = g_hge->Target_GetTexture(target);
        const uint32_t* texels = g_hge->Texture_Lock(pixels, true);
        // Row 4 of a target 1920 texels wide. The quad is 8 logical units high and no scale in the
        // table is below 1.0, so this row crosses it in each case.
        const uint32_t* row = texels + 4 * 1920;
        int firstLit = -1;
        for (int x = 0; x < 1920 && firstLit < 0; ++x) {
            firstLit = row[x] == 0xFFFFFFFFu ? x : -1;
        }
        g_hge->Texture_Unlock(pixels);
        g_hge->Target_Free(target);
        EXPECT_EQ(firstLit, c.firstColumn);
    }
}

// Without a profile the whole desktop is taken, a windowed profile gets the fitted 960x720, and
// full screen gets 1280x720. The height is 720 each time, so the width tells the modes apart.
TEST_F(VideoModeTest, ApplyVideoModeTakesTheProfileWindowOrTheDesktop) {
    StartEngine();
    SetEnvironment("KELMORA_DESKTOP", "1280x720");
    EXPECT_TRUE(ApplyVideoMode());
    EXPECT_EQ(g_screenWidth, 1280) << "no profile: the desktop";
    CProfile* profile = g_profileManager.CreateProfile(L"Player", "");
    EXPECT_TRUE(ApplyVideoMode());
    EXPECT_EQ(g_screenWidth, 960);
    EXPECT_EQ(g_screenHeight, 720);
    EXPECT_EQ(g_hge->System_GetState(HGE_SCREENWIDTH), 960);
    profile->settings.fullScreen = 1;
    EXPECT_TRUE(ApplyVideoMode());
    EXPECT_EQ(g_screenHeight, 720);
    EXPECT_EQ(g_screenWidth, 1280);
}

// Types 0, 1 and 2 each have their own set of the five flags. The unknown type 7 leaves the flags
// as they were but is still stored in playMode.
TEST_F(VideoModeTest, SetDisplayTypeSetsTheFlagsOfItsType) {
    const struct {
        int type;
        uint8_t flags[5];
    } cases[] = {
        {0, {1, 1, 1, 1, 1}},
        {1, {0, 1, 0, 1, 0}},
        {2, {0, 0, 0, 0, 0}},
        {7, {1, 1, 0, 1, 0}},
    };
    SetDisplayType(0);  // no profile: nothing to change
    CProfile* profile = g_profileManager.CreateProfile(L"Player", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Written again before each case, because the last one changed the flags. It differs from
        // the sets of types 0, 1 and 2, so type 7 cannot pass by applying one of them.
        const uint8_t start[5] = {1, 1, 0, 1, 0};
        TProfileSettings& s = profile->settings;
        uint8_t* const assist[5] = {&s.assistFlag1, &s.assistFlag2, &s.assistFlag3, &s.assistFlag4, &s.assistFlag5};
        for (int i = 0; i < 5; ++i) {
            *assist[i] = start[i];
        }
        SetDisplayType(c.type);
        EXPECT_EQ(s.playMode, c.type);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(*assist[i], c.flags[i]) << i;
        }
    }
}

// An 800x600 desktop has no room for the 1024x768 window, so start-up turns full screen on in the
// profile and in the defaults. The engine stays windowed until the first frame applies the option.
TEST_F(VideoModeTest, ASmallDesktopPlaysInFullScreenFromTheFirstFrame) {
    CProfile* profile = g_profileManager.CreateProfile(L"Player", "");
    StartOnDesktop("800x600", 800, 600);
    int width = 0;
    int height = 0;
    FitWindowSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(profile->settings.fullScreen, 1);
    EXPECT_TRUE(g_gameParams.default_settings.full_screen);
    EXPECT_TRUE(g_hge->System_GetState(HGE_WINDOWED)) << "the engine starts with the stored option";

    RunOneFrame();
    EXPECT_FALSE(g_hge->System_GetState(HGE_WINDOWED));
    EXPECT_EQ(g_screenWidth, 800);
    EXPECT_EQ(g_screenHeight, 600);
}

TEST_F(VideoModeTest, ALargeDesktopKeepsTheProfileWindowed) {
    CProfile* profile = g_profileManager.CreateProfile(L"Player", "");
    StartOnDesktop("1920x1080", 1920, 1080);
    RunOneFrame();
    EXPECT_EQ(profile->settings.fullScreen, 0);
    EXPECT_FALSE(g_gameParams.default_settings.full_screen);
    EXPECT_TRUE(g_hge->System_GetState(HGE_WINDOWED));
    EXPECT_EQ(g_screenWidth, 1024) << "the fitted window";
    EXPECT_EQ(g_screenHeight, 768);
}

// In the first pass FrameFunc still sees the window's scale of 1.0. RenderFunc then switches the
// mode, so the second FrameFunc sees 1080 / 768 = 1.40625.
TEST_F(VideoModeTest, TheNextFrameSeesTheModeTheRenderApplied) {
    CProfile* profile = g_profileManager.CreateProfile(L"Player", "");
    StartOnDesktop("1920x1080", 1920, 1080);
    profile->settings.fullScreen = 1;  // chosen in the settings while windowed
    std::vector<float> frameScales;
    RunFrames(
        2,
        [&] {
            FrameFunc();
            frameScales.push_back(g_viewport.scaleX);
        },
        [] { RenderFunc(); });
    EXPECT_EQ(frameScales, (std::vector<float>{1.0f, 1.40625f}));
}

// A frame in full screen keeps the mouse within the 1024x768 logical screen: x 1500 becomes 1023
// and y 900 becomes 767. The kept point is written back to the engine, and the sprite cursor has
// to use the same one.
TEST_F(VideoModeTest, InFullScreenTheMouseStopsAtTheBarsAndTheLogicalHeight) {
    const struct {
        const char* name;
        const char* desktop;
        int width, height;
        float x, y, clampedX, clampedY;
    } cases[] = {
        {"past the right bar", "1920x1080", 1920, 1080, 1500, 300, 1023, 300},
        {"below the logical screen", "1920x1080", 1920, 1080, 300, 900, 300, 767},
        {"no bars to stop at", "1600x1200", 1600, 1200, 500, 300, 500, 300},
    };
    CProfile* profile = g_profileManager.CreateProfile(L"Player", "");
    profile->settings.fullScreen = 1;
    StartEngine();
    hgeResourceManager noResources(nullptr);
    ASSERT_TRUE(g_cursorManager.Init(&noResources));
    // Set by hand so that the first frame step already runs in full screen. Left to the option,
    // the switch would come only in the render step after it.
    g_hge->System_SetState(HGE_WINDOWED, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetEnvironment("KELMORA_DESKTOP", c.desktop);
        g_desktopWidth = c.width;
        g_desktopHeight = c.height;
        g_hge->Input_SetMousePos(c.x, c.y);
        RunOneFrame();
        float x = 0.0f;
        float y = 0.0f;
        g_hge->Input_GetMousePos(&x, &y);
        EXPECT_EQ(x, c.clampedX);
        EXPECT_EQ(y, c.clampedY);
        g_cursorManager.Gui()->GetMousePos(&x, &y);
        EXPECT_EQ(x, c.clampedX) << "the sprite cursor is drawn where the mouse was kept";
        EXPECT_EQ(y, c.clampedY);
    }
    // noResources is a local of this test, so the global cursor manager is released and the global
    // pointer cleared before it goes out of scope.
    g_cursorManager.Release();
    g_resourceManager = nullptr;
}

// In a window the picture is the logical screen at the window's plain scale: a read finds the
// logical point drawn under the pointer, and a warp to that point puts the pointer back there.
TEST_F(VideoModeTest, InAWindowTheMouseReadsThePointDrawnUnderThePointer) {
    // The plain scale is the window's width over the logical 1024: 800 / 1024 = 0.78125 and 960 /
    // 1024 = 0.9375.
    const struct {
        const char* name;
        const char* desktop;
        int width, height;
        bool profile, customCursor;
        float scale;  // the window's plain scale
    } cases[] = {
        {"800x600, game cursor", "800x600", 800, 600, true, false, 0.78125f},
        {"800x600, system pointer", "800x600", 800, 600, true, true, 0.78125f},
        {"800x600, no profile yet", "800x600", 800, 600, false, false, 0.78125f},
        {"1280x720, game cursor", "1280x720", 1280, 720, true, false, 0.9375f},
        {"1280x720, system pointer", "1280x720", 1280, 720, true, true, 0.9375f},
        {"1920x1080, system pointer", "1920x1080", 1920, 1080, true, true, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CProfile* profile = c.profile ? g_profileManager.CreateProfile(L"Player", "") : nullptr;
        StartOnDesktop(c.desktop, c.width, c.height);
        // At a scale of 0.78125 this is 1.28, which takes the pointer at 546.875 back to the
        // logical 700.
        g_logicalScale = 1.0f / c.scale;  // as start-up sets it; the fitting keeps 1.0 under 1024
        if (profile != nullptr) {
            // Start-up on the 800x600 desktop turned full screen on, and the frame below would
            // apply it and leave the window.
            profile->settings.fullScreen = 0;  // unticked in the options
            profile->settings.custom_cursor = c.customCursor;
        }
        g_hge->System_SetState(HGE_WINDOWED, true);
        g_hge->Input_SetMousePos(700.0f * c.scale, 500.0f * c.scale);
        RunOneFrame();
        float x = 0.0f;
        float y = 0.0f;
        GetMousePos(&x, &y);
        EXPECT_NEAR(x, 700.0f, 1e-3f);
        EXPECT_NEAR(y, 500.0f, 1e-3f);
        x = 300.0f;
        y = 200.0f;
        SetMousePos(&x, &y);
        g_hge->Input_GetMousePos(&x, &y);
        EXPECT_NEAR(x, 300.0f * c.scale, 1e-3f);
        EXPECT_NEAR(y, 200.0f * c.scale, 1e-3f);
        // Each case starts its own engine, so the old one is taken down here. GoogleTest calls
        // TearDown once more after the test body.
        TearDown();
    }
}

}  // namespace
