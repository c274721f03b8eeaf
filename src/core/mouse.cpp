#include "core/mouse.h"

#include "core/globals.h"
#include "core/profile_settings.h"
#include "engine/hge.h"

namespace {

// Full screen on a narrow desktop (or with the system's pointer, the profile's custom cursor)
// maps through the view, once the view is set up (its scales are zero before).
bool MapsThroughView() {
    const ProfileOptions* profile = g_frameProfile;
    if (profile == nullptr || g_hge->System_GetState(HGE_WINDOWED) || g_viewportScaleX == 0.0f ||
        g_viewportScaleY == 0.0f) {
        return false;
    }
    if (profile->custom_cursor) {
        return true;
    }
    const float aspect = static_cast<float>(g_desktopWidth) / static_cast<float>(g_desktopHeight);
    return aspect <= 1.5f && g_screenWidth < 1024;
}

// The cursor the game draws moves in the fitted window's pixels, which the logical scale widens
// to 1024; the system's pointer is mapped through the view alone.
bool ScalesByLogicalScale() {
    return g_frameProfile != nullptr && !g_frameProfile->custom_cursor;
}

// A window draws the logical screen at the plain scale its view holds, whatever the profile and
// the pointer. The logical scale alone is 1.0 on a desktop narrower than 1024 (at 800x600 every
// read in a window fell 28 % short of what the pointer showed), and with the system's pointer or
// without a profile no scale at all was applied (6 % short in a 960x720 window).
bool MapsThroughWindowView() {
    return g_hge->System_GetState(HGE_WINDOWED) && g_viewportScaleX != 0.0f && g_viewportScaleY != 0.0f;
}

void ToLogical(float* x, float* y) {
    if (MapsThroughWindowView()) {
        *x /= g_viewportScaleX;
        *y /= g_viewportScaleY;
        return;
    }
    if (ScalesByLogicalScale()) {
        *x *= g_logicalScale;
        *y *= g_logicalScale;
    }
    if (MapsThroughView()) {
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
    ToLogical(x, y);
}

void GetCursorPosLogical(float* x, float* y) {
    if (x == nullptr || y == nullptr) {
        return;
    }
    g_hge->Input_GetMousePos(x, y);
    // The system's pointer is the engine's mouse here, so it maps as GetMousePos does: without
    // the view on a narrow desktop it read the drawn cursor's pixels as logical units, 28 %
    // short at 800x600 (the pulse game's drag lagged behind the pointer).
    ToLogical(x, y);
}

// The inverse of GetMousePos: it undoes the logical scale and the bar's scaled width too,
// which a mapping back through the view alone left in (on every scaled screen a warp landed
// elsewhere than the next read, and a pointer lock ran away from the locked point).
void LogicalToEngineMouse(float* x, float* y) {
    if (x == nullptr || y == nullptr) {
        return;
    }
    if (MapsThroughWindowView()) {
        *x *= g_viewportScaleX;
        *y *= g_viewportScaleY;
        return;
    }
    if (MapsThroughView()) {
        *x = (*x - g_viewport.leftBar.x0 * g_logicalScale) * g_viewportScaleX;
        *y = *y * g_viewportScaleY;
    }
    if (ScalesByLogicalScale() && g_logicalScale != 0.0f) {
        *x /= g_logicalScale;
        *y /= g_logicalScale;
    }
}

void SetMousePos(float* x, float* y) {
    if (x == nullptr || y == nullptr || !g_mouseWarpAllowed) {
        return;
    }
    LogicalToEngineMouse(x, y);
    g_hge->Input_SetMousePos(*x, *y);
}
