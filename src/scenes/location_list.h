// The game's locations (levels) in play order, read from "Data/Scripts/Game/Maps.xml", and
// the global map's description.
#pragma once

#include <string>
#include <vector>

#include "data/records/global_map_desc.h"

struct TLevel {
    std::string name;
    bool mini_game = false;
};

class CLocationList {
public:
    // The levels from "Levels"/"Level" (read through the file-system module), then the global
    // map from "Data/Maps/Global_Map_Locations.xml"; the result is the global map's.
    bool Load(const char* path);
    [[nodiscard]] const TGlobalMapDesc& GetGlobalMap() const { return globalMap; }
    // Null when the list is empty.
    [[nodiscard]] const TLevel* GetFirstLevel() const;
    // Byte-exact comparison; null when no level has the name.
    [[nodiscard]] const TLevel* FindLevel(const std::string& name) const;
    // The level after the named one; the first for an empty name; else empty.
    [[nodiscard]] std::string GetNextLevelName(const std::string& name) const;
    // The level before the named one; empty for the first and for unknown names.
    [[nodiscard]] std::string GetPreviousLevelName(const std::string& name) const;

    std::vector<TLevel> levels;
    TGlobalMapDesc globalMap;

private:
    bool LoadLevels(const char* path);
};

// Built before start-up; loaded once by start-up.
extern CLocationList g_locationList;
