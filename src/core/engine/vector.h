// The 2D vector of positions, offsets and sizes.
#pragma once

#include <numbers>

// Fast approximate 1/sqrt(v): one Newton step with 0.4999, so InvSqrt(4) is about 0.4991.
// Callers rely on exactly this approximation (particle accelerations, vector angles).
[[nodiscard]] float InvSqrt(float v);

class hgeVector {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr hgeVector() = default;
    constexpr hgeVector(float _x, float _y) : x(_x), y(_y) {}

    constexpr hgeVector operator-() const { return {-x, -y}; }
    constexpr hgeVector operator+(const hgeVector& v) const { return {x + v.x, y + v.y}; }
    constexpr hgeVector operator-(const hgeVector& v) const { return {x - v.x, y - v.y}; }
    constexpr hgeVector operator*(float s) const { return {x * s, y * s}; }
    constexpr hgeVector operator/(float s) const { return {x / s, y / s}; }
    constexpr hgeVector& operator+=(const hgeVector& v) { return *this = *this + v; }
    constexpr hgeVector& operator-=(const hgeVector& v) { return *this = *this - v; }
    constexpr hgeVector& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const hgeVector& v) const = default;

    [[nodiscard]] constexpr float Dot(const hgeVector& v) const { return x * v.x + y * v.y; }
    [[nodiscard]] float Length() const;
    // Scales to about unit length through InvSqrt.
    hgeVector& Normalize();
    // Angle in radians of this vector, or between this one and v.
    [[nodiscard]] float Angle(const hgeVector* v = nullptr) const;
    // Rotates by a radians in place.
    hgeVector& Rotate(float a);
};

inline hgeVector operator*(float s, const hgeVector& v) {
    return v * s;
}

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * kPi;

inline float Distance(const hgeVector& a, const hgeVector& b) {
    return (a - b).Length();
}
