// Small helpers shared by the dialogs of this library.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "gui/base_gui.h"
#include "gui/dialog.h"
#include "gui/gui_layer.h"

// A numbered control's name: its prefix and number. Appended rather than added, so GCC 12's
// Release build sees no overlapping copy.
inline std::string NumberedControlName(const char* prefix, int number) {
    std::string name = prefix;
    name += std::to_string(number);
    return name;
}

// Shown and enabled together, or hidden and disabled; nothing for a missing control.
inline void SetShownAndEnabled(CBaseGui* control, bool on) {
    if (control != nullptr) {
        control->SetVisible(on);
        control->SetEnabled(on);
    }
}

// White with the alpha (clamped to 0..255), as sprites are tinted when drawn.
[[nodiscard]] inline uint32_t WhiteWithAlpha(int alpha) {
    return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu;
}

// Draws a visible child of the dialog where the dialog's own pass draws it (moved with the
// dialog and its child layer, zoomed about the dialog's centre), for the children a dialog
// draws over or under its own pictures.
inline void RenderChildInPlace(CXDialog& dialog, CBaseGui& child) {
    const CGuiLayer* children = dialog.ChildLayer();
    if (children == nullptr || !child.visible) {
        return;
    }
    const hgeVector size(static_cast<float>(dialog.frame_rect.w), static_cast<float>(dialog.frame_rect.h));
    const hgeVector centring = size * ((1.0f - dialog.scale) * 0.5f);
    const hgeVector own = child.pos;
    child.SetPosV(dialog.pos + centring + children->offset + own * dialog.scale);
    child.Render();
    child.SetPosV(own);
}
