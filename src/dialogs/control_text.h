// Filling the text controls that the dialogs find by name.
#pragma once

#include <string>

#include "gui/text.h"

// Nothing for a missing control or one that is no text.
inline void SetControlText(CBaseGui* control, const std::wstring& value) {
    if (auto* text = dynamic_cast<CText*>(control)) {
        text->SetText(value);
    }
}
