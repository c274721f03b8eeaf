/*
 * Turns the player's current level into what the map shows for it: background, arrow position,
 * title and movie. The lookups share FindLevelRecord, which picks a record from one list of
 * g_globalMapDesc, and each supplies its own fallback when that gives null. LoadGlobalMapDesc has
 * to fill the description first, and CopyMapRoom sets the room picture that serves as the
 * background's fallback.
 */
#include "dialogs/global_map_levels.h"

#include "core/engine/resource_manager.h"
#include "data/binding/document_loader.h"
#include "dialogs/player_progress.h"
#include "scenes/wide_text.h"

namespace {

// Null without a profile, for an empty list and when no record holds the level.
const TElementGlobalMap* FindLevelRecord(const std::vector<TElementGlobalMap>& list) {
    const TProfileProgress* progress = CurrentPlayerProgress();
    if (progress == nullptr || list.empty()) {
        return nullptr;
    }
    const TLocationState* state = progress->FindLocationState(progress->currentLevel);
    if (state == nullptr) {
        return &list.front();
    }
    // Both ends of a range count and the first match wins: with ranges 1..5 and 5..9, level 5
    // takes the first record. A level in a gap between ranges falls through to null.
    for (const TElementGlobalMap& record : list) {
        if (record.min_level <= state->gameNumber && state->gameNumber <= record.max_level) {
            return &record;
        }
    }
    return nullptr;
}

}  // namespace

bool LoadGlobalMapDesc(const char* path) {
    return LoadXmlWithPackFallback(path, "Global_Map_Desc", &g_globalMapDesc);
}

// Dereferences resources unchecked, so the caller must pass a manager. It leaves g_mapRoomIndex
// and g_mapResourceManager as they were.
void CopyMapRoom(const TGlobalMapDesc& room, hgeResourceManager* resources) {
    g_mapRoomBackName = room.back_sprite;
    g_mapRoomDesc = room.map_desc;
    g_mapRoomEntries = room.location;
    g_mapRoomId = room.room_id;
    g_mapRoomTransitions = room.transitions;
    g_mapRoomBackSprite = resources->GetSprite(room.back_sprite.c_str());
}

int CurrentMapLevel() {
    const TProfileProgress* progress = CurrentPlayerProgress();
    if (progress == nullptr || progress->currentLevel < 0) {
        return -1;
    }
    const TLocationState* state = progress->FindLocationState(progress->currentLevel);
    return state != nullptr ? state->gameNumber : -1;
}

hgeSprite* GetLevelBackgroundSprite() {
    const TElementGlobalMap* record = FindLevelRecord(g_globalMapDesc.BackGrounds);
    if (record == nullptr || g_mapResourceManager == nullptr) {
        return g_mapRoomBackSprite;
    }
    // The level ranges are the game's, the sprites each location's: a location without the
    // range's picture shows its room's own.
    hgeSprite* sprite = g_mapResourceManager->GetSprite(record->back_spt.c_str());
    return sprite != nullptr ? sprite : g_mapRoomBackSprite;
}

hgeVector GetArrowPosition() {
    const TElementGlobalMap* record = FindLevelRecord(g_globalMapDesc.Arrow_Pos);
    // Without a record the arrow goes far to the left of and above the origin instead of to a real
    // map position.
    return record != nullptr ? record->pos : hgeVector(-1000.0f, -1000.0f);
}

std::wstring GetCurrentLevelTitle() {
    const TElementGlobalMap* record = FindLevelRecord(g_globalMapDesc.Level_Text);
    return record != nullptr ? DecodeUtf8(record->text) : std::wstring();
}

std::string GetMapMovieName() {
    const TElementGlobalMap* record = FindLevelRecord(g_globalMapDesc.Movies);
    return record != nullptr ? record->text : std::string();
}
