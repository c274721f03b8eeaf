// The answers the GUI's inventory strip and palette, and the scenes' profile, get from the
// game base and the world-object manager.
#pragma once

// Fills the members of g_playHooks and g_progressHooks that this floor answers; called once
// at start-up, before the first frame.
void InstallGameBaseHooks();
