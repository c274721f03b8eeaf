/*
 * Drives the global scene scroller through a headless engine and compares its scroll steps, edge
 * flag, speeds and camera offsets with worked values. A test either asks for the edge step at one
 * mouse point directly, or plays a list of mouse points as frames and then reads the camera.
 * Scroller, camera, current game and frame profile are globals, so the fixture sets them up before
 * a test and drops them afterwards. Offsets grow to the right in x, while y runs from 0 at the top
 * of the scene to negative values further down.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "core/logical_camera.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/media_hooks.h"
#include "hidden_object/find_game/find_object.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"
#include "services/media/scene_scroller.h"

namespace {

// The scroller takes its edge step just for a game that answers true here; with no such game the
// mouse in a margin moves nothing.
class EdgeScrollingGame : public CFindObject {
public:
    [[nodiscard]] bool BackgroundOnTop() override { return true; }
};

class SceneScrollerTest : public HeadlessEngine {
protected:
    void SetUp() override {
        StartEngine();
        ResetLogicalCamera();
        g_sceneScroller = {};
        g_scrollSpeed = 0.0f;
        InstallHiddenObjectHooks();
        // The globals point at members of the fixture, so TearDown has to null them before the
        // fixture object is destroyed.
        g_currentGame = &game_;
        g_frameProfile = &profile_;
    }
    void TearDown() override {
        g_currentGame = nullptr;
        g_frameProfile = nullptr;
        g_camera = {};
        HeadlessEngine::TearDown();
    }

    // One frame with the mouse at (x, y) for each point.
    void ScrollThrough(const std::vector<hgeVector>& mouse) {
        // The callback indexes the list by its own counter, so the frame count must equal the
        // list's size. The mouse is placed before Update so that the same frame already sees the
        // new point.
        size_t frame = 0;
        RunFrames(static_cast<int>(mouse.size()), [&] {
            g_hge->Input_SetMousePos(mouse[frame].x, mouse[frame].y);
            ++frame;
            g_sceneScroller.Update();
        });
    }

    EdgeScrollingGame game_;
    TProfileSettings profile_;
};

// The margins are measured on a 1024 by 768 screen: 999 is 25 from the right edge and 743 is 25
// from the bottom. The top margin gives +10 because moving up raises offsetY towards 0. A corner
// hits two margins at once, so (0, 0) yields both steps.
TEST_F(SceneScrollerTest, EdgeTestUsesTheMargins) {
    const struct {
        float x, y;
        hgeVector delta;
    } cases[] = {
        {500, 400, {0, 0}}, {25, 400, {-10, 0}},  {999, 400, {10, 0}},
        {500, 25, {0, 10}}, {500, 743, {0, -10}}, {0, 0, {-10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(g_sceneScroller.ComputeEdgeScroll(c.x, c.y), c.delta);
        EXPECT_EQ(g_sceneScroller.edgeScrolling, c.delta != hgeVector());
    }
    // With no speed the step is zero although the margin is hit, so the flag can't be derived from
    // the step as the loop above does.
    g_sceneScroller.edgeSpeed = 0.0f;
    EXPECT_EQ(g_sceneScroller.ComputeEdgeScroll(25, 400), hgeVector());
    EXPECT_TRUE(g_sceneScroller.edgeScrolling) << "a margin hit at no speed";
}

// In full screen the screen is the desktop's size; the mouse still reads logical units.
TEST_F(SceneScrollerTest, TheMarginsLieAtTheLogicalScreensEdgesOnAnyScreen) {
    const struct {
        bool wide;
        float x, y;
        hgeVector delta;
    } cases[] = {
        {false, 1000, 400, {10, 0}}, {false, 500, 745, {0, -10}}, {false, 1010, 760, {10, -10}},
        {true, 1000, 400, {0, 0}},   {true, 1260, 780, {10, -10}},
    };
    // Margins taken from this size would start near 1895 and 1055, and the points below would miss
    // them. The logical screen is 1024 by 768, or 1280 by 800 when wide: x 1000 is then well
    // inside, while (1260, 780) is 20 from both edges.
    g_camera.screenWidth = 1920;
    g_camera.screenHeight = 1080;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wide << ": " << c.x << "," << c.y);
        profile_.wide_screen = c.wide;
        EXPECT_EQ(g_sceneScroller.ComputeEdgeScroll(c.x, c.y), c.delta);
    }
}

// With the mask in use, zones replace the margins: (5, 10) and (999, 400) would hit a margin but
// touch no zone. Point (5, 110) falls on texel (5, 10) of the left zone, which is opaque, and
// gives the edge speed 10 times the coefficient 2. Point (20, 110) falls on texel 20 of its row,
// which is transparent.
TEST_F(SceneScrollerTest, EdgeMaskSpritesAreHitByTheirOpaquePixels) {
    // A 32x32 sprite whose left half is opaque, used as the left and the bottom zone.
    HTEXTURE texture = g_hge->Texture_Create(32, 32);
    uint32_t* texels = g_hge->Texture_Lock(texture, false);
    for (int i = 0; i < 32 * 32; ++i) {
        // Both halves are white and differ in alpha alone, so a hit can't come from the colour.
        texels[i] = i % 32 < 16 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    }
    g_hge->Texture_Unlock(texture);
    hgeSprite zone(texture, 0, 0, 32, 32);
    TEdgeFieldMask& mask = g_gameParams.edge_field_mask;
    mask.use = true;
    mask.camera_coeff = 2.0f;
    mask.left_sprite = &zone;
    mask.bottom_sprite = &zone;
    mask.pos_left = {0, 100};
    mask.pos_bottom = {500, 700};
    const struct {
        float x, y;
        hgeVector delta;
    } cases[] = {
        {5, 110, {-20, 0}}, {20, 110, {0, 0}}, {5, 10, {0, 0}}, {505, 710, {0, -20}}, {999, 400, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(g_sceneScroller.ComputeEdgeScroll(c.x, c.y), c.delta);
        EXPECT_EQ(g_sceneScroller.edgeScrolling, c.delta != hgeVector());
    }
    // An edge hit sets the edge byte even where its speed moves nothing.
    mask.camera_coeff = 0.0f;
    EXPECT_EQ(g_sceneScroller.ComputeEdgeScroll(5, 110), hgeVector());
    EXPECT_TRUE(g_sceneScroller.edgeScrolling);
    EXPECT_EQ(g_sceneScroller.ComputeEdgeScroll(20, 110), hgeVector());
    EXPECT_FALSE(g_sceneScroller.edgeScrolling);
    // The mask is global and holds the address of the local sprite, so it is emptied before the
    // sprite and its texture go away.
    mask = {};
    g_hge->Texture_Free(texture);
}

TEST_F(SceneScrollerTest, AFastMoveToTheEdgeStartsAtPeakSpeed2000) {
    // A scene wider than the screen leaves room to the right; otherwise the clamp would swallow
    // the step.
    g_camera.sceneWidth = 4096.0f;
    // The first frame rests in the middle and takes no step; the second jumps 500 units into the
    // right margin and takes one step of 10.
    ScrollThrough({{510, 400}, {1010, 400}});
    EXPECT_EQ(g_sceneScroller.peakSpeed, 2000.0f);
    EXPECT_EQ(g_scrollSpeed, 2000.0f);
    EXPECT_FLOAT_EQ(g_camera.offsetX, 10.0f) << "one edge step";
    ScrollThrough({{1010, 400}});
    EXPECT_EQ(g_sceneScroller.peakSpeed, 2000.0f) << "a resting mouse keeps the peak";
    ScrollThrough({{500, 400}, {500, 400}});
    EXPECT_FALSE(g_sceneScroller.edgeScrolling);
    EXPECT_LT(g_scrollSpeed, 2000.0f) << "leaving the edge slows down";
}

// Only the edge test sets or clears the edge byte: a game that does not draw its background
// last leaves it, and with it the speed, as the last edge test had them.
TEST_F(SceneScrollerTest, WithoutTheEdgeTestTheEdgeByteAndSpeedStay) {
    g_camera.sceneWidth = 4096.0f;
    ScrollThrough({{510, 400}, {1010, 400}});
    ASSERT_TRUE(g_sceneScroller.edgeScrolling);
    g_currentGame = nullptr;  // no game: no edge test
    // The mouse stays in the margin for two more frames, so an edge test would have added further
    // steps to the offset of 10.
    ScrollThrough({{1010, 400}, {1010, 400}});
    EXPECT_TRUE(g_sceneScroller.edgeScrolling);
    EXPECT_EQ(g_scrollSpeed, 2000.0f);
    EXPECT_FLOAT_EQ(g_camera.offsetX, 10.0f) << "no edge step without the edge test";
}

TEST_F(SceneScrollerTest, AScreenSizedSceneNeverScrolls) {
    g_camera.sceneWidth = 1024.0f;
    g_camera.sceneHeight = 768.0f;
    // The points visit the right and top margins and then the left and bottom ones, so both axes
    // are pushed in both directions. The free range is 1024 - 1024 = 0 across and 768 - 768 = 0
    // down.
    ScrollThrough({{500, 400}, {1020, 5}, {1020, 5}, {3, 760}});
    EXPECT_EQ(g_camera.offsetX, 0.0f);
    EXPECT_EQ(g_camera.offsetY, 0.0f);
}

// The offset is held to 0 up to scene width minus screen width in x, and to minus the height
// difference up to 0 in y. The wide screen gives 2048 - 1280 = 768 and -(1536 - 800) = -736. A
// scene of 800 has a negative range, 800 - 1024 = -224, and the camera then rests at 0.
TEST_F(SceneScrollerTest, ClampKeepsTheCameraInsideTheScene) {
    const struct {
        const char* name;
        bool wide;
        float sceneWidth, sceneHeight, x, y, clampedX, clampedY;
    } cases[] = {
        {"inside", false, 2048, 1536, 100, -100, 100, -100},
        {"left of the scene", false, 2048, 1536, -5, 0, 0, 0},
        {"above the scene", false, 2048, 1536, 0, 5, 0, 0},
        {"past the right", false, 2048, 1536, 2000, 0, 1024, 0},
        {"past the bottom", false, 2048, 1536, 0, -1000, 0, -768},
        {"wide screen", true, 2048, 1536, 2000, -1000, 768, -736},
        {"scene smaller than the screen", false, 800, 600, 50, -50, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile_.wide_screen = c.wide;
        g_camera.sceneWidth = c.sceneWidth;
        g_camera.sceneHeight = c.sceneHeight;
        g_camera.offsetX = c.x;
        g_camera.offsetY = c.y;
        ClampCameraToScene();
        EXPECT_EQ(g_camera.offsetX, c.clampedX);
        EXPECT_EQ(g_camera.offsetY, c.clampedY);
    }
}

TEST_F(SceneScrollerTest, NoScrollFlagsStopTheScroller) {
    g_camera.sceneWidth = 4096.0f;
    g_noScroll = true;
    ScrollThrough({{510, 400}, {1010, 400}});
    // One flag is put back before the other is tried, so that each must stop the scroller alone.
    // The fixture does not reset these globals, so both are restored for later tests.
    g_noScroll = false;
    g_locationScrolls = false;
    ScrollThrough({{510, 400}, {1010, 400}});
    g_locationScrolls = true;
    EXPECT_EQ(g_camera.offsetX, 0.0f);
}

}  // namespace
