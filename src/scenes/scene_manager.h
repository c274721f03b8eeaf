// The scenes (splash, main menu, hidden-object screen, ...) and the manager that switches
// them and forwards the frame's steps and render passes to the current one.
#pragma once

#include <memory>

class CBaseScene {
public:
    virtual ~CBaseScene() = default;
    // The per-frame step while the game has not started (a location still loads).
    virtual void Tick(float) {}
    virtual void Update(float) {}
    virtual void RenderBack() {}
    virtual void RenderMiddle() {}
    virtual void RenderMain() {}
    virtual void RenderFront() {}
    virtual void RenderOverlay() {}
    virtual void RenderTop() {}
    virtual void RenderLast() {}
    virtual void OnDeviceLost() {}
    virtual void OnDeviceRestored() {}
    [[nodiscard]] virtual bool CanEscapeToMenu() { return false; }
    [[nodiscard]] virtual bool IsMiniGameOpen() { return false; }
    virtual void Refresh() {}
};

class CSceneManager {
public:
    // Not built yet: every kind is an empty scene that updates and draws nothing, so the
    // main loop runs on an empty screen until the scenes exist.
    CBaseScene* SetScene(int kind, bool immediate);
    void Tick(float dt);
    void Update(float dt);
    void RenderBack();
    void RenderMiddle();
    void RenderMain();
    void RenderFront();
    void RenderOverlay();
    void RenderTop();
    void RenderLast();
    void OnDeviceLost();
    void OnDeviceRestored();
    void Release();
    [[nodiscard]] bool CanEscapeToMenu();
    [[nodiscard]] bool IsMiniGameOpen();

    int kind = 0;
    int requestedKind = 0;
    std::unique_ptr<CBaseScene> scene;  // the current scene, null before the first switch
};

// Built before start-up; its scene is released at shutdown.
extern CSceneManager g_sceneManager;
