#include "minigames/framework/pointer.h"

#include "core/engine/gui.h"
#include "core/mouse.h"
#include "services/cursor_manager.h"

void PutPointer(const hgeVector& point) {
    hgeVector at = point;
    SetMousePos(&at.x, &at.y);
    ShowPointerAt(point);
}

void ShowPointerAt(const hgeVector& point) {
    if (hgeGUI* cursor = g_cursorManager.Gui(); cursor != nullptr) {
        // The container keeps the drawn cursor in the engine's units.
        hgeVector at = point;
        LogicalToEngineMouse(&at.x, &at.y);
        cursor->SetMousePos(at.x, at.y);
    }
}
