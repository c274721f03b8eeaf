// What the hidden-object play lends the media services below it.
#pragma once

// Fills the hidden-object members of g_gameHooks: the current game's background and zoomed
// mouse, the next music track and the inventory panel.
void InstallHiddenObjectHooks();
