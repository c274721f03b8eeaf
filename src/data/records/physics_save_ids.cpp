/*
 * Assigns each new address the table size before insertion plus one: 1, 2, 3.
 */
#include "data/records/physics_save_ids.h"

XmlId CPhysicsSaveIds::IdOf(const void* object) {
    if (object == nullptr) {
        return XmlId{0};
    }
    const auto [it, added] = ids_.try_emplace(object, static_cast<uint32_t>(ids_.size() + 1));
    return XmlId{it->second};
}
