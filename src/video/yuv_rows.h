// The vector row converters behind ConvertPicture: one per instruction set, each turning
// whole blocks of pixels into exactly the bytes the table conversion gives.
#pragma once

#include <cstdint>

namespace video {

// Where one row's span starts in its planes.
struct RowSource {
    const uint8_t* y = nullptr;   // the span's first luma sample
    const uint8_t* cb = nullptr;  // the chroma samples covering that pixel
    const uint8_t* cr = nullptr;
    // One chroma sample serves two pixels, the span starting on the first of them.
    bool halfChroma = false;
};

// Writes pixels B, G, R, A for pixels (a multiple of the converter's block) from colour,
// alpha from the red channel of the optional alpha source, else 255.
using RowConverter = void (*)(const RowSource& colour, const RowSource* alpha, uint8_t* out, int pixels);

struct VectorConverter {
    RowConverter convert;
    int blockPixels;
};

#if defined(__x86_64__)
void ConvertRowSse2(const RowSource& colour, const RowSource* alpha, uint8_t* out, int pixels);
void ConvertRowAvx2(const RowSource& colour, const RowSource* alpha, uint8_t* out, int pixels);
constexpr int kSse2BlockPixels = 16;
constexpr int kAvx2BlockPixels = 32;
#endif

}  // namespace video
