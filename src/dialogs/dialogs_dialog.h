// The conversation dialog ("dialog_dialogs"), also the player of cut scenes.
#pragma once

#include <cstdint>

#include "gui/dialog.h"

// Not built yet: no conversation is shown.
class CDialogsDialog : public CXDialog {
public:

    // When clear, the dialog stops the current music track itself.
    uint8_t keepMusic = 0;
};
