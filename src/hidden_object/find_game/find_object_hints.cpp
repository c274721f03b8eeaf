// The find game's hints: what a hint points at. An object of the search list or one that can be
// acted on now, a drag pair, two inventory items that combine, or, with nothing left in this
// room, the door towards a room of the sub-location where something can still be done.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>

#include "core/globals.h"
#include "core/inventory_item_store.h"
#include "core/text.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/inventory_panel.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"
#include "services/media/particle_manager.h"

namespace {

constexpr float kHintShowTime = 3.0f;
constexpr float kHalfScreenWidth = 512.0f;
constexpr float kHalfScreenHeight = 384.0f;
constexpr int kCombineHintKind = 1;

const TStateHidingObjDesc* HintableState(const CWorldObject* object) {
    const TStateHidingObjDesc* state = object != nullptr ? object->GetCurrentState() : nullptr;
    return state != nullptr && !state->no_hint ? state : nullptr;
}

// The item a state needs is its "inventory_cast_obj"; its "inventory_objects" are what it
// gives. Judged by the gifts, a state that gives something passed for one waiting for an item
// (never hinted by its mode), and a state that needs an item passed for a free one.
bool NeedsItem(const TStateHidingObjDesc& state) {
    return !state.inventory_cast_obj.empty();
}

// The location's inventory (the game's item group) holds the item the state needs as many
// times as the item's "inventory_max_parts" asks, and at least once: a count of 0 is no item.
bool HoldsNeededItem(const TStateHidingObjDesc& state, int group) {
    const CInventoryItemStore* store = CurrentItemStore();
    const InventoryItem* item = store != nullptr && NeedsItem(state)
                                    ? store->FindInventoryItem(state.inventory_cast_obj, group)
                                    : nullptr;
    if (item == nullptr) {
        return false;
    }
    const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDescByType(state.inventory_cast_obj.c_str());
    return item->count >= std::max(desc != nullptr ? desc->inventory_max_parts : 0, 1);
}

bool ModeIn(int mode, std::initializer_list<int> modes) {
    return std::ranges::find(modes, mode) != modes.end();
}

// The drawn text: a label given only the narrow copy (SetTextA) showed nothing.
void SetLabel(CBaseGui* label, const char* format, const std::string& value) {
    if (auto* text = dynamic_cast<CText*>(label)) {
        char line[256];
        std::snprintf(line, sizeof line, format, value.c_str());
        text->SetText(WidenCopy(line));
    }
}

float DistanceToScreenCentre(const CWorldObject* object) {
    const hgeVector centre(kHalfScreenWidth + g_camera.offsetX, kHalfScreenHeight + g_camera.offsetY);
    return (object->GetPosition() - centre).Length();
}

// Nearest first; candidates at the same distance keep their order (a stable sort).
void SortByDistanceToCentre(std::vector<CWorldObject*>* candidates) {
    std::ranges::stable_sort(*candidates, {}, DistanceToScreenCentre);
}

// A state of a room's saved object that the player can act on now: one that needs no item and
// acts by its mode, or one whose item the inventory holds; not a door into a game won as that
// room sees it (the sub-games its own window saw finish, not those of the room the player is in).
bool IsStateActionable(const TStateHidingObjDesc& state, const TGame& room, int group) {
    if (state.no_hint || CFindObject::LeadsIntoFinishedGame(&state, room)) {
        return false;
    }
    if (NeedsItem(state)) {
        return HoldsNeededItem(state, group);
    }
    const int mode = GetStateModeNumber(state.mode);
    return mode != kModeMoviePlay &&
           ((mode == kModeAviPlay && std::atoi(state.mode_param4.c_str()) != 0) || state.hint_need || state.auto_play ||
            ModeIn(mode, {kModePersDialog, kModeClick, kModeGiveMap, kModeToNotePadFly, kModeToInventory,
                          kModeWaitTime}));
}

// Passes 2 to 5 of the actionable objects (pass 1 is the sub-game doors).
constexpr int kFirstObjectPass = 2;
constexpr int kLastObjectPass = 5;

bool TakenByPass(int pass, const CWorldObject& object, const TStateHidingObjDesc& state, int group) {
    const bool ready = object.IsEnabled() && !NeedsItem(state);
    switch (pass) {
        case 2:
            return ready && object.GetStateMode() == kModeToInventory;
        case 3:
            return ready && !state.iterated_objects.empty();
        case 4:
            return ready && ModeIn(object.GetStateMode(),
                                   {kModeToInventory, kModePersDialog, kModeClick, kModeGiveMap, kModeToNotePadFly});
        default:
            return HoldsNeededItem(state, group);
    }
}

// The state a room's saved object will stand at once the room is entered: the records other
// rooms left for its type move it on as they will in the live room.
int StateWhenEntered(const THOObject& saved, const std::string& type, const TGame& room) {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return saved.current_state;
    }
    const auto& iterated = profile->progress.iteratedObjects;
    auto entry = iterated.find(room.n);
    if (entry == iterated.end() && room.return_to_game_n != -1) {
        entry = iterated.find(room.return_to_game_n);
    }
    if (entry == iterated.end()) {
        return saved.current_state;
    }
    const auto record = entry->second.find(type);
    return record != entry->second.end() ? CFindObject::StateBeforeAdvance(saved.current_state, record->second) + 1
                                         : saved.current_state;
}

}  // namespace

