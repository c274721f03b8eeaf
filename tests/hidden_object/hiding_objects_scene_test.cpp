// The hidden-object screen: the loading screen with its bar, the loader thread started,
// finished through either path, and stopped when the screen is released mid-load; headless,
// the location counts as loaded at a fixed frame, however fast the loader.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "core/engine/vector.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/sprite_world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_scene.h"
#include "hidden_object/controller/media_hooks.h"
#include "hidden_object/find_game/find_object.h"
#include "location_fixture.h"
#include "os/os.h"
#include "scenes/globals.h"
#include "scenes/initializator_scene.h"
#include "scenes/location_list.h"
#include "scenes/scene_manager.h"
#include "services/media/scene_background.h"

namespace {

constexpr uint32_t kLineColour = 0xFF00FF00;

class HidingObjectsScene : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        InstallHiddenObjectHooks();
        Files()["back.png"] = Png(128, 128, 0xFF202020);
        Files()["line.png"] = Png(100, 8, kLineColour);
        UseMainResources(R"(Texture tex_back { filename = "back.png" }
            Texture tex_line { filename = "line.png" }
            Texture tex_canvas { filename = "blue.png" }
            Sprite spt_back_loading { texture = tex_back rect = 0,0,128,128 }
            Sprite spt_canvas_loading { texture = tex_canvas rect = 0,0,16,16 }
            Sprite spt_canvas_loading_line { texture = tex_line rect = 0,0,100,8 })");
    }
    void TearDown() override {
        g_gameParams = {};
        g_sceneBackground = {};
        LocationTest::TearDown();
    }
    static CHidingObjectsScene* Start() {
        return dynamic_cast<CHidingObjectsScene*>(g_sceneManager.SetScene(4, true));
    }
    // A headless run's scene says the location is loaded once the loading screen has faded in.
    void WaitForLoader() {
        Frames(kFadeInFrames, [](float dt) {
            if (!g_locationLoaded) {
                g_sceneManager.Tick(dt);
            }
        });
        ASSERT_TRUE(g_locationLoaded);
    }
    // The scene's own resources declare the default picture, 4 by 4, and the grey texture
    // "GrayBG" it is laid out on, 8 by 8.
    void DeclareGreyDefault() {
        Files()["default.png"] = Png(4, 4, 0xFF404040);
        Files()["grey.png"] = Png(8, 8, 0xFF808080);
        Files()["Data/Scripts/Scenes/HidingObjectsScene.res"] = R"(Texture tex_default { filename = "default.png" }
            Sprite spt_back_default { texture = tex_default rect = 0,0,4,4 }
            Texture GrayBG { filename = "grey.png" })";
    }
    // 255 alpha units at 300 a second, with frames to spare.
    static constexpr int kFadeInFrames = 30;
    [[nodiscard]] int FrameRate() const { return hge_->System_GetState(HGE_FPS); }
};

TEST_F(HidingObjectsScene, TheTickSeesTheFinishedLoaderAndKeepsTheGamesFrameRate) {
    CHidingObjectsScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(g_locationReady);
    EXPECT_EQ(FrameRate(), 0);
    // A cut scene of the last location stopped its music.
    g_locationMusicStopped = true;
    WaitForLoader();
    Frames(48, [](float dt) { g_sceneManager.Tick(dt); });
    EXPECT_TRUE(g_locationReady);
    EXPECT_FALSE(g_locationMusicStopped) << "the new location plays its music";
    EXPECT_EQ(g_locationLoadThread, nullptr);
    EXPECT_EQ(FrameRate(), kPlayFrameRate);
    EXPECT_TRUE(scene->game.IsLoaded());
    EXPECT_FLOAT_EQ(CHidingObjectsScene::LoadingPercent(), 100.0f);
}

TEST_F(HidingObjectsScene, TheUpdateAfterTheFrameCallbackJoinedSetsTheFrameRate) {
    ASSERT_NE(Start(), nullptr);
    WaitForLoader();
    // What the frame callback does when it sees the finished loader first.
    g_locationReady = true;
    g_locationLoadThread->Join();
    g_locationLoadThread.reset();
    EXPECT_EQ(FrameRate(), 0);
    g_sceneManager.Update(kDt);
    EXPECT_EQ(FrameRate(), kPlayFrameRate);
}

// The objects are drawn after the update and the game's drag pass after them: forgotten at
// every update, a carried object would be drawn in its place as well as at the pointer.
TEST_F(HidingObjectsScene, TheLastDraggedObjectIsKeptOnlyWhileAGameCarriesIt) {
    ASSERT_NE(Start(), nullptr);
    WaitForLoader();
    CSpriteWorldObject key;
    CFindObject find;
    find.m_dragObject = &key;
    g_currentGame = &find;
    g_lastDragObject = &key;
    g_sceneManager.Update(kDt);
    EXPECT_EQ(g_lastDragObject, &key) << "still carried";
    g_currentGame = nullptr;
    g_sceneManager.Update(kDt);
    EXPECT_EQ(g_lastDragObject, nullptr) << "the game that carried it is gone";
}

