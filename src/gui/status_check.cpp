/*
 * Translates between a percentage, the knob's x and the mouse. Update works on changes between
 * frames: it compares the knob's and the mouse button's state with those stored last time, starts
 * a drag or a jump, and carries on a running drag. Both go through TakeValue, which stores the
 * value and fires the event, and then MoveKnob. SetPercent goes the other way, from value to knob,
 * and fires nothing.
 */
#include "gui/status_check.h"

#include <utility>

#include "gui/button.h"
#include "gui/mouse_input.h"

namespace {

bool IsPressed(const CBaseGui& knob) {
    const auto* button = dynamic_cast<const CButton*>(&knob);
    return button != nullptr && (button->state == CButton::kPressed || button->state == CButton::kPressedHover);
}

// A knob that is no CButton counts as normal but never as pressed, so the bar can be clicked but
// the knob not dragged.
bool IsNormal(const CBaseGui& knob) {
    const auto* button = dynamic_cast<const CButton*>(&knob);
    return button == nullptr || button->state == CButton::kNormal;
}

}  // namespace

CBaseGui* CStatusCheck::Knob() {
    return act_but_id != kNoKnob ? FindChildById(act_but_id) : nullptr;
}

IntRect CStatusCheck::GetPercentRect(int percent) const {
    IntRect rect = frame_rect;
    // A width of 250 at 30 percent gives 2.5 * 30 = 75. The percentage is not limited here.
    rect.w = static_cast<int32_t>(static_cast<double>(rect.w) / 100.0 * percent);
    return rect;
}

void CStatusCheck::MoveKnob(CBaseGui& knob, float x) {
    knob.SetPos(x, knob.pos.y);
}

void CStatusCheck::SetPercent(int percent) {
    cur_pos_per = percent;
    if (CBaseGui* knob = Knob()) {
        MoveKnob(*knob, static_cast<float>(GetPercentRect(percent).w));
    }
}

bool CStatusCheck::Load() {
    CBaseGui::Load();
    for (const auto& [key, field] : {std::pair{"cur_pos_per", &cur_pos_per}, std::pair{"act_but_id", &act_but_id},
                                     std::pair{"width_edge", &width_edge}}) {
        // A missing key keeps the field's present value. act_but_id has to be read before Knob()
        // looks up the child below.
        if (!GetProperty(key).empty()) {
            *field = GetPropertyInt(key);
        }
    }
    if (CBaseGui* knob = Knob()) {
        MoveKnob(*knob, static_cast<float>(GetPercentRect(cur_pos_per).w));
    }
    return true;
}

// The bar shows only its part left of the cut; the next update restores the full picture.
void CStatusCheck::Render() {
    int32_t width = frame_rect.w;
    if (CBaseGui* knob = Knob()) {
        width = static_cast<int32_t>(knob->pos.x) + width_edge;
    }
    SetSpriteRectAll(frame_rect.x, frame_rect.y, width, frame_rect.h);
    CBaseGui::Render();
}

void CStatusCheck::TakeValue(float x) {
    // Truncated: 75 on a width of 200 is 37.5 and gives 37. The value is stored before the event,
    // so a handler reads the new one.
    const int value = static_cast<int>(x / static_cast<float>(frame_rect.w) * 100.0f);
    if (value != cur_pos_per) {
        cur_pos_per = value;
        FireGuiEvent(kGuiSliderMoved);
    }
}

void CStatusCheck::StartDragOrJump(CBaseGui& knob, bool knobPressed, bool down) {
    if (knobPressed) {
        // Only the change to pressed starts a drag; one that ended with the knob still pressed
        // waits for a new press.
        if (!knob_was_pressed) {
            grab_pos = MousePosition();
            dragging = 1;
        }
        return;
    }
    const hgeVector mouse = MousePosition();
    // A button already held when the mouse slides onto the bar is no new press and moves nothing.
    if (IsNormal(knob) && down && !button_was_down && HitTest(mouse)) {
        const float x = mouse.x - pos.x;
        TakeValue(x);
        MoveKnob(knob, x);
    }
}

bool CStatusCheck::Drag(CBaseGui& knob, bool knobPressed, bool down) {
    if (!down) {
        dragging = 0;
    }
    if (!knobPressed) {
        dragging = 0;
        return true;
    }
    const hgeVector mouse = MousePosition();
    const auto width = static_cast<float>(frame_rect.w);
    float x = knob.pos.x - (grab_pos.x - mouse.x);
    const bool limited = x < 0.0f || x > width;
    x = x < 0.0f ? 0.0f : x > width ? width : x;
    // The first step past an end puts the knob exactly on it. Further out nothing changes,
    // grab_pos included, so the knob follows again once the mouse is back past the point where the
    // end was reached.
    if (limited && (knob.pos.x == 0.0f || knob.pos.x == width)) {
        return false;
    }
    TakeValue(x);
    grab_pos = mouse;
    MoveKnob(knob, x);
    return true;
}

void CStatusCheck::Update(float dt) {
    const bool down = LeftButtonDown();
    // Mended: a bar without a width ignores the mouse, as its value would divide by 0 (a
    // percentage of NaN or infinity, cast to an integer).
    if (CBaseGui* knob = Knob(); knob != nullptr && frame_rect.w > 0) {
        const bool knobPressed = IsPressed(*knob);
        if (dragging == 0) {
            StartDragOrJump(*knob, knobPressed, down);
        }
        if (dragging == 1 && !Drag(*knob, knobPressed, down)) {
            // Ends the frame early: the stored button states stay as they were and the base update
            // is skipped.
            return;
        }
        knob_was_pressed = IsPressed(*knob);
    }
    button_was_down = down;
    CBaseGui::Update(dt);
}
