/*
 * Builds the pairs game on the base find game: the name check also collects the pairs, Init judges
 * success by the search list and those pairs, and Update puts the place description back after the
 * base update.
 */
#include "hidden_object/find_game/find_pair_object.h"

#include "data/records/world_object_desc.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "hidden_object/find_game/place_description.h"

namespace {

constexpr size_t kPairSize = 2;

}  // namespace

bool CFindPairObject::Init() {
    static_cast<void>(CFindObject::Init());
    m_placeDesc = BindPlaceDescription(*this);
    return !m_searchList.empty() && !m_pairs.empty();
}

void CFindPairObject::Update(float dt) {
    CFindObject::Update(dt);
    ShowPlaceDescription(*this, m_placeDesc);
}

bool CFindPairObject::IsRegisteredGlobal(const std::string& name) {
    std::vector<CWorldObject*> objects;
    g_worldObjectManager.FindGameObjectsByName(name, objects, nullptr);
    if (objects.size() < kPairSize) {
        return false;
    }
    // Assignment replaces the list stored under this name, so checking a name again adds no
    // duplicates.
    m_pairs[name] = objects;
    return true;
}

void CFindPairObject::OnObjectFound(CWorldObject* object) {
    if (const THidingObjectDesc* desc = object != nullptr ? object->GetDescriptor() : nullptr) {
        ++m_foundCounts[desc->type];
    }
}
