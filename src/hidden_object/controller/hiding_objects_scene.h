// The hidden-object screen (scene kind 4): a loading screen with its progress bar while the
// controller loads the location on the loader thread, then the location played through
// the controller.
#pragma once

#include <atomic>

#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/controller/location_edit_menu.h"
#include "scenes/initializator_scene.h"
#include "services/media/black_blender.h"

class hgeSprite;
struct RenderTargetEntry;

// The frame rate the game plays at; a location loads at an unlimited rate.
inline constexpr int kPlayFrameRate = 60;

class CHidingObjectsScene : public CBaseGameInitializatorScene {
public:
    CHidingObjectsScene() = default;
    ~CHidingObjectsScene() override;

    // The loading screen, GUI layer 2 and the loader thread; always true.
    bool Init(const char* resourceScript) override;
    // Once the location is loaded: the controller's frame and the capture of the current
    // game into its render target.
    void Update(float dt) override;
    // The current game, the decorations and the cross-fade pictures.
    void RenderMiddle() override;
    void RenderMain() override;
    void RenderFront() override;
    void RenderOverlay() override;
    // The controller's fade.
    void RenderTop() override;
    // A sub-game window is open.
    [[nodiscard]] bool HasSubGames() override;
    // A won sub-game waits for its end: the render callback fades the screen.
    [[nodiscard]] bool IsMiniGameOpen() override;
    // The current game starts again.
    void Refresh() override;
    // Stops and joins a loader still running, then the controller leaves the location.
    void Release() override;
    // While the location loads: the loading clip and the fades; a finished loader is joined.
    void Tick(float dt) override;
    // The loading screen.
    void RenderLast() override;

    // The sum of the loading-progress parts, clamped to 0..100.
    [[nodiscard]] static float LoadingPercent();

    CBlackBlender fader;
    CHidingObjectsGame game;
    CLocationEditMenu editMenu;

private:
    void TakeLoadingSprites();
    void StartLoader();
    void StopLoader();
    // Joins the finished loader when the frame callback has not, writes a new game's
    // progress, binds the edit menu and sets the play rate.
    void FinishLoading();
    // In a headless run: waits for the loader and marks the location loaded.
    void AwaitLoaderAfterFadeIn();
    void DrawProgressLine(float x, float y) const;
    void CaptureGames();

    RenderTargetEntry* fadingTarget_ = nullptr;
    RenderTargetEntry* currentTarget_ = nullptr;
    float fadingAlpha_ = 0.0f;
    float currentAlpha_ = 0.0f;

    hgeSprite* back_ = nullptr;
    hgeSprite* canvas_ = nullptr;
    hgeSprite* canvasOver_ = nullptr;
    hgeSprite* line_ = nullptr;
    bool playing_ = false;
};

// The loader thread's body: the controller loads, then the finished load is published.
void LoadLocationThread(CHidingObjectsScene* scene, const std::atomic<bool>& stop);
