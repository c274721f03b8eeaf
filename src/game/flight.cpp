// The flights of found objects to the inventory strip: started with the item store's change,
// advanced while the "Get_Object" dialog lets them, and landed into the strip.
#include "game/flight.h"

#include <algorithm>

#include "core/engine/sprite.h"
#include "data/records/game_desc.h"
#include "data/records/globals.h"
#include "data/records/world_object_desc.h"
#include "game/base_game.h"
#include "game/controller_hooks.h"
#include "game/progress_use.h"
#include "game/world_object_manager.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "scenes/profile_manager.h"

namespace {

constexpr float kDefaultStartScale = 1.4f;
// Slots follow the order of the inventory's own objects when its type is 2.
constexpr int kSlottedInventory = 2;
// Before the player's first inventory use, flights aim below the inventory button.
const hgeVector kBelowInventoryButton{0.0f, 180.0f};

CInventory* HudStrip() {
    return dynamic_cast<CInventory*>(g_guiManager.FindGui(kHiddenObjectLayer, "inventory"));
}

// The name is tried as an object type first and as a description name second, so callers may pass
// either. Code that needs the type afterwards takes it from the description.
const THidingObjectDesc* DescOf(const std::string& name) {
    const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDescByType(name.c_str());
    return desc != nullptr ? desc : g_worldObjectManager.FindObjectDesc(name.c_str());
}

const InventoryItemList* ItemsOf(const CInventoryItemStore& store, int group) {
    if (group == CInventoryItemStore::kMainList) {
        return &store.items;
    }
    // The main list is held apart from the numbered groups. A group that does not exist yields
    // null, which NewItemPosition treats as an empty list.
    const auto found = store.groups.find(group);
    return found != store.groups.end() ? &found->second : nullptr;
}

// Where a new item joins the store: after the item it combines with, or after an item that
// combines with it; -1 (the end) when neither comes first.
int NewItemPosition(const CInventoryItemStore& store, const THidingObjectDesc& desc, const std::string& name,
                    int group) {
    int index = -1;
    // The lookup also writes the partner's index: a partner at 2 puts the new item at 3.
    if (store.FindInventoryItem(desc.inventory_combi, group, &index) != nullptr) {
        return index + 1;
    }
    const InventoryItemList* items = ItemsOf(store, group);
    for (size_t i = 0; items != nullptr && i < items->size(); ++i) {
        const THidingObjectDesc* held = g_worldObjectManager.FindObjectDescByType((*items)[i].name.c_str());
        if (held != nullptr && held->inventory_combi == name) {
            return static_cast<int>(i) + 1;
        }
        // The scan runs front to back and the first match decides. Here the partner itself is not
        // in the store, but a held item names it as its combination result, so the new item goes
        // to the end even if a later item would combine with it.
        if (held != nullptr && held->combi_result == desc.inventory_combi) {
            return -1;
        }
    }
    return -1;
}

// The store's change at the start; the item's position in the store for a new item, else -1.
int CountInStore(CInventoryItemStore& store, const THidingObjectDesc& desc, const std::string& name,
                 int specialKind, const FlightRequest& request, bool* existing) {
    InventoryItem* item = store.FindInventoryItem(desc.type, request.group);
    *existing = item != nullptr;
    // An item has two counts: count2 holds units still in the air and count those that have
    // arrived. CountLanded later moves one unit from the first to the second.
    const bool countsFlying = request.countFlying && request.sprite != nullptr;
    if (item == nullptr) {
        // An item counted as flying is shown from its landing on: it joins the store empty.
        const bool flying = countsFlying && request.countItem;
        // The position is worked out before AddItem changes the list, and it is returned so that
        // TargetOffset can aim at the new item's place.
        const int position = NewItemPosition(store, desc, name, request.group);
        store.AddItem(desc.type, position, flying ? 0 : 1, specialKind, request.group);
        InventoryItem* added = store.FindInventoryItem(desc.type, request.group);
        if (added != nullptr && flying) {
            ++added->count2;
        }
        return position;
    }
    if (request.countItem) {
        ++(countsFlying ? item->count2 : item->count);
    }
    return -1;
}

// The picture of the state (the last one past the end), else the description's.
hgeSprite* StateSprite(const THidingObjectDesc& desc, int stateIndex) {
    // With three states, index 5 becomes 2. A description without states gives -1, which skips the
    // state lookup and leaves the description's own sprite.
    const int index = std::min(stateIndex, static_cast<int>(desc.states.size()) - 1);
    hgeSprite* sprite = nullptr;
    if (index >= 0) {
        auto state = static_cast<size_t>(index);
        // A state marked to_next_state_give is pictured by the state after it; the last state has
        // no successor and keeps its own picture.
        if (desc.states[state].to_next_state_give && state + 1 < desc.states.size()) {
            ++state;
        }
        sprite = g_worldObjectManager.GetObjectSprite(desc.states[state].sprite.c_str());
    }
    return sprite != nullptr ? sprite : g_worldObjectManager.GetObjectSprite(desc.sprite.c_str());
}

// Later choices override earlier ones: the icon gives way to the state picture if that is asked
// for, then to request.sprite, and sprite2 wins over all of them. The result is null when the
// chosen source has no picture.
hgeSprite* FlightSprite(const THidingObjectDesc& desc, const FlightRequest& request) {
    hgeSprite* sprite = g_worldObjectManager.GetObjectSprite(desc.sprite_icon.c_str());
    if (request.useStateSprite) {
        sprite = StateSprite(desc, request.stateIndex);
    }
    if (request.sprite != nullptr) {
        sprite = request.sprite;
    }
    return request.sprite2 != nullptr ? request.sprite2 : sprite;
}

// Scrolls by the smallest step that brings the item into view. A type not yet in the strip counts
// as the place just past the last element. With first 2 and five visible, index 8 asks for 8 - 5 +
// 1 - 2 = 2 steps, and index 1 asks for -1.
void ScrollToShow(CInventory& strip, const std::string& type) {
    const int found = strip.FindElementIndex(type);
    const int i = found != -1 ? found : strip.GetElementCount();
    const int f = strip.first;
    const int n = strip.max_visible;
    if (i >= f + n) {
        strip.Scroll(i - n + 1 - f);
    } else if (i < f) {
        strip.Scroll(i - f);
    }
}

hgeVector TargetOffset(CInventory& strip, const THidingObjectDesc& desc, int storePosition) {
    hgeVector slot;
    if (storePosition != -1) {
        slot = strip.GetElementScreenPos(storePosition);
    } else {
        strip.CellPosByName(slot, desc.type);
    }
    // The offset is measured from the first visible element, not from the screen, because
    // UpdateFlyingObjects adds the strip's position each frame. A slot at x 300 with the first
    // visible one at 100 and an icon 64 wide gives 200 + 32 = 232.
    hgeVector offset = slot - strip.GetElementScreenPos(strip.first);
    if (const hgeSprite* icon = g_worldObjectManager.GetObjectSprite(desc.sprite_icon.c_str())) {
        offset += hgeVector(icon->GetWidth() / 2.0f, icon->GetHeight() / 2.0f);
    }
    return offset;
}

// Its trail follows it: the flight always has an owner game.
std::unique_ptr<FlyingObject> MakeFlight(hgeSprite* sprite, const THidingObjectDesc& desc,
                                         const FlightRequest& request, const hgeVector& offset) {
    CScaleFadeEffect::Settings settings;
    settings.targetScale = request.scale.value_or(kDefaultStartScale);
    settings.scaleSpeed = 350.5f;
    settings.trailName = desc.accept_particle.empty() ? "find_object" : desc.accept_particle;
    settings.trail = true;
    settings.target = offset;
    settings.bounceDepth = 10.0f;
    settings.startAlpha = 255.0f;
    settings.worldSpace = true;
    settings.directSpeed = 1.4f;
    settings.flyToInventory = true;
    auto flight = std::make_unique<FlyingObject>();
    // Without drawSprite the effect gets no picture but the same settings, so the flight still has
    // its trail and target.
    flight->effect = CScaleFadeEffect(request.drawSprite ? sprite : nullptr, settings);
    flight->targetOffset = offset;
    return flight;
}

}  // namespace

