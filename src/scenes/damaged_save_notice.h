// Telling the player that a saved game could not be read. The progress reader keeps the file
// as "<name>.save.damaged" and logs the reason; this shows the notice "save_damaged_dialog" of
// the main menu's layer, which names the player (its text "player_name"), once per player.
#pragma once

#include <string>

inline constexpr char kDamagedSaveDialog[] = "save_damaged_dialog";

// The location-load thread reads the progress too: callable from any thread.
void NoteDamagedSave(const std::wstring& playerName);
// Shows the notice for the first player owed one when the layer has the dialog and it is not
// open already; the next player's waits until it is closed. A player no longer in the store
// is owed nothing. Main thread only.
void ShowOwedDamagedSaveNotice(int layer);
