/*
 * Hands over to the main menu on Escape, on the first front pass or on release, whichever comes
 * first.
 */
#include "scenes/intro_scene.h"

#include "core/globals.h"
#include "engine/hge.h"
#include "scenes/scene_manager.h"
#include "services/media/sound_manager.h"

void CIntroScene::Update(float) {
    if (g_hge->Input_GetKeyState(HGEK_ESCAPE)) {
        g_soundManager.defaultMusicActive = true;
        g_soundManager.StopMusic();
        Finish();
    }
}

void CIntroScene::RenderFront() {
    Finish();
}

void CIntroScene::Release() {
    Finish();
}

void CIntroScene::Finish() {
    // Later calls, such as Release after RenderFront, do nothing.
    if (!finished) {
        constexpr int kMainMenu = 1;
        g_sceneManager.SetScene(kMainMenu, false);
        finished = true;
    }
}
