// The container through which the sprite cursor is drawn: it samples the mouse and keys
// every frame and draws the cursor sprite at the mouse. No control is ever added to it,
// so it carries no control processing.
#pragma once

#include "core/engine/engine_ref.h"
#include "core/engine/sprite.h"

class hgeGUI {
public:
    hgeGUI() = default;
    hgeGUI(const hgeGUI&) = delete;
    hgeGUI& operator=(const hgeGUI&) = delete;

    // Not owned; null draws no cursor.
    void SetCursor(hgeSprite* sprite) { cursor_ = sprite; }
    [[nodiscard]] hgeSprite* GetCursor() const { return cursor_; }
    // Looks the id up among the controls; with none, nothing takes the focus.
    void SetFocus(int id);
    // Starts the controls' enter transition; consumed by the next update.
    void Enter() { enterLeave_ = 2; }
    // The id of a control that fired this frame; 0, as there are none.
    int Update(float dt);
    // The mouse position sampled by the last update, or set since (the render callback
    // keeps the mouse on the logical screen); the cursor is drawn there.
    void GetMousePos(float* x, float* y) const {
        *x = mouseX_;
        *y = mouseY_;
    }
    void SetMousePos(float x, float y) {
        mouseX_ = x;
        mouseY_ = y;
    }
    void Render();

private:
    EngineRef hge_;
    int enterLeave_ = 0;
    hgeSprite* cursor_ = nullptr;
    float mouseX_ = 0.0f, mouseY_ = 0.0f;
    int wheel_ = 0;
    bool leftPressed_ = false, leftReleased_ = false;
    bool rightPressed_ = false, rightReleased_ = false;
    int key_ = 0;
};
