// The scene manager: owns the one current scene, switches scenes by kind on request, and
// hands the frame's steps and render passes to the current scene.
#pragma once

#include <atomic>
#include <memory>

#include "scenes/base_scene.h"

// Scene kinds: 1 main menu, 2 physics level, 3 splash, 4 hidden-object host, 5 next
// location, 6 intro.
inline constexpr int kFirstSceneKind = 1;
inline constexpr int kLastSceneKind = 6;
inline constexpr int kMainMenuScene = 1;

using SceneMaker = std::unique_ptr<CBaseScene> (*)();
// The libraries above the scenes (the hidden-object play, the physics mode) give their
// kinds a class at start-up; a kind with no class is a plain scene with its layer files.
void RegisterSceneKind(int kind, SceneMaker make);
// The menu (1), splash (3), next-location (5) and intro (6) scenes, which are registered
// from the start; registering them again puts them back after a replacement.
void RegisterOwnSceneKinds();

class CSceneManager {
public:
    enum State { kRunning = 0, kCreateNext = 1, kRequested = 2 };

    // Immediate: the scene is made now and the current one returned (null when its Init
    // failed, the old one for an unknown kind); a pending deferred request is dropped.
    // Deferred: null; the scene is made in the second Update after the request.
    CBaseScene* SetScene(int newKind, bool immediate);
    // Per frame while the game runs: the current scene's Update, or a step of a switch.
    void Update(float dt);
    // Per frame while a location loads: the scene's Tick, then the music mix.
    void Tick(float dt);
    void RenderBack();
    void RenderMiddle();
    void RenderMain();
    void RenderFront();
    void RenderOverlay();
    void RenderTop();
    void RenderLast();
    void OnDeviceLost();
    void OnDeviceRestored();
    void Refresh();
    // Program exit: the current scene is released.
    void Release();
    [[nodiscard]] bool CanEscapeToMenu();
    [[nodiscard]] bool IsMiniGameOpen();

    int kind = 0;  // of the current scene; 0 when there is none
    // Written by the location loader thread too (a failed load asks for the main menu).
    std::atomic<int> requestedKind{0};
    std::atomic<int> state{kRunning};
    std::unique_ptr<CBaseScene> scene;  // null before the first switch or after a failed Init

private:
    void CreateScene();
};

// Built before start-up; its scene is released at shutdown.
extern CSceneManager g_sceneManager;
