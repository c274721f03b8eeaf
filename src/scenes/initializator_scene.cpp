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
    g_sceneBackground.SetPictureOnTexture(resources->GetSprite("spt_back_default"), resources->GetTexture("GrayBG"));
    return true;
}
