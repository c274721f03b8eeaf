// The find game's state kept outside its live objects: its scene text in the profile's
// location state, the cache of the scenes of the sub-location's rooms, and the records other
// rooms left in the profile for this room's objects and for inventory items.
#include <algorithm>
#include <mutex>

#include <tinyxml.h>

#include "core/globals.h"
#include "core/text.h"
#include "data/binding/document_loader.h"
#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/progress_use.h"
#include "game/scene_loader.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/game_factory.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "scenes/location_state.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"

namespace {

constexpr const char* kSceneRoot = "Scene";
// The iterated records under this key name inventory items.
constexpr int kInventoryRecords = -1;

// The entry of that game number gets the fields (every entry of it when there are several);
// a new entry is appended when none has it.
void PutIntoCache(std::vector<StoredGameScene>* cache, std::vector<TWorldField> fields, int game) {
    bool replaced = false;
    for (StoredGameScene& entry : *cache) {
        if (entry.game == game) {
            entry.fields = fields;
            replaced = true;
        }
    }
    if (!replaced) {
        cache->push_back({std::move(fields), game});
    }
}

const TLocationState* StateOf(const LocationStateMap* states, int subLocation) {
    if (states == nullptr) {
        return nullptr;
    }
    const auto found = states->find(subLocation);
    return found != states->end() ? &found->second : nullptr;
}

// A room's scene: the text the profile keeps for it first, then its scene file.
bool ReadRoomScene(TGame* game, const TLocationState* state, THOScene* out) {
    // A mini-game is no room: its file describes its field, not a scene.
    if (!HasRoomScene(*game)) {
        return false;
    }
    return CFindObject::LoadSavedScene(game, out, state) || CFindObject::LoadSceneForGame(game, out);
}

// The last state index of an item's description; 0 without one.
int ItemLastState(const std::string& type) {
    const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDescByType(type.c_str());
    return desc != nullptr && !desc->states.empty() ? static_cast<int>(desc->states.size()) - 1 : 0;
}

}  // namespace

bool CFindObject::ReadStoredScene(const std::string& text, THOScene* out) {
    // A game stored without a scene keeps an empty entry: nothing to read, nothing damaged.
    if (text.empty()) {
        return false;
    }
    if (text.size() > kMaxStateTextSize) {
        g_hge->System_Log("Find game: a stored scene of %zu bytes is too large; ignored", text.size());
        return false;
    }
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (FirstNonUtf8(text) == std::string::npos && ParseXmlText(&document, text.c_str())) {
        root = FindXmlRoot(document, kSceneRoot, "stored scene");
    }
    THOScene scene;
    if (root == nullptr || !ReadXml(root, &scene)) {
        g_hge->System_Log("Find game: a stored scene is damaged; ignored");
        return false;
    }
    *out = std::move(scene);
    return true;
}

bool CFindObject::StoreState(TLocationState* record) {
    return StoreSceneText(record, &TLocationState::stateText1, &TLocationState::stateText3);
}

bool CFindObject::StoreSceneState(TLocationState* record) {
    return StoreSceneText(record, &TLocationState::stateText2, &TLocationState::stateText2);
}

bool CFindObject::StoreSceneText(TLocationState* record, std::string TLocationState::*first,
                                 std::string TLocationState::*second) {
    THOScene scene;
    const char* text = nullptr;
    if (record == nullptr || !SaveSceneText(&text, this, &scene) || text == nullptr) {
        return false;
    }
    record->*first = text;
    record->*second = text;
    const std::lock_guard lock(g_storedGameScenesLock);
    PutIntoCache(&g_storedGameScenes, std::move(scene.fields), m_owner != nullptr ? m_owner->n : -1);
    return true;
}

void CFindObject::BuildSceneCache(const LocationStateMap* states) {
    if (g_currentSubLocationNumber == -1) {
        g_currentSubLocationNumber = 0;
    }
    const TSubLocation* subLocation = FindSubLocation(g_currentSubLocationNumber);
    if (subLocation == nullptr) {
        return;
    }
    // Built aside: the main thread's hint tests may read or refill the cache meanwhile.
    std::vector<StoredGameScene> rooms;
    const TLocationState* state = StateOf(states, subLocation->n);
    for (const TGame& game : subLocation->Games) {
        THOScene scene;
        if (ReadRoomScene(const_cast<TGame*>(&game), state, &scene)) {
            rooms.push_back({std::move(scene.fields), game.n});
        }
    }
    const std::lock_guard lock(g_storedGameScenesLock);
    for (StoredGameScene& room : rooms) {
        PutIntoCache(&g_storedGameScenes, std::move(room.fields), room.game);
    }
}

