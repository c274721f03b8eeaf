// The dialog class "CBodyDialog" of the GUI files: a dialog about one body. Nothing assigns
// the body, so it never opens.
#pragma once

#include "gui/dialog.h"

struct b2Body;

class CBodyDialog : public CXDialog {
public:
    void Show() override;

    b2Body* body = nullptr;
};
