/*
 * Checks how the camera maps between world and screen, places quads, takes its set-up values and
 * follows a target. Two views share the zoom and offset in g_camera: one keeps the screen's axes,
 * the other has y pointing up from a ground line and x counted from the middle of the screen. The
 * second depends on the screen size and ground fraction that CameraInit stores. The camera and the
 * view are global, so the fixture resets both after each test.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "core/logical_camera.h"
#include "services/camera.h"
#include "services/camera_view.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLogicalCamera(); }
    void TearDown() override {
        g_camera = {};
        SetCameraView(CameraView::kScreenAxes);
    }
};

// World x is (screen + offset) / zoom, but world y is (screen - offset) / zoom. With zoom 2 and
// offset (30, -20), screen (100, 50) gives (130 / 2, 70 / 2) = (65, 35).
TEST_F(CameraTest, ScreenAndWorldMapBothWays) {
    struct Case {
        float zoom, offsetX, offsetY;
        hgeVector screen, world;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, {100.0f, 50.0f}, {100.0f, 50.0f}},
        {1.0f, 30.0f, -20.0f, {100.0f, 50.0f}, {130.0f, 70.0f}},
        {2.0f, 30.0f, -20.0f, {100.0f, 50.0f}, {65.0f, 35.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " offset " << c.offsetX << "," << c.offsetY);
        g_camera.zoom = c.zoom;
        g_camera.offsetX = c.offsetX;
        g_camera.offsetY = c.offsetY;
        const hgeVector world = ScreenToWorld(c.screen);
        EXPECT_FLOAT_EQ(world.x, c.world.x);
        EXPECT_FLOAT_EQ(world.y, c.world.y);
        const hgeVector back = WorldToScreen(world);
        EXPECT_FLOAT_EQ(back.x, c.screen.x);
        EXPECT_FLOAT_EQ(back.y, c.screen.y);
    }
}

// The physics world's y points up: world (0, 0) is the middle of the ground line at 95 percent
// of the screen height, and a point higher in the world is higher on the screen. Sprites
// (through WorldToScreen) and outlines (through TransformQuad) land on the same point.
TEST_F(CameraTest, TheGroundUpViewTurnsWorldYUpAndMapsBothWays) {
    CameraInit(1024, 768);
    SetCameraView(CameraView::kGroundUp);
    struct Case {
        float zoom, offsetX, offsetY;
        hgeVector world, screen;
    };
    // The ground line is at 729.6. Screen x is zoom * x - offsetX + 512 and screen y is ground -
    // (zoom * y - offsetY), so the last case gives 2 * 5 - 10 + 512 = 512 and ground - (2 * 6 - 4)
    // = ground - 8.
    const float ground = 768.0f * 0.95f;
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, {0.0f, 0.0f}, {512.0f, ground}},
        {1.0f, 0.0f, 0.0f, {-112.0f, 380.0f}, {400.0f, ground - 380.0f}},
        {1.0f, 30.0f, -20.0f, {100.0f, 50.0f}, {582.0f, ground - 70.0f}},
        {2.0f, 10.0f, 4.0f, {5.0f, 6.0f}, {512.0f, ground - 8.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " offset " << c.offsetX << "," << c.offsetY);
        g_camera.zoom = c.zoom;
        g_camera.offsetX = c.offsetX;
        g_camera.offsetY = c.offsetY;
        const hgeVector screen = WorldToScreen(c.world);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
        const hgeVector back = ScreenToWorld(screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
        // The corners of this quad all sit at its origin, so the first one lands exactly where the
        // position itself maps.
        const hgeQuad outline = TransformQuad(hgeQuad{}, c.world, 0.0f);
        EXPECT_NEAR(outline.v[0].x, screen.x, 1e-3f);
        EXPECT_NEAR(outline.v[0].y, screen.y, 1e-3f);
        EXPECT_LT(WorldToScreen(c.world + hgeVector(0.0f, 10.0f)).y, screen.y) << "up in the world is up on the screen";
    }

    SetCameraView(CameraView::kScreenAxes);
    g_camera.zoom = 1.0f;
    g_camera.offsetX = g_camera.offsetY = 0.0f;
    EXPECT_EQ(WorldToScreen({100.0f, 50.0f}), hgeVector(100.0f, 50.0f)) << "scenes of pictures keep the screen's axes";
}

// The view is left at the screen's axes here, yet the quad comes out with y up: TransformQuad does
// not follow the chosen view. It turns each corner and adds the position before it applies zoom
// and offset.
TEST_F(CameraTest, TransformQuadTurnsMovesAndPutsWorldYUp) {
    CameraInit(1024, 768);
    g_camera.zoom = 2.0f;
    g_camera.offsetX = 10.0f;
    g_camera.offsetY = 4.0f;
    hgeQuad quad{};
    quad.v[0].x = 1.0f;  // (1, 0) turned by a quarter turn is (0, 1)
    quad.v[1].y = 1.0f;  // (0, 1) turned is (-1, 0)
    quad.v[0].col = 0xFF123456;
    // The first corner goes to world (0, 1) + (5, 5) = (5, 6) and so to screen (512, 721.6). The
    // second goes to world (4, 5) and so to (510, 723.6).
    const hgeQuad placed = TransformQuad(quad, {5.0f, 5.0f}, std::numbers::pi_v<float> / 2.0f);
    const float ground = 768.0f * 0.95f;
    EXPECT_NEAR(placed.v[0].x, 2.0f * 5.0f - 10.0f + 512.0f, 1e-4f);
    EXPECT_NEAR(placed.v[0].y, ground - (2.0f * 6.0f - 4.0f), 1e-4f);
    EXPECT_NEAR(placed.v[1].x, 2.0f * 4.0f - 10.0f + 512.0f, 1e-4f);
    EXPECT_NEAR(placed.v[1].y, ground - (2.0f * 5.0f - 4.0f), 1e-4f);
    EXPECT_EQ(placed.v[0].col, 0xFF123456u);
    EXPECT_EQ(quad.v[0].x, 1.0f) << "the caller's quad is left alone";
}

TEST_F(CameraTest, InitTakesTheScreenAndSetsTheFixedWorld) {
    CameraInit(1280, 800);
    EXPECT_EQ(g_camera.screenWidth, 1280);
    EXPECT_EQ(g_camera.screenHeight, 800);
    EXPECT_EQ(GetWorldLowerBound(), hgeVector(-6656.0f, -1040.0f));
    EXPECT_EQ(GetWorldUpperBound(), hgeVector(6656.0f, 9360.0f));
    EXPECT_FLOAT_EQ(g_camera.groundFraction, 0.95f);
    EXPECT_FLOAT_EQ(g_camera.secondFraction, 0.05f);
}

// The offset is the anchor plus zoom times the target's distance from the reference: x is -50 + 2
// * (300 - 100) = 350 and y is 10 + 2 * (200 - 100) = 210. One call moves the whole way, with no
// easing.
TEST_F(CameraTest, FollowKeepsTheTargetAtTheAnchor) {
    CameraFollow();
    EXPECT_EQ(g_camera.offsetX, 0.0f) << "no target: no move";
    const hgeVector target(300.0f, 200.0f);
    // The camera holds the address of a local of this test, so the reset in TearDown has to drop
    // it before another test follows a target.
    g_camera.followTarget = &target;
    g_camera.followReference = {100.0f, 100.0f};
    g_camera.screenAnchor = {-50.0f, 10.0f};
    g_camera.zoom = 2.0f;
    CameraFollow();
    EXPECT_FLOAT_EQ(g_camera.offsetX, -50.0f + 2.0f * 200.0f);
    EXPECT_FLOAT_EQ(g_camera.offsetY, 10.0f + 2.0f * 100.0f);
}

}  // namespace
