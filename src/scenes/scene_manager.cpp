#include "scenes/scene_manager.h"

#include "core/media/sound_manager.h"

CSceneManager g_sceneManager;

CBaseScene* CSceneManager::SetScene(int newKind, bool) {
    requestedKind = newKind;
    kind = newKind;
    if (!scene) {
        scene = std::make_unique<CBaseScene>();
    }
    return scene.get();
}

void CSceneManager::Tick(float dt) {
    if (scene) {
        scene->Tick(dt);
    }
    CSoundManager::UpdateMusicMix(dt);
}

void CSceneManager::Update(float dt) {
    if (scene) {
        scene->Update(dt);
    }
}

#define KELMORA_FORWARD_PASS(name) \
    void CSceneManager::name() {   \
        if (scene) {               \
            scene->name();         \
        }                          \
    }

KELMORA_FORWARD_PASS(RenderBack)
KELMORA_FORWARD_PASS(RenderMiddle)
KELMORA_FORWARD_PASS(RenderMain)
KELMORA_FORWARD_PASS(RenderFront)
KELMORA_FORWARD_PASS(RenderOverlay)
KELMORA_FORWARD_PASS(RenderTop)
KELMORA_FORWARD_PASS(RenderLast)
KELMORA_FORWARD_PASS(OnDeviceLost)
KELMORA_FORWARD_PASS(OnDeviceRestored)

#undef KELMORA_FORWARD_PASS

void CSceneManager::Release() {
    scene.reset();
}

bool CSceneManager::CanEscapeToMenu() {
    return scene && scene->CanEscapeToMenu();
}

bool CSceneManager::IsMiniGameOpen() {
    return scene && scene->IsMiniGameOpen();
}
