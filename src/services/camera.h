// The camera that maps scene (world) coordinates onto the logical screen, and the bounds of
// the physics world built around it.
#pragma once

#include "core/engine/vector.h"
#include "engine/hge.h"

struct CCamera {
    int screenWidth = 0;  // set by the viewport set-up and by start-up
    int screenHeight = 0;
    float worldWidth = 10000.0f;  // the physics world's extent
    float worldHeight = 10000.0f;
    float groundFraction = 1.0f;  // the ground sits at this fraction of the screen height
    float secondFraction = 0.0f;
    float zoom = 1.0f;
    float offsetX = 0.0f;  // the scroll position
    float offsetY = 0.0f;
    // The followed object's position (null: none); kept as a pointer to the position itself.
    const hgeVector* followTarget = nullptr;
    hgeVector followReference;
    hgeVector screenAnchor;
    float screenWidthF = 0.0f;
    float sceneWidth = 10000.0f;  // the shown scene's size bounds the scrolling
    float sceneHeight = 10000.0f;
};

// Built before start-up; lives for the whole run.
extern CCamera g_camera;

// The camera stands at the origin for the guard's life, for what draws in window coordinates
// (the games of the sub-game window), and goes back to its scroll position after.
class CameraAtOrigin {
public:
    CameraAtOrigin() : x_(g_camera.offsetX), y_(g_camera.offsetY) {
        g_camera.offsetX = 0.0f;
        g_camera.offsetY = 0.0f;
    }
    ~CameraAtOrigin() {
        g_camera.offsetX = x_;
        g_camera.offsetY = y_;
    }
    CameraAtOrigin(const CameraAtOrigin&) = delete;
    CameraAtOrigin& operator=(const CameraAtOrigin&) = delete;

private:
    float x_;
    float y_;
};

// Takes the screen size and sets the physics world's fixed extent and the ground line.
void CameraInit(int screenWidth, int screenHeight);
[[nodiscard]] float GetWorldScale();
[[nodiscard]] hgeVector GetWorldLowerBound();
[[nodiscard]] hgeVector GetWorldUpperBound();

[[nodiscard]] hgeVector ScreenToWorld(const hgeVector& point);
[[nodiscard]] hgeVector WorldToScreen(const hgeVector& point);
// Each vertex turned by angle, moved by position, then placed with world y pointing up.
[[nodiscard]] hgeTriple TransformTriple(const hgeTriple& triple, const hgeVector& position, float angle);
[[nodiscard]] hgeQuad TransformQuad(const hgeQuad& quad, const hgeVector& position, float angle);

void CameraMove(const hgeVector& delta);
// Keeps the followed object at the screen anchor; nothing without a target.
void CameraFollow();
