#include "scenes/next_location_scene.h"

#include "scenes/loading_video.h"
#include "scenes/menu_hooks.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"
#include "services/media/approach.h"

bool CNextLocationScene::Init(const char*) {
    countdown = 0.0f;
    g_menuHooks.clearWorldObjects();
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        profile->progress.ResetForNextLocation();
        // A run that ends before the next location has started must still find it: a saved
        // progress naming no location loads nothing.
        profile->progress.currentLevelName = g_menuHooks.nextLocationName();
        profile->SerializeProgress(true);
    }
    StartLoadingVideo();
    ClearAlpha();
    Start(true, false, false);
    return true;
}

void CNextLocationScene::Update(float dt) {
    CBlackBlender::Update(dt);
    // One step of the engine's frame brings the countdown within the snap's reach.
    const float target = 1.0f;
    if (!ApproachValueSnap(&countdown, &target, 1.0f)) {
        g_menuHooks.forgetFinishedLocation();
        constexpr int kHiddenObjectScene = 4;
        g_sceneManager.SetScene(kHiddenObjectScene, false);
    }
}

void CNextLocationScene::RenderMiddle() {
    CBlackBlender::Render();
}
