// The options dialog ("setting_dialog").
#pragma once

#include "gui/dialog.h"

// Not built yet: no options are shown.
class CSettingDialog : public CXDialog {
public:
};
