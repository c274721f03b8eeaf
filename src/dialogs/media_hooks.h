// What the dialogs lend the media services below them.
#pragma once

// Fills the dialog members of g_gameHooks from the open modal dialogs.
void InstallDialogHooks();
