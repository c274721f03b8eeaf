#include <gtest/gtest.h>

#include <numbers>

#include "core/logical_camera.h"
#include "core/services/camera.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLogicalCamera(); }
    void TearDown() override { g_camera = {}; }
};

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

TEST_F(CameraTest, TransformQuadTurnsMovesAndPutsWorldYUp) {
    CameraInit(1024, 768);
    g_camera.zoom = 2.0f;
    g_camera.offsetX = 10.0f;
    g_camera.offsetY = 4.0f;
    hgeQuad quad{};
    quad.v[0].x = 1.0f;  // (1, 0) turned by a quarter turn is (0, 1)
    quad.v[1].y = 1.0f;  // (0, 1) turned is (-1, 0)
    quad.v[0].col = 0xFF123456;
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

TEST_F(CameraTest, FollowKeepsTheTargetAtTheAnchor) {
    CameraFollow();
    EXPECT_EQ(g_camera.offsetX, 0.0f) << "no target: no move";
    const hgeVector target(300.0f, 200.0f);
    g_camera.followTarget = &target;
    g_camera.followReference = {100.0f, 100.0f};
    g_camera.screenAnchor = {-50.0f, 10.0f};
    g_camera.zoom = 2.0f;
    CameraFollow();
    EXPECT_FLOAT_EQ(g_camera.offsetX, -50.0f + 2.0f * 200.0f);
    EXPECT_FLOAT_EQ(g_camera.offsetY, 10.0f + 2.0f * 100.0f);
}

}  // namespace