TEST_F(HidingObjectsScene, HeadlessTheLoadedLocationWaitsForTheLoadingScreenToFadeIn) {
    CHidingObjectsScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    while (g_locationLoadThread->Running()) {
        std::this_thread::yield();
    }
    int frames = 0;
    Frames(kFadeInFrames, [&](float dt) {
        if (scene->fader.GetState() != CBlackBlender::kIdle) {
            EXPECT_FALSE(g_locationLoaded) << "frame " << frames;
            g_sceneManager.Tick(dt);
            ++frames;
        }
    });
    EXPECT_TRUE(g_locationLoaded);
    EXPECT_GT(frames, 10);
}

TEST_F(HidingObjectsScene, ReleasedWhileLoadingTheLoaderStopsAndNothingStays) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NE(Start(), nullptr);
        ASSERT_NE(g_locationLoadThread, nullptr);
        g_sceneManager.Release();
        EXPECT_EQ(g_locationLoadThread, nullptr);
        EXPECT_EQ(g_locationResources, nullptr);
        EXPECT_EQ(g_worldObjectManager.resources, nullptr);
        EXPECT_TRUE(g_openCircles.empty());
    }
}

TEST_F(HidingObjectsScene, TheBarShowsTheShareLoadedClampedToTheLine) {
    g_locationList.levels.clear();  // the loader ends at once
    g_gameParams.loading_position = hgeVector(0.0f, 40.0f);
    g_gameParams.delta_status = hgeVector(0.0f, 20.0f);
    CHidingObjectsScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    WaitForLoader();
    scene->fader.Reset();
    const struct {
        float start, base, descriptions;
        int lastLitX;  // -1: none
    } cases[] = {{-30.0f, 0.0f, 0.0f, -1}, {10.0f, 20.0f, 20.0f, 49}, {60.0f, 50.0f, 30.0f, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start + c.base + c.descriptions);
        g_loadProgressStart = c.start;
        g_loadProgressBase = c.base;
        g_descriptionProgress = c.descriptions;
        Draw([scene] { scene->RenderLast(); });
        EXPECT_EQ(Pixel(0, 64) == kLineColour, c.lastLitX >= 0);
        if (c.lastLitX >= 0) {
            EXPECT_EQ(Pixel(c.lastLitX, 64), kLineColour);
        }
        EXPECT_NE(Pixel(c.lastLitX + 1, 64), kLineColour);
        EXPECT_EQ(Pixel(8, 44), 0xFF0000FF);  // the canvas
    }
}

// The main resources here have no "spt_loading_back": the scene's default picture stands in,
// laid out on the texture "GrayBG" before the loader starts, while the background still
// takes pictures.
TEST_F(HidingObjectsScene, WithoutItsLoadingBackgroundTheSceneShowsTheGreyDefault) {
    DeclareGreyDefault();
    CHidingObjectsScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(g_sceneBackground.sprite, nullptr);
    EXPECT_EQ(g_sceneBackground.sprite, scene->resources->GetSprite("spt_back_default"));
    EXPECT_EQ(g_sceneBackground.textureWidth, 8.0f);
    // The loader it started reads the game parameters the fixture resets.
    g_sceneManager.Release();
}

TEST_F(HidingObjectsScene, TheDefaultBackgroundWaitsWhileALocationLoads) {
    DeclareGreyDefault();
    for (const bool loading : {false, true}) {
        SCOPED_TRACE(loading);
        g_sceneBackground = {};
        if (loading) {
            g_locationLoadThread = std::make_unique<os::Thread>();
            g_locationLoaded = false;
        }
        CBaseGameInitializatorScene scene;
        ASSERT_TRUE(scene.Init("Data/Scripts/Scenes/HidingObjectsScene.res"));
        EXPECT_EQ(g_sceneBackground.sprite != nullptr, !loading);
        EXPECT_EQ(g_sceneBackground.textureWidth, loading ? 1024.0f : 8.0f);
        scene.Release();
        g_locationLoadThread.reset();
    }
}

TEST_F(HidingObjectsScene, OkInTheExitDialogQuitsTheProgram) {
    Files()["Data/Gui/Hiding/main.xml"] = GuiFile(R"(<ctrl><class_name>CXDialog</class_name><type>Dialog</type>
        <name>exit_dialog</name><width>16</width><height>16</height><visible>0</visible></ctrl>)");
    ASSERT_NE(Start(), nullptr);
    WaitForLoader();
    CBaseGui* exitDialog = g_guiManager.FindGui(2, "exit_dialog");
    ASSERT_NE(exitDialog, nullptr);
    int frames = 0;
    Frames(10, [&](float) {
        if (++frames == 2) {
            exitDialog->FireGuiEvent(kGuiDialogOk);
        }
    });
    EXPECT_EQ(frames, 2);
}

}  // namespace
