// Operating-system cursor files (".cur"): the first image, when it is a PNG, with its hot spot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SystemCursor {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint8_t> pixels;  // B, G, R, A rows
};

// Null, with a log line, for a missing or damaged file and for a file whose first image
// is a bitmap rather than a PNG (the system arrow is shown for those).
[[nodiscard]] std::unique_ptr<SystemCursor> LoadCursorFile(const char* path);
