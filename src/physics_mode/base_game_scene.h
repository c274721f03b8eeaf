// The physics puzzle screen (scene kind 2): GUI layer 0 over the physics world, which it
// makes, steps and draws, the brown overlay over a frozen level and, without a resource
// pack, the editing keys with the mode and frame-rate texts.
#pragma once

#include <array>

#include "physics_mode/level_editor.h"
#include "scenes/base_scene.h"

class hgeSprite;

class CBaseGameScene : public CBaseScene {
public:
    // The controller's state in which the level stands frozen under the overlay.
    static constexpr int kFrozen = 1;
    static constexpr float kOverlayAlpha = 76.8f;  // about 30 percent of 255
    static constexpr float kOverlaySpeed = 500.0f;

    bool Init(const char* resourceScript) override;
    void Update(float dt) override;
    void RenderMiddle() override;
    void Release() override;

    bool editingMode = false;
    // Written by the physics controller; kFrozen holds the world and shows the overlay.
    int controllerState = 0;
    hgeSprite* brownOverlay = nullptr;  // of the global resources
    CLevelEditor editor;
    float overlayAlpha = 0.0f;
    float overlayTarget = kOverlayAlpha;

private:
    void LoadWorld();
    void LoadInstruments();
    void SetUpControls();
    void SubscribeHandlers();
    // The component list of the level's stock and the level's lesson.
    void StartLevel();
    void ReleaseEditor();
    void UpdateDevelopmentTexts(bool shown);
    void HandleDevelopmentKeys();
    // True on the frame the key goes down (press) or up (release).
    [[nodiscard]] bool KeyChanged(int slot, int key, bool toDown);
    void ToggleEditingMode();
    void StepOverlay();

    std::array<bool, 2> keyWasDown{};
};
