// What the scenes share about GUI controls: a missing control is skipped, as the scenes' data
// may leave any of them out. Dialogs are found and opened through gui/dialog.h.
#pragma once

#include <span>

#include "core/event_dispatcher.h"

class CBaseGui;

// A scene's answer to an event of one of its layer's controls, found by name.
struct LayerHandler {
    const char* control;
    int event;
    CEventDispatcher::Handler handler;
};

// Visible and enabled together, or hidden and disabled; nothing for null.
void SetControlShown(CBaseGui* control, bool shown);
// Subscribes the owner to each control's event; a control the layer lacks is passed over.
void SubscribeControl(CBaseGui* control, int event, CEventDispatcher::Handler handler, void* owner);
void SubscribeLayerHandlers(int layer, std::span<const LayerHandler> handlers, void* owner);
