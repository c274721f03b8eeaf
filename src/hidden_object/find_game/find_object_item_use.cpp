// A held inventory item let go over the find game's objects, and the parts of composite
// objects dragged onto their partners.
#include <cstdlib>

#include "core/engine/sprite.h"
#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "dialogs/hint_behavior.h"
#include "engine/hge.h"
#include "game/flight.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/multi_element.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "services/media/alpha_overlap.h"

namespace {

// The reverse-XO game's kind: a used-up item first moves to its last visible place.
constexpr int kRevertXoGameKind = 2;
constexpr float kDragOpaque = 255.0f;
constexpr float kPartOverlapThreshold = 0.2f;

// The parts' drag pictures meet: the carried one centred on the pointer, the partner at its
// place.
bool PartsMeet(const CWorldObject& carried, const CWorldObject& partner) {
    hgeSprite* a = carried.GetDragSprite();
    hgeSprite* b = partner.GetDragSprite();
    if (a == nullptr || b == nullptr) {
        return false;
    }
    const hgeVector corner = CFindObject::MousePosition() - hgeVector(a->GetWidth(), a->GetHeight()) * 0.5f;
    const hgeVector at = partner.GetPosition();
    return BuildAlphaPolygon(a, corner.x, corner.y, b, at.x, at.y, 0.0f, kPartOverlapThreshold);
}

}  // namespace

CFindObject::InventoryUse CFindObject::UseHeldItem(bool button) {
    InventoryUse use;
    const bool press = button && !m_buttonWasDown;
    // The game of a location's global objects: a press only ends a composite drag there.
    if (m_owner != nullptr && m_owner->n == kGlobalObjectsGame) {
        if (press) {
            EndCompositeDrag();
        }
        return use;
    }
    if (m_combineDragObject == nullptr && press) {
        StartCompositeDrag();
    } else if (press && m_combineDragObject != nullptr) {
        DropCompositePart(false, &use);
    }
    const bool release = !button && m_buttonWasDown && !g_selectedInventoryItem.empty() && !m_itemClickBlocked;
    if (!release) {
        return use;
    }
    if (m_combineDragObject != nullptr) {
        DropCompositePart(true, &use);
    } else {
        use.target = m_hoverObject;
        static_cast<void>(UseItem(&use));
    }
    g_selectedInventoryItem.clear();
    m_heldItemIcon = nullptr;
    return use;
}

// A press on a part of a composite whose whole is on the search list picks the part up.
void CFindObject::StartCompositeDrag() {
    CWorldObject* part = m_hoverObject;
    if (part == nullptr || !IsObjectForCurrentRank(part) || part->combi_mutex <= 0) {
        return;
    }
    const CWorldObject* whole = g_worldObjectManager.FindObjectByGroupId(part->combi_mutex);
    const THidingObjectDesc* desc = whole != nullptr ? whole->GetDescriptor() : nullptr;
    if (desc != nullptr && IsTypeInSearchList(desc->type)) {
        m_combineDragObject = part;
        HintNoteDragCombiObject(part->GetDescriptor() != nullptr ? part->GetDescriptor()->type : std::string());
    }
}

void CFindObject::EndCompositeDrag() {
    if (m_combineDragObject != nullptr) {
        m_combineDragObject->alpha = kDragOpaque;
    }
    m_combineDragObject = nullptr;
}

void CFindObject::DropCompositePart(bool fromRelease, InventoryUse* use) {
    CWorldObject* part = m_combineDragObject;
    CWorldObject* partner = FindLinkedPartner(part);
    const bool held = !g_selectedInventoryItem.empty();
    // A missed drop only ends the drag unless an item is held: the use that follows would
    // play "wrong_use_inv_obj" and fly back a strip element the pointer does not carry.
    if (partner == nullptr || !PartsMeet(*part, *partner)) {
        EndCompositeDrag();
        if (held) {
            use->target = nullptr;
            static_cast<void>(UseItem(use));
        }
        return;
    }
    CWorldObject* target = fromRelease && m_hoverObject != nullptr ? m_hoverObject : partner;
    if (held || !IsObjectForCurrentRank(target)) {
        use->target = target;
        static_cast<void>(UseItem(use));
        return;
    }
    if (target->combi_mutex != part->combi_mutex) {
        use->findable = false;
    }
    if (target != part) {
        BuildComposite(part, target, use);
    }
    m_buttonWasDown = false;
    use->pressed = true;
    EndCompositeDrag();
}

