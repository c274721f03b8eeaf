// Vector, matrix and box types of the physics engine. The engine itself is not built yet:
// only the fields that the data descriptions bind and the rotation that the overlap tests
// apply are here.
#pragma once

#include <cmath>

struct b2Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

// Rotation matrix by columns.
struct b2Mat22 {
    void Set(float angle) {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        clmn1 = {c, s};
        clmn2 = {-s, c};
    }

    b2Vec2 clmn1;
    b2Vec2 clmn2;
};

inline b2Vec2 b2Mul(const b2Mat22& a, const b2Vec2& v) {
    return {a.clmn1.x * v.x + a.clmn2.x * v.y, a.clmn1.y * v.x + a.clmn2.y * v.y};
}

// Axis-aligned box: lower and upper corner.
struct b2AABB {
    b2Vec2 min;
    b2Vec2 max;
};
