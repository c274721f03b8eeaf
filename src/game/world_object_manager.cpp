/*
 * Makes, finds and removes the world objects of the running games. Objects live in rectangular
 * fields, each owned by a game, and an object counts as registered while a field holds it.
 * Creation finds a description by name, builds an object of the requested kind, loads it and only
 * then puts it into a field. Removal either deletes at once or moves the object into a set of
 * vanishing or pending ones, which the frame update empties later. These paths end in
 * DeleteObject, which clears the manager's own pointers to the object before freeing it.
 */
#include "game/world_object_manager.h"

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/logical_screen.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/anim_world_object.h"
#include "game/controller_hooks.h"
#include "game/globals.h"
#include "game/movie_world_object.h"
#include "game/sprite_world_object.h"
#include "services/media/particle_manager.h"
#include "services/media/sprite_drawing.h"

CWorldObjectManager g_worldObjectManager;
// An emitter listed here is released together with its object, by ForgetObject.
std::map<const CWorldObject*, int> g_attachedEmitters;
// Set by each RenderObjects call that gets past the object panel check; null while no sub-view is
// open.
const SubViewRecord* g_currentSubView = nullptr;
std::atomic<float> g_descriptionProgress{0.0f};
std::atomic<float> g_loadProgressBase{0.0f};
std::atomic<float> g_loadProgressStart{0.0f};

namespace {

THidingObjectDesc* Find(const std::map<std::string, THidingObjectDesc*>& map, const char* key) {
    if (key == nullptr) {
        return nullptr;
    }
    const auto found = map.find(key);
    return found != map.end() ? found->second : nullptr;
}

// A missing manager, a null name and an empty name all give null without asking the resources.
hgeSprite* SpriteOf(hgeResourceManager* rm, const char* name) {
    return rm != nullptr && name != nullptr && *name != '\0' ? rm->GetSprite(name) : nullptr;
}

// Kinds 3 and 4 are made by name; the others from their description.
bool MadeByName(int kind) {
    return kind == CWorldObject::kMovieObject || kind == 4;
}

// The caller owns the new object. Null means a kind with no maker.
CWorldObject* MakeObject(int kind, int loopMovie, CWorldObject* (*match3TileMaker)()) {
    switch (kind) {
        case CWorldObject::kSpriteObject:
            return new CSpriteWorldObject;
        case CWorldObject::kAnimObject:
            return new CAnimWorldObject;
        case CWorldObject::kMovieObject: {
            auto* movie = new CMovieWorldObject;
            movie->loopMovie = loopMovie;
            return movie;
        }
        case CWorldObject::kMatch3Tile:
            // The tile class comes from the match-3 game through this function pointer; without it
            // there is nothing to build.
            if (match3TileMaker != nullptr) {
                return match3TileMaker();
            }
            if (g_hge != nullptr) {
                g_hge->System_Log("World objects: no match-3 tile can be made outside a match-3 game");
            }
            return nullptr;
        default:
            return nullptr;
    }
}

// An object without a description matches no type, not even an empty one.
bool TypeIs(const CWorldObject& object, const std::string& type) {
    const THidingObjectDesc* desc = object.GetDescriptor();
    return desc != nullptr && desc->type == type;
}

bool NameIs(const CWorldObject& object, const std::string& name) {
    const THidingObjectDesc* desc = object.GetDescriptor();
    return desc != nullptr && desc->name == name;
}

}  // namespace

bool SubViewShows(const SubViewRecord* subView, int subObject) {
    return subView != nullptr && subObject == subView->key;
}

// All four edges count as inside, so two fields that share an edge both contain a point on it, and
// FindFieldAt takes the first it meets.
bool WorldField::Contains(float x, float y) const {
    return left <= x && x <= right && top <= y && y <= bottom;
}

