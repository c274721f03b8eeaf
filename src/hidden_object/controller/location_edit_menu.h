// The location-editing controls of the hidden-object layer, a developer tool. Nothing in the
// program switches editing on, so at run time the menu only hides its controls.
#pragma once

#include <string>

class CBaseGui;
class CListBoxBaseElement;

// Location editing is switched on; nothing in the program sets it.
extern bool g_locationEditMode;

class CLocationEditMenu {
public:
    // Shows or hides the editing controls by g_locationEditMode and binds the save dialog;
    // nothing without "right_menu". On the main thread: it subscribes to GUI events.
    void Init();
    // OK of the save dialog: the location is read again in the pending mode from the typed
    // location and sub-location names, which must be safe folder names.
    void ConfirmSave();
    // An item dropped from "list_comp", whose data is the object description it offers:
    // that object is made at the mouse, unless a control of the layer lies there.
    void PlaceComponent(const CListBoxBaseElement* item);

    int pendingType = 0;  // nothing sets another mode
    CBaseGui* intersectObject = nullptr;
    CBaseGui* saveDialog = nullptr;
    CBaseGui* rightMenu = nullptr;
    CBaseGui* components = nullptr;
};

// Shows and enables, or hides and disables, the editing controls "MainBackGround" and
// "list_comp" of the layer; a missing one is skipped.
void ShowLocationEditControls(bool show);

// Typed names become folder names: only ASCII letters, digits, '_' and '-', and not empty.
[[nodiscard]] bool IsSafeLocationName(const std::wstring& name);
