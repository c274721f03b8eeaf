// The program-wide objects of the GUI framework, each with who makes it and when.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "os/os.h"

class CBaseGui;
class CXDialog;
class hgeFont;

// The open modal dialogs in opening order; the last is the top one. Kept by the GUI manager.
extern std::vector<CXDialog*> g_modalDialogs;
// The control with the keyboard focus, or null. Dialogs close on Enter only while they have it.
extern CBaseGui* g_focusGui;
// Set while a dialog draws its manual-render children in a second pass; the normal pass
// draws the other controls only.
extern bool g_manualRenderPass;
// The button that took the hover capture this frame: buttons updated after it (earlier in
// their layer's list) are not hovered. Cleared by the frame callback.
extern CBaseGui* g_hoverButton;
// The mouse is over some button this frame. Cleared by the frame callback.
extern bool g_mouseOverButton;
// The unique names of the buttons held pressed this frame. Cleared by the frame callback.
extern std::set<std::string> g_heldButtons;
// The picture selected last; replaced by the next selection, cleared only when it is deleted.
extern CBaseGui* g_selectedBackground;
// Set by start-up to the resource manager's "fnt_main"; not owned.
extern hgeFont* g_defaultGuiFont;
// Held around the GUI update and the overlay pass: the location-load thread builds GUI
// parts meanwhile. Lives for the whole run.
extern os::CriticalSection g_guiUpdateLock;

// What the GUI asks of the subsystems above it. Start-up fills what exists; an empty entry
// gives the answer noted beside it.
struct GuiHooks {
    // The game type of the game record being played; empty while none is played (any
    // number, -1 too, is a record's type).
    std::optional<int> (*currentGameType)() = nullptr;
    void (*dialogShown)(const std::string& uniqueName) = nullptr;   // tells the hint engine
    void (*dialogClosed)(const std::string& uniqueName) = nullptr;  // tells the hint engine
    void (*buttonClicked)(const std::string& uniqueName) = nullptr; // tells the hint engine
};
extern GuiHooks g_guiHooks;

// A named effect sound at the player's volume (the dialogs' opening and closing sounds).
void PlayGuiSound(const char* name);
