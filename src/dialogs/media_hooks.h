// What the dialogs lend the media services below them.
#pragma once

// Fills the dialog members of g_gameHooks from the open modal dialogs, and the menu's
// first-run mode of "new_profile_dialog" in g_menuHooks.
void InstallDialogHooks();
