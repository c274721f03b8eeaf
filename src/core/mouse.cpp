#include "core/mouse.h"

#include "core/globals.h"
#include "core/profile_settings.h"
#include "engine/hge.h"

namespace {

// Full screen on a narrow desktop (or with the game's own cursor) maps through the view, once
// the view is set up (its scales are zero before).
bool MapsThroughView(bool customCursorOnly) {
    const ProfileOptions* profile = g_frameProfile;
    if (profile == nullptr || g_hge->System_GetState(HGE_WINDOWED) || g_viewportScaleX == 0.0f ||
        g_viewportScaleY == 0.0f) {
        return false;
    }
    if (profile->custom_cursor) {
        return true;
    }
    const float aspect = static_cast<float>(g_desktopWidth) / static_cast<float>(g_desktopHeight);
    return !customCursorOnly && aspect <= 1.5f && g_screenWidth < 1024;
}

void ToLogical(float* x, float* y, bool customCursorOnly) {
    if (g_frameProfile != nullptr && !g_frameProfile->custom_cursor) {
        *x *= g_logicalScale;
        *y *= g_logicalScale;
    }
    if (MapsThroughView(customCursorOnly)) {
        *x = *x / g_viewportScaleX + g_viewport.leftBar.x0 * g_logicalScale;
        *y = *y / g_viewportScaleY;
    }
}

}  // namespace

void GetMousePos(float* x, float* y) {
    if (x == nullptr || y == nullptr) {
        return;
    }
    g_hge->Input_GetMousePos(x, y);
    ToLogical(x, y, false);
}

void GetCursorPosLogical(float* x, float* y) {
    if (x == nullptr || y == nullptr) {
        return;
    }
    g_hge->Input_GetMousePos(x, y);
    ToLogical(x, y, true);
}

void SetMousePos(float* x, float* y) {
    if (x == nullptr || y == nullptr) {
        return;
    }
    if (MapsThroughView(false)) {
        *x = (*x - g_viewport.leftBar.x0) * g_viewportScaleX;
        *y = *y * g_viewportScaleY;
    }
    g_hge->Input_SetMousePos(*x, *y);
}
