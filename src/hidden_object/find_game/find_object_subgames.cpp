// The sub-games that the find game's objects open: the owner record's "subgames" say which
// object opens which game of the sub-location, in the mini window or by zooming into it; a
// finished child moves the objects that opened it on, and a group whose objects are all
// found is done.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "dialogs/globals.h"
#include "dialogs/sub_sub_location_dialog.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/dialog.h"
#include "gui/multi_element.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"

namespace {

constexpr int kSubGameCursor = 5;

const TStateHidingObjDesc* StateAt(const THidingObjectDesc& desc, int index) {
    if (desc.states.empty()) {
        return nullptr;
    }
    const int last = static_cast<int>(desc.states.size()) - 1;
    return &desc.states[static_cast<size_t>(std::clamp(index, 0, last))];
}

// Read from the mode's text: an inventory item that was never an object of a scene has no
// mode numbers in its description.
bool StateHasMode(const TStateHidingObjDesc* state, StateMode mode) {
    return state != nullptr && GetStateModeNumber(state->mode) == mode;
}

// The registered objects that still belong to a group: not vanishing, of that object id.
int CountGroupObjects(int groupId) {
    int count = 0;
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        for (const CWorldObject* object : field.objects) {
            if (object->sub_object == groupId && !g_worldObjectManager.vanishing.contains(const_cast<CWorldObject*>(object))) {
                ++count;
            }
        }
    }
    return count;
}

CMultiElement* InventoryStrip() {
    return dynamic_cast<CMultiElement*>(HudControl("inventory"));
}

// The state at the index itself, none past the last state.
const TStateHidingObjDesc* StateAtIndex(const THidingObjectDesc& desc, int index) {
    return index >= 0 && static_cast<size_t>(index) < desc.states.size() ? &desc.states[static_cast<size_t>(index)]
                                                                          : nullptr;
}

// An item whose state at its index has a non-zero "mode_param" moves on; any other is used up
// and leaves the strip. The index is not clamped: one past the last state has no state, so a
// tool whose every state moves it on is spent after its last, where the last state read again
// kept it in the strip for ever.
void UseToolItem(CInventoryItemStore& store, const std::string& name) {
    InventoryItem* item = store.FindInventoryItem(name, -1);
    const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDescByType(name.c_str());
    if (item == nullptr) {
        return;
    }
    const TStateHidingObjDesc* state = desc != nullptr ? StateAtIndex(*desc, item->value3) : nullptr;
    if (state != nullptr && std::atoi(state->mode_param.c_str()) != 0) {
        ++item->value3;
        return;
    }
    static_cast<void>(store.RemoveItem(name, false, -1));
    if (CMultiElement* strip = InventoryStrip()) {
        strip->RemoveElement(name);
    }
}

// A block without pictures for its button leaves the file's, so that the button still shows.
void SetButtonLooks(CBaseGui& button, const TSubGameBlock& block, hgeResourceManager& resources) {
    std::vector<hgeSprite*> looks;
    for (const std::string* name :
         {&block.button_spt_active, &block.button_spt_over, &block.button_spt_press}) {
        if (hgeSprite* sprite = name->empty() ? nullptr : resources.GetSprite(name->c_str())) {
            looks.push_back(sprite);
        }
    }
    if (looks.empty()) {
        return;
    }
    button.ClearAnimations();
    for (hgeSprite* sprite : looks) {
        button.AddSprite(sprite);
    }
}

// The chooser of a sub-game block: its picture, its button's three looks (normal, hovered,
// pressed), the block's places, and the category whose objects it shows. The button is a
// child: its place is the block's offset within the window.
void FillChooser(CSubSubLocationDialog& chooser, const TSubGameBlock& block) {
    hgeResourceManager* resources = g_locationResources;
    if (resources == nullptr) {
        return;
    }
    // An opening effect starts the dialog from its home place.
    chooser.SetPosV(block.window_pos);
    chooser.home_pos = block.window_pos;
    if (CBaseGui* back = chooser.FindChild("MainBackGround")) {
        if (hgeSprite* sprite = resources->GetSprite(block.back_spt.c_str())) {
            back->SetSprite(sprite);
        }
    }
    if (CBaseGui* button = chooser.FindChild("button")) {
        SetButtonLooks(*button, block, *resources);
        button->SetPosV(block.button_delta);
    }
    chooser.category = block.category_mutex;
}

