// What the menu screens (main menu, splash, next location) ask of the floors above them: the
// dialogs whose classes they cannot name, and the hidden-object play's state that a new
// screen starts without. Those floors fill the members at start-up; a member left alone
// does nothing, as if the dialog had no such setting or no location had been played.
#pragma once

#include <string>
#include <vector>

class CXDialog;
class hgeResourceManager;

struct MenuHooks {
    // "comics_dialog" is given the pages it shows, sprites of the resource manager.
    void (*setComicsPages)(CXDialog* dialog, const std::vector<std::string>& pages,
                           hgeResourceManager* resources) =
        [](CXDialog*, const std::vector<std::string>&, hgeResourceManager*) {};
    // "new_profile_dialog" in its first-run mode: its OK replaces the existing profiles.
    void (*setFirstRunMode)(CXDialog* dialog) = [](CXDialog*) {};
    // The main menu opens: the HUD is no longer suppressed, no transition is pending and the
    // location's music list is empty.
    void (*resetPlayForMenu)() = [] {};
    // Between two locations, first every world object goes; then, once the next location is
    // requested, the finished location's music list and stored game scenes.
    void (*clearWorldObjects)() = [] {};
    // The location the transition leads to; empty when none is requested.
    std::string (*nextLocationName)() = [] { return std::string(); };
    void (*forgetFinishedLocation)() = [] {};
};

// Filled before the first frame; lives for the whole run.
extern MenuHooks g_menuHooks;
