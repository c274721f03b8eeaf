// Loading the object descriptions, resources and global objects of the world-object manager.
#include <algorithm>

#include "core/data_files.h"
#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/object_descriptions.h"
#include "game/sprite_cache.h"
#include "game/state_resources.h"
#include "game/world_object_manager.h"
#include "services/media/lightning_effect.h"
#include "services/media/particle_manager.h"

namespace {

constexpr const char* kInstrumentsRes = "Data/Scripts/Objects/Instruments.res";
constexpr const char* kGlobalObjectList = "Data/Scripts/Objects/global_objects.xml";
constexpr const char* kInstrumentsList = "Data/Scripts/Objects/Instruments.xml";

// The format must hold exactly one %s, which name fills. While the engine interface is null the
// message is dropped.
void Log(const char* format, const char* name) {
    if (g_hge != nullptr) {
        g_hge->System_Log(format, name);
    }
}

// The texts of the "Object" children of the document's "Objects" element, read through
// the file system; false when the file cannot be read or has no "Objects".
bool ReadObjectList(const char* listFile, std::vector<std::string>* names) {
    if (listFile == nullptr || *listFile == '\0') {
        return false;
    }
    TiXmlDocument document;
    // The list is taken from the file system only, whereas LoadGlobalObjectList opens the files a
    // list names with the disk tried first.
    if (!LoadXmlDocument(&document, listFile, XmlSource::kVfsOnly)) {
        Log("Objects: the list %s cannot be read", listFile);
        return false;
    }
    const TiXmlElement* list = document.FirstChildElement("Objects");
    if (list == nullptr) {
        Log("Objects: the list %s has no <Objects>", listFile);
        return false;
    }
    for (const TiXmlElement* item = list->FirstChildElement("Object"); item != nullptr;
         item = item->NextSiblingElement("Object")) {
        // An empty <Object/> has a null text, and building a std::string from null is undefined
        // behaviour, so such entries are passed over.
        if (item->GetText() != nullptr) {
            // Texts are appended in document order with duplicates kept. The order decides which
            // of two descriptions with the same name is stored last.
            names->emplace_back(item->GetText());
        }
    }
    return true;
}

// Reads the whole file only to learn whether that works, then frees the buffer at once. The buffer
// belongs to the file system, so VfsFreeFile must release it rather than delete.
bool FileReadable(const char* path) {
    char* data = VfsReadFile(path);
    if (data == nullptr) {
        return false;
    }
    VfsFreeFile(data);
    return true;
}

// The keys are hashes of the names held at this moment. Whoever changes a sprite name in a loaded
// description must run this again, or the key goes on standing for the old name.
void ComputeCacheKeys(THidingObjectDesc* desc) {
    desc->sprite_key = hgeResourceManager::HashName(desc->sprite.c_str());
    for (TStateHidingObjDesc& state : desc->states) {
        state.sprite_key = hgeResourceManager::HashName(state.sprite.c_str());
        state.over_sprite_key = hgeResourceManager::HashName(state.over_sprite.c_str());
        state.mask_sprite_key = hgeResourceManager::HashName(state.mask_sprite.c_str());
        state.mask_sprite_second_key = hgeResourceManager::HashName(state.mask_sprite_second.c_str());
    }
}

// Searches by pointer, not by key, because one description can sit under its name in one map and
// under its type in another. The cost is linear in the size of the map.
bool Names(const std::map<std::string, THidingObjectDesc*>& map, const THidingObjectDesc* desc) {
    return std::any_of(map.begin(), map.end(), [desc](const auto& entry) { return entry.second == desc; });
}

}  // namespace

// On failure desc may already be partly filled by ReadXml, so the caller should discard it, as
// LoadDescriptions does. Ownership stays with the caller in either case.
bool LoadObjectDescriptor(const char* file, THidingObjectDesc* desc) {
    if (file == nullptr || desc == nullptr) {
        return false;
    }
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(&document, file, nullptr, XmlSource::kVfsOnly);
    if (root == nullptr) {
        Log("Objects: the description %s cannot be read; it is skipped", file);
        return false;
    }
    ReadXml(root, desc);
    // Either picture source is enough: a description with a name and an animation but no sprite
    // passes, while one with a sprite but no name is refused, since the name is the key it is
    // stored under.
    if (desc->name.empty() || (desc->sprite.empty() && desc->animation.empty())) {
        Log("Objects: the description %s has no name, or neither sprite nor animation; it is skipped", file);
        return false;
    }
    // This has to follow ReadXml, which supplies the names that are hashed.
    ComputeCacheKeys(desc);
    return true;
}

