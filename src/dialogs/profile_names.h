// What the two profile dialogs share about typed player names: the checks made before the
// profile manager creates, renames or deletes folders, and the notices of a refusal.
#pragma once

#include <string>

class CXDialog;

enum class NameCheck { kFree, kTaken, kInvalid };

// The main-menu layer that holds the profile dialogs and their side dialogs.
inline constexpr int kProfileDialogLayer = 1;

// A typed name without the spaces around it: a player's folder is named after the player, and
// the name fields cut a long name at their length, which may leave a space at its end.
[[nodiscard]] std::wstring WithoutOuterSpaces(const std::wstring& typed);
// Taken (a profile has that exact name), invalid for a new player, or free.
[[nodiscard]] NameCheck CheckNewProfileName(const std::wstring& name);
// "profile_already_exist_dialog" for a taken name; an invalid one is logged and
// "invalid_profile_name_dialog" shown. Each only when the dialog exists.
void ShowNameRefusal(NameCheck check, const std::wstring& name);
// The title of the lowest rank, given to every new player; empty without ranks.
[[nodiscard]] std::string FirstRankTitle();
// "new_profile_dialog" with its "button_cancel" usable exactly while a current profile
// exists: with none there is nothing to go back to. Null when the dialog is missing.
CXDialog* PrepareNewProfileDialog();
