// A whole data file as the module hands it out: the bytes and one zero byte after them.
#pragma once

#include <cstdint>
#include <vector>

using FileData = std::vector<char>;

// Larger files are refused: sizes are reported in 32 bits, and a hostile pack must not make
// the game allocate without bound.
inline constexpr uint64_t kMaxFileSize = uint64_t{1} << 30;
