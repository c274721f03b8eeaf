#include "hidden_object/find_game/find_distinction.h"

#include "core/engine/gui.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "data/records/scene_desc.h"
#include "game/scene_loader.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/globals.h"
#include "hidden_object/find_game/place_description.h"
#include "scenes/location_state.h"
#include "services/cursor_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

// The variant number that shows the remaining-objects counter.
constexpr int kDifferencesVariant = 4;
// A point of the right-hand picture: the pointer is held there only when it exists.
constexpr hgeVector kRightPicturePoint{700.0f, 10.0f};
constexpr int kPlainCursor = 0;
constexpr int kFindCursor = 4;

hgeSprite* CurrentCursorSprite() {
    const hgeGUI* gui = g_cursorManager.Gui();
    return gui != nullptr ? gui->GetCursor() : nullptr;
}

hgeVector Origin(const WorldField& field) {
    return {field.left, field.top};
}

// The same offset from the origin of every field but `from`, in the manager's field order.
template <class Visit>
void ForOtherFields(const WorldField& from, const hgeVector& point, Visit visit) {
    const hgeVector offset = point - Origin(from);
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        if (&field != &from && visit(Origin(field) + offset)) {
            return;
        }
    }
}

// A second pointer in the other picture, where the click would find.
void DrawPointerCopies(const WorldField& field, const hgeVector& pointer) {
    hgeSprite* cursor = CurrentCursorSprite();
    if (cursor == nullptr) {
        return;
    }
    ForOtherFields(field, pointer, [cursor](const hgeVector& at) {
        DrawSpriteAt(cursor, at, 0.0f, 1.0f, 1.0f);
        return false;
    });
}

}  // namespace

CFindDistinction::CFindDistinction() {
    m_findVariant = kDifferencesVariant;
}

bool CFindDistinction::Init() {
    static_cast<void>(CFindObject::Init());
    m_placeDesc = BindPlaceDescription(*this);
    return true;
}

void CFindDistinction::Update(float dt) {
    CFindObject::Update(dt);
    ShowPlaceDescription(*this, m_placeDesc);
    HoldPointerInRightPicture();
}

// The pointer stays at least half a cursor inside the right-hand picture's left edge. A
// pointer whose place in that picture would be on the menu button is taken there. Positions
// are logical, as the mouse calls take them.
void CFindDistinction::HoldPointerInRightPicture() {
    const WorldField* right = g_worldObjectManager.FindFieldAt(kRightPicturePoint.x, kRightPicturePoint.y, this);
    if (!g_modalDialogs.empty() || right == nullptr) {
        return;
    }
    const hgeVector pointer = MousePosition();
    const hgeVector inPicture = pointer - Origin(*right);
    const hgeSprite* cursor = CurrentCursorSprite();
    const float cursorWidth = cursor != nullptr ? cursor->GetWidth() : 0.0f;
    CBaseGui* menuButton = m_rightMenu != nullptr ? m_rightMenu->FindChild("ButtonMenu") : nullptr;
    bool toMenuButton = false;
    if (menuButton != nullptr) {
        toMenuButton = menuButton->HitTest(inPicture);
        if (menuButton->HitTest(pointer)) {
            return;
        }
    }
    if (!g_mouseWarpAllowed) {
        return;
    }
    hgeVector target = pointer;
    if (toMenuButton) {
        target = inPicture;
    } else if (pointer.x < right->left + cursorWidth / 2.0f) {
        target.x = right->left + cursorWidth / 2.0f;
    } else {
        return;
    }
    SetMousePos(&target.x, &target.y);
}

void CFindDistinction::RenderBackground() {
    CFindObject::RenderBackground();
    if (!g_modalDialogs.empty()) {
        return;
    }
    const hgeVector pointer = MousePosition();
    const WorldField* field = g_worldObjectManager.FindFieldAt(pointer.x, pointer.y, this);
    m_cursorKind = field != nullptr && !IsMouseOverHudButtons() ? kFindCursor : kPlainCursor;
    g_cursorManager.SetCursorKind(m_cursorKind);
    if (field != nullptr) {
        DrawPointerCopies(*field, pointer);
    }
}

CWorldObject* CFindDistinction::FindGlobalObjectEntry(const hgeVector& point) {
    CWorldObject* object = CFindObject::FindGlobalObjectEntry(point);
    const WorldField* field = g_worldObjectManager.FindFieldAt(point.x, point.y, this);
    if (object != nullptr || field == nullptr) {
        return object;
    }
    ForOtherFields(*field, point, [this, &object](const hgeVector& at) {
        object = CFindObject::FindGlobalObjectEntry(at);
        return object != nullptr;
    });
    return object;
}

// The scene as left also goes into the list of game scenes, which the hint's room test and
// the counts of stored objects read.
bool CFindDistinction::StoreState(TLocationState* record) {
    static_cast<void>(StoreSceneText(record, &TLocationState::stateText1, &TLocationState::stateText1));
    return false;
}

bool CFindDistinction::Activate(TLocationState* record, bool /*flag*/) {
    return record != nullptr && LoadSceneText(record->stateText1.c_str(), this);
}
