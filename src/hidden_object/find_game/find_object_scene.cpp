#include "hidden_object/find_game/find_object.h"

#include <algorithm>

#include "core/mouse.h"
#include "data/binding/document_loader.h"
#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "dialogs/global_map_rules.h"
#include "game/scene_loader.h"
#include "game/scene_world_objects.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/list_box.h"
#include "hidden_object/controller/globals.h"
#include "scenes/globals.h"
#include "scenes/location_state.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/profile_progress.h"
#include "services/media/particle_manager.h"

namespace {

// The current profile's saved state of the current sub-location; null without either.
const TLocationState* CurrentLocationState() {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return nullptr;
    }
    const auto& states = profile->progress.locationStates;
    const auto found = states.find(g_currentSubLocationNumber);
    return found != states.end() ? &found->second : nullptr;
}

// The text kept for the game under its number in one of the state's text maps; without a
// state given, the current sub-location's.
bool LoadStoredText(const TGame* record, std::map<int32_t, std::string> TLocationState::*texts,
                    std::optional<const TLocationState*> given, THOScene* out) {
    const TLocationState* state = given.has_value() ? *given : CurrentLocationState();
    if (record == nullptr || state == nullptr) {
        return false;
    }
    const auto found = (state->*texts).find(record->n);
    return found != (state->*texts).end() && CFindObject::ReadStoredScene(found->second, out);
}

// The profile's per-game name set of the record's number, else of the game it returns to.
StringSet* ProfileNameSet(std::map<int32_t, StringSet>& sets, const TGame* record) {
    for (const int number : {record->n, record->return_to_game_n}) {
        if (number == -1) {
            continue;
        }
        if (const auto found = sets.find(number); found != sets.end()) {
            return &found->second;
        }
    }
    return nullptr;
}

// Among `objects`, those whose type a name of the current profile's per-game set holds; the set
// is emptied. None without profile, owner or set.
std::vector<CWorldObject*> TakeProfileNamedObjects(std::map<int32_t, StringSet> TProfileProgress::*sets,
                                                   const TGame* owner,
                                                   const std::vector<CWorldObject*>& objects) {
    std::vector<CWorldObject*> named;
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr || owner == nullptr) {
        return named;
    }
    StringSet* names = ProfileNameSet(profile->progress.*sets, owner);
    if (names == nullptr) {
        return named;
    }
    for (CWorldObject* object : objects) {
        const THidingObjectDesc* desc = object->GetDescriptor();
        if (desc != nullptr && names->contains(desc->type)) {
            named.push_back(object);
        }
    }
    names->clear();
    return named;
}

// The object leads to a sub-location the player has not finished entering: one entered and
// not done, or one never entered that the map's rules open.
bool LeadsToUnfinishedSubLocation(const LocationStateMap& states, int subLocation) {
    const auto found = states.find(subLocation);
    if (found != states.end()) {
        return found->second.enteredFlag2 == 0;
    }
    bool visible = false;
    return IsSubLocationComplete(subLocation, g_location, &visible);
}

// Some object not vanishing belongs to the block's category.
bool CategoryHasObjects(int category) {
    return std::ranges::any_of(CFindObject::RegisteredObjects(), [category](const CWorldObject* object) {
        return object->effectKind != 1 && object->sub_object == category;
    });
}

// A stored door's state clamped to its last: the stored object names its description.
int StoredStateAtMostLast(const THOObject& door, int state) {
    const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDesc(door.name.c_str());
    return desc == nullptr || desc->states.empty()
               ? state
               : std::min(state, static_cast<int>(desc->states.size()) - 1);
}

// The state a door opens its room at, read as its opening reads it: a record that opens the
// game by its own state (a sub-game window, a zoom) matches the object's own index, so a door
// run past its last state no longer opens it; a door whose own state takes the player there
// (`only_cursor`, its teleport) reads that state clamped, so it leads on after it is taken
// (the boathouse's ladder up to the loft, climbed once, still does).
int OpeningStateIndex(const TSubGameDesc& entry, const CWorldObject& door) {
    return entry.only_cursor ? door.GetCurrentStateIndex() : door.stateIndex;
}

// The stored door object stands in the state that opens the entry's game, and is enabled,
// once the profile's records of its game are added. Its state is read as its opening reads it
// (`OpeningStateIndex`): clamped only for a door whose own state takes the player there.
bool StoredDoorOpens(const TProfileProgress& progress, const THOObject& door, int game,
                     const TSubGameDesc& entry) {
    int effective = door.current_state;
    if (const auto iterated = progress.iteratedObjects.find(game);
        iterated != progress.iteratedObjects.end()) {
        if (const auto counts = iterated->second.find(door.name); counts != iterated->second.end()) {
            effective += counts->second.first + counts->second.second;
        }
    }
    if (entry.only_cursor) {
        effective = StoredStateAtMostLast(door, effective);
    }
    bool enabled = !door.disable;
    if (const auto activated = progress.activatedObjects.find(game);
        activated != progress.activatedObjects.end()) {
        enabled = enabled || activated->second.contains(door.name);
    }
    return effective == entry.state && enabled;
}

}  // namespace