// The resource manager is made first because LoadDescriptions skips every description while
// globalResources is null. The result of the global object list is not tested, so an unreadable
// list leaves globalObjects empty and the instruments are still loaded.
void CWorldObjectManager::LoadGlobalObjects() {
    delete globalResources;
    globalResources = new hgeResourceManager(kInstrumentsRes, false);
    globalObjects.clear();
    partToGlobal.clear();
    LoadGlobalObjectList(kGlobalObjectList);
    // With an unreadable list or no instrument held afterwards, the manager is emptied as a whole,
    // location included.
    if (!LoadDescriptionList(kInstrumentsList, true)) {
        Clear();
    }
}

bool CWorldObjectManager::LoadGlobalObjectList(const char* listFile) {
    std::vector<std::string> files;
    if (!ReadObjectList(listFile, &files)) {
        return false;
    }
    for (const std::string& file : files) {
        TiXmlDocument document;
        // No root name is passed, so any root is accepted here and the name is tested below. One
        // bad file is logged and skipped without ending the list.
        const TiXmlElement* root = LoadXmlRoot(&document, file.c_str(), nullptr, XmlSource::kDiskFirst);
        if (root == nullptr || root->ValueStr() != "global_object") {
            Log("Objects: %s is not a global object; it is skipped", file.c_str());
            continue;
        }
        TGlobalObject object;
        ReadXml(root, &object);
        for (const std::string& part : object.parts) {
            // A part listed by two global objects belongs to the one read last. The name is copied
            // here, before the object is moved into globalObjects below.
            partToGlobal[part] = object.name;
        }
        globalObjects.push_back(std::move(object));
    }
    return true;
}

bool CWorldObjectManager::LoadDescriptionList(const char* listFile, bool global) {
    std::vector<std::string> files;
    if (!ReadObjectList(listFile, &files)) {
        return false;
    }
    LoadDescriptions(files, global);
    // The answer tells whether the target map holds anything now, not whether this list added to
    // it: if every listed file is skipped but earlier instruments remain, it is still true.
    return global ? !instruments.empty() : !descByName.empty();
}

void CWorldObjectManager::LoadDescriptions(const std::vector<std::string>& files, bool global) {
    // The share of the progress scale left to the descriptions. With a base of 40 and a start of
    // 10 it is 75 - 40 + 10 = 45.
    const float range = 75.0f - g_loadProgressBase + g_loadProgressStart;
    g_descriptionProgress = 0.0f;
    // Drops pointers only. The descriptions belong to the maps, which free them in
    // StoreDescription, ClearLocation or ClearInstruments.
    locationDescs.clear();
    hgeResourceManager* rm = global ? globalResources : resources;
    for (size_t done = 0; done < files.size(); ++done) {
        auto* desc = new THidingObjectDesc;
        if (!LoadObjectDescriptor(files[done].c_str(), desc)) {
            delete desc;
        } else if (rm == nullptr) {
            // Freed at once: kept in the load-order list alone, where no map owns it, it would
            // never be freed.
            Log("Objects: no resources for the description %s; it is skipped", files[done].c_str());
            delete desc;
        } else {
            locationDescs.push_back(desc);
            BindDescriptionResources(desc, rm);
            StoreDescription(desc, global);
        }
        // done counts the files before this one, so with a range of 45 and four files the values
        // are 0, 11.25, 22.5 and 33.75. The division is safe from zero because the loop does not
        // run for an empty list.
        g_descriptionProgress = range / 100.0f * (static_cast<float>(done) / static_cast<float>(files.size()) * 100.0f);
    }
}

void CWorldObjectManager::BindDescriptionResources(THidingObjectDesc* desc, hgeResourceManager* rm) {
    // An empty name means the description has no such picture and gives null without asking the
    // resource manager. rm must not be null, which LoadDescriptions checks before calling.
    auto sprite = [rm](const std::string& name) { return name.empty() ? nullptr : rm->GetSprite(name.c_str()); };
    desc->silhouette_sprite = sprite(desc->sprite_silhouette);
    desc->panel_sprite = sprite(desc->left_gui_norm_spt);
    desc->panel_back_sprite = sprite(desc->left_gui_back_spt);
    desc->override_sprite = sprite(desc->mask_sprite);
    for (TStateHidingObjDesc& state : desc->states) {
        state.light_flash = g_lightning.AddFlash(state.LightTypeTemplate.c_str(), state.LightDelta.x,
                                                 state.LightDelta.y);
        if (state.light_flash != nullptr) {
            hgeSprite* light = sprite(state.spritelight);
            // A state whose light sprite is unnamed or not found lights up with the sprite in its
            // own sprite_slot instead.
            state.light_flash->sprite = light != nullptr ? light : state.sprite_slot;
        }
        state.drag_sprite = sprite(state.sprite_drag);
        state.second_state_sprite = sprite(state.sprite_second_state);
    }
}

