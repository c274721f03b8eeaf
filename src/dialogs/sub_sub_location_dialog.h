// The sub-location chooser of the hidden-object screen ("subsublocation_dlg"): the find game
// fills it from a sub-game block and shows it. Scene objects of a category other than 0 are
// drawn only while the chooser's category equals theirs.
#pragma once

#include "gui/dialog.h"

class CSubSubLocationDialog : public CXDialog {
public:
    static constexpr int kNoCategory = -1;

    // Closes as every dialog does, and forgets the category.
    void Close(int result) override;

    int category = kNoCategory;  // set by the find game when it shows the chooser
};