// The counter gives each field a fresh id. The returned pointer leads into the manager's own
// container, so it must not be used after UnregisterGame or DestroyAllObjects has erased the
// field.
WorldField* CWorldObjectManager::AddField(const TWorldField& worldField, CBaseGame* game) {
    ++fieldCounter;
    WorldField& field = fields[fieldCounter];
    field.left = static_cast<float>(worldField.rect.left);
    field.top = static_cast<float>(worldField.rect.top);
    field.right = static_cast<float>(worldField.rect.right);
    field.bottom = static_cast<float>(worldField.rect.bottom);
    field.fieldId = fieldCounter;
    field.owner = game;
    return &field;
}

// A null game accepts a field of any owner.
WorldField* CWorldObjectManager::FindFieldAt(float x, float y, CBaseGame* game) {
    for (auto& [id, field] : fields) {
        if (field.Contains(x, y) && (game == nullptr || field.owner == game)) {
            return &field;
        }
    }
    return nullptr;
}

// Passes on one field, the first that the old game owns. The result says that both games were
// given, not that a field was found.
bool CWorldObjectManager::ReplaceGame(CBaseGame* oldGame, CBaseGame* newGame) {
    if (oldGame == nullptr || newGame == nullptr) {
        return false;
    }
    for (auto& [id, field] : fields) {
        if (field.owner == oldGame) {
            field.owner = newGame;
            break;
        }
    }
    return true;
}

CWorldObject* CWorldObjectManager::CreateObject(const char* name, int kind, WorldField* field, int layer,
                                                int loopMovie) {
    // Accepts kinds 0 to 3 only. A null field, as FindFieldAt gives for a point outside every
    // field, ends here too, so CreateObjectAt need not test for it.
    if (name == nullptr || field == nullptr || kind < 0 || kind >= 4) {
        return nullptr;
    }
    THidingObjectDesc* desc = FindObjectDesc(name);
    // A movie object may go on without a description, because it loads by name.
    if (desc == nullptr && !MadeByName(kind)) {
        // Named so that a description missing from Objects.xml is found without a debugger.
        g_hge->System_Log("World objects: no object description is named \"%s\" (Objects.xml lists none); it is not made",
                          name);
        return nullptr;
    }
    CWorldObject* object = MakeObject(kind, loopMovie, match3TileMaker);
    if (object == nullptr) {
        return nullptr;
    }
    const bool loaded = MadeByName(kind) ? object->LoadByName(name) : object->SetDescriptor(desc);
    // An object that fails to load is deleted before any field knows it, so no cleanup in the
    // manager is needed.
    if (!loaded) {
        delete object;
        return nullptr;
    }
    field->objects.insert(object);
    object->kind = kind;
    // The layer argument counts only for objects made by name. For the others the description
    // decides, which is why CreateObjectAt can pass -1.
    object->layer = MadeByName(kind) ? layer : desc->layer;
    object->baseLayer = object->layer;
    return object;
}

CWorldObject* CWorldObjectManager::CreateObjectAt(const char* name, float x, float y, CBaseGame* game) {
    if (name == nullptr) {
        return nullptr;
    }
    CWorldObject* object = CreateObject(name, CWorldObject::kSpriteObject, FindFieldAt(x, y, game), -1, 0);
    if (object != nullptr) {
        object->SetPosition(x, y);
    }
    return object;
}

// The object leaves its field at once, but its memory stays until DeletePending runs in a later
// update. Until then the pointer is valid although IsRegisteredObject denies it.
void CWorldObjectManager::UnregisterObject(CWorldObject* object) {
    for (auto& [id, field] : fields) {
        if (field.objects.erase(object) != 0) {
            break;
        }
    }
    toDelete.insert(object);
}

// Immediate removal skips the vanishing effect and queues the object for deletion. Otherwise the
// object starts to vanish and lives on in the vanishing set, outside its field, where
// UpdateObjects and RenderObjects still reach it.
void CWorldObjectManager::RemoveObject(CWorldObject* object, bool immediate) {
    if (object == nullptr) {
        return;
    }
    if (immediate) {
        UnregisterObject(object);
        return;
    }
    object->Vanish();
    vanishing.insert(object);
    for (auto& [id, field] : fields) {
        if (field.objects.erase(object) != 0) {
            // The owner is noted because the object no longer has a field to tell it;
            // UnregisterGame needs it to find what a closing game left behind.
            vanishingOwners[object] = field.owner;
            break;
        }
    }
}

