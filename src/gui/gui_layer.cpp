/*
 * Passes frame, drawing, input and lookup calls on to the controls of one layer, in list order
 * except for the backward update. The layer owns its controls. Its offset is added to a control's
 * position just for the length of a call and then taken off again, so a stored position stays
 * relative to the layer.
 */
#include "gui/gui_layer.h"

#include <cstring>

#include "core/text.h"
#include "gui/globals.h"

namespace {

constexpr int kDialogType = 2;

uint32_t NameHash(const char* name) {
    return Crc32(name, std::strlen(name));
}

}  // namespace

// The list holds pointers, so the returned address stays good when the list grows; it ends when
// the control is deleted.
CBaseGui* CGuiLayer::Add(std::unique_ptr<CBaseGui> control) {
    controls.push_back(std::move(control));
    return controls.back().get();
}

// Indexes, not iterators: a control's handler may add to or empty the layer meanwhile.
void CGuiLayer::LoadAll() {
    for (size_t i = 0; i < controls.size(); ++i) {
        controls[i]->Load();
        controls[i]->Update(0.0f);
    }
}

void CGuiLayer::Process(float dt) {
    for (size_t i = 0; i < controls.size(); ++i) {
        Shifted(*controls[i], [dt](CBaseGui& c) { c.Process(dt); });
    }
}

void CGuiLayer::Update(float dt) {
    for (size_t i = controls.size(); i-- > 0;) {
        // The previous update may have shortened the list: cut from 5 controls to 2 at index 4, it
        // skips 3 and 2 and goes on at 1.
        if (i >= controls.size()) {
            continue;
        }
        CBaseGui& control = *controls[i];
        if (control.enable && !control.manual_update) {
            Shifted(control, [dt](CBaseGui& c) { c.Update(dt); });
        }
    }
}

void CGuiLayer::RenderControls() {
    for (size_t i = 0; i < controls.size(); ++i) {
        CBaseGui& control = *controls[i];
        // A control is drawn only when its flag equals the pass flag, so the two passes share no
        // control.
        if (!control.visible || control.type == kDialogType || control.manual_render != g_manualRenderPass) {
            continue;
        }
        // The control's scale also scales its position about the layer's origin. Drawing
        // does not move a control, so the position is put back as it was (also at scale 0).
        const hgeVector unscaled = control.pos;
        // Position (100, 50) at scale 0.5 with offset (10, 0) draws at (60, 25).
        control.pos = control.pos * control.scale + offset;
        control.Render();
        control.RenderParticles();
        control.pos = unscaled;
    }
}

void CGuiLayer::RenderDialogs() {
    for (size_t i = 0; i < controls.size(); ++i) {
        CBaseGui& control = *controls[i];
        if (control.visible && !control.manual_render && control.type == kDialogType) {
            Shifted(control, [](CBaseGui& c) { c.Render(); });
        }
    }
}

void CGuiLayer::OnChar(int ch) {
    SendToEnabled(&CBaseGui::OnChar, ch);
}

void CGuiLayer::OnKey(int key) {
    SendToEnabled(&CBaseGui::OnKey, key);
}

void CGuiLayer::SendToEnabled(void (CBaseGui::*handler)(int), int value) {
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i]->enable) {
            (controls[i].get()->*handler)(value);
        }
    }
}

void CGuiLayer::SetAlpha(int a) {
    for (const auto& control : controls) {
        control->SetAlpha(a);
    }
}

void CGuiLayer::SetScale(float s) {
    for (const auto& control : controls) {
        control->SetScale(s);
    }
}

bool CGuiLayer::HitTest(const hgeVector& p) {
    for (const auto& control : controls) {
        const hgeVector shift = control->manual_intersect ? hgeVector() : offset;
        control->pos += shift;
        const bool hit = control->HitTest(p);
        // Undone before the result is looked at, so the early return leaves no control shifted.
        control->pos -= shift;
        if (hit) {
            return true;
        }
    }
    return false;
}

CBaseGui* CGuiLayer::FindById(int controlId) const {
    for (const auto& control : controls) {
        if (control->id == controlId) {
            return control.get();
        }
    }
    return nullptr;
}

// Only hashes are compared: of two controls with equal hashes, the first in the list is found.
CBaseGui* CGuiLayer::FindByName(const char* controlName) const {
    if (controlName == nullptr) {
        return nullptr;
    }
    const uint32_t hash = NameHash(controlName);
    for (const auto& control : controls) {
        if (control->name_hash == hash) {
            return control.get();
        }
    }
    return nullptr;
}

int CGuiLayer::FindIdByName(const char* controlName) const {
    const CBaseGui* control = FindByName(controlName);
    return control != nullptr ? control->id : -1;
}

void CGuiLayer::Clear(bool destroy) {
    for (size_t i = 0; i < controls.size(); ++i) {
        if (destroy) {
            controls[i]->Clear();
        } else {
            controls[i]->ForgetChildLayer();
        }
    }
    if (!destroy) {
        return;
    }
    // The controls go before the resource manager because their sprites come from it.
    controls.clear();
    child_layers.clear();
    resources.reset();
}
