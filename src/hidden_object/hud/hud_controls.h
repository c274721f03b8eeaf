// The hidden-object screen's controls looked up by name where they are used: any of them may
// be missing from a GUI file, and a step that needs a missing one does nothing.
#pragma once

#include <string>

#include "gui/base_gui.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"

// A control of the hidden-object layer; null when the layer lacks it.
[[nodiscard]] inline CBaseGui* HudControl(const char* name) {
    return g_guiManager.FindGui(kHiddenObjectLayer, name);
}

// A child of "right_menu"; null without the menu or the child.
[[nodiscard]] inline CBaseGui* HudChild(const char* name) {
    return g_rightMenu != nullptr ? g_rightMenu->FindChild(name) : nullptr;
}

// The search list "list_game"; null when missing or of another kind.
[[nodiscard]] inline CBaseListBox* HudSearchList() {
    return dynamic_cast<CBaseListBox*>(HudChild("list_game"));
}

// Shown and enabled together, or hidden and disabled.
inline void ShowControl(CBaseGui* control, bool visible) {
    if (control != nullptr) {
        control->SetVisible(visible);
        control->SetEnabled(visible);
    }
}

inline void SetControlAlpha(CBaseGui* control, int alpha) {
    if (control != nullptr) {
        control->SetAlpha(alpha);
    }
}

// The control lands where it is heading.
inline void SnapControl(CBaseGui* control) {
    if (control != nullptr) {
        control->SnapToTarget();
    }
}

// A one-shot effect at the player's sound volume.
inline void PlayHudSound(const std::string& name) {
    PlayGuiSound(name.c_str());
}
