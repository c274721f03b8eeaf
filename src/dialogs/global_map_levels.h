// What the global map shows by the player's current level: the current level is the current
// game of the saved state of the progress's current sub-location, and each lookup takes the
// first record of its list of "Data/Scripts/Game/GlobalMap.xml" whose min_level..max_level
// holds it. Without that saved state the first record is taken.
#pragma once

#include <string>

#include "core/engine/vector.h"
#include "data/records/global_map_desc.h"
#include "dialogs/globals.h"

class hgeResourceManager;
class hgeSprite;

inline constexpr const char* kGlobalMapDescPath = "Data/Scripts/Game/GlobalMap.xml";

// Disk first, then the packs; root "Global_Map_Desc". False, with the old content, on failure.
[[nodiscard]] bool LoadGlobalMapDesc(const char* path);
// Copies the room's keys, entries and transitions into the shared state.
void CopyMapRoom(const TGlobalMapDesc& room, hgeResourceManager* resources);

// The current level; -1 without a profile, a current sub-location or its saved state.
[[nodiscard]] int CurrentMapLevel();
[[nodiscard]] hgeSprite* GetLevelBackgroundSprite();
[[nodiscard]] hgeVector GetArrowPosition();
[[nodiscard]] std::wstring GetCurrentLevelTitle();
[[nodiscard]] std::string GetMapMovieName();
