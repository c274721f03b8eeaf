// The physics puzzle screen (scene kind 2): GUI layer 0 over the physics world, which it
// makes, steps and draws, the puzzle controller and the level editor, the brown overlay
// while the controller replays a run and, without a resource pack, the editing keys with
// the mode and frame-rate texts.
#pragma once

#include <array>

#include "physics_mode/level_editor.h"
#include "physics_mode/physics_game.h"
#include "scenes/base_scene.h"

class hgeSprite;

class CBaseGameScene : public CBaseScene {
public:
    static constexpr float kOverlayAlpha = 76.8f;  // about 30 percent of 255
    static constexpr float kOverlaySpeed = 500.0f;

    bool Init(const char* resourceScript) override;
    void Update(float dt) override;
    // The level's picture (or the default one) behind the world, fixed to the screen.
    void RenderBack() override;
    void RenderMiddle() override;
    void Release() override;

    // While the controller replays a run the world stands and the overlay shows.
    [[nodiscard]] bool Replaying() const { return controller.phase == CPhysicsGame::kRewind; }

    CLevelEditor editor;
    bool editingMode = false;
    CPhysicsGame controller;
    hgeSprite* brownOverlay = nullptr;  // of the global resources
    float overlayAlpha = 0.0f;
    float overlayTarget = kOverlayAlpha;

private:
    void LoadWorld();
    void LoadInstruments();
    void SetUpControls();
    void SubscribeHandlers();
    void ReleaseEditor();
    // The level's resources go with the scene; nothing may keep drawing them.
    static void ReleaseLevel();
    void UpdateDevelopmentTexts(bool shown);
    void HandleDevelopmentKeys();
    // True on the frame the key goes down (press) or up (release).
    [[nodiscard]] bool KeyChanged(int slot, int key, bool toDown);
    void ToggleEditingMode();
    void StepOverlay();

    std::array<bool, 6> keyWasDown{};  // one per development key: C, E, 1, 2, D, S
};
