// The level editor's ring of six action buttons around the selected instrument: it grows
// out when an instrument is selected, follows it, and shrinks away when the mouse leaves.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/button.h"
#include "gui/tool_tip.h"
#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/level_editor.h"
#include "physics_mode/quest_pointer.h"
#include "services/camera.h"
#include "services/media/approach.h"

namespace {

constexpr int kActionCount = 6;
constexpr int kSwitchIndex = 1;  // the "action" button
constexpr float kRingSpeed = 300.0f;
// An opening ring swings out to 100 and settles back at 90; a closing one also goes out to 100
// before it shrinks to 40.
constexpr float kOvershootRadius = 100.0f;
constexpr float kOpenRadius = 90.0f;
constexpr float kClosedRadius = 40.0f;
// The buttons' centres lie this far inside the ring radius: 65 from the centre when the ring is
// open at 90.
constexpr float kButtonInset = 25.0f;
constexpr float kLeaveDistance = 90.0f;
const hgeVector kToolTipOffset(38.0f, 35.0f);

hgeVector ScreenOf(const b2Body* body) {
    return WorldToScreen({body->m_position.x, body->m_position.y});
}

// The 50 is the open radius less the closed one. Radius 40 gives alpha 10, 65 gives 10 + 122 = 132
// and 90 gives 255; the overshoot to 100 would give 304, hence the clamp.
int RingAlpha(float radius) {
    const float percent = (radius - kClosedRadius) / 50.0f * 100.0f;
    return std::clamp(10 + static_cast<int>(std::floor(2.45f * percent)), 0, 255);
}

}  // namespace

void CLevelEditor::StartClosing() {
    ringState = kRingClosing;
    ringOvershoot = true;
}

// Does nothing while the ring closes, so that the radius keeps shrinking from where it is instead
// of jumping to 40.
void CLevelEditor::RestartGrowth() {
    if (ringState != kRingClosing) {
        ringOvershoot = true;
        ringRadius = kClosedRadius;
    }
}

// Asking also moves ringRadius one step towards the target, so call it once per frame. The
// helper's result is inverted: true from it means still on the way.
bool CLevelEditor::RingArrived(float target) {
    return !ApproachValueSnap(&ringRadius, &target, kRingSpeed);
}

void CLevelEditor::SelectBody(b2Body* body) {
    // An open or held ring ignores a new selection; it has to close first. Deselecting during
    // closing is ignored too, as the end of closing clears the selection itself.
    if (ringState == kRingOpen || ringState == kRingHeld || (body == nullptr && ringState == kRingClosing)) {
        return;
    }
    // Leaves the closing state first, because RestartGrowth would otherwise refuse to reset the
    // radius.
    if (ringState == kRingClosing) {
        ringState = kRingHidden;
    }
    if (body == nullptr) {
        selectedBody = nullptr;
        RestartGrowth();
        return;
    }
    // A body with a parent gets no ring of its own during play, unless it has the chain ability
    // tested below.
    const bool getsRing = body->m_parent == nullptr || editing;
    if (body != selectedBody) {
        selectedBody = body;
        if (getsRing || FindAbility(body, kChainAbility) != nullptr) {
            RestartGrowth();
            // Places the buttons around the new body at the closed radius before the ring counts
            // as open, so they do not show at the previous spot.
            LayoutActionRing();
            ringState = kRingOpen;
        }
    } else if (getsRing && ringState == kRingHidden) {
        // The same body chosen again while its ring was closing: growth resumes from the current
        // radius.
        ringState = kRingOpen;
    }
}

void CLevelEditor::UpdateActionRing(const hgeVector& mouse) {
    switch (ringState) {
        case kRingHidden:
            ShowActionButtons(false);
            break;
        case kRingOpen:
            UpdateOpenRing(mouse);
            break;
        case kRingClosing:
            // The swing outwards changes the radius without a layout, so the buttons stand still
            // until the shrinking starts.
            if (ringOvershoot) {
                ringOvershoot = !RingArrived(kOvershootRadius);
            } else if (!RingArrived(kClosedRadius)) {
                LayoutActionRing();
            } else {
                ShowActionButtons(false);
                ringState = kRingHidden;
                selectedBody = nullptr;
                ClearActiveTool();
            }
            break;
        default:
            break;
    }
    ShowRingToolTip(mouse);
}

