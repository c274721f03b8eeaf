/*
 * Moves values, points and angles towards a target by speed times the engine's frame time, and
 * turns vectors into angles. The stepping functions return true while under way and false once the
 * target is written, so they can be called each frame until then. g_hge must be set before any of
 * them runs.
 */
#include "services/media/approach.h"

#include <cmath>
#include <numbers>

#include "core/engine/vector.h"
#include "core/globals.h"
#include "engine/hge.h"

namespace {


float FrameDelta() {
    return g_hge->Timer_GetDelta();
}

}  // namespace

bool ApproachValue(float* value, float target, float speed, float* overshoot) {
    const float distance = target - *value;
    if (std::fabs(distance) < 0.00001f) {
        *value = target;
        if (overshoot != nullptr) {
            *overshoot = 0.0f;
        }
        return false;
    }
    const float next = *value + distance * (FrameDelta() * speed / std::fabs(distance));
    // The product turns negative once the target is passed: from 9 to 10 with a step of 3, next is
    // 12 and (10 - 12) * 1 is -2, so the overshoot is 2.
    if ((target - next) * distance <= 0.0f) {
        if (overshoot != nullptr) {
            *overshoot = next - target;
        }
        *value = target;
        return false;
    }
    *value = next;
    return true;
}

bool ApproachValueSnap(float* value, const float* target, float speed) {
    const float distance = *target - *value;
    if (std::fabs(distance) < 0.01f) {
        *value = *target;
        return false;
    }
    const float next = *value + std::copysign(speed * FrameDelta(), distance);
    // A remainder below 1 snaps too: distance 5 with step 4.5 finishes at once.
    if (std::fabs(*target - next) < 1.0f || (*target - next) * distance <= 0.0f) {
        *value = *target;
        return false;
    }
    *value = next;
    return true;
}

bool ApproachPoint(hgeVector* point, const hgeVector* target, float speed, hgeVector* overshoot) {
    const hgeVector way = *target - *point;
    const float distance = std::sqrt(way.Dot(way));
    const float step = speed * 333.0f * FrameDelta();
    if (distance < 1.0f || step >= distance) {
        // The test avoids dividing by zero when the point is already there.
        const hgeVector next = distance > 0.0f ? *point + way * (step / distance) : *point;
        if (overshoot != nullptr) {
            *overshoot = distance < 1.0f ? hgeVector() : next - *target;
        }
        *point = *target;
        return false;
    }
    *point += way * (step / distance);
    return true;
}

bool ApproachAngle(float* angle, const float* target, float speed) {
    if (std::fabs(*angle - *target) < 0.01f) {
        *angle = *target;
        return false;
    }
    const float step = speed * FrameDelta();
    // Zero counts as a full turn, so it lies in the upper half.
    const float from = *angle == 0.0f ? kTwoPi : *angle;
    const bool decreasing = from >= kPi && *target >= kPi && *target < from;
    float next = decreasing ? from - step : from + step;
    // From 1.5 pi to 0 the angle rises, and passing two pi counts as arrival.
    const bool passed = decreasing ? next <= *target : next >= (*target > from ? *target : kTwoPi);
    // The turn stays in the upper half: a full turn wraps to 0, the lower half is raised to pi.
    if (next >= kTwoPi) {
        next = 0.0f;
    } else if (next < kPi) {
        next = kPi;
    }
    if (passed || std::fabs(next - *target) < 0.01f) {
        *angle = *target;
        return false;
    }
    *angle = next;
    return true;
}

float NormalizeAngle(float angle) {
    // Halving never brings an infinity (or NaN) within a turn.
    if (!std::isfinite(angle)) {
        return 0.0f;
    }
    while (std::fabs(angle) > kTwoPi) {
        angle *= 0.5f;
    }
    return angle < 0.0f ? angle + kTwoPi : angle;
}

float VectorAngle(float x, float y) {
    // Both signs are flipped, so (0, 1) gives -pi / 2, normalized to 1.5 pi.
    return NormalizeAngle(std::atan2(-y, -x));
}
