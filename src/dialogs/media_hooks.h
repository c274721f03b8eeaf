// What the dialogs lend the media services below them.
#pragma once

// Fills the dialog members of g_gameHooks from the open modal dialogs, the menu's first-run
// mode of "new_profile_dialog" in g_menuHooks, and what the game base asks of the prompt
// dialog, the found-object popup, the sub-location chooser's window and the sub-location states in
// g_controllerHooks.
void InstallDialogHooks();
