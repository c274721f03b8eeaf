// Vector, matrix and box types of the physics engine with their arithmetic. Plain records, so
// the data descriptions bind their fields directly.
#pragma once

#include <cfloat>
#include <cmath>

// The comparison decides NaN too: it is false for a NaN on either side, so b is returned, and
// b2Min(NaN, 1) is 1 while b2Min(1, NaN) is NaN. b2Max behaves alike.
template <typename T>
inline T b2Min(T a, T b) {
    return a < b ? a : b;
}

template <typename T>
inline T b2Max(T a, T b) {
    return a > b ? a : b;
}

template <typename T>
inline T b2Clamp(T a, T low, T high) {
    // The upper bound is applied first, so low wins when the bounds cross: b2Clamp(5, 3, 1) takes
    // b2Min(5, 1) = 1, then b2Max(3, 1) = 3.
    return b2Max(low, b2Min(a, high));
}

inline float b2Abs(float a) {
    return a > 0.0f ? a : -a;
}

inline bool b2IsValid(float x) {
    return std::isfinite(x);
}

struct b2Vec2 {
    void Set(float x_, float y_) {
        x = x_;
        y = y_;
    }
    void SetZero() { Set(0.0f, 0.0f); }

    b2Vec2 operator-() const { return {-x, -y}; }
    void operator+=(const b2Vec2& v) {
        x += v.x;
        y += v.y;
    }
    void operator-=(const b2Vec2& v) {
        x -= v.x;
        y -= v.y;
    }
    void operator*=(float s) {
        x *= s;
        y *= s;
    }

    float Length() const { return std::sqrt(x * x + y * y); }

    // A vector shorter than FLT_EPSILON is left as it is and 0 returned.
    float Normalize() {
        // Returns the length from before the scaling: (3, 4) becomes (0.6, 0.8) and 5 comes back.
        // A return of 0 tells the caller that the vector has no usable direction.
        const float length = Length();
        if (length < FLT_EPSILON) {
            return 0.0f;
        }
        const float inverse = 1.0f / length;
        x *= inverse;
        y *= inverse;
        return length;
    }

    bool IsValid() const { return b2IsValid(x) && b2IsValid(y); }

    float x = 0.0f;
    float y = 0.0f;
};

inline b2Vec2 operator+(const b2Vec2& a, const b2Vec2& b) {
    return {a.x + b.x, a.y + b.y};
}

inline b2Vec2 operator-(const b2Vec2& a, const b2Vec2& b) {
    return {a.x - b.x, a.y - b.y};
}

inline b2Vec2 operator*(float s, const b2Vec2& v) {
    return {s * v.x, s * v.y};
}

// Exact comparison without tolerance, so two results of different roundings differ, and a vector
// holding NaN does not even equal itself.
inline bool operator==(const b2Vec2& a, const b2Vec2& b) {
    return a.x == b.x && a.y == b.y;
}

inline float b2Dot(const b2Vec2& a, const b2Vec2& b) {
    return a.x * b.x + a.y * b.y;
}

// Positive when b lies counter-clockwise of a: (1, 0) with (0, 1) gives 1.
inline float b2Cross(const b2Vec2& a, const b2Vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// The order of arguments sets the sign: (1, 0) with s = 1 gives (0, -1) here, but (0, 1) from the
// overload that takes s first.
inline b2Vec2 b2Cross(const b2Vec2& v, float s) {
    return {s * v.y, -s * v.x};
}

inline b2Vec2 b2Cross(float s, const b2Vec2& v) {
    return {-s * v.y, s * v.x};
}

// Works on each component by itself, so the result may equal neither argument: (1, 5) and (3, 2)
// give (1, 2).
inline b2Vec2 b2Min(const b2Vec2& a, const b2Vec2& b) {
    return {b2Min(a.x, b.x), b2Min(a.y, b.y)};
}

inline b2Vec2 b2Max(const b2Vec2& a, const b2Vec2& b) {
    return {b2Max(a.x, b.x), b2Max(a.y, b.y)};
}

inline b2Vec2 b2Abs(const b2Vec2& v) {
    return {b2Abs(v.x), b2Abs(v.y)};
}

// Matrix by columns; as a rotation, clmn1 is the turned x axis.
struct b2Mat22 {
    void Set(float angle) {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        clmn1 = {c, s};
        clmn2 = {-s, c};
    }
    void SetIdentity() {
        clmn1 = {1.0f, 0.0f};
        clmn2 = {0.0f, 1.0f};
    }
    void SetZero() {
        clmn1.SetZero();
        clmn2.SetZero();
    }

    // Neither tests for a zero determinant: callers keep their matrices regular.
    b2Mat22 Invert() const {
        // Despite its name, det holds the reciprocal of the determinant. Columns (2, 0) and (0, 4)
        // give 1/8, and the inverse has the columns (0.5, 0) and (0, 0.25).
        const float det = 1.0f / (clmn1.x * clmn2.y - clmn2.x * clmn1.y);
        return {{det * clmn2.y, -det * clmn1.y}, {-det * clmn2.x, det * clmn1.x}};
    }
    // Finds the v for which b2Mul(*this, v) equals b, by Cramer's rule, without building the
    // inverse.
    b2Vec2 Solve(const b2Vec2& b) const {
        const float det = 1.0f / (clmn1.x * clmn2.y - clmn2.x * clmn1.y);
        return {det * (clmn2.y * b.x - clmn2.x * b.y), det * (clmn1.x * b.y - clmn1.y * b.x)};
    }

    b2Vec2 clmn1;
    b2Vec2 clmn2;
};

inline b2Mat22 operator+(const b2Mat22& a, const b2Mat22& b) {
    return {a.clmn1 + b.clmn1, a.clmn2 + b.clmn2};
}

inline b2Vec2 b2Mul(const b2Mat22& a, const b2Vec2& v) {
    return {a.clmn1.x * v.x + a.clmn2.x * v.y, a.clmn1.y * v.x + a.clmn2.y * v.y};
}

// Multiplies by the transpose, which for a rotation is the inverse: it undoes b2Mul with the same
// matrix.
inline b2Vec2 b2MulT(const b2Mat22& a, const b2Vec2& v) {
    return {b2Dot(v, a.clmn1), b2Dot(v, a.clmn2)};
}

// The product applies b first, then a.
inline b2Mat22 b2Mul(const b2Mat22& a, const b2Mat22& b) {
    return {b2Mul(a, b.clmn1), b2Mul(a, b.clmn2)};
}

inline b2Mat22 b2Abs(const b2Mat22& a) {
    return {b2Abs(a.clmn1), b2Abs(a.clmn2)};
}

// Axis-aligned box: lower and upper corner.
struct b2AABB {
    bool IsValid() const {
        const b2Vec2 d = max - min;
        // A box of no size passes. The corners are tested as well because an infinite max over a
        // finite min would pass the size test.
        return d.x >= 0.0f && d.y >= 0.0f && min.IsValid() && max.IsValid();
    }

    b2Vec2 min;
    b2Vec2 max;
};
