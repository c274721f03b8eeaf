// The find game's hints: what a hint points at. An object of the search list or one that can be
// acted on now, a drag pair, two inventory items that combine, or, with nothing left in this
// room, the door towards a room of the sub-location where something can still be done.
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>

#include "core/globals.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "hidden_object/controller/game_factory.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/find_game/find_object.h"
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

bool NeedsItem(const TStateHidingObjDesc& state) {
    return !state.inventory_objects.empty();
}

bool ModeIn(int mode, std::initializer_list<int> modes) {
    return std::ranges::find(modes, mode) != modes.end();
}

void SetLabel(CBaseGui* label, const char* format, const std::string& value) {
    if (auto* text = dynamic_cast<CText*>(label)) {
        char line[256];
        std::snprintf(line, sizeof line, format, value.c_str());
        text->SetTextA(line);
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

// A state of a room's saved object that the player can act on now; *lastHint: it is one to
// hint only when nothing else is left.
bool IsStateActionable(const TStateHidingObjDesc& state, bool* lastHint) {
    if (state.no_hint || NeedsItem(state)) {
        return false;
    }
    const int mode = GetStateModeNumber(state.mode);
    const bool counts =
        mode != kModeMoviePlay &&
        ((mode == kModeAviPlay && !state.mode_param4.empty() && state.mode_param4 != "0") || state.hint_need ||
         state.auto_play ||
         ModeIn(mode, {kModePersDialog, kModeClick, kModeGiveMap, kModeToNotePadFly, kModeToInventory,
                       kModeWaitTime}));
    if (counts && lastHint != nullptr) {
        *lastHint = state.last_hint;
    }
    return counts;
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
    if (primary == nullptr && secondary == nullptr && !arrow && HintCombinableItems(kCombineHintKind)) {
        g_noHint = false;
        g_hintBusy = true;
        m_hintSearch = false;
        return true;
    }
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
// the first object put by for later; none when nothing at all can be hinted.
CWorldObject* CFindObject::PointAtDoor(bool* arrow) {
    CWorldObject* door = ShowHintFor(-1);
    if (door == nullptr) {
        if (!m_hintHistory.empty()) {
            return m_hintHistory.front();
        }
        g_hintBusy = false;
        g_noHint = true;
        return nullptr;
    }
    *arrow = true;
    m_hintArrowOn = true;
    m_hintArrowTime = g_gameParams.life_time_hint_arrow;
    m_hintArrowPos = hgeVector(-1000.0f, -1000.0f);
    if (const TStateHidingObjDesc* state = door->GetCurrentState()) {
        m_hintArrowPos = state->arrow_hint_pos;
        m_hintArrowAngle = state->arrow_hint_rot;
    }
    g_hintBusy = false;
    return door;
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
        CollectActionableObjects(&candidates);
        const TStateHidingObjDesc* first = candidates.empty() ? nullptr : candidates.front()->GetCurrentState();
        roomHint = first != nullptr && first->last_hint;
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
    if (primary->receiver_mutex > 0) {
        std::vector<CWorldObject*> group;
        for (CWorldObject* object : ObjectsOfThisGame()) {
            if (object->receiver_mutex == primary->receiver_mutex) {
                group.push_back(object);
            }
        }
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
void CFindObject::AddListedCandidates(std::vector<CWorldObject*>* candidates) {
    std::vector<std::string> listed;
    if (m_listBox != nullptr) {
        for (const CListBoxBaseElement& item : m_listBox->items) {
            if (const auto* desc = reinterpret_cast<const THidingObjectDesc*>(item.data)) {
                listed.push_back(desc->type);
            }
        }
    }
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

void CFindObject::CollectActionableObjects(std::vector<CWorldObject*>* out) {
    if (m_owner == nullptr) {
        return;
    }
    std::vector<CWorldObject*> found;
    const auto add = [&found](CWorldObject* object) {
        if (std::ranges::find(found, object) == found.end()) {
            found.push_back(object);
        }
    };
    for (CWorldObject* object : ObjectsOfThisGame()) {
        const TStateHidingObjDesc* state = HintableState(object);
        const int mode = object->GetStateMode();
        if (state == nullptr || mode == kModeWaitTime || !CanFindObject(object)) {
            continue;
        }
        const bool ready = object->IsEnabled() && !NeedsItem(*state);
        if (ready && (!state->iterated_objects.empty() ||
                      ModeIn(mode, {kModeToInventory, kModePersDialog, kModeClick, kModeGiveMap,
                                    kModeToNotePadFly}))) {
            add(object);
        }
    }
    std::vector<CWorldObject*> early;
    for (CWorldObject* object : found) {
        if (!object->GetCurrentState()->last_hint) {
            early.push_back(object);
        }
    }
    *out = early.empty() ? found : early;
}

bool CFindObject::HasPendingAction(TGame& record, bool* lastOnly) {
    if (lastOnly != nullptr) {
        *lastOnly = false;
    }
    if (!m_hintSearch) {
        return true;
    }
    // A mini-game's file is no room: nothing of a scene waits there.
    if (!IsRoomGameType(record.game_type)) {
        return false;
    }
    bool any = false;
    bool allLast = true;
    const std::lock_guard lock(g_storedGameScenesLock);
    for (const StoredGameScene& room : g_storedGameScenes) {
        if (room.game != record.n) {
            continue;
        }
        for (const TWorldField& field : room.fields) {
            for (const THOObject& saved : field.objects) {
                bool last = false;
                if (IsSceneObjectActionable(saved, &last)) {
                    any = true;
                    allLast = allLast && last;
                }
            }
        }
    }
    if (lastOnly != nullptr) {
        *lastOnly = any && allLast;
    }
    return any;
}

bool CFindObject::IsSceneObjectActionable(const THOObject& saved, bool* lastHint) {
    const auto found = g_worldObjectManager.descByName.find(saved.name);
    if (saved.disable || found == g_worldObjectManager.descByName.end() || found->second->states.empty()) {
        return false;
    }
    const auto& states = found->second->states;
    const size_t index = std::min(static_cast<size_t>(std::max(saved.current_state, 0)), states.size() - 1);
    return IsStateActionable(states[index], lastHint);
}

// The other rooms are judged by the scenes the cache keeps of them, read again only when the
// cache is empty; a room that shares this scene's file is this room seen another way.
CWorldObject* CFindObject::ShowHintFor(int game) {
    if (g_currentSubLocation == nullptr) {
        return nullptr;
    }
    FillSceneCacheIfEmpty();
    for (TGame& record : g_currentSubLocation->Games) {
        if (IsThisRoom(record) || (game != -1 && record.n != game)) {
            continue;
        }
        bool lastOnly = false;
        if (!HasPendingAction(record, &lastOnly) || (lastOnly && !m_hintHistory2.empty())) {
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

bool CFindObject::IsThisRoom(const TGame& record) const {
    return m_owner != nullptr && (&record == m_owner || record.n == m_owner->n ||
                                  (!record.scenePath.empty() && record.scenePath == m_owner->scenePath));
}
