// The world-object manager: the object descriptions and resources of the current location
// and of the global instruments, the global objects, and the objects leaving play.
// Loading and emptying the descriptions is in object_descriptions.cpp.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/records/scene_desc.h"

class CWorldObject;
class hgeResourceManager;
class hgeSprite;
struct THidingObjectDesc;

// The sub-location view that is open over the scene: its objects are drawn into it.
struct SubViewRecord {
    int key = 0;  // the sub_object of the objects it shows
    float x = 0.0f, y = 0.0f;
    float width = 0.0f, height = 0.0f;
    float scale = 1.0f;
    float alpha = 255.0f;
};

class CWorldObjectManager {
public:
    // What it holds is freed by Clear, which the hidden-object screen calls when it shuts
    // down: at exit the services that Clear uses may already be gone.
    CWorldObjectManager() = default;
    ~CWorldObjectManager() = default;
    CWorldObjectManager(const CWorldObjectManager&) = delete;
    CWorldObjectManager& operator=(const CWorldObjectManager&) = delete;

    // The object leaves play; it is deleted by the manager's next update.
    void UnregisterObject(CWorldObject* object);
    // Null for a null or unknown text.
    [[nodiscard]] THidingObjectDesc* FindObjectDesc(const char* name) const;
    [[nodiscard]] THidingObjectDesc* FindObjectDescByType(const char* type) const;
    // The named sprite of the location's / the global resources; null for no name or none.
    [[nodiscard]] hgeSprite* GetObjectSprite(const char* name) const;
    [[nodiscard]] hgeSprite* GetGlobalSprite(const char* name) const;

    // Loading (object_descriptions.cpp): the global resources, objects and instruments.
    void LoadGlobalObjects();
    bool LoadGlobalObjectList(const char* listFile);
    // The description files listed under "Objects" into the instruments (global) or the
    // location maps; true when the target map is not empty afterwards.
    bool LoadDescriptionList(const char* listFile, bool global);
    void LoadDescriptions(const std::vector<std::string>& files, bool global);
    // Nothing for the list that is loaded already.
    void LoadLocationObjects(const char* listFile, const char* defaultRes, const char* preferredRes);
    void PreCacheSprites(const char* listFile);
    // Everything loaded, the preloaded sprites and the pending object sets; the objects in
    // those sets are not deleted here.
    void Clear();

    std::list<std::pair<uint32_t, hgeSprite*>> preloadedSprites;
    hgeResourceManager* resources = nullptr;  // owned
    std::map<std::string, THidingObjectDesc*> descByName;  // owned
    std::map<std::string, THidingObjectDesc*> descByType;
    std::map<std::string, THidingObjectDesc*> instruments;  // owned
    std::vector<THidingObjectDesc*> locationDescs;  // in load order, global ones too
    hgeResourceManager* globalResources = nullptr;  // owned
    std::set<CWorldObject*> toDelete;
    std::set<CWorldObject*> toDestroy;
    std::set<CWorldObject*> vanishing;
    std::vector<TGlobalObject> globalObjects;
    std::map<std::string, std::string> partToGlobal;
    std::string currentLocation;

private:
    void ClearLocation();
    void ClearInstruments();
    // The description's sprites looked up in its resources, and its states' light flashes.
    static void BindDescriptionResources(THidingObjectDesc* desc, hgeResourceManager* rm);
    // Into the target map; a later description of the same name or type replaces (and
    // frees) the earlier one.
    void StoreDescription(THidingObjectDesc* desc, bool global);
};

// Built before start-up; lives for the whole run.
extern CWorldObjectManager g_worldObjectManager;
// Emitters that the find game attaches to objects; the sprite kind updates and draws them.
extern std::map<const CWorldObject*, int> g_attachedEmitters;
// The open sub-location view, null when none.
extern const SubViewRecord* g_currentSubView;
// The loading screen's progress: the description loading shows its share in
// g_descriptionProgress, out of 75 - g_loadProgressBase + g_loadProgressStart.
extern float g_descriptionProgress;
extern float g_loadProgressBase;
extern float g_loadProgressStart;
