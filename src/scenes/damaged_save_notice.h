// Telling the player that a file of theirs could not be read: a saved game (the progress
// reader keeps it as "<name>.save.damaged" and logs the reason), a profile (left out of
// Players, its ".prf" left where it is, the reason logged) or the options (kept as
// "options.cfg.damaged", the volumes and the chosen player back to their defaults). Each shows
// its notice of the main menu's layer, which names the player (its text "player_name"), once
// per player and one notice at a time; the options' notice names nobody and is told once.
#pragma once

#include <string>

inline constexpr char kDamagedSaveDialog[] = "save_damaged_dialog";
inline constexpr char kDamagedProfileDialog[] = "profile_damaged_dialog";
inline constexpr char kDamagedOptionsDialog[] = "options_damaged_dialog";

// The location-load thread reads the progress too: callable from any thread.
void NoteDamagedSave(const std::wstring& playerName);
// A profile the store could not read; the name is its folder's.
void NoteDamagedProfile(const std::wstring& playerName);
void NoteDamagedOptions();
// Shows the notice for the first player owed one when the layer has its dialog and no notice
// is open; the next waits until it is closed. A saved game is owed only to a player still in
// the store, a profile only to a player not (again) in it. Main thread only.
void ShowOwedDamagedSaveNotice(int layer);