bool CFindObject::LoadSceneFromGame(TGame* record) {
    if (record == nullptr) {
        return false;
    }
    THOScene scene;
    const bool loaded = LoadSceneFile(record->path.c_str(), &scene, nullptr);
    if (loaded) {
        CreateWorldObjects(scene, this);
    }
    OnSceneLoaded();
    return loaded;
}

bool CFindObject::Activate(TLocationState* record, bool flag) {
    if (record == nullptr) {
        return false;
    }
    const bool ownScene = flag && !m_isSubGame;
    const std::string* text = &record->stateText1;
    if (ownScene && g_currentGameRecord != nullptr && !g_currentGameRecord->alone_game) {
        text = &record->stateText2;
    } else if ((g_currentGameRecord != nullptr && g_currentGameRecord->alone_game) ||
               (ownScene && g_currentGameRecord == nullptr)) {
        text = &record->stateText3;
    }
    // A damaged stored scene is ignored: the room then starts from its description.
    THOScene scene;
    if (!ReadStoredScene(*text, &scene)) {
        return false;
    }
    CreateWorldObjects(scene, this);
    return true;
}

bool CFindObject::LoadSceneForGame(TGame* record, THOScene* out) {
    return record != nullptr && LoadSceneFile(record->scenePath.c_str(), out, nullptr);
}

bool CFindObject::LoadSavedScene(TGame* record, THOScene* out, std::optional<const TLocationState*> state) {
    return LoadStoredText(record, &TLocationState::gameStateTexts, state, out) ||
           LoadSavedSceneFallback(record, out, state);
}

bool CFindObject::LoadSavedSceneFallback(TGame* record, THOScene* out, std::optional<const TLocationState*> state) {
    return LoadStoredText(record, &TLocationState::storedStateTexts, state, out);
}

bool CFindObject::IsListedObject(const THidingObjectDesc* desc) {
    if (desc == nullptr || m_listBox == nullptr) {
        return false;
    }
    return std::ranges::any_of(m_listBox->items, [desc](const CListBoxBaseElement& item) {
        return reinterpret_cast<const THidingObjectDesc*>(item.data) == desc;
    });
}

bool CFindObject::IsMouseOverHud() {
    if (CBaseGame::IsMouseOverHud()) {
        return true;
    }
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    return FindGlobalObjectEntry(mouse) != nullptr;
}

void CFindObject::OnLeave() {
    std::vector<CWorldObject*> openable;
    static_cast<void>(CollectOpenableObjects(&openable));
}

bool CFindObject::CollectOpenableObjects(std::vector<CWorldObject*>* list) {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (g_freePlay || profile == nullptr) {
        return false;
    }
    bool any = false;
    const auto add = [&](CWorldObject* object) {
        any = true;
        if (list != nullptr) {
            list->push_back(object);
        }
    };
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        for (CWorldObject* object : field.objects) {
            const int subLocation = m_justCompleted ? -1 : GetSubGameIndexForObject(object);
            if (subLocation != -1 &&
                LeadsToUnfinishedSubLocation(profile->progress.locationStates, subLocation)) {
                add(object);
                continue;
            }
            const TSubGameBlock* block = nullptr;
            const int game = FindSubGameForObject(object, &block, nullptr);
            if (game == -1 || g_lastStartedGame == nullptr || g_lastStartedGame->numberSet.contains(game)) {
                continue;
            }
            if (block == nullptr || block->category_mutex == 0 || CategoryHasObjects(block->category_mutex)) {
                add(object);
            }
        }
    }
    return any;
}

// Activated records make their objects active (their particles run, a hint may lead to them)
// and enable them too, as an item use that activates does: an opener that a finished child game
// disabled takes clicks again once another room activates it.
void CFindObject::ApplyProfileEnabledObjects() {
    const std::vector<CWorldObject*> enabled =
        TakeProfileNamedObjects(&TProfileProgress::activatedObjects, m_owner, ObjectsOfThisGame());
    for (CWorldObject* object : enabled) {
        object->active = true;
        object->SetEnabled(true);
    }
    if (!enabled.empty()) {
        OnLeave();
    }
}

void CFindObject::ApplyProfileRemovedObjects() {
    for (CWorldObject* object :
         TakeProfileNamedObjects(&TProfileProgress::acceptedObjects, m_owner, ObjectsOfThisGame())) {
        g_worldObjectManager.RemoveObject(object, false);
    }
}

