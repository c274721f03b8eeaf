// A level record of the physics mode as the dialogs' tests list them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "scenes/physics_level_list.h"

inline CPhysicsLevel PhysicsLevel(uint8_t flag, int32_t number, int32_t group, std::string name, std::string title) {
    CPhysicsLevel level;
    level.flag = flag;
    level.number = number;
    level.group = group;
    level.name = std::move(name);
    level.title = std::move(title);
    return level;
}