// How far the opener's middle lies from the screen's middle, in world units: the way the view
// has to go to bring the opener to the middle of the screen.
hgeVector ZoomCentreOf(const CWorldObject& opener) {
    hgeVector middle = opener.GetPosition();
    if (const hgeSprite* sprite = opener.GetStateSprite(false)) {
        middle += hgeVector(sprite->GetWidth(), sprite->GetHeight()) * 0.5f;
    }
    const hgeVector screenMiddle(static_cast<float>(g_camera.screenWidth) * 0.5f,
                                 static_cast<float>(g_camera.screenHeight) * 0.5f);
    return middle - ScreenToWorld(screenMiddle);
}

}  // namespace

// An inventory item's state index is its value3 in the location's store (value1 counts its uses).
void CFindObject::UpdateAutoInventoryItems() {
    m_subGameChoice = {};
    CInventoryItemStore* store = CurrentItemStore();
    if (store == nullptr) {
        return;
    }
    InventoryItem* combined = nullptr;
    const THidingObjectDesc* combinedDesc = nullptr;
    for (InventoryItem& item : store->items) {
        const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDescByType(item.name.c_str());
        if (desc == nullptr || desc->states.empty()) {
            continue;
        }
        if (m_subGameChoice.autoItem.empty() && StateHasMode(&desc->states.back(), kModeAutoPlayGame)) {
            m_subGameChoice.autoItem = item.name;
            m_subGameChoice.autoItemState = item.value3;
        }
        if (combined == nullptr && StateHasMode(StateAt(*desc, item.value3), kModeCombineObjOnCreate)) {
            combined = &item;
            combinedDesc = desc;
        }
    }
    if (combined != nullptr) {
        // The mode is read at the clamped state, but the gifts come from the item's own state
        // index: an item whose last state is "CombineObjOnCreate" stands past it once it has
        // given, and gives nothing more. Handing over the clamped index gave that state's
        // entries and gifts again on every frame. The index stops one past the last state.
        // The gifts may take the item itself out of the store: it moves on first.
        const int state = combined->value3;
        combined->value3 = std::min(state + 1, static_cast<int>(combinedDesc->states.size()));
        AddNotepadEntries(combinedDesc, state);
    }
}

void CFindObject::FindSelfOpeningSubGame() {
    SubGameChoice& choice = m_subGameChoice;
    choice.index = FindSubGameForObject(m_hoverObject, nullptr, &choice.record);
    choice.open = true;
    if (!choice.autoItem.empty()) {
        const TSubGameDesc* record = nullptr;
        const int index = FindSubGameByName(choice.autoItem, nullptr, &record, choice.autoItemState);
        const int ownNumber = m_owner != nullptr ? m_owner->n : -1;
        choice.open = index != ownNumber;
        if (index == -1 || index == ownNumber) {
            choice.autoItem.clear();
        } else {
            choice.index = index;
            choice.record = record;
        }
    }
    for (CWorldObject* object : RegisteredObjects()) {
        const TSubGameDesc* record = nullptr;
        if (object->IsBusy() || object->GetStateMode() != kModeAutoPlayGame || !NoChildGameOpen()) {
            continue;
        }
        const int index = FindSubGameForObject(object, nullptr, &record);
        if (index == -1 || record == nullptr || record->inventory_link) {
            continue;
        }
        choice.actingObject = object;
        choice.index = index;
        choice.record = record;
        const TStateHidingObjDesc* state = object->GetCurrentState();
        if (state != nullptr && state->iterate_obj) {
            AddNotepadEntries(object->GetDescriptor(), object->stateIndex);
        }
        if (state != nullptr && std::atoi(state->mode_param.c_str()) != 0) {
            object->AdvanceState(false);
        }
    }
    for (const CWorldObject* object : ObjectsOfThisGame()) {
        if (object->GetStateMode() == kModeWaitTime) {
            choice.actingObject = nullptr;
            break;
        }
    }
}

