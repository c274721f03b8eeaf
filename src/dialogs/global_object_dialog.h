// The collection of global objects of the hidden-object screen ("glob_obj_dlg"): a picture
// assembled from the parts the player has collected, and a way back to the main menu.
#pragma once

#include <vector>

#include "data/records/image_desc.h"
#include "gui/dialog.h"

class hgeSprite;

class CGlobalObjectDialog : public CXDialog {
public:
    void Render() override;
    bool Load() override;
    void Show() override;

    struct Part {
        TImage image;
        hgeSprite* sprite = nullptr;  // resolved at Show
    };

    std::vector<Part> parts;   // in file order
    std::vector<Part*> drawn;  // the collected parts at the last Show, in file order

private:
    void LoadParts();
    static void OnMenu(void* sender, void* dialog);
};
