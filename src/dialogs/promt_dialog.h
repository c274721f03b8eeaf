// The prompt window of the hidden-object screen: a caption and a text at a position.
#pragma once

#include "gui/dialog.h"

struct TPromt;

class CPromtDialog : public CXDialog {
public:
    // Not built yet: the record's texts and position are not applied.
    void SetPrompt(const TPromt& prompt);
};
