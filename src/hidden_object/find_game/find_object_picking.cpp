// Which object of the find game the pointer picks in a frame, what the pointer over it asks
// for (cursor, hover arrow, a door to another sub-location, a scene item to pick up) and the
// debug overlays of the hovered object.
#include <algorithm>
#include <cstdlib>

#include "core/globals.h"
#include "core/mouse.h"
#include "core/text.h"
#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "dialogs/global_map_rules.h"
#include "engine/hge.h"
#include "game/flight.h"
#include "game/globals.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "gui/text.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/location_edit_menu.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"
#include "services/cursor_manager.h"

namespace {

constexpr int kDialogKind = 2;
constexpr int kDoorCursor = 6;
constexpr int kNoCursor = -1;
// Free-play visibility of a scene object.
constexpr int kOnlyInFreePlay = 1;
constexpr int kOnlyOutsideFreePlay = 2;

// The hint splash waits for its button.
bool HintSplashShown() {
    CBaseGui* splash = HudControl("hint_splash");
    const CBaseGui* button = splash != nullptr ? splash->FindChild("button_ok") : nullptr;
    return splash != nullptr && splash->visible && button != nullptr && button->visible;
}

bool OverVisiblePixels(const char* name, const hgeVector& mouse) {
    auto* button = dynamic_cast<CButton*>(HudControl(name));
    return button != nullptr && button->visible && button->HitTestPixel(mouse.x, mouse.y, true);
}

bool OverStripElement() {
    auto* strip = dynamic_cast<CMultiElement*>(HudControl("inventory"));
    return strip != nullptr && strip->ElementAtMouse(false) != -1;
}

// Strictly between transparent and opaque: the sub-game window is fading.
bool SubGameWindowFading() {
    return g_subGameWindowAlpha > 0.0f && g_subGameWindowAlpha < 255.0f;
}

bool VisibleInThisPlay(const CWorldObject& object) {
    return !(object.hide_type == kOnlyOutsideFreePlay && g_freePlay) &&
           !(object.hide_type == kOnlyInFreePlay && !g_freePlay);
}

int CursorOf(const std::string& name) {
    const int kind = CCursorManager::FindCursorKind(name.c_str());
    return kind == -1 ? 0 : kind;
}

}  // namespace

hgeVector CFindObject::MousePosition() {
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    return mouse;
}

CWorldObject* CFindObject::PickObject(const hgeVector& mouse, float dt, FrameInput* input) {
    CWorldObject* candidate = RawCandidate(mouse, dt);
    if (candidate != nullptr && !MayPick(*candidate)) {
        candidate = nullptr;
    }
    if (OverHud(mouse, candidate, input) || candidate == nullptr) {
        return nullptr;
    }
    if (!VisibleInThisPlay(*candidate) || g_inputDelay > 0.0f || SubGameWindowFading()) {
        return nullptr;
    }
    input->beforeRequirements = candidate;
    return DependsFound(candidate) ? candidate : nullptr;
}

// The object under the pointer, a prioritised "Click" object first; none during the pause
// after a find, which is tested before it counts down. The prioritised object goes through the
// same drops as any other: taken after them, it would be clicked behind a modal dialog, in a
// tutorial step that allows no click and while the sub-game window fades.
CWorldObject* CFindObject::RawCandidate(const hgeVector& mouse, float dt) {
    if (m_findPause >= 0.0f) {
        m_findPause -= dt;
        return nullptr;
    }
    CWorldObject* priority = PriorityClickObject(mouse);
    return priority != nullptr ? priority : FindGlobalObjectEntry(mouse);
}

bool CFindObject::MayPick(CWorldObject& candidate) {
    return IsObjectPickable(&candidate) && candidate.receiver_mutex == 0 && g_fadingGame == nullptr &&
           g_previousGame == nullptr && TutorialAllowsClick(&candidate) && PickingOpen() && LanternAllows(candidate);
}

// Nothing is picked behind a modal dialog other than the sub-location chooser, nor while the
// level stages switch or the scene is being edited.
bool CFindObject::PickingOpen() const {
    if (!g_modalDialogs.empty() && GetOpenSubSubLocationDialog() == nullptr) {
        return false;
    }
    return !g_stageSwitching && !g_locationEditMode;
}

// The first "Lantern" object of this game with a type in its state restricts picking to
// objects of that type.
bool CFindObject::LanternAllows(const CWorldObject& candidate) const {
    for (const CWorldObject* object : ObjectsOfThisGame()) {
        const TStateHidingObjDesc* state = object->GetCurrentState();
        if (object->GetStateMode() == kModeLantern && state != nullptr && !state->mode_param3.empty()) {
            const THidingObjectDesc* desc = candidate.GetDescriptor();
            return desc != nullptr && desc->type == state->mode_param3;
        }
    }
    return true;
}

