/*
 * Turns a location's folder into a record the game can play or the editor can preview.
 * LoadLocationData reads main.xml into a local record, adds the current player block's prompts,
 * and in play mode either loads the folder's shared files or previews one game. The record is
 * moved to the caller only on success. The preview's resource manager and g_sceneBackground are
 * tied together: the background draws sprites that manager owns, so the sprites are cleared before
 * it is freed. The lookups return pointers into the records' own vectors, which hold only while
 * those vectors stay unchanged.
 */
#include "hidden_object/controller/location_data.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/data_files.h"
#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "data/binding/document_loader.h"
#include "data/records/location_desc.h"
#include "engine/hge.h"
#include "game/scene_loader.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/hud/task_list.h"
#include "scenes/globals.h"
#include "services/camera.h"
#include "services/media/scene_background.h"

namespace {

constexpr const char* kMapsFolder = "data/Maps/";
constexpr const char* kAtlasTextures[] = {"tex_001_atlas", "tex_002_atlas", "tex_003_atlas"};

// The pieces are joined as they stand: "castle" and "main.xml" give "data/Maps/castle/main.xml".
std::string LocationFile(const std::string& location, const char* file) {
    return kMapsFolder + location + "/" + file;
}

// The root of main.xml read into the record; false for a missing file, a text that is not
// well-formed or a required member missing.
bool ReadLocationFile(const std::string& path, TLocation* location) {
    TiXmlDocument document(path.c_str());
    // The root belongs to the document, so the document has to stay alive until ReadXml has copied
    // what it needs.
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

// The block is picked by g_currentLocationIndex, which ReadProgress takes from the profile, so the
// index must be set before a location is read. Without a matching block, or with an empty file
// name in it, the record stays as main.xml gave it.
void ReadPrompts(TLocation* location) {
    auto block = std::ranges::find(location->Players_Desc_Blocks, g_currentLocationIndex,
                                   &TPlayerBlockDesc::player_index);
    if (block == location->Players_Desc_Blocks.end() || block->Promts.empty()) {
        return;
    }
    // Prompts are optional: a failed read leaves an empty list instead of a partly filled one, and
    // the location still loads.
    if (!LoadXmlWithPackFallback(block->Promts.c_str(), "Promts", &block->promts, XmlSource::kVfsOnly)) {
        block->promts.clear();
    }
}

void ChooseScenePaths(TLocation* location) {
    for (TSubLocation& sub : location->Location) {
        for (TGame& game : sub.Games) {
            // path_top wins when both are given: path "a.xml" with path_top "b.xml" plays "b.xml".
            // Only play mode runs this step.
            game.scenePath = game.path_top.empty() ? game.path : game.path_top;
        }
    }
}

// The sub-location the text numbers; null when it names none.
TSubLocation* NamedSubLocation(TLocation& location, const std::string& subLocation) {
    // strtol leaves end at the start of the text when it finds no digits, so "hall" is refused
    // below instead of passing for sub-location 0. Trailing text is ignored: "12ab" means 12.
    char* end = nullptr;
    const long number = std::strtol(subLocation.c_str(), &end, 10);
    const auto found = std::ranges::find(location.Location, number, &TSubLocation::n);
    return end != subLocation.c_str() && found != location.Location.end() ? &*found : nullptr;
}

// What the edit preview of one game loaded: its resources outlive the call, since the
// background draws their pictures.
std::unique_ptr<hgeResourceManager> previewResources;

// One game of the sub-location shown for editing: its backgrounds from the location's
// resources, its size, and its scene's objects, which belong to no game.
bool PreviewGame(const TLocation& location, TSubLocation& sub, int gameNumber) {
    // The old preview goes first. Replacing previewResources directly would free sprites the
    // background still lists.
    ReleaseLocationEditResources();
    g_sceneBackground.Set(nullptr, 0.0f, 0.0f, nullptr);
    // Resources is still the path main.xml gave; LoadLocationData puts main.res in its place only
    // after the preview has succeeded.
    previewResources = std::make_unique<hgeResourceManager>(location.Resources.c_str());
    const TGame* game = FindGameDesc(sub.Games, gameNumber);
    // By now the former preview is gone, and the new resources stay loaded until the next release
    // even though the preview fails.
    if (game == nullptr) {
        return false;
    }
    static_cast<void>(GetBackgroundSprites(*game, previewResources.get(), &g_sceneBackground.extraObjects));
    g_camera.sceneWidth = game->back_width;
    g_camera.sceneHeight = game->back_height;
    // An unreadable scene is only logged: the preview still counts as made, with its backgrounds
    // and size.
    if (!LoadSceneFile(game->path.c_str(), nullptr, nullptr)) {
        g_hge->System_Log("Location edit: the scene %s cannot be read", game->path.c_str());
    }
    return true;
}

void LoadLocationWideFiles(const std::string& location) {
    g_worldObjectManager.LoadLocationObjects(LocationFile(location, "Objects.xml").c_str(),
                                             LocationFile(location, "Objects.res").c_str(),
                                             LocationFile(location, "Objects_Atlases.res").c_str());
    g_worldObjectManager.PreCacheSprites(LocationFile(location, "Pre_Cashe_Sprites.xml").c_str());
    // This manager is read only after LoadLocationObjects has run, and it can be null. The
    // textures are requested just for the effect: HGE loads a resource on its first request and
    // keeps it, so play does not pause for the atlases later.
    if (hgeResourceManager* resources = g_worldObjectManager.resources) {
        for (const char* texture : kAtlasTextures) {
            static_cast<void>(resources->GetTexture(texture));
        }
    }
    g_localizationTable.Load(LocationFile(location, "Localization.xml").c_str());
    LoadTaskActions(LocationFile(location, "task_action.xml"));
}

}  // namespace

bool LoadLocationData(int type, const std::string& location, const std::string& subLocation, int gameNumber,
                      TLocation* out) {
    // Clearing comes before anything can fail, so a caller that ignores a false answer finds no
    // sub-locations, though the other members keep their old values. Pointers into the old list,
    // such as those from FindSubLocation, dangle from here on.
    if (out != nullptr) {
        out->Location.clear();
    }
    TLocation read;
    // A location without its main.xml fails whole: an empty record has no sub-location to
    // start, and the screen would wait on it for ever.
    if (!ReadLocationFile(LocationFile(location, "main.xml"), &read)) {
        return false;
    }
    read.DisableDependentSubLocations();
    ReadPrompts(&read);
    // The folder name becomes the record's TechName. StartProgress saves it as the current level
    // name, by which ChooseLocation finds the level at the next start.
    read.TechName = location;
    if (type == kPlayLocationData) {
        ChooseScenePaths(&read);
        // kWholeLocation is tested as text before any number is parsed, so "-1" never looks for a
        // sub-location numbered -1.
        TSubLocation* sub = subLocation != kWholeLocation ? NamedSubLocation(read, subLocation) : nullptr;
        if (sub == nullptr) {
            LoadLocationWideFiles(location);
            // Success needs both the whole-location text and a record to fill. With a null out the
            // folder's files are loaded all the same, but the answer is false.
            if (out != nullptr && subLocation == kWholeLocation) {
                *out = std::move(read);
                return true;
            }
            return false;
        }
        if (!PreviewGame(read, *sub, gameNumber)) {
            return false;
        }
    }
    // Whole-location play has returned above, so its record keeps the Resources path from
    // main.xml, and that is the one LoadLocationFiles opens.
    read.Resources = LocationFile(location, "main.res");
    if (out != nullptr) {
        *out = std::move(read);
    }
    return true;
}

// Does nothing without a preview, so it may be called repeatedly.
void ReleaseLocationEditResources() {
    if (previewResources) {
        // The background's extra pictures are the preview's.
        g_sceneBackground.ClearObjects();
        previewResources.reset();
    }
}

// A linear search by the game's own number, not its position. The pointer leads into the caller's
// vector and is lost when that vector is cleared or reallocated.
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

// The returned count can exceed the size of out: three names with one missing sprite give 3 and
// two sprites. Positions in out then no longer match those in Backgrounds. The sprites stay the
// property of the resource manager.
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
