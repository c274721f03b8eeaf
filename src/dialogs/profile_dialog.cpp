#include "dialogs/profile_dialog.h"

#include <cstdint>
#include <utility>

#include "core/globals.h"
#include "core/text.h"
#include "data/records/globals.h"
#include "dialogs/profile_names.h"
#include "gui/edit_field.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"
#include "services/translator.h"

namespace {

constexpr int kDefaultProfileLimit = 5;

template <void (CProfileDialog::*Action)()>
void Call(void*, void* dialog) {
    (static_cast<CProfileDialog*>(dialog)->*Action)();
}

[[nodiscard]] bool SingleProfileMode() {
    return g_gameParams.max_list_profiles == 1;
}

[[nodiscard]] CProfile* LinePlayer(const CListBoxBaseElement& line) {
    return reinterpret_cast<CProfile*>(line.data);
}

[[nodiscard]] intptr_t LineData(CProfile* player) {
    return reinterpret_cast<intptr_t>(player);
}

}  // namespace

CProfileDialog::~CProfileDialog() {
    g_eventDispatcher.RemoveSubscriber(this);
}

CBaseListBox* CProfileDialog::List() {
    return dynamic_cast<CBaseListBox*>(FindChildById(list_id));
}

CListBoxBaseElement* CProfileDialog::SelectedLine() {
    CBaseListBox* list = List();
    return list != nullptr ? list->GetItem(list->selected) : nullptr;
}

bool CProfileDialog::Load() {
    CXDialog::Load();
    list_id = FindChildIdByName("list_profiles");
    FillList();
    SubscribeHandlers();
    return true;
}

void CProfileDialog::SubscribeHandlers() {
    const struct {
        CBaseGui* sender;
        int event;
        CEventDispatcher::Handler handler;
    } handlers[] = {
        {List(), kGuiEditCommit, Call<&CProfileDialog::CommitTypedName>},
        {List(), kListItemRemoved, Call<&CProfileDialog::DeleteLinePlayer>},
        {FindChild("button_rename"), kGuiClick, Call<&CProfileDialog::StartRename>},
        {FindChild("button_new"), kGuiClick, Call<&CProfileDialog::StartNewProfile>},
        {FindChild("button_delete"), kGuiClick, Call<&CProfileDialog::AskDelete>},
        {FindLayerDialog(kProfileDialogLayer, "delete_profile_confirm_dialog"), kGuiDialogOk,
         Call<&CProfileDialog::DeleteSelected>},
        {FindLayerDialog(kProfileDialogLayer, "new_profile_dialog"), kGuiDialogOk, Call<&CProfileDialog::FillList>},
    };
    for (const auto& entry : handlers) {
        if (entry.sender != nullptr) {
            g_eventDispatcher.Subscribe(0, entry.event, entry.sender, this, entry.handler);
        }
    }
    // After the list has ended the edit: a player's line left empty shows its name again.
    if (CEditField* edit = List() != nullptr ? List()->EditControl() : nullptr) {
        g_eventDispatcher.Subscribe(0, kGuiEditCommit, edit, this, Call<&CProfileDialog::RestoreEmptiedNames>);
        g_eventDispatcher.Subscribe(0, kGuiEditCancel, edit, this, Call<&CProfileDialog::RestoreEmptiedNames>);
    }
}

void CProfileDialog::RestoreEmptiedNames() {
    CBaseListBox* list = List();
    for (CListBoxBaseElement& line : list->items) {
        if (const CProfile* player = LinePlayer(line); player != nullptr && line.text.empty()) {
            line.text = player->name;
        }
    }
}

void CProfileDialog::Show() {
    CXDialog::Show();
    FillList();
}

// A letter a line cannot take (one its font does not draw) is not dropped without a word.
void CProfileDialog::Update(float dt) {
    CXDialog::Update(dt);
    if (CBaseGui* note = FindChild("refused_letter_note")) {
        CBaseListBox* list = List();
        const CEditField* edit = list != nullptr ? list->EditControl() : nullptr;
        note->SetVisible(edit != nullptr && list->mode == CBaseListBox::kEditing && edit->typed_refused);
    }
}

void CProfileDialog::FillList() {
    CBaseListBox* list = List();
    if (list == nullptr) {
        return;
    }
    const CProfile* current = g_profileManager.GetCurrentProfile();
    list->ClearItems();
    for (auto& [name, player] : g_profileManager.profiles) {
        list->AddItem(name, LineData(&player), nullptr);
        if (&player == current) {
            list->selected = list->ItemCount() - 1;
        }
    }
}

void CProfileDialog::Close(int result) {
    CProfileManager& manager = g_profileManager;
    if (result != 0) {
        WriteFreshGame();
    }
    freshGamePlayer_.clear();
    if (result == 0) {
        manager.CheckCurrentProfile();
    } else if (const CListBoxBaseElement* line = SelectedLine(); line != nullptr && !line->text.empty()) {
        manager.SelectProfile(line->text);
    } else {
        manager.GetCurrentProfile();
    }
    CXDialog::Close(result);
}