// The first "Click" object of this game with a non-zero priority under the pointer.
CWorldObject* CFindObject::PriorityClickObject(const hgeVector& mouse) const {
    for (CWorldObject* object : ObjectsOfThisGame()) {
        if (object->GetStateMode() == kModeClick && std::atoi(object->GetModeParam(1).c_str()) != 0 &&
            object->HitTest(mouse.x, mouse.y)) {
            return object;
        }
    }
    return nullptr;
}

// The HUD wins over the scene, except over a return object: the click is then not free.
bool CFindObject::OverHud(const hgeVector& mouse, const CWorldObject* candidate, FrameInput* input) {
    if (IsReturnObject(candidate)) {
        return false;
    }
    CBaseGui* found = nullptr;
    CBaseGui* menuButton = m_rightMenu != nullptr ? m_rightMenu->FindChild("ButtonMenu") : nullptr;
    const bool over = IsMouseOverHudButtons() || (menuButton != nullptr && menuButton->HitTest(mouse)) ||
                      (m_rightMenu != nullptr && m_rightMenu->HitTest(mouse)) ||
                      g_guiManager.HitTest(mouse, kHiddenObjectLayer, kDialogKind, &found) ||
                      OverVisiblePixels("InventoryBtn2", mouse) || OverStripElement();
    if (over) {
        input->clickFree = false;
        m_cursorKind = 0;
    }
    return over;
}

// What the pointer over the picked object asks for: a scene item to pick up, a door, the
// carried object, objects acting by themselves, the cursor. True ends the frame here.
bool CFindObject::PlayPointer(const hgeVector& mouse, float dt, FrameInput* input) {
    // The hovered object needs no hover flag: its highlight follows its own hit test when it
    // is drawn, so a flag would be written and never read.
    UpdateStateControl();
    ShowObjectState();
    if (m_hoverObject != nullptr && m_hoverObject->receiver_mutex > 0) {
        m_hoverObject = nullptr;
    }
    if (input->clickEdge && PickUpSceneItem()) {
        return true;
    }
    if (CBaseGui* back = HudControl("back_inv"); back != nullptr && back->HitTest(mouse)) {
        m_hoverObject = nullptr;
    }
    m_cursorKind = m_owner != nullptr ? CursorOf(m_owner->game_cursor) : 0;
    if (EnterDoor(input)) {
        return true;
    }
    if (m_dragObject != nullptr) {
        if (!input->clickEdge) {
            UpdateHoverCursor(mouse);
            UpdateWaitTimeObjects(dt);
            return true;
        }
        DropDraggedObject();
    }
    UpdateAutoInventoryItems();
    if (HintSplashShown()) {
        return true;
    }
    FindSelfOpeningSubGame();
    UpdateWaitTimeObjects(dt);
    UpdateHoverCursor(mouse);
    return false;
}

// A scene item clicked flies to the inventory and leaves the scene.
bool CFindObject::PickUpSceneItem() {
    const THidingObjectDesc* desc = m_hoverObject != nullptr ? m_hoverObject->GetDescriptor() : nullptr;
    if (desc == nullptr || !desc->inventory_obj) {
        return false;
    }
    FlightRequest request;
    request.start = m_hoverObject->GetPosition();
    request.stateIndex = m_hoverObject->stateIndex;
    request.group = m_owner != nullptr && m_owner->sub_game ? m_owner->n : CInventoryItemStore::kMainList;
    MoveToInventory(desc->type, this, request);
    g_worldObjectManager.DestroyObject(m_hoverObject);
    m_hoverObject = nullptr;
    return true;
}

// An object that leads to another sub-location not completed yet shows the door cursor; a
// click on it asks the controller for that sub-location when it is open to the player.
bool CFindObject::EnterDoor(const FrameInput* input) {
    const int subLocation = GetSubGameIndexForObject(m_hoverObject);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (subLocation == -1 || profile == nullptr) {
        return false;
    }
    bool visible = false;
    const bool available = IsSubLocationComplete(subLocation, g_location, &visible);
    const auto& states = profile->progress.locationStates;
    const auto record = states.find(subLocation);
    if (record != states.end() && record->second.enteredFlag2 != 0) {
        return false;
    }
    if (record == states.end() && !available) {
        return false;
    }
    m_cursorKind = kDoorCursor;
    if (!input->clickEdge || !available) {
        return false;
    }
    m_pendingSubLocation = subLocation;
    return true;
}

