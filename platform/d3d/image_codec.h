// PNG and JPEG to and from 32-bit B,G,R,A pixels, for textures and snapshots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace d3d {

enum class ImageFormat { Unknown, Png, Jpeg };

struct Image {
    int width = 0, height = 0;
    bool hasAlpha = false;        // false: every alpha byte is 255
    std::vector<uint8_t> pixels;  // B,G,R,A, rows width x 4 bytes apart
};

[[nodiscard]] ImageFormat DetectImageFormat(const void* data, size_t size);
// Size and kind from the header only; false (logged) for anything else than PNG or JPEG.
bool ReadImageInfo(const void* data, size_t size, int* width, int* height, ImageFormat* format);
// False (logged) for unknown, damaged or oversized images.
bool DecodeImage(const void* data, size_t size, Image* image);
// ".jpg" or ".jpeg" (any case): JPEG; anything else PNG.
[[nodiscard]] ImageFormat FormatFromFileName(const std::string& path);
// pitch: bytes between rows of the B,G,R,A source; alpha false writes no alpha channel.
bool EncodeImage(ImageFormat format, const uint8_t* pixels, int width, int height, int pitch, bool alpha,
                 std::vector<uint8_t>* out);
// False (logged) when the image cannot be encoded or the file written.
bool SaveImageFile(const std::string& path, ImageFormat format, const uint8_t* pixels, int width, int height,
                   int pitch, bool alpha);

}  // namespace d3d