// Changes the item store first, then prepares the strip, and only then hands a flight to the game.
// An unknown name or a missing strip ends the call before anything has changed; a missing picture
// or game ends it after the store has been updated.
void MoveToInventory(const std::string& name, CBaseGame* game, const FlightRequest& request) {
    const THidingObjectDesc* desc = name.empty() ? nullptr : DescOf(name);
    CInventory* strip = desc != nullptr ? HudStrip() : nullptr;
    if (strip == nullptr) {
        return;
    }
    CInventoryItemStore* store = CurrentItemStore();
    bool existing = false;
    const int position =
        store != nullptr ? CountInStore(*store, *desc, name, game != nullptr ? game->GetSpecialGameKind() : 0,
                                        request, &existing)
                         : -1;
    if (strip->panel_state == CInventory::kClosed) {
        strip->panel_state = CInventory::kOpeningForArrival;
    }
    hgeSprite* sprite = FlightSprite(*desc, request);
    if (sprite == nullptr) {
        return;
    }
    // Scrolling has to come before TargetOffset, which measures from strip.first; an offset taken
    // earlier would refer to the old scroll position.
    ScrollToShow(*strip, desc->type);
    const hgeVector offset = TargetOffset(*strip, *desc, position);
    // The item goes straight into the strip and the player's hand. No FlyingObject is made, so
    // LandFlight has no part in this path.
    if (request.noFlight) {
        strip->AddElement(desc->type, 0, -1, 0, true, false);
        strip->PutElementInHand(desc->type, {0.0f, 0.0f});
        return;
    }
    if (game == nullptr) {
        return;
    }
    std::unique_ptr<FlyingObject> flight = MakeFlight(sprite, *desc, request, offset);
    flight->existingItem = existing;
    if (request.start) {
        flight->effect.SetPosition(*request.start);
        flight->newItem = !existing;
        flight->type = desc->type;
    }
    flight->countItem = request.countItem;
    flight->landingRefresh = request.landingRefresh;
    game->m_flyingObjects.push_back(std::move(flight));
}