void CProfileDialog::StartNewProfile() {
    const CXDialog* newProfile = PrepareNewProfileDialog();
    if (g_gameParams.authorize_menu_behavior) {
        if (newProfile != nullptr) {
            ShowLayerDialog(kProfileDialogLayer, "new_profile_dialog");
        }
        return;
    }
    CBaseListBox* list = List();
    if (list == nullptr) {
        return;
    }
    const int limit = g_gameParams.max_list_profiles != 0 ? g_gameParams.max_list_profiles : kDefaultProfileLimit;
    if (static_cast<int>(g_profileManager.profiles.size()) < limit) {
        list->AddEmptyItem();
    } else if (SingleProfileMode()) {
        list->ClearSelectedText();
        list->mode = CBaseListBox::kEditPending;
    }
}

void CProfileDialog::StartRename() {
    CBaseListBox* list = List();
    if (list != nullptr && list->GetItem(list->selected) != nullptr) {
        list->mode = CBaseListBox::kEditPending;
    }
}

void CProfileDialog::CommitTypedName() {
    CListBoxBaseElement* line = SelectedLine();
    if (line == nullptr) {
        return;
    }
    // Spaces alone name nobody: a player's line shows its name again once the edit has ended,
    // a new line goes.
    line->text = WithoutOuterSpaces(line->text);
    if (line->text.empty()) {
        if (LinePlayer(*line) == nullptr) {
            List()->EraseSelectedItem();
        }
        return;
    }
    if (CProfile* player = LinePlayer(*line)) {
        RenameLinePlayer(*line, *player);
    } else {
        CreateLinePlayer(*line);
    }
}

// A refused name leaves the line with its own player and name: bound to the player of the
// typed name, two lines would hold one player, and deleting one left the other pointing at a
// deleted player.
void CProfileDialog::RenameLinePlayer(CListBoxBaseElement& line, CProfile& player) {
    const std::wstring oldName = player.name;
    const std::wstring typed = line.text;
    if (typed != oldName) {
        const NameCheck check = CheckNewProfileName(typed);
        if (check != NameCheck::kFree || !g_profileManager.RenameProfile(oldName, typed)) {
            line.text = oldName;
            ShowNameRefusal(check, typed);
            return;
        }
    }
    // The renamed player is another entry of the store: the old one is gone.
    CProfile* renamed = g_profileManager.FindProfile(typed);
    line.data = LineData(renamed);
    if (SingleProfileMode() && renamed != nullptr) {
        renamed->progress = TProfileProgress();
        freshGamePlayer_ = typed;
    }
}

// The fresh game of a renamed single player is written when the list closes with OK: the menu
// reads the saved game back on every close, which brought the old game back under the new name;
// written at the commit, a press on Cancel (which commits the line being renamed) wiped it.
// The reset is the player's choice in the menu, not play: free play's flag, which stays set there
// until Play, would refuse the write and bring the old game back under the new name.
void CProfileDialog::WriteFreshGame() {
    if (CProfile* player = freshGamePlayer_.empty() ? nullptr : g_profileManager.FindProfile(freshGamePlayer_)) {
        const bool freePlay = std::exchange(g_freePlay, false);
        static_cast<void>(player->SaveProgress());
        g_freePlay = freePlay;
    }
}

void CProfileDialog::CreateLinePlayer(CListBoxBaseElement& line) {
    const std::wstring typed = line.text;
    const NameCheck check = CheckNewProfileName(typed);
    CProfile* created = check == NameCheck::kFree ? g_profileManager.CreateProfile(typed, FirstRankTitle()) : nullptr;
    if (created != nullptr) {
        line.data = LineData(created);
        return;
    }
    List()->EraseSelectedItem();
    // A name that exists already goes without a word: its own line is in the list.
    if (check == NameCheck::kInvalid) {
        ShowNameRefusal(check, typed);
    }
}

void CProfileDialog::AskDelete() {
    CXDialog* confirm = FindLayerDialog(kProfileDialogLayer, "delete_profile_confirm_dialog");
    if (confirm == nullptr) {
        DeleteSelected();
        return;
    }
    if (confirm->FindChild("confirm_composite_profile") != nullptr) {
        const CListBoxBaseElement* line = SelectedLine();
        if (line == nullptr || line->text.empty()) {
            return;
        }
        if (const CProfile* player = LinePlayer(*line)) {
            SetDeleteQuestion(*confirm, player->name);
        }
    }
    confirm->Show();
}

void CProfileDialog::SetDeleteQuestion(CXDialog& confirm, const std::wstring& playerName) {
    auto* question = dynamic_cast<CText*>(confirm.FindChild("confirm_composite_profile"));
    if (question == nullptr) {
        return;
    }
    const std::wstring before = g_translator.Translate("Delete Conform Part 1");
    const std::wstring after = g_translator.Translate("Delete Conform Part 2");
    question->SetText(FormatTextW(L"%ls '%ls' %ls", before.c_str(), playerName.c_str(), after.c_str()));
}

void CProfileDialog::DeleteSelected() {
    if (g_profileManager.profiles.size() <= 1 && !g_gameParams.authorize_menu_behavior) {
        return;
    }
    if (CBaseListBox* list = List()) {
        list->RemoveSelectedItem();
    }
    if (!g_profileManager.profiles.empty()) {
        return;
    }
    if (PrepareNewProfileDialog() != nullptr) {
        ShowLayerDialog(kProfileDialogLayer, "new_profile_dialog");
    }
}

void CProfileDialog::DeleteLinePlayer() {
    const CListBoxBaseElement* line = SelectedLine();
    if (const CProfile* player = line != nullptr ? LinePlayer(*line) : nullptr) {
        g_profileManager.DeleteProfile(std::wstring(player->name));
    }
}
