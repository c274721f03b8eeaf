// BT.601 studio-range Y'CbCr to 32-bit B, G, R, A pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace video {

struct PlaneView {
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// A decoded frame: its three planes (chroma subsampling follows from their sizes) and the
// picture region shown, which may start at an offset inside the coded frame.
struct PictureView {
    PlaneView y, cb, cr;
    int x = 0;
    int y0 = 0;
    int width = 0;
    int height = 0;
};

struct Rgb {
    uint8_t r, g, b;
};
[[nodiscard]] Rgb YCbCrToRgb(int y, int cb, int cr);

// The picture region lies inside the planes and the chroma planes cover it.
[[nodiscard]] bool IsValidPicture(const PictureView& picture);

// The table conversion is the definition; the vector paths give exactly its bytes.
enum class ConversionPath { kScalar, kSse2, kAvx2 };
// The paths this CPU runs, slowest first: the tables always, the vector paths it has.
[[nodiscard]] const std::vector<ConversionPath>& AvailableConversionPaths();
[[nodiscard]] const char* ConversionPathName(ConversionPath path);

// Writes picture.width x picture.height pixels, rows pitch bytes apart. With an alpha
// picture of the same size its red channel becomes alpha, else alpha is 255.
// Invalid pictures write nothing and give false. Without a path, the fastest one.
bool ConvertPicture(const PictureView& picture, const PictureView* alpha, uint8_t* destination, int pitch);
bool ConvertPicture(const PictureView& picture, const PictureView* alpha, uint8_t* destination, int pitch,
                    ConversionPath path);

}  // namespace video
