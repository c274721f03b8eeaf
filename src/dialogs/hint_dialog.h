// The hint window "hint_splash" of the hidden-object screen.
#pragma once

#include "gui/dialog.h"

// Not built yet: never in its hidden state, and its "button_ok" does nothing.
class CHintDialog : public CXDialog {
public:
    [[nodiscard]] bool IsHiddenState() const { return false; }
    void HandleOkButton() {}
};