void CFindObject::LoadSceneCacheFor(std::vector<StoredGameScene>* cache, const CFindObject* skip,
                                    std::optional<int> subLocationNumber) {
    std::vector<StoredGameScene> rooms;
    const TSubLocation* subLocation = FindSubLocation(subLocationNumber.value_or(g_currentSubLocationNumber));
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    const TLocationState* state =
        subLocation != nullptr && profile != nullptr ? StateOf(&profile->progress.locationStates, subLocation->n) : nullptr;
    const TGame* skipped = skip != nullptr ? skip->m_owner : nullptr;
    for (const TGame& game : subLocation != nullptr ? subLocation->Games : std::vector<TGame>{}) {
        if (skipped != nullptr && (game.n == skipped->n || game.scenePath == skipped->scenePath)) {
            continue;
        }
        THOScene scene;
        if (ReadRoomScene(const_cast<TGame*>(&game), state, &scene)) {
            rooms.push_back({std::move(scene.fields), game.n});
        }
    }
    const std::lock_guard lock(g_storedGameScenesLock);
    *cache = std::move(rooms);
}

void CFindObject::RestoreObjectStates(float /*dt*/) {
    ApplyStoredObjectStates();
    ApplyProfileEnabledObjects();
    ApplyProfileRemovedObjects();
}

void CFindObject::ApplyStoredObjectStates() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr || m_owner == nullptr) {
        return;
    }
    auto& iterated = profile->progress.iteratedObjects;
    auto entry = iterated.find(m_owner->n);
    if (entry == iterated.end() && m_owner->return_to_game_n != -1) {
        entry = iterated.find(m_owner->return_to_game_n);
    }
    if (entry != iterated.end() && entry->first != kInventoryRecords) {
        ApplyIteratedRecords(&entry->second);
    }
    if (const auto items = iterated.find(kInventoryRecords); items != iterated.end()) {
        ApplyInventoryRecords(&items->second);
    }
}

// Each record advances every object of its type in this room and is then spent; a record
// whose type has no object here waits.
void CFindObject::ApplyIteratedRecords(std::map<std::string, std::pair<int32_t, int32_t>>* records) {
    const std::vector<CWorldObject*> objects = ObjectsOfThisGame();
    for (auto record = records->begin(); record != records->end();) {
        bool handled = false;
        for (CWorldObject* object : objects) {
            const THidingObjectDesc* desc = object->GetDescriptor();
            if (desc == nullptr || desc->type != record->first) {
                continue;
            }
            handled = true;
            object->stateIndex = StateBeforeAdvance(object->stateIndex, record->second);
            object->AdvanceState(false);
        }
        record = handled ? records->erase(record) : std::next(record);
    }
}

int CFindObject::StateBeforeAdvance(int state, std::pair<int32_t, int32_t> record) {
    const auto [count, special] = record;
    if (count < 2 || special != 0) {
        return special > 0 ? special + count - 2 : state;
    }
    return state + count - 1;
}

// An item of the location's inventory takes its record's count once: its state index grows by
// the count up to the item's last state, and the record is spent. An item already moved past
// its last state (spent) is not taken back into it. Records of items not held wait.
void CFindObject::ApplyInventoryRecords(std::map<std::string, std::pair<int32_t, int32_t>>* records) {
    CInventoryItemStore* store = CurrentItemStore();
    if (store == nullptr) {
        return;
    }
    for (auto record = records->begin(); record != records->end();) {
        InventoryItem* item = store->FindInventoryItem(record->first, CInventoryItemStore::kMainList);
        if (item == nullptr) {
            ++record;
            continue;
        }
        item->value3 = std::max(item->value3, std::min(item->value3 + record->second.first,
                                                       ItemLastState(record->first)));
        record = records->erase(record);
    }
}
