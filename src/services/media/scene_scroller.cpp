#include "services/media/scene_scroller.h"

#include <algorithm>
#include <cmath>

#include "core/engine/texture_utils.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "core/profile_settings.h"
#include "data/records/globals.h"
#include "services/camera.h"
#include "services/media/approach.h"
#include "services/media/game_hooks.h"
#include "services/media/geometry.h"
#include "services/media/scene_background.h"

CSceneScroller g_sceneScroller;
bool g_noScroll = false;
bool g_locationScrolls = true;
float g_scrollSpeed = 0.0f;

namespace {

// A scene smaller than the screen keeps its offset at 0. Set to the (negative) room, as a plain
// reading of the bound gives, the offset would break the bound "offset x at least 0" just
// applied, and the scene would sit in the screen's bottom-right corner instead of at the
// top-left origin every other screen is laid out from.
float ClampOffset(float offset, float room) {
    return std::fabs(offset) > room ? std::max(room, 0.0f) : offset;
}

bool HitsEdge(hgeSprite* sprite, const hgeVector& mouse, const hgeVector& position) {
    return sprite != nullptr &&
           HitTestSpritePixel(sprite, mouse - position, 0.0f, 0.5f, false, true, 0, false, false);
}

// The logical screen the mouse is read in: 1280x800 with the profile's wide screen, else 1024x768.
hgeVector LogicalScreenSize(const ProfileOptions* profile) {
    const bool wide = profile != nullptr && profile->wide_screen;
    return wide ? hgeVector(1280.0f, 800.0f) : hgeVector(1024.0f, 768.0f);
}

}  // namespace

hgeVector CSceneScroller::EdgeMaskScroll(const hgeVector& mouse, bool* hit) const {
    const TEdgeFieldMask& mask = g_gameParams.edge_field_mask;
    const float step = edgeSpeed * mask.camera_coeff;
    const bool left = HitsEdge(mask.left_sprite, mouse, mask.pos_left);
    const bool right = !left && HitsEdge(mask.right_sprite, mouse, mask.pos_right);
    const bool top = HitsEdge(mask.top_sprite, mouse, mask.pos_top);
    const bool bottom = !top && HitsEdge(mask.bottom_sprite, mouse, mask.pos_bottom);
    *hit = left || right || top || bottom;
    return {left ? -step : (right ? step : 0.0f), top ? step : (bottom ? -step : 0.0f)};
}

// The margins lie at the logical screen's edges, where the mouse is read: the screen's size in
// pixels (the desktop's in full screen) put the right and bottom margins past the farthest
// point the mouse reaches on a wide desktop, and a scene wider than the screen never scrolled
// right.
hgeVector CSceneScroller::MarginScroll(float x, float y, bool* hit) const {
    const hgeVector screen = LogicalScreenSize(g_frameProfile);
    const bool left = x <= edgeMargin;
    const bool right = !left && x >= screen.x - edgeMargin;
    const bool top = y <= edgeMargin;
    const bool bottom = !top && y >= screen.y - edgeMargin;
    *hit = left || right || top || bottom;
    return {left ? -edgeSpeed : (right ? edgeSpeed : 0.0f), top ? edgeSpeed : (bottom ? -edgeSpeed : 0.0f)};
}

// The edge byte tells that an edge is hit, not that the camera moves: an edge whose speed is
// zero still counts.
hgeVector CSceneScroller::ComputeEdgeScroll(float x, float y) {
    bool hit = false;
    const hgeVector delta =
        g_gameParams.edge_field_mask.use ? EdgeMaskScroll({x, y}, &hit) : MarginScroll(x, y, &hit);
    edgeScrolling = hit;
    if (edgeScrolling) {
        direction = delta;
        VecNormalize(&direction);
        direction *= 2.0f;
    }
    return delta;
}

void CSceneScroller::Decay() {
    hgeVector scaled = direction * 1000.0f;
    const hgeVector rest;
    ApproachPoint(&scaled, &rest, 10.0f);
    direction = scaled / 1000.0f;
    float speed = g_scrollSpeed * 1000.0f;
    const float zero = 0.0f;
    ApproachValueSnap(&speed, &zero, 10000000.0f);
    g_scrollSpeed = speed / 1000.0f;
}

void CSceneScroller::Accelerate(const hgeVector& mouse) {
    const float moved = VecLength(lastMouse - mouse);
    peakSpeed = previousEdgeScrolling ? std::max(peakSpeed, moved * 10.0f) : std::min(moved, 200.0f) * 10.0f;
    g_scrollSpeed = peakSpeed;
}

void CSceneScroller::Update() {
    if (g_noScroll || !g_locationScrolls || g_sceneBackground.zoom > 1.0f) {
        return;
    }
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    // Only the edge test sets or clears the edge byte: without it the byte stays as it was.
    hgeVector delta;
    if (g_gameHooks.gameDrawsBackgroundLast()) {
        delta = ComputeEdgeScroll(mouse.x, mouse.y);
    }
    const hgeVector target = hgeVector(g_camera.offsetX, g_camera.offsetY) + delta;
    if (edgeScrolling) {
        Accelerate(mouse);
    } else {
        Decay();
    }
    hgeVector offset(g_camera.offsetX, g_camera.offsetY);
    ApproachPoint(&offset, &target, g_scrollSpeed / 100.0f);
    g_camera.offsetX = offset.x;
    g_camera.offsetY = offset.y;
    ClampCameraToScene();
    lastMouse = mouse;
    previousEdgeScrolling = edgeScrolling;
}

void ClampCameraToScene() {
    const ProfileOptions* profile = g_frameProfile;
    if (profile == nullptr) {
        return;
    }
    const hgeVector screen = LogicalScreenSize(profile);
    g_camera.offsetX = ClampOffset(std::max(g_camera.offsetX, 0.0f), g_camera.sceneWidth - screen.x);
    g_camera.offsetY = -ClampOffset(-std::min(g_camera.offsetY, 0.0f), g_camera.sceneHeight - screen.y);
}
