// A horizontal slider: a bar picture cut at the knob, and a knob button in the child layer
// that is dragged along the bar or jumps to a press on it. The value is a percentage of the
// bar's width; every change the user makes fires event 10.
#pragma once

#include <cstdint>
#include <limits>

#include "gui/base_gui.h"

class CButton;

class CStatusCheck : public CBaseGui {
public:
    // No control has it, so a slider without "act_but_id" has no knob.
    static constexpr int32_t kNoKnob = std::numeric_limits<int32_t>::min();

    void Render() override;
    void Update(float dt) override;
    bool Load() override;

    // frame_rect with its w cut to the percentage.
    [[nodiscard]] IntRect GetPercentRect(int percent) const;
    // Moves the knob without an event.
    void SetPercent(int percent);

    int32_t cur_pos_per = 0;
    int32_t act_but_id = kNoKnob;
    hgeVector grab_pos;
    int32_t dragging = 0;
    bool knob_was_pressed = false;
    bool button_was_down = false;
    int32_t width_edge = 0;

private:
    [[nodiscard]] CBaseGui* Knob();
    void MoveKnob(CBaseGui& knob, float x);
    // Sets the value from the knob's x, with event 10 when it changed.
    void TakeValue(float x);
    void StartDragOrJump(CBaseGui& knob, bool knobPressed, bool down);
    // False when the knob stands at an end and the mouse stays beyond it.
    [[nodiscard]] bool Drag(CBaseGui& knob, bool knobPressed, bool down);
};
