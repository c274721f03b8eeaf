#include "dialogs/new_profile_dialog.h"

#include "core/globals.h"
#include "dialogs/profile_names.h"
#include "gui/edit_field.h"
#include "scenes/profile_manager.h"

CNewProfileDialog::~CNewProfileDialog() {
    g_eventDispatcher.RemoveSubscriber(this);
}

bool CNewProfileDialog::Load() {
    CXDialog::Load();
    edit_ = dynamic_cast<CEditField*>(FindChild("edit_profile"));
    refused_note_ = FindChild("refused_letter_note");
    if (edit_ != nullptr) {
        // A press on OK or cancel would otherwise commit the name first.
        edit_->SetCommitOnClickOutside(false);
        g_eventDispatcher.Subscribe(0, kGuiEditCommit, edit_, this, OnEditCommitted);
    }
    return true;
}

void CNewProfileDialog::OnEditCommitted(void*, void* dialog) {
    static_cast<CNewProfileDialog*>(dialog)->Close(1);
}

void CNewProfileDialog::Show() {
    CXDialog::Show();
    if (edit_ != nullptr) {
        edit_->SetText(L"");
        edit_->PlaceCaret();
    }
}

// A letter the field cannot take (one its font does not draw) is not dropped without a word.
void CNewProfileDialog::Update(float dt) {
    CXDialog::Update(dt);
    if (refused_note_ != nullptr) {
        refused_note_->SetVisible(edit_ != nullptr && edit_->typed_refused);
    }
}

void CNewProfileDialog::Close(int result) {
    if (result == 0 ? g_profileManager.GetCurrentProfile() == nullptr : !AcceptTypedName()) {
        return;
    }
    replace_profiles = false;
    CXDialog::Close(result);
}

bool CNewProfileDialog::AcceptTypedName() {
    const std::wstring name = edit_ != nullptr ? WithoutOuterSpaces(edit_->GetText()) : std::wstring();
    if (name.empty()) {
        return false;
    }
    const NameCheck check = CheckNewProfileName(name);
    if (check != NameCheck::kFree && !ReplacesStartUpProfile(name, check)) {
        ShowNameRefusal(check, name);
        edit_->PlaceCaret();
        return false;
    }
    // A file that cannot be written has been logged and told by then.
    g_profileManager.ReplaceProfiles(name, FirstRankTitle(), ReplacedProfiles());
    return true;
}

// The default player made at start-up gives way to the typed one, even of the same name.
bool CNewProfileDialog::ReplacesStartUpProfile(const std::wstring& name, NameCheck check) {
    return g_profilesMissing && check == NameCheck::kTaken &&
           g_profileManager.FindProfile(name) == g_profileManager.GetCurrentProfile();
}

std::vector<std::wstring> CNewProfileDialog::ReplacedProfiles() const {
    CProfileManager& manager = g_profileManager;
    std::vector<std::wstring> names;
    if (g_profilesMissing) {
        if (const CProfile* startUp = manager.GetCurrentProfile()) {
            names.push_back(startUp->name);
        }
    } else if (replace_profiles) {
        for (const auto& [name, profile] : manager.profiles) {
            names.push_back(name);
        }
    }
    return names;
}
