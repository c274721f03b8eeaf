/*
 * Reads the ordered level list and the global map, then answers lookups by scanning the list from
 * one end. Position in the list is the play order, so neighbours are found by index.
 */
#include "scenes/location_list.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

#include "data/binding/document_loader.h"

CLocationList g_locationList;

namespace {

constexpr char kGlobalMapFile[] = "Data/Maps/Global_Map_Locations.xml";

}  // namespace

bool CLocationList::Load(const char* path) {
    // The result is dropped: without a readable level file the list is empty, yet Load can still
    // return true.
    LoadLevels(path);
    return globalMap.LoadGlobalMapLocations(kGlobalMapFile);
}

bool CLocationList::LoadLevels(const char* path) {
    // Cleared before reading, so a failed read leaves no old levels, and level pointers handed out
    // earlier become invalid.
    levels.clear();
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(&document, path, "Levels", XmlSource::kVfsOnly);
    if (root == nullptr) {
        return false;
    }
    for (const TiXmlElement* level = root->FirstChildElement("Level"); level != nullptr;
         level = level->NextSiblingElement("Level")) {
        const char* miniGame = ChildText(*level, "mini_game");
        const char* name = ChildText(*level, "name");
        if (name != nullptr) {
            levels.push_back({name, miniGame != nullptr && std::atoi(miniGame) != 0});
        }
    }
    return true;
}

const TLevel* CLocationList::GetFirstLevel() const {
    return levels.empty() ? nullptr : &levels.front();
}

const TLevel* CLocationList::FindLevel(const std::string& name) const {
    const auto found = std::find_if(levels.begin(), levels.end(), [&](const TLevel& level) { return level.name == name; });
    return found != levels.end() ? &*found : nullptr;
}

std::string CLocationList::GetNextLevelName(const std::string& name) const {
    // Written as i + 1 because size() - 1 would wrap around on an empty list.
    for (size_t i = 0; i + 1 < levels.size(); ++i) {
        if (levels[i].name == name) {
            return levels[i + 1].name;
        }
    }
    // The last level and an unknown name both end here with an empty result.
    return name.empty() && !levels.empty() ? levels.front().name : std::string();
}

std::string CLocationList::GetPreviousLevelName(const std::string& name) const {
    // With three levels i takes 2, then 1; index 0 has no predecessor.
    for (size_t i = levels.size(); i-- > 1;) {
        if (levels[i].name == name) {
            return levels[i - 1].name;
        }
    }
    return {};
}
