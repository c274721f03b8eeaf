// The hint splash "hint_splash" of the hidden-object screen: the bubble the hint-behaviour
// engine fills from a tutorial step and opens. It carries a background, a picture, a text,
// up to three buttons, a question offering to skip the tutorial, a check box switching the
// tutorial off, and two pointing arrows that swing back and forth.
#pragma once

#include <array>

#include "gui/dialog.h"

class CText;
class hgeSprite;
struct THintDesc;

class CHintDialog : public CXDialog {
public:
    // A pointing arrow: it swings along its rotation between centre - offset and
    // centre + offset; no sprite, no arrow.
    struct Arrow {
        hgeSprite* sprite = nullptr;
        hgeVector centre;
        hgeVector current;
        float rotation = 0.0f;
        bool forward = true;
    };

    // Draws and, being modeless and left alone by the GUI manager, animates the splash.
    void Render() override;
    void Update(float) override {}
    // The GUI manager never finds the mouse over the splash itself.
    [[nodiscard]] bool HitTest(const hgeVector&) override { return false; }
    bool Load() override;
    // Only with a current profile; a ticked "ch_kill_tutorial" switches the tutorial off.
    void Close(int result) override;
    void Show() override;
    [[nodiscard]] bool IsModeless() override { return true; }
    void GetContentRect(IntRect& out) override;

    // Inside the background's rectangle; false without a background.
    [[nodiscard]] bool HitTestRect(float x, float y) override;

    // Fills the splash from a step's description, its sprites looked up, then opens it.
    void ShowHint(const THintDesc& desc);
    // Drawn above the hidden-object screen's controls, among the dialogs, instead of right
    // after the scene's middle layer.
    [[nodiscard]] bool IsUpperGui() const { return upper_gui; }
    [[nodiscard]] const Arrow& GetArrow(int n) const { return arrows[static_cast<size_t>(n)]; }
    // Lets go of the hint engine's sprites (the background, the picture and the arrows)
    // before it frees them.
    void ForgetSprites();

    bool global = false;
    bool upper_gui = false;
    CText* text_desc = nullptr;
    hgeSprite* back_sprite = nullptr;   // the hint engine's; not owned
    hgeSprite* image_sprite = nullptr;  // the hint engine's; not owned
    hgeVector back_pos;
    hgeVector image_offset;
    std::array<Arrow, 2> arrows;
    float arrow_range = 3.0f;
    float arrow_speed = 0.05f;
    int render_count = 0;

private:
    // Both arrows dropped: nothing swings until the next hint.
    void DropArrows();
    void FillControls(const THintDesc& desc);
    void StartArrow(Arrow& arrow, hgeSprite* sprite, const hgeVector& centre, float rotation);
    void SwingAndDrawArrow(Arrow& arrow, const hgeVector& shift);
    void RenderContent(const hgeVector& shift);
};
