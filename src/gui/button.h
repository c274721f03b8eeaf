// Push buttons and check boxes. A button's look is its state: state n shows animation n.
#pragma once

#include <string>

#include "gui/base_gui.h"

class hgeSprite;

class CButton : public CBaseGui {
public:
    enum State { kNormal = 0, kHover = 1, kPressed = 2, kPressedHover = 3, kDisabled = 4, kPassive = 5 };
    enum Shape { kBox = 0, kCircle = 1 };

    CButton() = default;
    ~CButton() override;

    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    void SetEnabled(bool e) override;
    [[nodiscard]] bool HitTest(const hgeVector& p) override;
    // A normal button and a checked toggle glow.
    [[nodiscard]] bool IsLit() override;
    virtual void OnToggle(bool) {}

    // The state is kept even when the button has no animation of that number.
    void SetState(int n);
    void SetMaskSprite(hgeSprite* sprite) { mask_sprite = sprite; }
    // Buttons of the main menu test their pixels; elsewhere (or with "standart") their shape.
    [[nodiscard]] bool HitTestPixel(float x, float y, bool useMask);
    void PlayPressSound();

    int32_t state = kNormal;
    int32_t subtype = kCircle;
    bool toggle = false;
    bool was_down = false;
    bool pressed_inside = false;
    bool standart = false;
    bool special = false;
    bool first_frame_test = false;
    std::string over_sound;
    std::string press_sound;
    bool active = true;
    float hover_fade = 0.0f;
    hgeSprite* mask_sprite = nullptr;
    std::string cursor;
    bool exception_no_alpha = false;
    bool skip_render_first_layer = false;
    bool exception_prior = false;

private:
    [[nodiscard]] bool HitTestShape(float x, float y) const;
    void RequestCursor() const;
    void NoteClick() const;
    void UpdateHover(bool over, bool down, float dt);
    void UpdatePressed(bool over, bool down, float dt);
    void RenderWithAlpha(int drawnAlpha);
};

// A toggle button; with a non-zero "mutex" a radio box: checking it unchecks every other
// radio box of its layer, and clicking it while checked keeps it checked.
class CCheckBox : public CButton {
public:
    bool Load() override;
    [[nodiscard]] int GetMutex() override { return mutex; }
    void OnToggle(bool checked) override;

    void SetChecked(bool c);
    // Checked, with or without the mouse over it.
    [[nodiscard]] bool IsChecked() const { return state == kPressed || state == kPressedHover; }
    void UncheckOthers(bool checked);

    int32_t mutex = -1;

private:
    [[nodiscard]] CGuiLayer* GroupLayer();
};
