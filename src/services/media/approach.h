// Moving a value, point or angle toward a target at a speed per second of the engine's
// frame time (Timer_GetDelta), and angle helpers. Each mover returns true while still on
// the way and false once it has arrived (the value is then exactly the target).
#pragma once

#include "core/engine/vector.h"

// overshoot, when given, gets how far the last step went past the target.
bool ApproachValue(float* value, float target, float speed, float* overshoot = nullptr);
// Snaps to the target once within 1.0 of it.
bool ApproachValueSnap(float* value, const float* target, float speed);
// speed is in units of 333 per second; arrives within 1.0.
bool ApproachPoint(hgeVector* point, const hgeVector* target, float speed, hgeVector* overshoot = nullptr);
// Angles stay in the upper half turn [pi, 2 pi), 0 standing for 2 pi: a full turn wraps to 0
// and a step into the lower half is raised to pi.
bool ApproachAngle(float* angle, const float* target, float speed);

// Into [0, 2 pi]; angles beyond +-2 pi are halved until they are within; 0 for a non-finite angle.
[[nodiscard]] float NormalizeAngle(float angle);
[[nodiscard]] float VectorAngle(float x, float y);
