#include "hidden_object/controller/location_data.h"

#include <algorithm>
#include <cstdlib>

#include "core/data_files.h"
#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "data/binding/document_loader.h"
#include "data/records/location_desc.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/globals.h"
#include "scenes/globals.h"

namespace {

constexpr const char* kMapsFolder = "data/Maps/";
constexpr const char* kAtlasTextures[] = {"tex_001_atlas", "tex_002_atlas", "tex_003_atlas"};

std::string LocationFile(const std::string& location, const char* file) {
    return kMapsFolder + location + "/" + file;
}

// The root of main.xml read into the record; false for a missing file, a text that is not
// well-formed or a required member missing.
bool ReadLocationFile(const std::string& path, TLocation* location) {
    TiXmlDocument document(path.c_str());
    const TiXmlElement* root = LoadXmlRoot(&document, path.c_str(), nullptr, XmlSource::kVfsOnly);
    if (root == nullptr) {
        g_hge->System_Log("Location: %s cannot be read", path.c_str());
        return false;
    }
    if (!ReadXml(root, location)) {
        LogXmlReadFailure(path.c_str(), *root);
        return false;
    }
    return true;
}

// Sub-locations waiting for others start disabled whatever the file says.
void DisableDependentSubLocations(TLocation* location) {
    for (TSubLocation& sub : location->Location) {
        if (!sub.enable_dependes.empty()) {
            sub.enable_default = false;
        }
    }
}

void ReadPrompts(TLocation* location) {
    auto block = std::ranges::find(location->Players_Desc_Blocks, g_currentLocationIndex,
                                   &TPlayerBlockDesc::player_index);
    if (block == location->Players_Desc_Blocks.end() || block->Promts.empty()) {
        return;
    }
    if (!LoadXmlWithPackFallback(block->Promts.c_str(), "Promts", &block->promts, XmlSource::kVfsOnly)) {
        block->promts.clear();
    }
}

void ChooseScenePaths(TLocation* location) {
    for (TSubLocation& sub : location->Location) {
        for (TGame& game : sub.Games) {
            game.scenePath = game.path_top.empty() ? game.path : game.path_top;
        }
    }
}

// Editing previews of one sub-location are not offered.
bool NamesSubLocation(const TLocation& location, const std::string& subLocation) {
    char* end = nullptr;
    const long number = std::strtol(subLocation.c_str(), &end, 10);
    return end != subLocation.c_str() &&
           std::ranges::find(location.Location, number, &TSubLocation::n) != location.Location.end();
}

void LoadLocationWideFiles(const std::string& location) {
    g_worldObjectManager.LoadLocationObjects(LocationFile(location, "Objects.xml").c_str(),
                                             LocationFile(location, "Objects.res").c_str(),
                                             LocationFile(location, "Objects_Atlases.res").c_str());
    g_worldObjectManager.PreCacheSprites(LocationFile(location, "Pre_Cashe_Sprites.xml").c_str());
    if (hgeResourceManager* resources = g_worldObjectManager.resources) {
        for (const char* texture : kAtlasTextures) {
            static_cast<void>(resources->GetTexture(texture));
        }
    }
    g_localizationTable.Load(LocationFile(location, "Localization.xml").c_str());
}

}  // namespace

bool LoadLocationData(int type, const std::string& location, const std::string& subLocation, TLocation* out) {
    if (out != nullptr) {
        out->Location.clear();
    }
    TLocation read;
    if (!ReadLocationFile(LocationFile(location, "main.xml"), &read)) {
        return false;
    }
    DisableDependentSubLocations(&read);
    ReadPrompts(&read);
    read.TechName = location;
    if (type == kPlayLocationData) {
        ChooseScenePaths(&read);
        if (subLocation != kWholeLocation && NamesSubLocation(read, subLocation)) {
            return false;
        }
        LoadLocationWideFiles(location);
        if (out == nullptr || subLocation != kWholeLocation) {
            return false;
        }
    } else {
        read.Resources = LocationFile(location, "main.res");
    }
    if (out != nullptr) {
        *out = std::move(read);
    }
    return true;
}

TGame* FindGameDesc(std::vector<TGame>& games, int n) {
    const auto found = std::ranges::find(games, n, &TGame::n);
    return found == games.end() ? nullptr : &*found;
}

TGame* GameOfCurrentSubLocation(int number) {
    return g_currentSubLocation != nullptr ? FindGameDesc(g_currentSubLocation->Games, number) : nullptr;
}

TSubLocation* FindSubLocation(int number) {
    const auto found = std::ranges::find(g_location.Location, number, &TSubLocation::n);
    return found != g_location.Location.end() ? &*found : nullptr;
}

int GetBackgroundSprites(const TGame& game, hgeResourceManager* resources, std::vector<hgeSprite*>* out) {
    if (resources == nullptr || out == nullptr) {
        return 0;
    }
    out->clear();
    for (const std::string& name : game.Backgrounds) {
        if (hgeSprite* sprite = resources->GetSprite(name.c_str())) {
            out->push_back(sprite);
        }
    }
    return static_cast<int>(game.Backgrounds.size());
}