bool CFindObject::ShowHint() {
    m_hintEmitterOffset = hgeVector();
    g_hintBusy = true;
    for (const int emitter : m_hintEmitters) {
        g_particleManager.Stop(emitter, true);
    }
    m_hintTarget1 = nullptr;
    m_hintTarget2 = nullptr;
    if (IsCompletedOnFrame()) {
        return false;
    }
    m_hintTimer = kHintShowTime;
    m_hintState = 1;
    m_hintSearch = true;
    SetLabel(m_translateLabel, "%s", "");
    SetLabel(m_roomHintLabel, "%s", "");
    m_hintHistory.clear();
    m_hintHistory2.clear();
    CWorldObject* secondary = nullptr;
    CWorldObject* primary = PickHintObject(&secondary);
    if (primary != nullptr && primary->GetDescriptor() != nullptr) {
        SetLabel(m_actionLabel, "Last Action Object: %s", primary->GetDescriptor()->type);
    }
    bool arrow = false;
    if (primary == nullptr && (m_owner == nullptr || !m_owner->sub_game)) {
        primary = PointAtDoor(&arrow);
    }
    if (primary == nullptr && secondary == nullptr && HintCombinableItems(kCombineHintKind)) {
        g_noHint = false;
        g_hintBusy = true;
        m_hintArrowOn = false;
        m_hintSearch = false;
        return true;
    }
    // Any hint without a door ends the arrow mode, also one of the objects put by for the last.
    // Mended: left on for that hint, an arrow still shown from the previous hint went on
    // pointing at its door while the object now hinted got no effect.
    if (!arrow) {
        m_hintArrowOn = false;
        if (primary != nullptr) {
            if (m_hintEmitters[0] == -1) {
                g_hge->System_Log(
                    "Hint: no particle effect \"Get_Hint\" is declared; nothing marks the hinted object");
            }
            g_particleManager.Start(m_hintEmitters[0]);
            m_hintTarget1 = primary;
        }
        if (secondary != nullptr) {
            g_particleManager.Start(m_hintEmitters[1]);
            m_hintTarget2 = secondary;
        }
    }
    m_hintSearch = false;
    if (const TStateHidingObjDesc* state = primary != nullptr ? primary->GetCurrentState() : nullptr) {
        m_hintEmitterOffset = state->hint_delta;
    }
    return arrow || primary != nullptr || secondary != nullptr;
}

// Nothing left in this room: the door towards a room with something to do gets the arrow, or
// the first object put by for later; none when nothing at all can be hinted. With only doors
// towards rooms of last hints left, the arrow mode still starts while the inventory strip is
// missing or closed, though it points nowhere on the screen.
CWorldObject* CFindObject::PointAtDoor(bool* arrow) {
    CWorldObject* door = ShowHintFor(-1);
    if (door == nullptr) {
        if (!m_hintHistory.empty()) {
            return m_hintHistory.front();
        }
        if (!m_hintHistory2.empty() && (InventoryStrip() == nullptr || !g_inventoryPanel.open)) {
            *arrow = true;
            StartHintArrow();
        }
        g_hintBusy = false;
        g_noHint = true;
        return nullptr;
    }
    *arrow = true;
    StartHintArrow();
    if (const TStateHidingObjDesc* state = door->GetCurrentState()) {
        m_hintArrowPos = state->arrow_hint_pos;
        m_hintArrowAngle = state->arrow_hint_rot;
    }
    g_hintBusy = false;
    return door;
}

