/*
 * Chooses the screen size and works out the transform that maps the logical screen onto it.
 * SetupViewport runs the longest path: it fits the window, has ApplyVideoMode hand a size to the
 * engine, updates the camera, then fills g_viewport and the engine's transform from the same
 * scales. The profile's full-screen and wide-screen settings are read afresh on each call, so a
 * change to them shows at the next one.
 */
#include "app/video_mode.h"

#include <algorithm>
#include <iterator>

#include "core/globals.h"
#include "core/logical_screen.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "os/os.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"

namespace {

struct LogicalSize {
    float width;
    float height;
};

// 1280x800 with the profile's wide screen, else the fitted window.
LogicalSize LogicalScreen(const CProfile* profile, int fittedWidth, int fittedHeight) {
    if (profile != nullptr && profile->settings.wide_screen) {
        return {1280.0f, 800.0f};
    }
    return {static_cast<float>(fittedWidth), static_cast<float>(fittedHeight)};
}

void SetBars(float surplus, float scale, float logicalWidth, float fittedWidth) {
    const float edge = logicalWidth / (fittedWidth / 1024.0f);
    g_viewport.leftBar = {-surplus / scale, 0.0f, 0.0f, 1024.0f};
    g_viewport.rightBar = {edge, 0.0f, edge + surplus / scale, 1024.0f};
}

// The camera places the world on the logical screen that the view then scales: the desktop's
// pixels in full screen would move the physics world's ground and middle off the level.
void SetCameraScreen() {
    const ScreenSize logical = LogicalScreenSize();
    g_camera.screenWidth = logical.width;
    g_camera.screenHeight = logical.height;
    g_camera.screenWidthF = static_cast<float>(logical.width);
}

}  // namespace

// A 1280x720 desktop is wide enough but too low, so the height stays 720 and the width becomes 720
// * 4/3 = 960.
void FitWindowSize(int* width, int* height) {
    const os::Size desktop = os::DesktopSize();
    const float ratio = 1024.0f / 768.0f;
    *width = 1024;
    *height = 768;
    if (desktop.width < 1024) {
        *width = desktop.width;
        *height = static_cast<int>(static_cast<float>(*width) / ratio);
        g_logicalScale = 1.0f;
    } else if (desktop.height < 768) {
        *height = desktop.height;
        *width = static_cast<int>(ratio * static_cast<float>(*height));
    }
}

bool ApplyVideoMode() {
    int width = 0;
    int height = 0;
    FitWindowSize(&width, &height);
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    // Both sizes must be set to replace the fitted one, and they matter only in a window: full
    // screen takes the desktop's size below.
    if (profile != nullptr && g_gameParams.default_window_width != 0 &&
        g_gameParams.default_window_height != 0) {
        width = g_gameParams.default_window_width;
        height = g_gameParams.default_window_height;
    }
    os::Size screen = os::DesktopSize();
    if (profile != nullptr && !profile->settings.fullScreen) {
        screen = {width, height};
    }
    g_hge->System_SetState(HGE_SCREENWIDTH, screen.width);
    g_hge->System_SetState(HGE_SCREENHEIGHT, screen.height);
    g_screenWidth = screen.width;
    g_screenHeight = screen.height;
    return g_hge->System_ResetVideoMode();
}

void SetupViewport(bool unitScale) {
    int fittedWidth = 0;
    int fittedHeight = 0;
    FitWindowSize(&fittedWidth, &fittedHeight);
    ApplyVideoMode();
    SetCameraScreen();
    // Cleared first so that the early return and the stretched case below leave no bars from an
    // earlier mode.
    g_viewport = {};

    const os::Size desktop = os::DesktopSize();
    const auto dW = static_cast<float>(desktop.width);
    const auto dH = static_cast<float>(desktop.height);
    const float aspect = dW / dH;
    // Fits coordinates 1024 units wide to the fitted window: a width of 960 gives 0.9375.
    const float s0 = unitScale ? 1.0f : static_cast<float>(fittedWidth) / 1024.0f;
    if (g_switches.nullDeltaX || g_switches.plainScale1280800 || g_hge->System_GetState(HGE_WINDOWED)) {
        // The view scales are the applied scale, so the mouse maps back through it.
        g_viewport.scaleX = g_viewport.scaleY = s0;
        g_hge->Gfx_SetTransform(0, 0, 0, 0, 0, s0, s0);
        return;
    }
    const LogicalSize logical =
        LogicalScreen(g_profileManager.GetCurrentProfile(), fittedWidth, fittedHeight);
    float sx = dW / logical.width;
    float sy = dH / logical.height;
    // The axis with fewer spare pixels sets the common scale. 1920x1080 over 1024x768 spares 896
    // and 312, so surplus is 312 / 768 = 0.40625 and scale 1.40625.
    const float surplus = dH - logical.height > dW - logical.width ? (dW - logical.width) / logical.width
                                                                   : (dH - logical.height) / logical.height;
    const float scale = 1.0f + surplus;
    float dx = 0.0f;
    // Wider than 3:2 keeps the proportions and centres the picture: (1920 - 1440) / 2 = 240 pixels
    // a side. Otherwise each axis stretches by itself, so 1280x1024 gets 1.25 by 1.333 and no
    // bars.
    if (aspect > 1.5f) {
        sx = sy = scale;
        dx = (dW - scale * logical.width) / 2.0f;
        SetBars(dx, scale, logical.width, static_cast<float>(fittedWidth));
    }
    g_viewport.scaleX = sx * s0;
    g_viewport.scaleY = sy * s0;
    g_hge->Gfx_SetTransform(0, 0, dx, 0, 0, g_viewport.scaleX, g_viewport.scaleY);
}

void ChooseWindowMode() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    const bool windowed = profile == nullptr || !profile->settings.fullScreen;
    // Compares the size that GameMain stored at start-up, so that must be set before this call.
    if (profile != nullptr && (g_desktopWidth <= 1024 || g_desktopHeight <= 768)) {
        profile->settings.fullScreen = 1;
        g_gameParams.default_settings.full_screen = true;
    }
    g_hge->System_SetState(HGE_WINDOWED, windowed);
    if (profile != nullptr) {
        profile->Save();
    }
}
