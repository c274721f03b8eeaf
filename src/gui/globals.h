// The program-wide objects of the GUI framework, each with who makes it and when.
#pragma once

#include <vector>

#include "os/os.h"

class CBaseGui;
class CXDialog;
class hgeFont;

// The open modal dialogs in opening order; the last is the top one. Kept by CXDialog.
extern std::vector<CXDialog*> g_modalDialogs;
// The control with the keyboard focus, or null.
extern CBaseGui* g_focusGui;
// The button under the mouse this frame: set by the button's update, cleared each frame.
extern CBaseGui* g_hoveredButton;
// Set by start-up to the resource manager's "fnt_main"; not owned.
extern hgeFont* g_defaultGuiFont;
// Held around the GUI update and the overlay pass: the location-load thread builds GUI
// parts meanwhile. Lives for the whole run.
extern os::CriticalSection g_guiUpdateLock;
