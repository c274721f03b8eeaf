#include "scenes/scene_gui.h"

#include "gui/dialog.h"
#include "gui/gui_manager.h"

void SetControlShown(CBaseGui* control, bool shown) {
    if (control != nullptr) {
        control->SetVisible(shown);
        control->SetEnabled(shown);
    }
}

CXDialog* FindSceneDialog(int layer, const char* name) {
    return dynamic_cast<CXDialog*>(g_guiManager.FindGui(layer, name));
}

CXDialog* OpenSceneDialog(int layer, const char* name) {
    CXDialog* dialog = FindSceneDialog(layer, name);
    if (dialog != nullptr && !dialog->enable) {
        dialog->Show();
    }
    return dialog;
}