void CFindObject::StartHintArrow() {
    m_hintArrowOn = true;
    m_hintArrowTime = g_gameParams.life_time_hint_arrow;
    m_hintArrowPos = hgeVector(-1000.0f, -1000.0f);
}

// An object of a sub-location chooser's window that is not open lies at its place within the
// window, not in the scene: the object that opens the window is hinted instead.
CWorldObject* CFindObject::ChooserOpenerOf(const CWorldObject& object) {
    if (object.sub_object == 0 || SubViewShows(g_currentSubView, object.sub_object)) {
        return nullptr;
    }
    for (const TSubGameDesc& record : m_subGames) {
        const TSubGameBlock& block = record.sub_game_block;
        if (block.category_mutex != object.sub_object || block.back_spt.empty()) {
            continue;
        }
        for (CWorldObject* opener : ObjectsOfThisGame()) {
            const THidingObjectDesc* desc = opener->GetDescriptor();
            if (desc != nullptr && desc->type == record.clk_object) {
                return opener;
            }
        }
    }
    return nullptr;
}

CWorldObject* CFindObject::PickHintObject(CWorldObject** secondary) {
    CWorldObject* dragged = nullptr;
    CWorldObject* dropTarget = nullptr;
    FindDragHintPair(&dragged, &dropTarget);
    std::vector<CWorldObject*> candidates;
    if (dragged != nullptr) {
        candidates.push_back(dragged);
    }
    AddListedCandidates(&candidates);
    bool roomHint = false;
    if (candidates.empty()) {
        roomHint = CollectActionableObjects(&candidates);
    }
    if (candidates.empty()) {
        return nullptr;
    }
    SortByDistanceToCentre(&candidates);
    CWorldObject* primary = candidates.front();
    if (primary->hide_object_mutex != 0) {
        if (CWorldObject* container = g_worldObjectManager.FindObjectById(primary->hide_object_mutex)) {
            primary = container;
        }
    }
    if (CWorldObject* opener = ChooserOpenerOf(*primary)) {
        primary = opener;
    }
    const auto prior = std::ranges::find_if(candidates, [](const CWorldObject* object) {
        const TStateHidingObjDesc* state = object->GetCurrentState();
        return state != nullptr && state->prior_hint;
    });
    if (prior != candidates.end()) {
        primary = *prior;
    }
    CWorldObject* second = primary == dragged ? dropTarget : nullptr;
    // A whole still to be built is hinted through its parts: the members of its receiver group.
    if (primary->receiver_mutex > 0) {
        std::vector<CWorldObject*> group;
        static_cast<void>(CollectObjectsByCombiMutex(&group, primary->receiver_mutex));
        if (group.size() >= 2) {
            primary = group[0];
            second = group[1];
        }
    }
    if (second == nullptr && roomHint) {
        m_hintHistory.push_back(primary);
        primary = nullptr;
    }
    if (secondary != nullptr) {
        *secondary = second;
    }
    return primary;
}

// Objects that must always be hinted, and the objects of the listed types, in the order they
// were registered.
std::vector<std::string> CFindObject::ListedTypes() const {
    std::vector<std::string> listed;
    if (m_listBox != nullptr) {
        for (const CListBoxBaseElement& item : m_listBox->items) {
            if (const auto* desc = reinterpret_cast<const THidingObjectDesc*>(item.data)) {
                listed.push_back(desc->type);
            }
        }
    }
    return listed;
}

void CFindObject::AddListedCandidates(std::vector<CWorldObject*>* candidates) {
    const std::vector<std::string> listed = ListedTypes();
    for (CWorldObject* object : ObjectsOfThisGame()) {
        const TStateHidingObjDesc* state = object->GetCurrentState();
        const THidingObjectDesc* desc = object->GetDescriptor();
        if (state == nullptr || desc == nullptr) {
            continue;
        }
        if (state->hint_need) {
            candidates->push_back(object);
        } else if (!state->no_hint) {
            const auto times = std::ranges::count(listed, desc->type);
            candidates->insert(candidates->end(), static_cast<size_t>(times), object);
        }
    }
}

