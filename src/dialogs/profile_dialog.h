// The list of players ("profile_dialog" of the main menu): choose one, add a new one typed
// in place, rename or delete the selected one. With "max_list_profiles" 1 the one player
// can only be renamed, which starts the game anew.
#pragma once

#include <cstdint>
#include <string>

#include "gui/dialog.h"

class CBaseListBox;
class CListBoxBaseElement;
class CProfile;

class CProfileDialog : public CXDialog {
public:
    CProfileDialog() = default;
    ~CProfileDialog() override;

    bool Load() override;
    // OK makes the selected line's player current; cancel keeps the current one if it exists.
    void Close(int result) override;
    void Show() override;
    // Shows "refused_letter_note" while the last letter typed into a line was refused.
    void Update(float dt) override;
    [[nodiscard]] bool BlocksScreenshot() override { return true; }

    // The lines again from the profile store, the current player's selected.
    void FillList();
    void StartNewProfile();
    void StartRename();
    // Asks through "delete_profile_confirm_dialog"; deletes at once without it.
    void AskDelete();
    void DeleteSelected();

    // "list_profiles" among the children; -1 without it.
    int32_t list_id = -1;

private:
    [[nodiscard]] CBaseListBox* List();
    // The list's selected line; null without one.
    [[nodiscard]] CListBoxBaseElement* SelectedLine();
    void SubscribeHandlers();
    // A name typed into the selected line: renames its player, or creates one for a new line.
    void CommitTypedName();
    void RenameLinePlayer(CListBoxBaseElement& line, CProfile& player);
    void CreateLinePlayer(CListBoxBaseElement& line);
    // Writes the fresh game of the single player renamed since the list opened.
    void WriteFreshGame();
    // A player's line emptied for typing (one player allowed) and then left empty.
    void RestoreEmptiedNames();
    // The selected line is about to go: its player goes with it.
    void DeleteLinePlayer();
    void SetDeleteQuestion(CXDialog& confirm, const std::wstring& playerName);

    // With one player allowed: the name of the player whose game a rename started anew, written
    // on OK; empty when none.
    std::wstring freshGamePlayer_;
};