// Takes ownership of desc by entering it in the maps. A location description goes under both its
// name and its type, an instrument under its name alone.
void CWorldObjectManager::StoreDescription(THidingObjectDesc* desc, bool global) {
    // A set, because the same earlier description can be pushed out of the name map and the type
    // map in one call and must be freed only once.
    std::set<THidingObjectDesc*> replaced;
    auto store = [desc, &replaced](std::map<std::string, THidingObjectDesc*>* map, const std::string& key) {
        // For a new key operator[] first makes a null entry, so earlier is null and nothing counts
        // as replaced.
        THidingObjectDesc* earlier = std::exchange((*map)[key], desc);
        if (earlier != nullptr && earlier != desc) {
            replaced.insert(earlier);
        }
    };
    if (global) {
        store(&instruments, desc->name);
    } else {
        store(&descByName, desc->name);
        store(&descByType, desc->type);
    }
    // A replaced description is freed once no map names it any more.
    for (THidingObjectDesc* earlier : replaced) {
        // Suppose "lamp" of type "light" is replaced by a "lamp" of type "fire": the old one is
        // still reachable through descByType["light"], so it stays alive until that entry is
        // replaced or cleared too.
        if (!Names(descByName, earlier) && !Names(descByType, earlier) && !Names(instruments, earlier)) {
            // Taken out of the load-order list before it is freed, so the list keeps no dangling
            // pointer.
            std::erase(locationDescs, earlier);
            DeleteDescription(earlier);
        }
    }
}

void CWorldObjectManager::LoadLocationObjects(const char* listFile, const char* defaultRes,
                                              const char* preferredRes) {
    // Asking for the location that is already loaded changes nothing. The comparison is by text,
    // so another spelling of the same path loads it again.
    if (listFile == nullptr || currentLocation == listFile) {
        return;
    }
    ClearLocation();
    const bool preferred = preferredRes != nullptr && FileReadable(preferredRes);
    resources = new hgeResourceManager(preferred ? preferredRes : defaultRes, true);
    // The name serves the early return above. ClearLocation leaves it alone, while Clear empties
    // it so that the same list can be loaded afresh.
    currentLocation = listFile;
    LoadDescriptionList(listFile, false);
}

// The listed texts are taken as sprite names here, not as description files. Each is looked up for
// the effect of GetObjectSprite, and a null result is only logged.
void CWorldObjectManager::PreCacheSprites(const char* listFile) {
    std::vector<std::string> names;
    if (!ReadObjectList(listFile, &names)) {
        return;
    }
    for (const std::string& name : names) {
        if (GetObjectSprite(name.c_str()) == nullptr) {
            Log("Objects: the sprite %s to pre-cache is not in the location's resources", name.c_str());
        }
    }
}

void CWorldObjectManager::ClearLocation() {
    // Most descriptions are entered under both name and type, so the pointers are gathered in a
    // set first; deleting while walking the two maps would free them twice.
    std::set<THidingObjectDesc*> owned;
    for (const auto& [name, desc] : descByName) {
        owned.insert(desc);
    }
    for (const auto& [type, desc] : descByType) {
        owned.insert(desc);
    }
    for (THidingObjectDesc* desc : owned) {
        DeleteDescription(desc);
    }
    descByName.clear();
    descByType.clear();
    // Only the pointers just freed are removed, and they are compared, not dereferenced.
    // Instruments in the same list stay.
    std::erase_if(locationDescs, [&owned](THidingObjectDesc* desc) { return owned.contains(desc); });
    delete resources;
    resources = nullptr;
}

void CWorldObjectManager::ClearInstruments() {
    // StoreDescription files an instrument under its name alone, so each is met once here and no
    // set is needed.
    for (const auto& [name, desc] : instruments) {
        std::erase(locationDescs, desc);
        DeleteDescription(desc);
    }
    instruments.clear();
    delete globalResources;
    globalResources = nullptr;
}

void CWorldObjectManager::Clear() {
    // The preloaded sprites are released first, while the resource managers still exist;
    // ClearLocation and ClearInstruments delete those below.
    for (auto& [key, sprite] : preloadedSprites) {
        ReleaseSprite(key, &sprite, 0);
    }
    preloadedSprites.clear();
    ClearLocation();
    locationDescs.clear();
    ClearInstruments();
    vanishing.clear();
    toDelete.clear();
    toDestroy.clear();
    currentLocation.clear();
    // The emitters are kept in a global map rather than in the manager, so they have to be handed
    // back to the particle manager before the map forgets them.
    for (auto& [object, emitter] : g_attachedEmitters) {
        g_particleManager.ReleaseEmitter(emitter);
    }
    g_attachedEmitters.clear();
}
