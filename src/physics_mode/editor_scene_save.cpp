// The OK of the level editor's text dialog: the designer's scene save, or a typed stock count.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/globals.h"
#include "core/text.h"
#include "engine/hge.h"
#include "gui/dialog.h"
#include "gui/edit_field.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics_mode/body_template.h"
#include "physics_mode/level_editor.h"
#include "physics_mode/physics_scene_file.h"
#include "scenes/profile_folder.h"
#include "scenes/wide_text.h"

namespace {

// is_directory follows links, so a link to a folder passes the first test and only is_symlink
// turns it down. A missing path fails the first test, because the overload with an error code
// returns false instead of throwing.
bool IsPlainFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error) && !std::filesystem::is_symlink(path, error);
}

// The folder "data/Maps/<name>" of the user-data folder, made when missing; empty when it
// cannot be made or any part of it is a link that could lead elsewhere.
std::filesystem::path MakeSceneFolder(const std::string& name) {
    const std::filesystem::path root = EncodeUtf8(GetAppDataFolder());
    const std::filesystem::path data = root / "data";
    const std::filesystem::path maps = data / "Maps";
    const std::filesystem::path folder = maps / name;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // An existing folder is no error for create_directories, so saving again under the same name
    // reuses it. Each level below the root is tested on its own, because a link at any of them
    // would redirect all that lies below it.
    if (error || !IsPlainFolder(data) || !IsPlainFolder(maps) || !IsPlainFolder(folder)) {
        return {};
    }
    return folder;
}

// Sets the flag on the live bodies, not on copies, and nothing here puts it back after the save.
void MarkWorldStatic() {
    if (b2World* world = g_physicsManager.mainWorld) {
        for (b2Body* body = world->m_bodyList; body != nullptr; body = body->m_next) {
            body->m_bodyStatic = true;
        }
    }
}

}  // namespace

// The name becomes both a folder and a file name. Separators and dots are refused, so "a/b" and
// ".." fail and the name stays a single path component.
bool IsSafeSceneName(const std::wstring& name) {
    return !name.empty() && std::ranges::all_of(name, [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
               c == L'-';
    });
}

// The mode decides what the text means. Empty text, or a dialog without the edit field, changes
// nothing, and a pending countEntry stays pending.
void CLevelEditor::OnSceneDialogClosed(CXDialog* dialog) {
    auto* edit = dialog != nullptr ? dynamic_cast<CEditField*>(dialog->FindChild("edit_template")) : nullptr;
    const std::wstring text = edit != nullptr ? edit->GetText() : std::wstring();
    if (text.empty()) {
        return;
    }
    if (mode == kStart) {
        SaveDesignedScene(text);
    } else if (mode == kCountEntry && countEntry != nullptr) {
        countEntry->text = text;
        if (auto* bodyTemplate = reinterpret_cast<CBodyTemplate*>(countEntry->data)) {
            // atoi reads the leading number: "12" stores 12, and text with no number stores 0.
            bodyTemplate->instrumentCount = std::atoi(NarrowCopy(text).c_str());
        }
        // The entry is dropped once served, so a later close of the dialog cannot write into it
        // again.
        countEntry = nullptr;
    }
}

void CLevelEditor::OfferSceneSave() {
    if (mode != kStart) {
        g_hge->System_Log("Level editor: a scene is saved only before any instrument is placed or counted");
        return;
    }
    ShowLayerDialog(kPhysicsLayer, "save_scene_dialog");
}

// Both refusals come before MarkWorldStatic, so a bad name or a folder that cannot be made leaves
// the bodies unchanged.
void CLevelEditor::SaveDesignedScene(const std::wstring& name) {
    if (!IsSafeSceneName(name)) {
        g_hge->System_Log("Level editor: the scene name is refused; use letters, digits, '_' and '-'");
        return;
    }
    const std::string narrow = NarrowCopy(name);
    const std::filesystem::path folder = MakeSceneFolder(narrow);
    if (folder.empty()) {
        g_hge->System_Log("Level editor: the folder %s%s cannot be made", kSceneFolder, narrow.c_str());
        return;
    }
    MarkWorldStatic();
    // The level's bodies, in the form a level's scene file takes, so it loads back as one.
    static_cast<void>(SavePhysicsSceneFile((folder / (narrow + ".xml")).string()));
}
