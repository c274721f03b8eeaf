// Turns of a piece, a dial or the board in radians, as floats, the type the games keep their
// angles in: one definition for every game of the library.
#pragma once

#include <numbers>

inline constexpr float kHalfTurn = std::numbers::pi_v<float>;
inline constexpr float kQuarterTurn = kHalfTurn / 2.0f;
inline constexpr float kFullTurn = kHalfTurn * 2.0f;
