// One layer of controls: a top layer (a screen) or the child layer of a control. The list
// order is the drawing order (later controls on top) and the order of searches; the update
// pass runs from the last control to the first.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/resource_manager.h"
#include "gui/base_gui.h"

class CGuiLayer {
public:
    CGuiLayer() = default;
    ~CGuiLayer() { Clear(true); }
    CGuiLayer(CGuiLayer&&) = default;
    CGuiLayer& operator=(CGuiLayer&&) = default;

    CBaseGui* Add(std::unique_ptr<CBaseGui> control);
    // Load and then Update(0) of each control.
    void LoadAll();
    void Process(float dt);
    void Update(float dt);
    void RenderControls();
    void RenderDialogs();
    void OnChar(int ch);
    void OnKey(int key);
    void SetAlpha(int a);
    void SetScale(float s);
    // Each control is tested shifted by the offset unless it asks for its own position.
    [[nodiscard]] bool HitTest(const hgeVector& p);
    [[nodiscard]] CBaseGui* FindById(int controlId) const;
    [[nodiscard]] int FindIdByName(const char* controlName) const;
    [[nodiscard]] CBaseGui* FindByName(const char* controlName) const;
    // With destroy every control is cleared and deleted, the child layers and the resources
    // go too; without, the controls only forget their cached child layers.
    void Clear(bool destroy);
    // Moves the offset by delta around every call into the layer from its parent control.
    void Shift(const hgeVector& delta) { offset = offset + delta; }

    int32_t id = -1;
    std::string name;
    std::map<int32_t, CGuiLayer> child_layers;
    std::vector<std::unique_ptr<CBaseGui>> controls;
    hgeVector offset;
    // The resource manager of the layer's GUI file; the controls' sprites come from it.
    std::unique_ptr<hgeResourceManager> resources;

private:
    void SendToEnabled(void (CBaseGui::*handler)(int), int value);
    // Calls f(control) with the control moved by the offset, then moves it back. Its home
    // moves with it: a glide that runs meanwhile aims at the home in the same frame of
    // reference as the position it moves.
    template <typename F>
    void Shifted(CBaseGui& control, F f) {
        control.pos = control.pos + offset;
        control.home_pos = control.home_pos + offset;
        f(control);
        control.pos = control.pos - offset;
        control.home_pos = control.home_pos - offset;
    }
};
