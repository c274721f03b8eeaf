// Shapes of the physics engine. The engine itself is not built yet: only the members that
// the overlap tests read are here.
#pragma once

#include <cstdint>

#include "physics/types/math.h"
#include "physics/types/shape_type.h"

struct b2Body;

inline constexpr int b2_maxPolyVertices = 128;

// A run-time shape: a circle or a convex polygon (boxes become polygons).
struct b2Shape {
    virtual ~b2Shape() = default;

    b2Shape* m_next = nullptr;  // next shape of the same body
    b2Mat22 m_R;                // world rotation, a copy of the body's
    b2Vec2 m_position;          // world position of the circle centre or polygon centroid
    b2ShapeType m_type;
    void* m_userData = nullptr;
    b2Body* m_body = nullptr;
    float m_maxRadius = 0.0f;

protected:
    explicit b2Shape(b2ShapeType type) : m_type(type) {}
};

struct b2CircleShape : b2Shape {
    b2CircleShape() : b2Shape(e_circleShape) {}

    b2Vec2 m_localPosition;  // centre in the body frame, from the centre of mass
    float m_radius = 0.0f;
};

struct b2PolyShape : b2Shape {
    b2PolyShape() : b2Shape(e_polyShape) {}

    b2Vec2 m_localCentroid;                      // in the body frame, from the centre of mass
    b2Vec2 m_vertices[b2_maxPolyVertices] = {};  // from the centroid, already rotated
    int32_t m_vertexCount = 0;
};
