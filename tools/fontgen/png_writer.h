// PNG encoding of 8-bit RGBA images for the generators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

[[nodiscard]] bool EncodePng(int width, int height, const std::vector<uint8_t>& rgba,
                             std::vector<uint8_t>* png);
[[nodiscard]] bool WriteFile(const std::string& path, const void* data, size_t size);

}  // namespace fontgen
