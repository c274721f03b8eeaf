/*
 * Converts points between world and screen under one shared camera, g_camera, in one of two
 * layouts chosen by SetCameraView. ScreenToWorld and WorldToScreen branch on that layout and undo
 * each other as long as zoom is not zero, while the strip meshes take the ground-up path whatever
 * the layout. In both layouts a larger offsetX shifts the picture left and a larger offsetY shifts
 * it down. CameraMove and CameraFollow change only these offsets, so a scroll shows in the next
 * conversion.
 */
#include "services/camera.h"

#include <cmath>

#include "services/camera_view.h"

CCamera g_camera;

namespace {

CameraView g_cameraView = CameraView::kScreenAxes;

// The screen point of the ground line's middle: world (0, 0) of the ground-up view.
hgeVector GroundOrigin() {
    return {0.5f * static_cast<float>(g_camera.screenWidth),
            static_cast<float>(g_camera.screenHeight) * g_camera.groundFraction};
}

hgeVector GroundUpToScreen(const hgeVector& point) {
    const CCamera& c = g_camera;
    const hgeVector origin = GroundOrigin();
    // On a 1000x800 screen with ground fraction 0.95 the origin is (500, 760); at zoom 2 without
    // scrolling, world (10, 50) lands at (520, 660).
    return {origin.x + c.zoom * point.x - c.offsetX, origin.y - (c.zoom * point.y - c.offsetY)};
}

hgeVector ScreenToGroundUp(const hgeVector& point) {
    const CCamera& c = g_camera;
    const hgeVector origin = GroundOrigin();
    return {(point.x - origin.x + c.offsetX) / c.zoom, (origin.y - point.y + c.offsetY) / c.zoom};
}

// Strip meshes belong to the physics world alone, so they are always laid ground-up.
void PlaceVertex(hgeVertex& vertex, const hgeVector& position, float cosA, float sinA) {
    // The turn happens in world axes, before y is flipped for the screen. Both sums need the old x
    // and y, so the vertex is overwritten only afterwards.
    const float x = vertex.x * cosA - vertex.y * sinA + position.x;
    const float y = vertex.x * sinA + vertex.y * cosA + position.y;
    const hgeVector screen = GroundUpToScreen({x, y});
    vertex.x = screen.x;
    vertex.y = screen.y;
}

// N must be the vertex count of Primitive. Only x and y change; the other vertex fields are copied
// as they are.
template <typename Primitive, int N>
Primitive Transform(const Primitive& primitive, const hgeVector& position, float angle) {
    Primitive result = primitive;
    const float cosA = std::cos(angle);
    const float sinA = std::sin(angle);
    for (int i = 0; i < N; ++i) {
        PlaceVertex(result.v[i], position, cosA, sinA);
    }
    return result;
}

}  // namespace

// Zoom, offsets and the follow target keep their values.
void CameraInit(int screenWidth, int screenHeight) {
    g_camera.screenWidth = screenWidth;
    g_camera.screenHeight = screenHeight;
    g_camera.worldWidth = 13312.0f;
    g_camera.worldHeight = 10400.0f;
    g_camera.groundFraction = 0.95f;
    g_camera.secondFraction = 0.05f;
}

float GetWorldScale() {
    return 1000.0f;
}

hgeVector GetWorldLowerBound() {
    // A tenth of the height lies below the ground line: with CameraInit's extent the world runs
    // from (-6656, -1040) to (6656, 9360).
    return {-0.5f * g_camera.worldWidth, -0.1f * g_camera.worldHeight};
}

hgeVector GetWorldUpperBound() {
    return {0.5f * g_camera.worldWidth, 0.9f * g_camera.worldHeight};
}

void SetCameraView(CameraView view) {
    g_cameraView = view;
}

CameraView GetCameraView() {
    return g_cameraView;
}

hgeVector ScreenToWorld(const hgeVector& point) {
    if (g_cameraView == CameraView::kGroundUp) {
        return ScreenToGroundUp(point);
    }
    return {(point.x + g_camera.offsetX) / g_camera.zoom, (point.y - g_camera.offsetY) / g_camera.zoom};
}

hgeVector WorldToScreen(const hgeVector& point) {
    if (g_cameraView == CameraView::kGroundUp) {
        return GroundUpToScreen(point);
    }
    return {g_camera.zoom * point.x - g_camera.offsetX, g_camera.zoom * point.y + g_camera.offsetY};
}

hgeTriple TransformTriple(const hgeTriple& triple, const hgeVector& position, float angle) {
    return Transform<hgeTriple, 3>(triple, position, angle);
}

hgeQuad TransformQuad(const hgeQuad& quad, const hgeVector& position, float angle) {
    return Transform<hgeQuad, 4>(quad, position, angle);
}

void CameraMove(const hgeVector& delta) {
    g_camera.offsetX += delta.x;
    g_camera.offsetY += delta.y;
}

void CameraFollow() {
    if (g_camera.followTarget == nullptr) {
        return;
    }
    // In the ground-up view the target's position cancels out against this offset, so the target
    // stays at one screen point while it moves.
    const hgeVector wanted =
        g_camera.screenAnchor + g_camera.zoom * (*g_camera.followTarget - g_camera.followReference);
    CameraMove(wanted - hgeVector(g_camera.offsetX, g_camera.offsetY));
}
