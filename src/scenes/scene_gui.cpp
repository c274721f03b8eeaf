#include "scenes/scene_gui.h"

#include "gui/base_gui.h"

void SetControlShown(CBaseGui* control, bool shown) {
    if (control != nullptr) {
        control->SetVisible(shown);
        control->SetEnabled(shown);
    }
}
