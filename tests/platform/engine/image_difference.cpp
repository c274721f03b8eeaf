/*
 * Judges a pixel by its worst channel, so a pixel differing in several channels still counts once.
 */
#include "platform/engine/image_difference.h"

#include <algorithm>
#include <cstdlib>

ImageDifference CompareImages(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance,
                              bool withAlpha) {
    ImageDifference difference;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        int worst = 0;
        for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8) {
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
        }
        difference.largest = std::max(difference.largest, worst);
        if (worst > tolerance) {
            // The count is zero before the first pixel outside, so firstAt is set there and later
            // ones keep it.
            difference.firstAt = difference.outside++ == 0 ? static_cast<int>(i) : difference.firstAt;
        }
    }
    return difference;
}
