#include "core/engine/vector.h"

#include <bit>
#include <cmath>
#include <cstdint>

float InvSqrt(float v) {
    const float y = std::bit_cast<float>(0x5F3759DF - (std::bit_cast<int32_t>(v) >> 1));
    return y * (1.5f - 0.4999f * v * y * y);
}

float hgeVector::Length() const {
    return std::sqrt(Dot(*this));
}

hgeVector& hgeVector::Normalize() {
    // InvSqrt(0) is large but finite, so the zero vector stays zero.
    const float r = InvSqrt(Dot(*this));
    x *= r;
    y *= r;
    return *this;
}

float hgeVector::Angle(const hgeVector* v) const {
    if (v == nullptr) {
        return std::atan2(y, x);
    }
    hgeVector a = *this;
    hgeVector b = *v;
    a.Normalize();
    b.Normalize();
    // The approximate normalisation can push the dot product just past 1, where acos gives
    // NaN: two vectors of one direction would have no angle between them.
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, a.Dot(b))));
}

hgeVector& hgeVector::Rotate(float a) {
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
    return *this;
}
