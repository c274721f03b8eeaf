#include "game/world_object_manager.h"

#include "core/engine/resource_manager.h"

CWorldObjectManager g_worldObjectManager;
std::map<const CWorldObject*, int> g_attachedEmitters;
const SubViewRecord* g_currentSubView = nullptr;
float g_descriptionProgress = 0.0f;
float g_loadProgressBase = 0.0f;
float g_loadProgressStart = 0.0f;

namespace {

THidingObjectDesc* Find(const std::map<std::string, THidingObjectDesc*>& map, const char* key) {
    if (key == nullptr) {
        return nullptr;
    }
    const auto found = map.find(key);
    return found != map.end() ? found->second : nullptr;
}

hgeSprite* SpriteOf(hgeResourceManager* rm, const char* name) {
    return rm != nullptr && name != nullptr && *name != '\0' ? rm->GetSprite(name) : nullptr;
}

}  // namespace

void CWorldObjectManager::UnregisterObject(CWorldObject* object) {
    toDelete.insert(object);
}

THidingObjectDesc* CWorldObjectManager::FindObjectDesc(const char* name) const {
    return Find(descByName, name);
}

THidingObjectDesc* CWorldObjectManager::FindObjectDescByType(const char* type) const {
    return Find(descByType, type);
}

hgeSprite* CWorldObjectManager::GetObjectSprite(const char* name) const {
    return SpriteOf(resources, name);
}

hgeSprite* CWorldObjectManager::GetGlobalSprite(const char* name) const {
    return SpriteOf(globalResources, name);
}