namespace {

// While the received-object dialog shows, flights that have not set off wait for it; a
// sub-game's flight that rebuilds only the main list never waits.
bool WaitsForDialog(const FlyingObject& flight, const CXDialog* dialog, const TGame* record) {
    // A flight that has had its first update goes on even if the dialog opens later. With no
    // current game record nothing waits.
    return dialog != nullptr && dialog->enable && dialog->state != CXDialog::kClosed && record != nullptr &&
           !flight.effect.WasUpdated() && !(record->sub_game && flight.landingRefresh);
}

// Before the player has used the inventory, and unless the player's options say otherwise,
// the flights aim below the inventory button.
const CBaseGui* FirstUseButton() {
    // A null result means the usual target in the strip. The test is repeated each frame, so a
    // flight already under way turns towards the strip once inventoryFlag is no longer 0.
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr || profile->progress.inventoryFlag != 0 || !g_gameParams.first_inventory_kill ||
        profile->settings.inventoryOption != 0) {
        return nullptr;
    }
    return g_guiManager.FindGui(kHiddenObjectLayer, "InventoryBtn2");
}

void CountLanded(CInventory& strip, const FlyingObject& flight, int others) {
    if (flight.newItem) {
        const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDescByType(flight.type.c_str());
        // Any other inventory type, or an unknown description, passes -1 instead of a fixed slot.
        const int slot =
            g_gameParams.inventory_type == kSlottedInventory && desc != nullptr ? desc->inventory_slot : -1;
        strip.AddElement(flight.type, 0, slot, others, true, false);
    } else {
        strip.SetElementCount(flight.type, 0, others, true);
    }
    CInventoryItemStore* store = CurrentItemStore();
    InventoryItem* item =
        store != nullptr ? store->FindInventoryItem(flight.type, CInventoryItemStore::kMainList) : nullptr;
    // One landing moves one unit: count 1 and count2 2 become 2 and 1. The test on count2 keeps an
    // item that was counted in full at the start from being counted again.
    if (item != nullptr && item->count2 > 0) {
        ++item->count;
        --item->count2;
    }
}

}  // namespace

