// The step the solvers run.
#pragma once

#include <cstdint>

#include "physics/common/settings.h"

struct b2TimeStep {
    // Last step's impulses are applied at the start of a step only when it moves time on: a
    // paused step (dt 0) keeps them, untouched, for the next real step.
    bool WarmStarts() const { return s_enableWarmStarting != 0 && dt > 0.0f; }

    float dt = 0.0f;
    float inv_dt = 0.0f;  // 0 when dt is 0
    int32_t iterations = 0;
};
