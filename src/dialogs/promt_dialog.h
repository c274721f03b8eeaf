// The prompt window of the hidden-object screen ("promt_dialog", and "promt_dialog1" for the
// find game's click prompts): a caption and a text at the position of a prompt record.
#pragma once

#include "gui/dialog.h"

struct TPromt;

class CPromtDialog : public CXDialog {
public:
    // Fills "caption_text" and "desc_text" (each when present) and moves the dialog to the
    // record's position; the caller shows it.
    void SetPrompt(const TPromt& prompt);
};