std::vector<TSubGameDesc>* CFindObject::GetGameSubGames(int game) {
    TGame* record = FindGameInCurrentSubLocation(game);
    return record != nullptr ? &record->subgames : nullptr;
}

TGame* CFindObject::FindGameInCurrentSubLocation(int game) {
    const auto subLocation = std::ranges::find_if(
        g_location.Location, [](const TSubLocation& s) { return s.n == g_currentSubLocationNumber; });
    if (subLocation == g_location.Location.end()) {
        return nullptr;
    }
    const auto record =
        std::ranges::find_if(subLocation->Games, [game](const TGame& g) { return g.n == game; });
    return record != subLocation->Games.end() ? &*record : nullptr;
}

THOObject* CFindObject::FindStoredSceneObject(const std::string& name, int game, bool anyGame) {
    if (name.empty() || game == -1) {
        return nullptr;
    }
    const std::lock_guard lock(g_storedGameScenesLock);
    for (StoredGameScene& scene : g_storedGameScenes) {
        if (!anyGame && scene.game != game) {
            continue;
        }
        for (TWorldField& field : scene.fields) {
            for (THOObject& object : field.objects) {
                if (object.name == name) {
                    return &object;
                }
            }
        }
    }
    return nullptr;
}

bool CFindObject::IsGameReachable(int target, int from) {
    if (from == target) {
        return true;
    }
    m_visitedGames.push_back(from);
    const std::vector<TSubGameDesc>* subGames = GetGameSubGames(from);
    if (subGames == nullptr) {
        return false;
    }
    for (const TSubGameDesc& entry : *subGames) {
        if (entry.inventory_link || std::ranges::find(m_visitedGames, entry.game) != m_visitedGames.end()) {
            continue;
        }
        const THOObject* door = FindStoredSceneObject(entry.clk_object, from, true);
        if (door == nullptr) {
            continue;
        }
        const TGame* record = FindGameInCurrentSubLocation(entry.game);
        if (record != nullptr && record->sub_game) {
            continue;
        }
        const CProfile* profile = g_profileManager.GetCurrentProfile();
        if (profile == nullptr || m_owner == nullptr) {
            return false;
        }
        if (StoredDoorOpens(profile->progress, *door, from, entry) && IsGameReachable(target, entry.game)) {
            return true;
        }
    }
    return false;
}

CWorldObject* CFindObject::FindHintObjectInRoom(int room) {
    if (room == -1 || m_owner == nullptr) {
        return nullptr;
    }
    for (const TSubGameDesc& entry : m_owner->subgames) {
        std::vector<CWorldObject*> doors;
        if (entry.inventory_link ||
            !g_worldObjectManager.FindObjectsByType(entry.clk_object, doors, nullptr)) {
            continue;
        }
        CWorldObject* door = doors.front();
        m_visitedGames = {m_owner->n};
        if (entry.state == OpeningStateIndex(entry, *door) && door->active &&
            IsGameReachable(room, entry.game)) {
            return door;
        }
    }
    return nullptr;
}

void CFindObject::CreateFindOpenEmitters() {
    if (m_owner == nullptr) {
        return;
    }
    for (const TBlockFindOpen& block : m_owner->find_open_objects) {
        std::vector<CWorldObject*> opened;
        if (m_foundCounts.contains(block.find) ||
            !g_worldObjectManager.FindObjectsByType(block.open, opened, nullptr)) {
            continue;
        }
        const int emitter = g_particleManager.CreateEmitter(block.particle.c_str(), nullptr, nullptr);
        if (emitter == -1) {
            continue;
        }
        g_particleManager.Start(emitter);
        int& slot = m_openEmitters[opened.front()];
        g_particleManager.ReleaseEmitter(slot);
        slot = emitter;
    }
}

std::string CFindObject::GetFindOpenText(CWorldObject* object, bool* hit, bool* empty, hgeVector* pos) {
    *hit = false;
    *empty = false;
    const THidingObjectDesc* desc = object != nullptr ? object->GetDescriptor() : nullptr;
    if (desc == nullptr || m_owner == nullptr) {
        return {};
    }
    const auto& blocks = m_owner->find_open_objects;
    const auto block = std::ranges::find_if(
        blocks, [desc](const TBlockFindOpen& b) { return b.find == desc->type || b.open == desc->type; });
    if (block == blocks.end()) {
        return {};
    }
    *pos = block->dlg_pos;
    if (block->find == desc->type) {
        *hit = true;
        return block->find_click_text;
    }
    if (m_foundCounts.contains(block->find)) {
        *hit = true;
        return block->open_click_text;
    }
    *empty = true;
    return block->empty_click_text;
}
