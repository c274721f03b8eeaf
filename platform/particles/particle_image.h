// Particle images in memory: the drawn shapes of effect files and the images given by
// Magic_ChangeImage, encoded as PNG so that an atlas can load them like any image file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// White pixels whose alpha draws the shape ("disc", "ring", "spark", "square"), size by size,
// as ARGB row by row.
[[nodiscard]] std::vector<uint32_t> DrawParticleShape(const std::string& shape, int size);
// ARGB pixels, row by row, as a PNG file.
[[nodiscard]] std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& argb);
