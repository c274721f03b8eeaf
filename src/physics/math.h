// Vector, matrix and box types of the physics engine. The engine itself is not built yet:
// only the fields that the data descriptions bind are here.
#pragma once

struct b2Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

// Rotation matrix by columns.
struct b2Mat22 {
    b2Vec2 clmn1;
    b2Vec2 clmn2;
};

// Axis-aligned box: lower and upper corner.
struct b2AABB {
    b2Vec2 min;
    b2Vec2 max;
};
