// Pans the camera when the mouse reaches an edge of a scene larger than the screen.
#pragma once

#include "core/engine/vector.h"

class CSceneScroller {
public:
    // Once per frame: edge test, speed, camera move and the clamp to the scene.
    void Update();
    // The camera move the mouse at (x, y) asks for; sets edgeScrolling.
    hgeVector ComputeEdgeScroll(float x, float y);

    float edgeMargin = 25.0f;
    float edgeSpeed = 10.0f;
    hgeVector direction;
    bool edgeScrolling = false;
    hgeVector lastMouse;
    float peakSpeed = 1000.0f;
    bool previousEdgeScrolling = false;

private:
    // The game parameters' edge sprites, hit by their pixels.
    [[nodiscard]] hgeVector EdgeMaskScroll(const hgeVector& mouse, bool* hit) const;
    [[nodiscard]] hgeVector MarginScroll(float x, float y, bool* hit) const;
    void Decay();
    void Accelerate(const hgeVector& mouse);
};

// Built before start-up; lives for the whole run.
extern CSceneScroller g_sceneScroller;
extern float g_scrollSpeed;
// The scroller does nothing while g_noScroll is set or g_locationScrolls is clear; the
// hidden-object play sets g_locationScrolls each frame and clears it under a teleport's zoom.
extern bool g_noScroll;
extern bool g_locationScrolls;

// Keeps the camera inside the scene (offset x in [0, scene width - logical width], offset
// y in [-(scene height - logical height), 0]); nothing without a profile.
void ClampCameraToScene();