// Both parts make way for the whole, which a "ToInventory" state sends straight on.
void CFindObject::BuildComposite(CWorldObject* part, CWorldObject* partner, InventoryUse* use) {
    CWorldObject* whole = g_worldObjectManager.FindObjectByGroupId(partner->combi_mutex);
    if (whole == nullptr) {
        return;
    }
    const hgeVector at = partner->GetPosition();
    whole->SetPosition(at.x, at.y);
    if (!IsSearchedObject(whole)) {
        return;
    }
    m_combineDragObject = nullptr;
    if (m_hoverObject == part || m_hoverObject == partner) {
        m_hoverObject = nullptr;
    }
    g_worldObjectManager.DestroyObject(part);
    g_worldObjectManager.DestroyObject(partner);
    use->created = true;
    use->target = whole;
    const std::string type = whole->GetDescriptor() != nullptr ? whole->GetDescriptor()->type : std::string();
    HintNoteCreatedCombiObject(type);
    if (whole->GetStateMode() != kModeToInventory) {
        return;
    }
    ApplyStateEffects(whole);
    FlightRequest request;
    request.start = at;
    request.stateIndex = whole->stateIndex;
    request.group = ItemGroup();
    MoveToInventory(type, this, request);
    PlaySoundOnce("to_inventory_obj");
    g_worldObjectManager.UnregisterObject(whole);
    CountFoundName(type);
    use->target = nullptr;
}

bool CFindObject::UseItem(InventoryUse* use) {
    const std::string item = g_selectedInventoryItem;
    CWorldObject* wrong = nullptr;
    CWorldObject* target = FindUseTarget(&wrong);
    if (target != nullptr && (!IsObjectForCurrentRank(target) || target->GetInventoryCastObj() != item)) {
        target = nullptr;
    }
    if (target == nullptr) {
        CWorldObject* under = nullptr;
        target = FindDropTarget(&under) ? under : nullptr;
    }
    if (target == nullptr || !CanFindObject(target)) {
        FailItemUse(wrong);
        return false;
    }
    const TStateHidingObjDesc* state = target->GetCurrentState();
    const bool activates = state->active_obj;
    const bool iterates = state->iterate_obj;
    HintNoteFoundObject(target->GetDescriptor()->type);
    if (state->sound_fx.empty() || state->loop_sound) {
        PlaySoundOnce("use_inv_obj");
    }
    SpendItemUse(target, item);
    ApplyStateEffects(target);
    use->target = target;
    if (activates) {
        target->SetEnabled(true);
        use->findable = false;
    }
    if (iterates) {
        target->AdvanceState(false);
        use->findable = false;
    }
    // A target the use neither enables nor moves on may be found by it.
    use->forced = !activates && !iterates;
    return true;
}

// The item flies back to the strip; a wrong target may say why.
void CFindObject::FailItemUse(CWorldObject* wrong) {
    if (wrong != nullptr) {
        static_cast<void>(ShowObjectDescription(wrong->GetFalseClickDialog()));
    }
    if (CMultiElement* strip = InventoryStrip()) {
        strip->drop_handled = true;
        strip->drag_state = CMultiElement::kDropped;
    }
    PlaySoundOnce("wrong_use_inv_obj");
}

// One use of the item: its parts named elsewhere go, and once its uses are spent a part of it
// goes, the last part taking the item out of the inventory. An item still usable stays in the
// hand while an object of the room will still take it.
void CFindObject::SpendItemUse(CWorldObject* target, const std::string& item) {
    CInventoryItemStore* store = CurrentItemStore();
    InventoryItem* record = store != nullptr ? store->FindInventoryItem(item, CInventoryItemStore::kMainList) : nullptr;
    if (record != nullptr) {
        ++record->value1;
    }
    ReleaseItemIfUnused(target, item);
    const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDescByType(item.c_str());
    CMultiElement* strip = InventoryStrip();
    if (desc == nullptr || store == nullptr) {
        return;
    }
    for (const std::string& part : desc->parts_names) {
        if (store->FindInventoryItem(part, ItemGroup()) != nullptr) {
            static_cast<void>(store->RemoveItemInGroup(part, ItemGroup()));
        }
    }
    const bool spent = record == nullptr || record->value1 >= desc->inventory_use_cnt;
    bool usedUp = false;
    if (spent && record != nullptr) {
        --record->count;
        const bool partsLeft = record->count > 0 && !desc->parts_names.empty() &&
                               desc->inventory_max_parts <= record->count;
        if (!partsLeft) {
            usedUp = true;
            if (strip != nullptr) {
                strip->drag_state = CMultiElement::kIdle;
                strip->selected = -1;
            }
            if (GetSpecialGameKind() == kRevertXoGameKind) {
                static_cast<void>(store->SwapItemTo(
                    item, std::atoi(GetGameParam("max_visible_elements_rever_xo").c_str()), ItemGroup()));
            }
            static_cast<void>(store->RemoveItemInGroup(item, CInventoryItemStore::kMainList));
            if (strip != nullptr) {
                strip->Refresh(false);
            }
        }
    }
    if (spent || strip == nullptr) {
        return;
    }
    if (!usedUp && !strip->drop_handled && !desc->inventory_always_leave) {
        strip->held = strip->FindElementIndex(item);
        strip->drag_state = CMultiElement::kHeld;
        return;
    }
    static_cast<void>(strip->RemoveElement(item));
    strip->Refresh(false);
    strip->selected = -1;
    // The item has left the strip: the drawer closes back onto the list.
    SwitchPanelsToSearchList(true);
}

void CFindObject::CountFoundName(const std::string& type) {
    ++m_foundCounts[type];
}
