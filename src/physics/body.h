// A rigid body of the physics engine. The engine itself is not built yet: only the pose,
// the world list, the shapes and the related bodies that the overlap tests and the tree
// drawing walk are here.
#pragma once

#include <cstdint>
#include <vector>

#include "physics/types/math.h"

struct b2Shape;
struct b2World;

struct b2Body {
    uint32_t m_flags =
        0;              // 0x01 static, 0x02 frozen, 0x04 island, 0x08 sleep, 0x10 allow sleep, 0x20 destroy
    b2Vec2 m_position;  // world position of the centre of mass
    float m_rotation = 0.0f;
    b2Mat22 m_R;  // rotation matrix of m_rotation
    b2World* m_world = nullptr;
    b2Body* m_prev = nullptr;
    b2Body* m_next = nullptr;
    b2Shape* m_shapeList = nullptr;
    int32_t m_shapeCount = 0;
    void* m_userData = nullptr;       // the physics puzzle mode keeps the body's entity here
    std::vector<b2Body*> m_children;  // bodies created with this one
};
