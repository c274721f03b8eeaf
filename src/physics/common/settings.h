// Tuning constants, global switches and the counted heap of the physics engine. Units are the
// game's: logical pixels, radians and seconds.
#pragma once

#include <cstdint>

inline constexpr float b2_pi = 3.14159265f;

// Collision and correction tolerances.
inline constexpr float b2_linearSlop = 0.005f;
inline constexpr float b2_angularSlop = 2.0f / 180.0f * b2_pi;
inline constexpr float b2_velocityThreshold = 1.0f;  // restitution only below minus this speed
inline constexpr float b2_maxLinearCorrection = 4.0f;
inline constexpr float b2_maxAngularCorrection = 160.0f / 180.0f * b2_pi;
inline constexpr float b2_contactBaumgarte = 0.2f;

// Sleeping.
inline constexpr float b2_timeToSleep = 0.5f;
inline constexpr float b2_linearSleepTolerance = 0.01f;
inline constexpr float b2_angularSleepTolerance = 2.0f / 180.0f;

inline constexpr float b2_minPulleyLength = 1.0f;

// Capacities.
inline constexpr int32_t b2_maxManifoldPoints = 2;
inline constexpr int32_t b2_maxShapesPerBody = 64;
inline constexpr int32_t b2_maxPolyVertices = 128;
inline constexpr int32_t b2_maxProxies = 2048;
inline constexpr int32_t b2_maxPairs = 8 * b2_maxProxies;

// Both 1 for the whole run: position correction in the island, warm starting in the solvers.
extern int32_t s_enablePositionCorrection;
extern int32_t s_enableWarmStarting;

// Heap blocks whose bytes are counted in b2_byteCount (header included).
void* b2Alloc(int32_t size);
void b2Free(void* mem);
extern int64_t b2_byteCount;

// A log line of the engine: through the engine's log when there is one, else on stderr.
void b2Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