// Unlike UnregisterObject, this leaves the object in its field, where it still counts as
// registered until DestroyPending runs.
void CWorldObjectManager::DeferDestroy(CWorldObject* object) {
    toDestroy.insert(object);
}

void CWorldObjectManager::DestroyObject(CWorldObject* object) {
    // The check compares addresses only, so a pointer to an object already deleted is turned away
    // without being followed.
    if (object == nullptr || !IsRegisteredObject(object)) {
        return;
    }
    DeleteObject(object);
    // ForgetObject has already cleared links to this object. This second pass also clears links to
    // any others that are not registered, including ones that left their field to vanish.
    ForEachRegistered([this](CWorldObject* registered) {
        if (registered->linkedObject != nullptr && !IsRegisteredObject(registered->linkedObject)) {
            registered->linkedObject = nullptr;
        }
    });
}

void CWorldObjectManager::DestroyUnlinkedObjects(const CBaseGame* game) {
    // A deletion may take others with it: look again from the start after each.
    const auto nextUnlinked = [this, game]() -> CWorldObject* {
        for (const auto& [id, field] : fields) {
            if (game != nullptr && field.owner != game) {
                continue;
            }
            // Looks for the first object whose hide_object_mutex is -1, the same mark
            // CollectUnlinkedObjects gathers.
            const auto found = std::ranges::find(field.objects, -1, &CWorldObject::hide_object_mutex);
            if (found != field.objects.end()) {
                return *found;
            }
        }
        return nullptr;
    };
    while (CWorldObject* unlinked = nextUnlinked()) {
        DestroyObject(unlinked);
    }
}

void CWorldObjectManager::DestroyAllObjects() {
    for (auto& [id, field] : fields) {
        // DeleteObject erases the object from the field, so the loop shrinks the set until it is
        // empty.
        while (!field.objects.empty()) {
            DeleteObject(*field.objects.begin());
        }
    }
    // Objects still vanishing or waiting for the next update's deletion have left their
    // fields but are ours all the same.
    DeletePending();
    while (!vanishing.empty()) {
        DeleteObject(*vanishing.begin());
    }
    // What is still listed belongs to none of the objects deleted above, so nobody else here would
    // release it.
    for (auto& [object, emitter] : g_attachedEmitters) {
        g_particleManager.ReleaseEmitter(emitter);
    }
    g_attachedEmitters.clear();
    fields.clear();
}

void CWorldObjectManager::UnregisterGame(CBaseGame* game) {
    // During a hand-over both games keep their fields, so that their objects survive the change of
    // owner.
    if (game != nullptr && (game == g_handOverOldGame || game == g_handOverNewGame)) {
        return;
    }
    for (auto it = fields.begin(); it != fields.end();) {
        if (it->second.owner != game) {
            ++it;
            continue;
        }
        // The field is emptied before it is erased, since erasing it would only drop the pointers
        // and leak the objects. The flag makes each deletion stop the one-shot sounds too.
        while (!it->second.objects.empty()) {
            g_bulkDeleteInProgress = true;
            DeleteObject(*it->second.objects.begin());
            g_bulkDeleteInProgress = false;
        }
        it = fields.erase(it);
    }
    // What the game left vanishing would keep every later game from completing.
    std::vector<CWorldObject*> left;
    // Collected first and deleted afterwards, because DeleteObject erases from vanishingOwners and
    // would break this walk.
    for (const auto& [object, owner] : vanishingOwners) {
        if (owner == game) {
            left.push_back(object);
        }
    }
    std::ranges::for_each(left, [this](CWorldObject* object) { DeleteObject(object); });
}

