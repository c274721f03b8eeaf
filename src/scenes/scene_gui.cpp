/*
 * Shows, hides and wires up GUI controls, and passes over a control that is null.
 */
#include "scenes/scene_gui.h"

#include "core/globals.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"

void SetControlShown(CBaseGui* control, bool shown) {
    if (control != nullptr) {
        control->SetVisible(shown);
        control->SetEnabled(shown);
    }
}

void SubscribeControl(CBaseGui* control, int event, CEventDispatcher::Handler handler, void* owner) {
    if (control != nullptr) {
        g_eventDispatcher.Subscribe(0, event, control, owner, handler);
    }
}

void SubscribeLayerHandlers(int layer, std::span<const LayerHandler> handlers, void* owner) {
    for (const LayerHandler& entry : handlers) {
        // The lookup result needs no check here, because SubscribeControl drops a null control and
        // the loop goes on to the next entry.
        SubscribeControl(g_guiManager.FindGui(layer, entry.control), entry.event, entry.handler, owner);
    }
}
