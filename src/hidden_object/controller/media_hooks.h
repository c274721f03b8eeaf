// What the hidden-object play lends the media services below it.
#pragma once

// Fills the hidden-object members of g_gameHooks: the current game's background and zoomed
// mouse, the next music track and the inventory panel.
void InstallHiddenObjectHooks();

// Fills the location map's and the hint engine's questions to the controller (the saved
// state of the sub-location, the jump to a picked place, the busy test, the hint movies).
// Called by InstallHiddenObjectHooks.
void InstallMapAndHintHooks();
