// Shape definitions: what a caller gives a body definition to describe each of its shapes.
#pragma once

#include <cstdint>

#include "physics/common/settings.h"
#include "physics/types/math.h"
#include "physics/types/shape_type.h"

struct b2MassData {
    float mass = 0.0f;
    b2Vec2 center;   // from the definition's local position, in the body frame
    float I = 0.0f;  // about center
};

struct b2ShapeDef {
    b2ShapeDef() = default;
    b2ShapeDef(const b2ShapeDef&) = default;
    b2ShapeDef& operator=(const b2ShapeDef&) = default;
    virtual ~b2ShapeDef() = default;

    // A density of 0 gives mass and inertia 0; a polygon still reports its centroid.
    void ComputeMass(b2MassData* massData) const;
    // False, with a log line naming the fault, for a definition no shape can be built from:
    // values that are not finite, a negative density, a circle without a positive radius, a
    // box without positive extents, a polygon that is not convex and counter-clockwise, has
    // fewer than 3 or more than b2_maxPolyVertices vertices, or no area.
    bool IsValid() const;

    b2ShapeType type = e_unknownShape;
    void* userData = nullptr;
    b2Vec2 localPosition;
    float localRotation = 0.0f;
    float friction = 0.2f;
    float restitution = 0.0f;
    float density = 0.0f;
    uint16_t categoryBits = 0x0001;
    uint16_t maskBits = 0xFFFF;
    int16_t groupIndex = 0;
};

struct b2CircleDef : b2ShapeDef {
    b2CircleDef() { type = e_circleShape; }

    float radius = 1.0f;
};

struct b2BoxDef : b2ShapeDef {
    b2BoxDef() { type = e_boxShape; }

    b2Vec2 extents{1.0f, 1.0f};  // half-widths
};

struct b2PolyDef : b2ShapeDef {
    b2PolyDef() { type = e_polyShape; }

    b2Vec2 vertices[b2_maxPolyVertices];  // counter-clockwise, convex
    int32_t vertexCount = 0;
};

// Area and area-weighted centre of a triangle fan from the origin over the vertices.
b2Vec2 PolyCentroid(const b2Vec2* vertices, int32_t count);
