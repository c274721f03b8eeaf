// One simulation of the physics engine. The engine itself is not built yet: only the body
// list that the overlap tests walk is here.
#pragma once

#include <cstdint>

struct b2Body;

struct b2World {
    b2Body* m_bodyList = nullptr;
    int32_t m_bodyCount = 0;
};