bool CFindObject::MayOpenSubGame(bool clickEdge) {
    const SubGameChoice& choice = m_subGameChoice;
    CWorldObject* hovered = m_hoverObject;
    const bool autoItem = !choice.autoItem.empty();
    if (m_owner == nullptr || m_owner->n == kGlobalObjectsGame || choice.record == nullptr || choice.index == -1 ||
        !choice.open || choice.index == m_owner->n) {
        return false;
    }
    // Without an item that opens by itself the pointer must rest on an enabled object, even
    // for an "AutoPlayGame" object: it needs no click, but a hovered object (any of them).
    if (!((hovered != nullptr && hovered->IsEnabled()) || autoItem)) {
        return false;
    }
    if (CountGroupObjects(choice.record->sub_game_block.category_mutex) == 0 ||
        GetOpenSubSubLocationDialog() != nullptr) {
        return false;
    }
    // A state that needs an item never opens its sub-game, even with the item in the hand.
    const TStateHidingObjDesc* state = hovered != nullptr ? hovered->GetCurrentState() : nullptr;
    if (state != nullptr && !state->inventory_cast_obj.empty()) {
        return false;
    }
    return clickEdge || autoItem || choice.actingObject != nullptr;
}

bool CFindObject::OpenSubGameOnClick(bool clickEdge, bool button) {
    if (!MayOpenSubGame(clickEdge)) {
        return false;
    }
    const SubGameChoice& choice = m_subGameChoice;
    if (choice.record->mini_window) {
        OpenInMiniWindow(choice);
    } else {
        ZoomIntoSubGame(choice, clickEdge);
    }
    if (choice.actingObject != nullptr) {
        const TStateHidingObjDesc* state = choice.actingObject->GetCurrentState();
        if (state != nullptr && state->iterate_obj) {
            choice.actingObject->AdvanceState(false);
        }
    }
    m_clickEdgeWasDown = button;
    m_buttonWasDown = button;
    return true;
}

void CFindObject::OpenInMiniWindow(const SubGameChoice& choice) {
    if (m_hoverObject != nullptr && m_hoverObject->GetDescriptor() != nullptr) {
        g_hintClickedActiveObject = m_hoverObject->GetDescriptor()->type;
    }
    if (g_hidingObjectsGame != nullptr) {
        g_hidingObjectsGame->OpenSubGame(choice.record->game, choice.record, choice.autoItem.empty() ? 0 : 1);
    }
    CMultiElement* strip = InventoryStrip();
    if (!g_selectedInventoryItem.empty()) {
        if (strip != nullptr) {
            strip->drag_state = 1;
        }
        m_itemClickBlocked = true;
    } else if (strip != nullptr && strip->drag_state == 1) {
        m_itemClickBlocked = true;
    }
    g_selectedInventoryItem.clear();
}