void CFindObject::UpdateHoverCursor(const hgeVector& mouse) {
    const TStateHidingObjDesc* state = m_hoverObject != nullptr ? m_hoverObject->GetCurrentState() : nullptr;
    if (state == nullptr || !m_hoverObject->IsEnabled() || IsMouseOverHudButtons()) {
        return;
    }
    m_translateArrowOn = false;
    // A door into a won game leads nowhere now (its click is dropped): it keeps the game's
    // cursor, as a won sub-game's object does.
    if (LeadsIntoFinishedGame(state)) {
        return;
    }
    if (HasCursorHint(m_hoverObject) && state->cursor.empty()) {
        if (!g_freePlay) {
            m_translateArrowPos = mouse;
            m_translateArrowAngle = state->arrow_hint_rot;
            m_translateArrowOn = true;
            m_cursorKind = kNoCursor;
        }
        return;
    }
    const int kind = CCursorManager::FindCursorKind(state->cursor.c_str());
    const int mode = m_hoverObject->GetStateMode();
    const bool freePlayMode = (mode == -1 && state->cursor.empty()) || mode == kModeClick || mode == kModeGiveMap ||
                              mode == kModeToNotePadFly;
    if (kind != -1 && (!g_freePlay || freePlayMode)) {
        m_cursorKind = kind;
    }
}

// The debug switch of state control: the minus and plus keys move the hovered object one
// state back or on; the state is shown in "game_state_control".
void CFindObject::UpdateStateControl() {
    const bool on = g_debugFlags.f6;
    if (auto* label = dynamic_cast<CText*>(HudControl("game_state_control"))) {
        label->SetVisible(true);
        label->SetText(FormatTextW(L"State Control Enable: %ls", on ? L"On" : L"Off"));
    }
    if (on && m_hoverObject != nullptr) {
        if (g_hge->Input_KeyDown(HGEK_MINUS) && m_hoverObject->stateIndex > 0) {
            --m_hoverObject->stateIndex;
            m_hoverObject->SetEnabled(true);
        }
        if (g_hge->Input_KeyDown(HGEK_EQUALS)) {
            m_hoverObject->AdvanceState(false);
        }
    }
    GiveHoveredItem();
}

// The give-item debug switch puts the item the hovered object needs into the inventory with
// all its parts, into the owner's group. Mended: the count is the needed count but at least
// one (an item without "inventory_max_parts" came with a count of 0, which counts as not held),
// and a held item is raised to it, never lowered (set outright, the switch would take away
// what the player held beyond the need).
void CFindObject::GiveHoveredItem() {
    const TStateHidingObjDesc* state = m_hoverObject != nullptr ? m_hoverObject->GetCurrentState() : nullptr;
    if (!g_debugFlags.i || state == nullptr || state->inventory_cast_obj.empty()) {
        return;
    }
    g_debugFlags.i = false;
    CInventoryItemStore* store = CurrentItemStore();
    const THidingObjectDesc* item = g_worldObjectManager.FindObjectDescByType(state->inventory_cast_obj.c_str());
    if (store == nullptr || item == nullptr) {
        return;
    }
    const int group = m_owner != nullptr && m_owner->sub_game ? m_owner->n : CInventoryItemStore::kMainList;
    const int needed = std::max(item->inventory_max_parts, 1);
    if (InventoryItem* held = store->FindInventoryItem(item->type, group)) {
        held->count = std::max(held->count, needed);
    } else {
        static_cast<void>(store->AddItem(item->type, -1, needed, 0, group));
    }
    if (auto* strip = dynamic_cast<CMultiElement*>(HudControl("inventory"))) {
        strip->Refresh(false);
    }
}

void CFindObject::ShowObjectState() {
    auto* label = dynamic_cast<CText*>(HudControl("game_obj_state"));
    if (label == nullptr) {
        return;
    }
    label->SetVisible(m_hoverObject != nullptr);
    const THidingObjectDesc* desc = m_hoverObject != nullptr ? m_hoverObject->GetDescriptor() : nullptr;
    if (desc == nullptr) {
        return;
    }
    label->SetText(FormatTextW(L"Object : %ls Current State: %d Is Enabled: %d desc: %ls Game Num: %d",
                               WidenCopy(desc->type).c_str(), m_hoverObject->stateIndex,
                               m_hoverObject->IsEnabled() ? 1 : 0, WidenCopy(desc->name_desc).c_str(),
                               m_owner != nullptr ? m_owner->n : -1));
}
