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

// The text as the control lays it out in its box: the text's own line breaks kept, longer
// lines broken between words (a word wider than the box keeps a line of its own). Without a
// font the text stays as it is.
[[nodiscard]] std::wstring WrappedToFit(const CText& control, const std::wstring& text);

// The control's own text broken into lines that fit its box, when it does not fit already.
inline void WrapControlText(CText& control) {
    std::wstring wrapped = WrappedToFit(control, control.text);
    if (wrapped != control.text) {
        control.SetText(wrapped);
    }
}

// The text wrapped to the control's box; nothing for a missing control or one that is no text.
inline void SetWrappedControlText(CBaseGui* control, const std::wstring& value) {
    if (auto* text = dynamic_cast<CText*>(control)) {
        text->SetText(WrappedToFit(*text, value));
    }
}