// The passes in their order; an object found by an earlier pass keeps its place. A sub-game
// door's last-hint flag comes from the room behind it and is kept for this hint only: the
// state is the description's, shared by every object of its type.
bool CFindObject::CollectActionableObjects(std::vector<CWorldObject*>* out) {
    out->clear();
    if (m_owner == nullptr) {
        return false;
    }
    // A door into a won game is no action: its click leads nowhere.
    std::vector<CWorldObject*> objects;
    for (CWorldObject* object : ObjectsOfThisGame()) {
        if (HintableState(object) != nullptr && object->GetStateMode() != kModeWaitTime && CanFindObject(object) &&
            !LeadsIntoFinishedGame(object->GetCurrentState())) {
            objects.push_back(object);
        }
    }
    std::vector<CWorldObject*> found;
    std::map<const CWorldObject*, bool> doorLastOnly;
    for (CWorldObject* object : objects) {
        bool last = false;
        if (OpensRoomWithAction(*object, &last)) {
            found.push_back(object);
            doorLastOnly[object] = last;
        }
    }
    for (int pass = kFirstObjectPass; pass <= kLastObjectPass; ++pass) {
        for (CWorldObject* object : objects) {
            if (std::ranges::find(found, object) == found.end() &&
                TakenByPass(pass, *object, *object->GetCurrentState(), ItemGroup())) {
                found.push_back(object);
            }
        }
    }
    const auto early = [&doorLastOnly](const CWorldObject* object) {
        const auto door = doorLastOnly.find(object);
        return !(door != doorLastOnly.end() ? door->second : object->GetCurrentState()->last_hint);
    };
    std::ranges::copy_if(found, std::back_inserter(*out), early);
    if (!out->empty()) {
        return false;
    }
    *out = std::move(found);
    return !out->empty();
}

// Pass 1: the object opens a game the level still has to play, at the state its record names,
// and the room of that game has something to do. The record's finished set keeps the sub-games
// played out. The state is the object's own index, as the opening reads it: clamped, an object
// moved past its last state was hinted for a sub-game it no longer opens.
bool CFindObject::OpensRoomWithAction(const CWorldObject& object, bool* lastOnly) {
    const THidingObjectDesc* desc = object.GetDescriptor();
    if (desc == nullptr || g_currentSubLocation == nullptr) {
        return false;
    }
    FillSceneCacheIfEmpty();
    for (const TSubGameDesc& record : m_owner->subgames) {
        if (record.clk_object != desc->type || record.state != object.stateIndex ||
            m_owner->numberSet.contains(record.game)) {
            continue;
        }
        TGame* room = FindGameDesc(g_currentSubLocation->Games, record.game);
        if (room != nullptr && HasPendingAction(*room, lastOnly)) {
            return true;
        }
    }
    return false;
}

bool CFindObject::HasPendingAction(TGame& record, bool* lastOnly, std::string* actionType) {
    if (lastOnly != nullptr) {
        *lastOnly = false;
    }
    if (!m_hintSearch) {
        return true;
    }
    RoomScan scan;
    scan.listed = ListedTypes();
    {
        const std::lock_guard lock(g_storedGameScenesLock);
        for (const StoredGameScene& room : g_storedGameScenes) {
            if (room.game != record.n) {
                continue;
            }
            for (const TWorldField& field : room.fields) {
                for (const THOObject& saved : field.objects) {
                    static_cast<void>(IsSceneObjectActionable(saved, record, &scan));
                }
            }
        }
    }
    if (scan.counting > 0) {
        if (lastOnly != nullptr) {
            *lastOnly = scan.counting == scan.countingLast;
        }
        if (actionType != nullptr) {
            *actionType = scan.actionType;
        }
        return true;
    }
    // Only the finds may be left in a room not yet finished: everything else stands at its
    // last state, as in a room the cache keeps no scene of (a mini-game still to play). A
    // listed object short of its last state is not findable there yet. A finished room stands
    // so too: counted, it drew the arrow to a room with nothing left.
    return !scan.listedWaiting && !scan.notAtLast && !IsRoomFinished(record);
}

