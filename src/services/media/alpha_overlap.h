// Pixel-exact overlap of a picture with another picture or with an object state's hit
// masks, each placed by its top-left corner; the drag and drop of objects and the cell
// games use them.
#pragma once

#include <cstdint>

#include "core/engine/texture_utils.h"

class hgeSprite;
struct TClickMask;
struct TStateHidingObjDesc;

// The click mask as a pixel mask at the object's corner; no data when its bytes do not
// cover its size, so a damaged mask never reads past its end.
[[nodiscard]] PixelMask AsPixelMask(const TClickMask& mask);

// True when some pixel of the common rectangle has alpha / 255 above threshold in both
// sprites; false when a sprite or its texture is missing. The rotation and the unused word
// are kept for the callers' sake and do not enter the test.
[[nodiscard]] bool BuildAlphaPolygon(hgeSprite* a, float ax, float ay, hgeSprite* b, float bx, float by,
                                     float rotation, float threshold, uint32_t unused = 0);
// The same with the state's hit mask in place of sprite b: its second mask when it has
// one, else its first. False without a state or a mask, and for a mask with fewer bytes
// than its size needs.
[[nodiscard]] bool BuildAlphaPolygonEx(hgeSprite* a, float ax, float ay, const TStateHidingObjDesc* state,
                                       float bx, float by, float rotation, float threshold,
                                       uint32_t unused = 0);
