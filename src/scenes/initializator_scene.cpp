#include "scenes/initializator_scene.h"

#include "core/engine/resource_manager.h"
#include "services/media/scene_background.h"

bool CBaseInitializatorScene::Init(const char* resourceScript) {
    if (!CBaseScene::Init(resourceScript)) {
        return false;
    }
    if (g_sceneBackground.sprite != nullptr || resources == nullptr) {
        return true;
    }
    hgeSprite* fallback = resources->GetSprite("spt_back_default");
    g_sceneBackground.Set(fallback, 0.0f, 0.0f, nullptr);
    // A background that refused the picture keeps its texture too.
    hgeSprite* grey = resources->GetSprite("GrayBG");
    if (fallback != nullptr && g_sceneBackground.sprite == fallback && grey != nullptr) {
        g_sceneBackground.SetSprite(grey);
    }
    return true;
}
