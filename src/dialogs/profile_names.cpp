/*
 * Checks typed player names and readies the dialogs around them; callers trim a name first, then
 * check it, and pass a refusal on to the matching notice.
 */
#include "dialogs/profile_names.h"

#include "gui/dialog.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"
#include "scenes/user_log.h"

std::wstring WithoutOuterSpaces(const std::wstring& typed) {
    const size_t first = typed.find_first_not_of(L' ');
    // For two spaces, "Ann" and a space, first is 2 and the last letter is at 4, so 3 characters
    // are kept. Tabs are not trimmed.
    return first == std::wstring::npos ? std::wstring() : typed.substr(first, typed.find_last_not_of(L' ') - first + 1);
}

NameCheck CheckNewProfileName(const std::wstring& name) {
    if (g_profileManager.FindProfile(name) != nullptr) {
        return NameCheck::kTaken;
    }
    return IsValidNewProfileName(name) ? NameCheck::kFree : NameCheck::kInvalid;
}

// kFree shows nothing; it arrives here when a free name passed the check but the rename itself
// failed.
void ShowNameRefusal(NameCheck check, const std::wstring& name) {
    if (check == NameCheck::kTaken) {
        ShowLayerDialog(kProfileDialogLayer, "profile_already_exist_dialog");
    } else if (check == NameCheck::kInvalid) {
        LogUserFile("Profiles: \"%s\" cannot be a player's name; nothing is changed", EncodeUtf8(name).c_str());
        ShowLayerDialog(kProfileDialogLayer, "invalid_profile_name_dialog");
    }
}

std::string FirstRankTitle() {
    const std::vector<TRank>& ranks = g_profileManager.ranks;
    return ranks.empty() ? std::string() : ranks.front().Name;
}

CXDialog* PrepareNewProfileDialog() {
    CXDialog* dialog = FindLayerDialog(kProfileDialogLayer, "new_profile_dialog");
    if (dialog == nullptr) {
        return nullptr;
    }
    if (CBaseGui* cancel = dialog->FindChild("button_cancel")) {
        // Set on each call because the current profile can change between showings.
        cancel->SetEnabled(g_profileManager.GetCurrentProfile() != nullptr);
    }
    return dialog;
}
