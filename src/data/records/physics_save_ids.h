// The numbers that a saved physics state gives its live bodies and joints.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "data/binding/scalar_binding.h"

// Each live object gets its own 32-bit id, counting from 1 in the order it is first
// asked for; the same object always gets the same id and none (null) is 0. Addresses do
// not fit the 32-bit ids of the saved text, so references between the saved bodies and
// joints go through one table per save.
class CPhysicsSaveIds {
public:
    [[nodiscard]] XmlId IdOf(const void* object);
    [[nodiscard]] XmlBodyId BodyIdOf(const void* object) {
        return XmlBodyId{static_cast<uint32_t>(IdOf(object))};
    }

private:
    std::unordered_map<const void*, uint32_t> ids_;
};