void CLevelEditor::UpdateOpenRing(const hgeVector& mouse) {
    // The world is asked before the body is used further, since the pointer may refer to a body
    // already destroyed. When the mouse merely leaves, the selection is kept until the ring has
    // closed.
    if (selectedBody == nullptr || FindBodyInWorld(selectedBody, false) == nullptr) {
        StartClosing();
        selectedBody = nullptr;
    } else if (GetBodyEntity(selectedBody) == nullptr || (mouse - ScreenOf(selectedBody)).Length() > kLeaveDistance) {
        StartClosing();
    } else {
        if (ringOvershoot) {
            ringOvershoot = !RingArrived(kOvershootRadius);
        } else {
            // Called for its movement alone; an open ring just stays at its target.
            static_cast<void>(RingArrived(kOpenRadius));
        }
        LayoutActionRing();
        return;
    }
    ClearActiveTool();
}

void CLevelEditor::LayoutActionRing() {
    if (selectedBody != nullptr) {
        selectedBody = FindBodyInWorld(selectedBody, false);
        if (selectedBody != nullptr) {
            // The last known centre is kept, so the ring can go on shrinking in place after its
            // body is gone.
            ringCentre = {selectedBody->m_position.x, selectedBody->m_position.y};
        }
    }
    const float step = 2.0f * std::numbers::pi_v<float> / kActionCount;
    const hgeVector centre = WorldToScreen(ringCentre);
    int i = 1;
    for (const auto& [index, serial] : actionButtons) {
        CBaseGui* control = ActionButton(index);
        if (control != nullptr) {
            control->SetAlpha(RingAlpha(ringRadius));
            hgeVector direction(0.0f, -1.0f);
            // Slots are 60 degrees apart and i starts at 1: the first button points to (0.87,
            // -0.5), up and to the right, and the sixth straight up. A missing control still uses
            // up its slot, so the others do not shift.
            direction.Rotate(static_cast<float>(i) * step);
            const hgeVector half(static_cast<float>(control->frame_rect.w) / 2.0f,
                                 static_cast<float>(control->frame_rect.h) / 2.0f);
            control->SetPosV(centre + direction * (ringRadius - kButtonInset) - half);
        }
        ++i;
    }
    ShowActionButtons(true);
}

void CLevelEditor::ShowActionButtons(bool show) {
    const b2Body* body = FindBodyInWorld(selectedBody, false);
    for (const auto& [index, serial] : actionButtons) {
        CBaseGui* control = ActionButton(index);
        if (control == nullptr) {
            continue;
        }
        control->SetVisible(show);
        if (body == nullptr) {
            continue;
        }
        const bool allowed = body->m_actions.contains(index) || editing;
        // Hidden buttons are enabled again, so a ban for one body does not stick to them.
        control->SetEnabled(show ? allowed : true);
        auto* button = dynamic_cast<CButton*>(control);
        if (index == kSwitchIndex && button != nullptr && body->m_actions.contains(kSwitchIndex)) {
            // Compares by the order of the states and changes a button only when it is on the
            // wrong side of kPressed, so a hover state survives the layout done each frame.
            if (body->m_enable && button->state < CButton::kPressed) {
                button->SetState(CButton::kPressed);
            } else if (!body->m_enable && button->state >= CButton::kPressed) {
                button->SetState(CButton::kNormal);
            }
        }
    }
}

void CLevelEditor::ShowRingToolTip(const hgeVector& mouse) {
    if (g_toolTip == nullptr || QuestRunning()) {
        return;
    }
    // Hidden first and shown again just for a hovered button with a description, so the tip
    // vanishes once the mouse moves off.
    g_toolTip->SetVisible(false);
    for (const auto& [index, serial] : actionButtons) {
        const auto* button = dynamic_cast<CButton*>(ActionButton(index));
        if (button == nullptr || (button->state != CButton::kHover && button->state != CButton::kPressedHover)) {
            continue;
        }
        if (objectDescriptions.contains(button->GetName())) {
            const hgeVector at = mouse + kToolTipOffset;
            g_toolTip->MoveTo(at.x, at.y);
            g_toolTip->SetVisible(true);
        }
    }
}

// The running level freezes the editor: a ring still growing or shrinking would stay on
// screen half-faded until the level stops.
void CLevelEditor::HideActionRing() {
    if (ringState == kRingHidden) {
        return;
    }
    ShowActionButtons(false);
    ringState = kRingHidden;
    // Back to the starting values, so that the next ring grows from the closed radius with its
    // swing outwards.
    ringRadius = kClosedRadius;
    ringOvershoot = true;
    selectedBody = nullptr;
}

void CLevelEditor::ClearActiveTool() {
    if (g_inputState != nullptr) {
        g_inputState->ClearActiveTool();
    }
}
