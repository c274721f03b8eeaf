/*
 * Builds a small running game for the menu tests and takes it down again. SetUp lets GuiTest start
 * first, since the files and resources used here build on it, then points the user data to a new
 * folder and empties the profile store. TearDown clears the scene state first and ends with
 * GuiTest. In between, SceneFrames moves the scene and the GUI on together.
 */
#include "menu_scene_fixture.h"

#include <cstdlib>

#include "core/globals.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "gui/gui_manager.h"
#include "profile_store_reset.h"
#include "scenes/globals.h"
#include "scenes/menu_hooks.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"
#include "test_folder.h"

namespace fs = std::filesystem;

void MenuSceneTest::SetUp() {
    GuiTest::SetUp();
    root_ = FreshTestFolder("kelmora_menu_");
    fs::create_directories(root_ / "data");
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    g_gameParams.game_name = "Kelmora";
    ResetProfileStore();
    Files()["black.png"] = Png(16, 16, 0xFF000000);
    UseMainResources(R"(Texture tex_black { filename = "black.png" }
        Sprite spt_black { texture = tex_black rect = 0,0,16,16 })");
    g_fadeSprite = g_resourceManager->GetSprite("spt_black");
}

void MenuSceneTest::TearDown() {
    // The scene manager and the hooks are globals, so what one test leaves in them would reach the
    // next.
    g_sceneManager.Release();
    g_sceneManager.requestedKind = 0;
    g_sceneManager.state = CSceneManager::kRunning;
    g_fadeSprite = nullptr;
    g_freePlay = false;
    g_showCreditsOnMenu = false;
    g_menuHooks = {};
    ResetProfileStore();
    g_gameParams = {};
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(root_);
    GuiTest::TearDown();
}

CProfile& MenuSceneTest::AddPlayer(const std::wstring& name) {
    CProfile* profile = g_profileManager.CreateProfile(name, "Novice");
    EXPECT_NE(profile, nullptr);
    g_profileManager.SelectProfile(name);
    return *profile;
}

void MenuSceneTest::SceneFrames(int frames) {
    // The GUI's layer is drawn between the scene's middle and front passes and its dialogs between
    // front and top, so a dialog covers the front pass.
    Frames(frames, [](float dt) {
        g_sceneManager.Update(dt);
        g_guiManager.Update(dt);
        g_hge->Gfx_BeginScene();
        g_sceneManager.RenderBack();
        g_sceneManager.RenderMiddle();
        g_guiManager.RenderLayer();
        g_sceneManager.RenderFront();
        g_guiManager.RenderDialogs();
        g_sceneManager.RenderTop();
        g_hge->Gfx_EndScene();
    });
}