void CWorldObjectManager::DetachGameEmitters(CBaseGame* game) {
    for (auto& entry : fields) {
        const auto& objects = entry.second.objects;
        if (entry.second.owner != game) {
            continue;
        }
        // The emitters are only untied from their objects, not released. Once out of the map they
        // are no longer released when ForgetObject runs for the object. Only the first field of
        // the game is handled.
        std::erase_if(g_attachedEmitters, [&objects](const auto& emitter) {
            return objects.contains(const_cast<CWorldObject*>(emitter.first));
        });
        return;
    }
}

bool CWorldObjectManager::SkipsFieldOf(const CBaseGame* owner) const {
    // The current game updates and draws its own objects while the sub-game window covers
    // the scene completely: opaque, and what it drew (the last frame's extent) spanning the
    // logical screen. Around a small window the scene stays drawn.
    const ScreenSize screen = LogicalScreenSize();
    const bool windowCoversScreen = g_drawnArea.minX <= 0.0f && g_drawnArea.minY <= 0.0f &&
                                    g_drawnArea.maxX >= static_cast<float>(screen.width) &&
                                    g_drawnArea.maxY >= static_cast<float>(screen.height);
    // The alpha must be exactly 255, so a window still fading in does not count. A null owner is
    // not skipped. Updating, drawing and sprite loading all ask this method, which keeps the three
    // in agreement.
    return g_subGameWindowAlpha == 255.0f && windowCoversScreen && owner != nullptr &&
           owner == g_controllerHooks.currentGame();
}

// Loads for the same fields that RenderObjects would draw; a null game means all of them.
void CWorldObjectManager::LoadGameObjectSprites(CBaseGame* game) {
    if (IsObjectPanelShown()) {
        return;
    }
    for (auto& [id, field] : fields) {
        if ((game == nullptr || field.owner == game) && !SkipsFieldOf(field.owner)) {
            for (CWorldObject* object : field.objects) {
                object->LoadSprites();
            }
        }
    }
}

void CWorldObjectManager::UpdateStateCounters(CBaseGame* game) {
    for (auto& [id, field] : fields) {
        if (game != nullptr && field.owner != game) {
            continue;
        }
        for (CWorldObject* object : field.objects) {
            const THidingObjectDesc* desc = object->GetDescriptor();
            // Jumps to the last state: four states give index 3. No description or an empty state
            // list gives -1, for which GetCurrentState answers null.
            object->stateIndex = desc != nullptr ? static_cast<int>(desc->states.size()) - 1 : -1;
        }
    }
}

void CWorldObjectManager::ResetGameObjects(const CBaseGame* game,
                                           const std::map<std::string, std::set<std::string>>& collected) {
    // The keys of the map play no part: a name found in any of its sets counts as collected.
    const auto isCollected = [&collected](const std::string& name) {
        return std::any_of(collected.begin(), collected.end(),
                           [&name](const auto& entry) { return entry.second.contains(name); });
    };
    for (auto& [id, field] : fields) {
        if (game != nullptr && field.owner != game) {
            continue;
        }
        for (CWorldObject* object : field.objects) {
            const THidingObjectDesc* desc = object->GetDescriptor();
            if (desc != nullptr && isCollected(desc->name)) {
                // Only queued, since erasing from the field here would upset the walk over it. The
                // object stays registered until the next DeletePending.
                toDelete.insert(object);
            }
        }
    }
}

// The pointer to member lets one search serve several id fields. The first match wins, and null
// means none.
CWorldObject* CWorldObjectManager::FindRegistered(int CWorldObject::*member, int key) const {
    for (const auto& [id, field] : fields) {
        for (CWorldObject* object : field.objects) {
            if (object->*member == key) {
                return object;
            }
        }
    }
    return nullptr;
}

// The id compared is hide_mutex_secret; the group id of the next method is receiver_mutex.
CWorldObject* CWorldObjectManager::FindObjectById(int key) const {
    return FindRegistered(&CWorldObject::hide_mutex_secret, key);
}

CWorldObject* CWorldObjectManager::FindObjectByGroupId(int key) const {
    return FindRegistered(&CWorldObject::receiver_mutex, key);
}

void CWorldObjectManager::CollectUnlinkedObjects(std::set<CWorldObject*>& out) const {
    // Cleared here because CollectObjectsByLinkId only adds to the set, which lets its callers
    // gather several keys.
    out.clear();
    CollectObjectsByLinkId(-1, out);
}

