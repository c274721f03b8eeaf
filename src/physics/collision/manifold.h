// Contact manifolds and the narrow phase: one function per pair of shape kinds.
#pragma once

#include <cstdint>
#include <cstring>

#include "physics/common/settings.h"
#include "physics/types/math.h"

struct b2CircleShape;
struct b2PolyShape;

inline constexpr uint8_t b2_nullFeature = 255;

// The features that produced a contact point; Key reads the four bytes as one number, so a
// point keeps its identity (and its impulses) while the same features touch.
struct b2ContactID {
    uint32_t Key() const {
        uint32_t key = 0;
        std::memcpy(&key, this, sizeof(key));
        return key;
    }
    void SetKey(uint32_t key) { std::memcpy(this, &key, sizeof(key)); }

    uint8_t referenceFace = 0;
    uint8_t incidentEdge = 0;
    uint8_t incidentVertex = 0;
    uint8_t flip = 0;
};
static_assert(sizeof(b2ContactID) == 4);

struct b2ContactPoint {
    b2Vec2 position;          // world
    float separation = 0.0f;  // negative when penetrating
    float normalImpulse = 0.0f;
    float tangentImpulse = 0.0f;
    b2ContactID id;
};

struct b2Manifold {
    b2ContactPoint points[b2_maxManifoldPoints];
    b2Vec2 normal;  // unit, from shape 1 towards shape 2
    int32_t pointCount = 0;
};

// Each sets normal, pointCount and the points' positions, separations and ids; the impulses
// are left to the contacts.
void b2CollideCircle(b2Manifold* manifold, const b2CircleShape* circle1, const b2CircleShape* circle2);
void b2CollidePolyAndCircle(b2Manifold* manifold, const b2PolyShape* poly, const b2CircleShape* circle);
void b2CollidePoly(b2Manifold* manifold, const b2PolyShape* polyA, const b2PolyShape* polyB);
