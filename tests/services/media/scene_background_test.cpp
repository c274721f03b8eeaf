/*
 * Tests how a scene's background picture is placed, zoomed and replaced. Set or SetSprite chooses
 * the picture, and Layout turns the camera offsets and the zoom into texture coordinates on a
 * quad. ZoomedGameHook calls the current game with the camera offsets scaled for the length of
 * that call. Camera, current game and loader state are globals shared with the rest of the
 * program, so whatever a test changes there has to be put back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "core/logical_camera.h"
#include "core/mouse.h"
#include "engine/hge.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/media_hooks.h"
#include "hidden_object/find_game/find_object.h"
#include "scenes/globals.h"
#include "services/camera.h"
#include "services/media/scene_background.h"

namespace {

// Notes the mouse and the camera the zoomed pass lets it see.
class ZoomWatchingGame : public CFindObject {
public:
    [[nodiscard]] bool BackgroundOnTop() override {
        ++calls;
        GetMousePos(&mouse.x, &mouse.y);
        offsets = {g_camera.offsetX, g_camera.offsetY};
        return false;
    }

    int calls = 0;
    hgeVector mouse;
    hgeVector offsets;
};

class SceneBackgroundTest : public HeadlessEngine {
protected:
    void SetUp() override {
        StartEngine();
        ResetLogicalCamera();
        InstallHiddenObjectHooks();
        background_ = {};
    }
    void TearDown() override {
        // The zoom test leaves this pointing at a local game that no longer exists.
        g_currentGame = nullptr;
        g_camera = {};
        HeadlessEngine::TearDown();
    }

    CSceneBackground background_;
};

TEST_F(SceneBackgroundTest, TextureWindowFollowsTheCameraAndTheZoom) {
    HTEXTURE texture = g_hge->Texture_Create(512, 256);
    hgeSprite sprite(texture, 0, 0, 512, 256);
    g_camera.offsetX = 256.0f;
    // The vertical offset counts the other way: -128 moves the window down the texture, to 128 /
    // 256 = 0.5.
    g_camera.offsetY = -128.0f;
    background_.zoom = 2.0f;
    background_.SetSprite(&sprite);
    EXPECT_EQ(background_.quad.tex, texture);
    // Left 256 / 512, top 128 / 256; the view spans 1024 / (2 x 512) and 768 / (2 x 256).
    const hgeVector corners[4] = {{0.5f, 0.5f}, {1.5f, 0.5f}, {1.5f, 2.0f}, {0.5f, 2.0f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hgeVector(background_.quad.v[i].tx, background_.quad.v[i].ty), corners[i]);
    }
    g_camera.offsetX = 0.0f;
    // Moving the camera does not change the quad by itself; the new offset shows only after a
    // layout.
    background_.Layout();
    EXPECT_EQ(background_.quad.v[0].tx, 0.0f) << "laid out again from the camera";
    g_hge->Texture_Free(texture);
}

TEST_F(SceneBackgroundTest, WithoutATextureTheWindowIsLaidOutForA1024Square) {
    EXPECT_EQ(background_.zoom, 1.0f);
    g_camera.offsetX = 512.0f;
    g_camera.offsetY = -256.0f;
    background_.Layout();
    // 512 / 1024 = 0.5 and 256 / 1024 = 0.25. The far corner adds the view, 1024 / 1024 and 768 /
    // 1024, to give 1.5 and 1.0.
    EXPECT_EQ(hgeVector(background_.quad.v[0].tx, background_.quad.v[0].ty), hgeVector(0.5f, 0.25f));
    EXPECT_EQ(hgeVector(background_.quad.v[2].tx, background_.quad.v[2].ty), hgeVector(1.5f, 1.0f));
}

TEST_F(SceneBackgroundTest, ZoomedPassScalesTheOffsetsForTheGameOnly) {
    ZoomWatchingGame game;
    g_currentGame = &game;
    g_camera.offsetX = 100.0f;
    g_camera.offsetY = -40.0f;
    background_.zoom = 1.5f;
    g_hge->Input_SetMousePos(300.0f, 200.0f);
    background_.ZoomedGameHook(true);
    EXPECT_EQ(game.calls, 0) << "a set flag keeps the game out";
    background_.ZoomedGameHook(false);
    EXPECT_EQ(game.calls, 1);
    EXPECT_EQ(game.mouse, hgeVector(300.0f, 200.0f));
    // During the call the offsets are multiplied by the zoom: 100 x 1.5 = 150 and -40 x 1.5 = -60.
    // The mouse position is passed on unscaled.
    EXPECT_EQ(game.offsets, hgeVector(150.0f, -60.0f));
    EXPECT_EQ(hgeVector(g_camera.offsetX, g_camera.offsetY), hgeVector(100.0f, -40.0f));
}

TEST_F(SceneBackgroundTest, SetKeepsValueAWhenGivenZeroAndAddsOneExtraObject) {
    HTEXTURE texture = g_hge->Texture_Create(8, 8);
    hgeSprite picture(texture, 0, 0, 8, 8);
    hgeSprite object(texture, 0, 0, 2, 2);
    picture.SetHotSpot(4.0f, 4.0f);
    background_.Set(&picture, 3.0f, 1.0f, &object);
    // The zero leaves value A at 3 while value B is overwritten, and the null object neither adds
    // to the list nor empties it.
    background_.Set(&picture, 0.0f, 5.0f, nullptr);
    EXPECT_EQ(background_.sprite, &picture);
    EXPECT_EQ(background_.valueA, 3.0f);
    EXPECT_EQ(background_.valueB, 5.0f);
    ASSERT_EQ(background_.extraObjects.size(), 1u);
    // Nonzero to begin with, so the zeros checked below must come from GetHotSpot.
    float x = 1.0f;
    float y = 1.0f;
    picture.GetHotSpot(&x, &y);
    EXPECT_EQ(hgeVector(x, y), hgeVector(0.0f, 0.0f)) << "drawn from its corner";

    background_.Set(nullptr, 0.0f, 0.0f, nullptr);
    EXPECT_EQ(background_.sprite, nullptr) << "nulls clear the picture";
    background_.ClearObjects();
    EXPECT_TRUE(background_.extraObjects.empty());
    g_hge->Texture_Free(texture);
}

TEST_F(SceneBackgroundTest, SetChangesNothingWhileALocationLoads) {
    HTEXTURE texture = g_hge->Texture_Create(8, 8);
    hgeSprite picture(texture, 0, 0, 8, 8);
    // Set is blocked only while a loader thread object exists and g_locationLoaded is false.
    // Further down the flag alone lifts the block, with the thread object still in place.
    g_locationLoadThread = std::make_unique<os::Thread>();
    g_locationLoaded = false;
    background_.Set(&picture, 3.0f, 4.0f, &picture);
    EXPECT_EQ(background_.sprite, nullptr);
    EXPECT_EQ(background_.valueB, 0.0f);
    EXPECT_TRUE(background_.extraObjects.empty());
    g_locationLoaded = true;
    background_.Set(&picture, 3.0f, 4.0f, &picture);
    EXPECT_EQ(background_.sprite, &picture) << "the loader is done";
    // Both globals go back to the idle state, or Set would behave differently in later tests.
    g_locationLoadThread.reset();
    g_locationLoaded = true;
    g_hge->Texture_Free(texture);
}

}  // namespace
