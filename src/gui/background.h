// A picture that answers the mouse: a release inside its rectangle, and a click on its
// opaque pixels, which can make it the selected picture.
#pragma once

#include "gui/base_gui.h"

class hgeSprite;

class CBackGround : public CBaseGui {
public:
    CBackGround() = default;
    ~CBackGround() override;

    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    // A press in progress when the picture is shown is not taken as its own.
    void SetVisible(bool v) override;
    // The mouse (not the point) over an opaque pixel of the current frame.
    [[nodiscard]] bool HitTest(const hgeVector& p) override;
    // The mouse inside the current frame's texture window.
    [[nodiscard]] bool HitTestMouseRect();

    bool selectable = false;
    hgeSprite* select_sprite = nullptr;
    bool was_down = false;

private:
    [[nodiscard]] bool HitTestMouse(bool rectangleOnly);
    void DrawSelectSprite();
};
