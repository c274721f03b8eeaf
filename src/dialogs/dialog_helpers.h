// Small helpers shared by the dialogs of this library.
#pragma once

#include <algorithm>
#include <cstdint>

#include "gui/base_gui.h"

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
