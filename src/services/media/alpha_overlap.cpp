/*
 * Adapts sprites and stored click masks to the pixel collision tests of the texture utilities,
 * which do the actual comparing.
 */
#include "services/media/alpha_overlap.h"

#include "core/engine/texture_utils.h"
#include "data/records/world_object_desc.h"

PixelMask AsPixelMask(const TClickMask& mask) {
    const auto width = static_cast<size_t>(mask.width > 0.0f ? mask.width : 0.0f);
    const auto height = static_cast<size_t>(mask.height > 0.0f ? mask.height : 0.0f);
    // Negative sizes count as zero, and a mask of 10 by 4 needs at least 40 bytes.
    if (mask.bytes.empty() || mask.bytes.size() < width * height) {
        return {};
    }
    // The result borrows the mask's bytes, so it must not outlive them.
    return {mask.bytes.data(), mask.width, mask.height, 0.0f, 0.0f};
}

bool BuildAlphaPolygon(hgeSprite* a, float ax, float ay, hgeSprite* b, float bx, float by, float, float threshold,
                       uint32_t) {
    return PixelCollideSprites(a, ax, ay, b, bx, by, 0, threshold);
}

bool BuildAlphaPolygonEx(hgeSprite* a, float ax, float ay, const TStateHidingObjDesc* state, float bx, float by,
                         float, float threshold, uint32_t) {
    if (state == nullptr) {
        return false;
    }
    const ObjectMasks masks{AsPixelMask(state->mask), AsPixelMask(state->second_mask)};
    return PixelCollideSpriteMask(a, ax, ay, &masks, bx, by, threshold);
}