bool CFindObject::IsRoomFinished(const TGame& record) const {
    if (m_owner != nullptr && m_owner->numberSet.contains(record.n)) {
        return true;
    }
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    const TLocationState* state =
        profile != nullptr ? profile->progress.FindLocationState(g_currentSubLocationNumber) : nullptr;
    return state != nullptr && state->numberSet.contains(record.n);
}

bool CFindObject::IsSceneObjectActionable(const THOObject& saved, const TGame& room, RoomScan* scan) const {
    const auto found = g_worldObjectManager.descByName.find(saved.name);
    if (found == g_worldObjectManager.descByName.end() || found->second->states.empty()) {
        return false;
    }
    const THidingObjectDesc& desc = *found->second;
    const int last = static_cast<int>(desc.states.size()) - 1;
    const int index = std::clamp(StateWhenEntered(saved, desc.type, room), 0, last);
    const TStateHidingObjDesc& state = desc.states[static_cast<size_t>(index)];
    if (!saved.disable && IsStateActionable(state, room, ItemGroup())) {
        ++scan->counting;
        scan->countingLast += state.last_hint ? 1 : 0;
        if (!state.last_hint && scan->actionType.empty()) {
            scan->actionType = desc.type;
        }
        return true;
    }
    if (index < last) {
        if (std::ranges::find(scan->listed, desc.type) == scan->listed.end()) {
            scan->notAtLast = true;
        } else if (!state.no_hint) {
            scan->listedWaiting = true;
        }
    }
    return false;
}

// The other rooms are judged by the scenes the cache keeps of them, read again only when the
// cache is empty; a room that shares this scene's file is this room seen another way.
CWorldObject* CFindObject::ShowHintFor(int game) {
    if (g_currentSubLocation == nullptr) {
        return nullptr;
    }
    FillSceneCacheIfEmpty();
    for (TGame& record : g_currentSubLocation->Games) {
        // The doors are judged by the scene records the cache keeps of their rooms.
        if (IsThisRoom(record) || (game != -1 && record.n != game) || !IsCachedRoom(record.n)) {
            continue;
        }
        bool lastOnly = false;
        std::string actionType;
        if (!HasPendingAction(record, &lastOnly, &actionType) || (lastOnly && !m_hintHistory2.empty())) {
            continue;
        }
        CWorldObject* door = FindHintObjectInRoom(record.n);
        if (game != -1) {
            // Asked about one room: any object answers that it has something to do.
            const std::vector<CWorldObject*> own = ObjectsOfThisGame();
            return door != nullptr ? door : own.empty() ? nullptr : own.front();
        }
        if (door == nullptr) {
            continue;
        }
        if (lastOnly) {
            m_hintHistory2.push_back(door);
            continue;
        }
        if (!actionType.empty()) {
            SetLabel(m_actionLabel, "Last Action Object: %s", actionType);
        }
        SetLabel(m_translateLabel, "Last Translate Object: %s", door->GetDescriptor()->type);
        SetLabel(m_roomHintLabel, "Last Room Num Hint: %s", std::to_string(record.n));
        return door;
    }
    return nullptr;
}

void CFindObject::FillSceneCacheIfEmpty() const {
    {
        const std::lock_guard lock(g_storedGameScenesLock);
        if (!g_storedGameScenes.empty()) {
            return;
        }
    }
    LoadSceneCacheFor(&g_storedGameScenes, this, std::nullopt);
}

bool CFindObject::IsCachedRoom(int game) {
    const std::lock_guard lock(g_storedGameScenesLock);
    return std::ranges::any_of(g_storedGameScenes, [game](const StoredGameScene& room) {
        return room.game == game && std::ranges::any_of(room.fields, [](const TWorldField& field) {
                   return !field.objects.empty();
               });
    });
}

bool CFindObject::IsThisRoom(const TGame& record) const {
    return m_owner != nullptr && (&record == m_owner || record.n == m_owner->n ||
                                  (!record.scenePath.empty() && record.scenePath == m_owner->scenePath));
}