// Without the window the player zooms into the object: the controller reads the zoom values
// and the pending sub-game.
void CFindObject::ZoomIntoSubGame(const SubGameChoice& choice, bool clickEdge) {
    CWorldObject* hovered = m_hoverObject;
    const bool autoItem = !choice.autoItem.empty();
    auto* chooser = dynamic_cast<CSubSubLocationDialog*>(HudControl("subsublocation_dlg"));
    const TSubGameBlock& block = choice.record->sub_game_block;
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    if (chooser != nullptr && !block.back_spt.empty()) {
        profile->progress.objectFlags[block.unique_name] = 0;
        FillChooser(*chooser, block);
        chooser->Show();
        return;
    }
    CHidingObjectsGame::SubGameZoom* zoom = g_hidingObjectsGame != nullptr ? &g_hidingObjectsGame->m_subGameZoom : nullptr;
    if (zoom != nullptr) {
        zoom->scaleDelta = choice.record->special_scale_delta;
        if (hovered != nullptr) {
            zoom->scaleTranslate = hovered->IsScaleTranslate();
        }
    }
    if (m_owner == nullptr || !m_owner->numberSet.contains(choice.index)) {
        m_cursorKind = kSubGameCursor;
    }
    if ((!autoItem && IsMouseOverHudButtons()) || (!clickEdge && !autoItem && choice.actingObject == nullptr)) {
        return;
    }
    if (zoom != nullptr && hovered != nullptr) {
        zoom->centre = ZoomCentreOf(*hovered);
    }
    if (!choice.record->only_cursor) {
        m_pendingSubGame = choice.index;
        ApplyStateEffects(hovered);
    }
    if (zoom != nullptr) {
        zoom->originShift = choice.record->starting_origin_shift;
    }
}

void CFindObject::OnChildGameFinished(const std::string& name) {
    const int finished = std::atoi(name.c_str());
    // The record keeps its finished sub-games: their openers are no longer hinted nor shown
    // with the sub-game cursor, and the saved state lists them among its games.
    if (m_owner != nullptr) {
        m_owner->numberSet.insert(finished);
    }
    std::set<std::string> handled;
    for (CWorldObject* object : ObjectsOfThisGame()) {
        const THidingObjectDesc* desc = object->GetDescriptor();
        if (desc == nullptr) {
            continue;
        }
        for (const TSubGameDesc& record : m_subGames) {
            if (record.clk_object != desc->type || record.game != finished || !handled.insert(record.clk_object).second) {
                continue;
            }
            // Disabled so the solved opener takes no more clicks; it still shows its next state
            // (the chest its open picture), where hiding it made it vanish from the scene.
            ++object->stateIndex;
            object->SetEnabled(false);
            object->drawnWhileDisabled = true;
            object->PrepareStates();
            for (const TActivateObj& entry : record.activated_objects) {
                ApplyActivatedObject(entry.game_n, entry.type);
            }
            for (const TActivateObj& entry : record.iterate_objects) {
                ApplyIteratedObject(entry.game_n, entry.type, -1);
            }
            break;
        }
    }
    UseToolItems();
}

// The location's tool items: a record with "inventory_link" whose item is held.
void CFindObject::UseToolItems() {
    CInventoryItemStore* store = CurrentItemStore();
    if (store == nullptr) {
        return;
    }
    for (const TSubLocation& sub : g_location.Location) {
        for (const TGame& game : sub.Games) {
            for (const TSubGameDesc& record : game.subgames) {
                if (record.inventory_link && store->FindInventoryItem(record.clk_object, -1) != nullptr) {
                    UseToolItem(*store, record.clk_object);
                }
            }
        }
    }
}

void CFindObject::CloseSubGameGroup(CWorldObject* object) {
    const TSubGameBlock* block = nullptr;
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (FindSubGameByObjectId(object, &block) == -1 || block == nullptr || profile == nullptr) {
        return;
    }
    if (CountGroupObjects(block->category_mutex) == 0) {
        profile->progress.objectFlags[block->unique_name] = 1;
    }
}

// A level waits while a group of its sub-games is not done.
bool CFindObject::HasPendingSubGames() {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return false;
    }
    for (const TSubGameDesc& record : m_subGames) {
        const auto flag = profile->progress.objectFlags.find(record.sub_game_block.unique_name);
        const bool done = flag != profile->progress.objectFlags.end() && flag->second == 1;
        if (!done && CountGroupObjects(record.sub_game_block.category_mutex) > 0) {
            return true;
        }
    }
    return false;
}
