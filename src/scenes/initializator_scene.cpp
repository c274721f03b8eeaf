#include "scenes/initializator_scene.h"

#include "core/engine/resource_manager.h"
#include "core/engine/resource_records.h"
#include "services/media/scene_background.h"

// The texture is taken only when declared: asked for by a name it does not declare, the
// manager looks for a file "GrayBG" and logs that it cannot load it.
void SetDefaultBackground(hgeResourceManager& resources) {
    constexpr char kGreyTexture[] = "GrayBG";
    const bool declared = resources.FindRes(kResTexture, kGreyTexture) != nullptr;
    const HTEXTURE grey = declared ? resources.GetTexture(kGreyTexture) : nullptr;
    g_sceneBackground.SetPictureOnTexture(resources.GetSprite("spt_back_default"), grey);
}

bool CBaseInitializatorScene::Init(const char* resourceScript) {
    if (!CBaseScene::Init(resourceScript)) {
        return false;
    }
    if (g_sceneBackground.sprite == nullptr && resources != nullptr) {
        SetDefaultBackground(*resources);
    }
    return true;
}
