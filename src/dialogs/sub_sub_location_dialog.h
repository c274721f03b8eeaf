// The sub-location chooser of the hidden-object screen ("subsublocation_dlg"): the find game
// fills it from a sub-game block and shows it. Scene objects of a category other than 0 are
// drawn only while the chooser's category equals theirs.
#pragma once

#include "game/world_object_manager.h"
#include "gui/dialog.h"

class CSubSubLocationDialog : public CXDialog {
public:
    static constexpr int kNoCategory = -1;

    // Closes as every dialog does, and forgets the category.
    void Close(int result) override;
    // Only its button takes the pointer: the rest of the window lets it through to the
    // objects drawn in it, which a pointer over a dialog could not pick.
    [[nodiscard]] bool HitTest(const hgeVector& p) override;
    // The window its objects are drawn and picked in: its place, size, zoom and fade as
    // drawn, and its category as the objects' key.
    [[nodiscard]] SubViewRecord View() const;

    int category = kNoCategory;  // set by the find game when it shows the chooser
};
