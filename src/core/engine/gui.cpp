/*
 * Samples mouse, wheel and key state in Update and draws the cursor at the stored position in
 * Render, so a position set between the two is the one drawn, until the next Update overwrites it.
 */
#include "core/engine/gui.h"

void hgeGUI::SetFocus(int) {}

int hgeGUI::Update(float) {
    hge_->Input_GetMousePos(&mouseX_, &mouseY_);
    leftPressed_ = hge_->Input_KeyDown(HGEK_LBUTTON);
    leftReleased_ = hge_->Input_KeyUp(HGEK_LBUTTON);
    rightPressed_ = hge_->Input_KeyDown(HGEK_RBUTTON);
    rightReleased_ = hge_->Input_KeyUp(HGEK_RBUTTON);
    wheel_ = hge_->Input_GetMouseWheel();
    // Every control (there are none) has finished its transition.
    enterLeave_ = 0;
    key_ = hge_->Input_GetKey();
    return 0;
}

void hgeGUI::Render() {
    if (cursor_ != nullptr && hge_->Input_IsMouseOver()) {
        cursor_->Render(mouseX_, mouseY_);
    }
}
