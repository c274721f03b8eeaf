// The world-object manager: every world object of the program, grouped into fields of the
// games that own them; the object descriptions and resources of the current location and of
// the global instruments, and the global objects. Objects leave play in a deferred way, so
// none is deleted while a frame still walks over it.
// Files: world_object_manager.cpp (fields, creation, lookups), world_object_frame.cpp
// (update, drawing, picking, deletion), object_descriptions.cpp (loading and emptying).
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/vector.h"
#include "data/records/scene_desc.h"

class CBaseGame;
class CWorldObject;
class CXDialog;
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

// The view shows the objects of that sub-object key.
[[nodiscard]] bool SubViewShows(const SubViewRecord* subView, int subObject);

// A rectangle of a scene whose objects belong to one game (or to none).
struct WorldField {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    int fieldId = 0;
    std::set<CWorldObject*> objects;  // owned
    CBaseGame* owner = nullptr;

    // Edges included.
    [[nodiscard]] bool Contains(float x, float y) const;
};

class CWorldObjectManager {
public:
    // What it holds is freed by Clear, which the hidden-object screen calls when it shuts
    // down: at exit the services that Clear uses may already be gone.
    CWorldObjectManager() = default;
    ~CWorldObjectManager() = default;
    CWorldObjectManager(const CWorldObjectManager&) = delete;
    CWorldObjectManager& operator=(const CWorldObjectManager&) = delete;

    // Fields.
    WorldField* AddField(const TWorldField& worldField, CBaseGame* game);
    // The first field (by id) holding the point, owned by game when one is given.
    [[nodiscard]] WorldField* FindFieldAt(float x, float y, CBaseGame* game);
    // The first field of oldGame goes to newGame; false when either is null.
    bool ReplaceGame(CBaseGame* oldGame, CBaseGame* newGame);

    // Kinds: 0 sprite, 1 animated, 2 match-3 tile (through the maker the mini-games give),
    // 3 movie (loopMovie kept); null for no name or field, an unknown or missing
    // description, another kind, or a failed load.
    CWorldObject* CreateObject(const char* name, int kind, WorldField* field, int layer, int loopMovie);
    CWorldObject* CreateObjectAt(const char* name, float x, float y, CBaseGame* game);

    // Leaving play. The object leaves its field; it is deleted by the next update.
    void UnregisterObject(CWorldObject* object);
    // immediate: as UnregisterObject; else it vanishes first and is drawn until it is gone.
    void RemoveObject(CWorldObject* object, bool immediate);
    // Destroyed by the next update.
    void DeferDestroy(CWorldObject* object);
    // Deleted at once when a field holds it.
    void DestroyObject(CWorldObject* object);
    // The objects no other object hides (link id -1) of the game's fields, of all for null.
    void DestroyUnlinkedObjects(const CBaseGame* game);
    void DestroyAllObjects();
    // The game's fields and their objects are deleted, unless it is one of the hand-over pair.
    void UnregisterGame(CBaseGame* game);
    void DetachGameEmitters(CBaseGame* game);
    // Of the game's fields (all fields for null).
    void LoadGameObjectSprites(CBaseGame* game);
    // Every object of the game (all for null) takes its last state index; none of its steps
    // run (no sound, no effect).
    void UpdateStateCounters(CBaseGame* game);
    // The game's objects (all for null) whose description name is among the collected parts
    // of a global object leave play: a part is collected once, in whichever scene.
    void ResetGameObjects(const CBaseGame* game, const std::map<std::string, std::set<std::string>>& collected);

    // Lookups among the registered objects (fields by id, objects by address).
    [[nodiscard]] CWorldObject* FindObjectById(int key) const;
    [[nodiscard]] CWorldObject* FindObjectByGroupId(int key) const;
    void CollectUnlinkedObjects(std::set<CWorldObject*>& out) const;
    void CollectObjectsByLinkId(int key, std::set<CWorldObject*>& out) const;
    // Of the game's fields, or of all for null; false for an empty text or none found.
    bool FindObjectsByType(const std::string& type, std::vector<CWorldObject*>& out, const CBaseGame* game) const;
    bool FindGameObjectsByName(const std::string& name, std::vector<CWorldObject*>& out,
                               const CBaseGame* game) const;
    bool FindObjectsByDesc(const THidingObjectDesc* desc, std::vector<CWorldObject*>& out) const;
    [[nodiscard]] CWorldObject* FindRegisteredObject(const void* pointer) const;
    [[nodiscard]] bool IsRegisteredObject(const void* pointer) const;
    [[nodiscard]] const TGlobalObject* FindGlobalObjectOf(const CWorldObject* object) const;
    // Null for a null or unknown text.
    [[nodiscard]] THidingObjectDesc* FindObjectDesc(const char* name) const;
    [[nodiscard]] THidingObjectDesc* FindObjectDescByType(const char* type) const;
    // The named sprite of the location's / the global resources; null for no name or none.
    [[nodiscard]] hgeSprite* GetObjectSprite(const char* name) const;
    [[nodiscard]] hgeSprite* GetGlobalSprite(const char* name) const;
    [[nodiscard]] static bool IsObjectPanelShown();

