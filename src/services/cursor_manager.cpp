/*
 * Switches the mouse between cursor sprites shown through an hgeGUI and the system pointer, and
 * owns the system cursors loaded from a declaration file. Init has to run before a sprite can
 * show, since it fetches the sprites and creates the GUI. A kind left in g_requestedCursor waits
 * until ApplyRequestedKind passes it to SetCursorKind, where the profile's custom cursor option
 * overrides whatever was asked for.
 */
#include "services/cursor_manager.h"

#include <cstring>

#include "core/engine/gui.h"
#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/profile_settings.h"
#include "core/system_cursor.h"
#include "data/binding/document_loader.h"
#include "engine/hge.h"

CCursorManager g_cursorManager;
// 0 means that nothing is requested, so kind 0 can only be set by calling SetCursorKind directly.
int g_requestedCursor = 0;

namespace {

// A sprite's index here is its cursor kind, for SetCursorKind and FindCursorKind alike, so
// reordering the names renumbers the kinds.
constexpr const char* kSpriteNames[CCursorManager::kSpriteCount] = {
    "spt_cursor_default",     "spt_cursor_custom",     "spt_default_line", "spt_cursor_link",
    "spt_cursor_shot",        "spt_cursor_transition", "spt_cursor_hand",  "spt_cursor_lupa",
    "spt_cursor_hand-finger", "spt_cursor_lupa-shest", "spt_cursor_01",    "spt_cursor_02",
    "spt_cursor_03",          "spt_cursor_04",         "spt_cursor_05",    "spt_cursor_06",
    "spt_cursor_07",          "spt_cursor_08",         "spt_cursor_09",    "spt_cursor_10"};

// The current profile, not the frame's: start-up asks for kinds before the first frame.
bool CustomCursorOn() {
    const ProfileOptions* profile = CurrentProfileOptions();
    return profile != nullptr && profile->custom_cursor != 0;
}

}  // namespace

CCursorManager::CCursorManager() = default;

CCursorManager::~CCursorManager() {
    ReleaseSystemCursors();
}

bool CCursorManager::LoadDeclarations(const char* path) {
    // Parsed into a local, so a failed load keeps the earlier declarations and their cursors.
    TCursorsDesc declared;
    if (!LoadXmlWithPackFallback(path, "cursors_desc", &declared)) {
        return false;
    }
    // The old handles must be deleted before declared_ is overwritten, or nothing would point to
    // them any more.
    ReleaseSystemCursors();
    declared_ = std::move(declared);
    for (TCursorDesc& cursor : declared_.cursors) {
        // The handle takes over ownership here; ReleaseSystemCursors deletes it.
        cursor.handle = LoadCursorFile(cursor.path.c_str()).release();
    }
    return true;
}

bool CCursorManager::Init(hgeResourceManager* resources) {
    if (resources == nullptr) {
        return false;
    }
    g_resourceManager = resources;
    for (int i = 0; i < kSpriteCount; ++i) {
        sprites_[i] = resources->GetSprite(kSpriteNames[i]);
    }
    font_ = resources->GetFont("fnt_main");
    gui_ = std::make_unique<hgeGUI>();
    gui_->SetFocus(0);
    gui_->Enter();
    return true;
}

void CCursorManager::SetCursorKind(int newKind) {
    // Stays null for the system pointer and for kinds outside the table, which takes the previous
    // sprite off the GUI.
    hgeSprite* sprite = nullptr;
    if (CustomCursorOn()) {
        newKind = kSystemPointer;
    } else if (newKind >= 0 && newKind < kSpriteCount && newKind != kSystemPointer) {
        sprite = sprites_[newKind];
    }
    if (gui_ != nullptr) {
        gui_->SetCursor(sprite);
    }
    if (g_hge != nullptr) {
        g_hge->System_SetState(HGE_HIDEMOUSE, newKind != kSystemPointer);
    }
    kind = newKind;
}

int CCursorManager::FindCursorKind(const char* name) {
    if (name == nullptr) {
        return -1;
    }
    for (int i = 0; i < kSpriteCount; ++i) {
        if (std::strcmp(name, kSpriteNames[i]) == 0) {
            return i;
        }
    }
    return -1;
}

void CCursorManager::ApplyRequestedKind() {
    if (g_requestedCursor != 0) {
        SetCursorKind(g_requestedCursor);
        g_requestedCursor = 0;
    }
}

void CCursorManager::ReleaseSystemCursors() {
    for (TCursorDesc& cursor : declared_.cursors) {
        // The cast gives delete the real type, so that SystemCursor's destructor runs.
        delete static_cast<SystemCursor*>(cursor.handle);
    }
    declared_.cursors.clear();
}

// Sprites and font are only forgotten, not deleted. The declared system cursors stay until the
// next successful LoadDeclarations or the destructor.
void CCursorManager::Release() {
    gui_.reset();
    font_ = nullptr;
    for (hgeSprite*& sprite : sprites_) {
        sprite = nullptr;
    }
}