bool CBaseGame::UpdateFlyingObjects(float dt) {
    CInventory* strip = HudStrip();
    // Without the strip no flight moves or lands, and the result is false whether or not flights
    // are held.
    if (strip == nullptr) {
        return false;
    }
    const auto* dialog = dynamic_cast<const CXDialog*>(g_guiManager.FindGui(kHiddenObjectLayer, "Get_Object"));
    const TGame* record = g_controllerHooks.currentGameRecord();
    const CBaseGui* button = FirstUseButton();
    for (const auto& flight : m_flyingObjects) {
        if (WaitsForDialog(*flight, dialog, record)) {
            continue;
        }
        // The target is set anew before each step, so a flight follows the strip or the button
        // when its position changes.
        flight->effect.SetTarget(button != nullptr ? button->pos + kBelowInventoryButton
                                                   : flight->targetOffset + strip->pos);
        flight->effect.Update(dt);
    }
    // Landing waits until the loop above is done, because LandFlight erases from m_flyingObjects
    // and would invalidate its iterators. It repeats since several flights can arrive in one
    // frame.
    while (LandFlight(*strip)) {
    }
    return !m_flyingObjects.empty();
}

// The first flight that has arrived (or was stopped) lands; false when none has.
bool CBaseGame::LandFlight(CInventory& strip) {
    const auto landed = std::ranges::find_if(
        m_flyingObjects, [](const auto& flight) { return flight->effect.IsFinished() || flight->stopped; });
    if (landed == m_flyingObjects.end()) {
        return false;
    }
    // The flight is moved out and its entry erased before the count below, so it is not among the
    // others. Of three flights of one type, the first to land reports 2 others and the last
    // reports 0.
    std::unique_ptr<FlyingObject> flight = std::move(*landed);
    m_flyingObjects.erase(landed);
    if (flight->countItem) {
        const auto others = std::ranges::count_if(
            m_flyingObjects, [&flight](const auto& other) { return other->type == flight->type; });
        CountLanded(strip, *flight, static_cast<int>(others));
    }
    strip.Refresh(flight->landingRefresh);
    if (m_flyingObjects.empty()) {
        strip.Refresh(flight->landingRefresh);
    }
    // A flight that arrived is kept for one more drawing by RenderFlyingObjects; a stopped one is
    // destroyed here.
    if (!flight->stopped) {
        m_landedObjects.push_back(std::move(flight));
    }
    strip.SetAlpha(255);
    strip.Update(1.0f);
    return true;
}

void CBaseGame::RenderFlyingObjects() {
    for (const auto& list : {&m_flyingObjects, &m_landedObjects}) {
        for (const auto& flight : *list) {
            const hgeVector at = flight->effect.GetPosition();
            flight->effect.Render(at.x, at.y, 0.0f, nullptr, 1.0f, 255.0f);
        }
    }
    // Landed flights are drawn once after arrival and then destroyed, while those in the air stay
    // until they land.
    m_landedObjects.clear();
}

void CBaseGame::ClearFlyingObjects() {
    // Drops the flights without landing them: neither the strip nor the store is touched, and
    // m_landedObjects keeps its entries for the next drawing.
    m_flyingObjects.clear();
}