    // Each frame (world_object_frame.cpp).
    void UpdateObjects(float dt);
    // The objects of the game's fields (all for null) by layer; alphaCap, when given, caps
    // the alpha each is drawn with.
    void RenderObjects(CBaseGame* game, std::optional<int> alphaCap = std::nullopt);
    // The topmost object of the game under a screen point, in the reverse drawing order.
    [[nodiscard]] CWorldObject* PickObjectAt(const hgeVector& point, CBaseGame* game);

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
    std::set<CWorldObject*> drawOnce;
    std::map<int, WorldField> fields;
    std::set<CWorldObject*> toDelete;
    std::set<CWorldObject*> toDestroy;
    std::set<CWorldObject*> vanishing;
    // The game whose field a vanishing object left: its end takes the object with it.
    std::map<CWorldObject*, const CBaseGame*> vanishingOwners;
    std::vector<TGlobalObject> globalObjects;
    std::map<std::string, std::string> partToGlobal;
    bool drawHiddenType1 = false;
    std::set<CWorldObject*> allObjects;
    int fieldCounter = 0;
    // The match-3 tile lives with the mini-games, above this layer: they register its maker.
    CWorldObject* (*match3TileMaker)() = nullptr;
    std::string currentLocation;

private:
    // Objects drawn (or picked) in a field, by layer in listing order.
    using LayerList = std::map<int, std::vector<CWorldObject*>>;
    void ListByLayer(WorldField& field, LayerList* layers, std::vector<CWorldObject*>* vanishingEffects,
                     bool forDrawing) const;
    [[nodiscard]] bool SkipsFieldOf(const CBaseGame* owner) const;
    // Calls visit for every registered object (fields by id, objects by address).
    template <class Visit>
    void ForEachRegistered(Visit visit) const {
        for (const auto& [id, field] : fields) {
            for (CWorldObject* object : field.objects) {
                visit(object);
            }
        }
    }
    [[nodiscard]] CWorldObject* FindRegistered(int CWorldObject::*member, int key) const;
    bool CollectObjects(std::vector<CWorldObject*>& out, const CBaseGame* game,
                        bool (*matches)(const CWorldObject&, const std::string&), const std::string& text) const;
    // Every set and table that may name the object forgets it, so that none refers to it
    // once it is deleted.
    void ForgetObject(CWorldObject* object);
    void DeleteObject(CWorldObject* object);
    void DeletePending();
    void DestroyPending();

    void ClearLocation();
    void ClearInstruments();
    // The description's sprites looked up in its resources, and its states' light flashes.
    static void BindDescriptionResources(THidingObjectDesc* desc, hgeResourceManager* rm);
    // Into the target map; a later description of the same name or type replaces (and
    // frees) the earlier one.
    void StoreDescription(THidingObjectDesc* desc, bool global);
};

// The "subsublocation_dlg" dialog when it is the only open modal dialog; else null.
[[nodiscard]] CXDialog* GetOpenSubSubLocationDialog();

// Built before start-up; lives for the whole run.
extern CWorldObjectManager g_worldObjectManager;
// Emitters that the find game attaches to objects; the sprite kind updates and draws them.
extern std::map<const CWorldObject*, int> g_attachedEmitters;
// The open sub-location view, null when none.
extern const SubViewRecord* g_currentSubView;
// The loading screen's progress: the description loading shows its share in
// g_descriptionProgress, out of 75 - g_loadProgressBase + g_loadProgressStart.
// The location-load thread writes them while the loading screen reads them.
extern std::atomic<float> g_descriptionProgress;
extern std::atomic<float> g_loadProgressBase;
extern std::atomic<float> g_loadProgressStart;
