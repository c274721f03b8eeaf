// The dialog that asks for the name of one new player ("new_profile_dialog" of the main
// menu), also shown by the main menu by itself when no player was found at start-up.
#pragma once

#include <string>
#include <vector>

#include "dialogs/profile_names.h"
#include "gui/dialog.h"

class CEditField;

class CNewProfileDialog : public CXDialog {
public:
    CNewProfileDialog() = default;
    ~CNewProfileDialog() override;

    bool Load() override;
    // OK creates the typed player and makes it current; OK with an empty, taken or invalid
    // name and cancel while there is no player at all leave the dialog open. A player whose
    // file cannot be written is still current for this run, the players it was to replace
    // are kept, and the notice "profile_not_saved_dialog" tells the player.
    void Close(int result) override;
    // Opens with an empty name, ready for typing.
    void Show() override;
    // Shows "refused_letter_note" while the last letter typed was refused.
    void Update(float dt) override;

    // Set by the main menu when no player was found at start-up: the confirmed name then
    // replaces every player there is. Cleared when the dialog really closes, so a refused
    // name does not lose it.
    bool replace_profiles = false;

private:
    // True when the typed name became the current player.
    [[nodiscard]] bool AcceptTypedName();
    [[nodiscard]] static bool ReplacesStartUpProfile(const std::wstring& name, NameCheck check);
    // The profiles the typed one replaces once it is written: the start-up one, or with the
    // replace flag every one there is.
    [[nodiscard]] std::vector<std::wstring> ReplacedProfiles() const;
    static void OnEditCommitted(void* sender, void* dialog);

    CEditField* edit_ = nullptr;
    CBaseGui* refused_note_ = nullptr;
};
