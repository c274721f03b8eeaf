// A game's picture and its objects are drawn scaled about one point of the screen: the point
// (300, 300), or the clicked point while a fast door zooms toward it.
#pragma once

#include "core/engine/vector.h"

inline constexpr hgeVector kPictureScaleCentre{300.0f, 300.0f};

// Where a point of the unscaled picture is drawn: its distance from the centre grows by scale.
[[nodiscard]] constexpr hgeVector ScaledAbout(const hgeVector& point, float scale, const hgeVector& centre) {
    return centre + (point - centre) * scale;
}