void CWorldObjectManager::CollectObjectsByLinkId(int key, std::set<CWorldObject*>& out) const {
    ForEachRegistered([&](CWorldObject* object) {
        if (object->hide_object_mutex == key) {
            out.insert(object);
        }
    });
}

bool CWorldObjectManager::CollectObjects(std::vector<CWorldObject*>& out, const CBaseGame* game,
                                         bool (*matches)(const CWorldObject&, const std::string&),
                                         const std::string& text) const {
    out.clear();
    // An empty text finds nothing, even though objects with an empty name or type would equal it.
    // The output is already cleared by then, so no old results remain.
    if (text.empty()) {
        return false;
    }
    for (const auto& [id, field] : fields) {
        if (game != nullptr && field.owner != game) {
            continue;
        }
        for (CWorldObject* object : field.objects) {
            if (matches(*object, text)) {
                out.push_back(object);
            }
        }
    }
    return !out.empty();
}

bool CWorldObjectManager::FindObjectsByType(const std::string& type, std::vector<CWorldObject*>& out,
                                            const CBaseGame* game) const {
    return CollectObjects(out, game, TypeIs, type);
}

bool CWorldObjectManager::FindGameObjectsByName(const std::string& name, std::vector<CWorldObject*>& out,
                                                const CBaseGame* game) const {
    return CollectObjects(out, game, NameIs, name);
}

bool CWorldObjectManager::FindObjectsByDesc(const THidingObjectDesc* desc,
                                            std::vector<CWorldObject*>& out) const {
    out.clear();
    if (desc == nullptr) {
        return false;
    }
    ForEachRegistered([&](CWorldObject* object) {
        // Compares the description's address, not its name.
        if (object->GetDescriptor() == desc) {
            out.push_back(object);
        }
    });
    return !out.empty();
}

// The pointer serves only as a search key and is not followed, so it may be of any origin, even
// one whose object is gone.
CWorldObject* CWorldObjectManager::FindRegisteredObject(const void* pointer) const {
    for (const auto& [id, field] : fields) {
        const auto found = field.objects.find(static_cast<CWorldObject*>(const_cast<void*>(pointer)));
        if (found != field.objects.end()) {
            return *found;
        }
    }
    return nullptr;
}

bool CWorldObjectManager::IsRegisteredObject(const void* pointer) const {
    return FindRegisteredObject(pointer) != nullptr;
}

const TGlobalObject* CWorldObjectManager::FindGlobalObjectOf(const CWorldObject* object) const {
    const THidingObjectDesc* desc = object != nullptr ? object->GetDescriptor() : nullptr;
    if (desc == nullptr) {
        return nullptr;
    }
    // Two steps: the description's name leads to the name of the global object it is part of, and
    // that name to the record. A miss in either gives null.
    const auto part = partToGlobal.find(desc->name);
    if (part == partToGlobal.end()) {
        return nullptr;
    }
    for (const TGlobalObject& global : globalObjects) {
        if (global.name == part->second) {
            return &global;
        }
    }
    return nullptr;
}

THidingObjectDesc* CWorldObjectManager::FindObjectDesc(const char* name) const {
    return Find(descByName, name);
}

THidingObjectDesc* CWorldObjectManager::FindObjectDescByType(const char* type) const {
    return Find(descByType, type);
}

// Searches only the manager's own resources; GetGlobalSprite searches only the global ones, and
// neither falls back on the other.
hgeSprite* CWorldObjectManager::GetObjectSprite(const char* name) const {
    return SpriteOf(resources, name);
}

hgeSprite* CWorldObjectManager::GetGlobalSprite(const char* name) const {
    return SpriteOf(globalResources, name);
}

// While this holds, UpdateObjects runs sounds only, and RenderObjects and LoadGameObjectSprites
// return at once.
bool CWorldObjectManager::IsObjectPanelShown() {
    return g_controllerHooks.objectPanelShown();
}
