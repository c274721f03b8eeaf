// How far two pictures of one size lie apart, channel by channel: the window tests compare
// what the renderers and the window show with the software renderer's exact pixels.
#pragma once

#include <cstdint>
#include <vector>

struct ImageDifference {
    int largest = 0;   // of any channel
    int outside = 0;   // pixels beyond the tolerance
    int firstAt = -1;  // index of the first of them
};

// Pixels as ARGB; alpha counts only withAlpha. Pixels past the shorter picture are not looked at.
[[nodiscard]] ImageDifference CompareImages(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                            int tolerance, bool withAlpha);
