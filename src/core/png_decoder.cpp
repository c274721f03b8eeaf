#include "core/png_decoder.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

#include "core/globals.h"
#include "d3d/png_chunks.h"
#include "engine/hge.h"

namespace {

constexpr uint32_t kSignatureSize = 8;
// The engine refuses textures with longer sides, so nothing larger is worth decoding.
constexpr png_uint_32 kMaxSide = 8192;
// What libpng may allocate for one chunk's data, decompressed text and colour profiles
// included, and how many text and palette chunks it keeps (libpng's own defaults): no picture
// of ours comes near them. A chunk claiming more than the file holds is refused before libpng
// sees it (d3d/png_chunks.h).
constexpr png_alloc_size_t kMaxChunkBytes = 8000000;
constexpr png_uint_32 kMaxCachedChunks = 1000;

struct MemoryReader {
    const uint8_t* data;
    uint32_t size;
    uint32_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->offset) {
        png_error(png, "image data end early");
    }
    std::memcpy(out, reader->data + reader->offset, count);
    reader->offset += static_cast<uint32_t>(count);
}

void LogFailure(const char* reason) {
    if (g_hge != nullptr) {
        g_hge->System_Log("PNG image not decoded: %s.", reason);
    }
}

void ReportError(png_structp png, png_const_charp message) {
    LogFailure(message);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// One order for every colour type: 8-bit samples, palettes and low-depth grey widened,
// transparency as alpha, grey as RGB, and blue first as the engine's textures keep it.
// Swapping only RGB and RGBA, and widening only the others, left a palette image red-blue
// swapped and a 16-bit RGB image in samples the engine reads as two 8-bit ones.
void SetTransformations(png_structp png, png_infop info) {
    const int colorType = png_get_color_type(png, info);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_tRNS_to_alpha(png);
    }
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma) == 0) {
        fileGamma = 0.45455;
    }
    png_set_gamma(png, 2.2, fileGamma);
    png_set_bgr(png);
}

// Runs libpng over the reader; false after any libpng error. Only plain data lives in
// this frame, as an error leaves it through longjmp.
bool DecodeRows(png_structp png, png_infop info, MemoryReader* reader, uint8_t** pixels) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        std::free(*pixels);
        *pixels = nullptr;
        return false;
    }
    png_set_read_fn(png, reader, ReadFromMemory);
    png_set_sig_bytes(png, static_cast<int>(kSignatureSize));
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxCachedChunks);
    png_read_info(png, info);
    SetTransformations(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    *pixels = static_cast<uint8_t*>(std::malloc(rowBytes * height));
    if (*pixels == nullptr) {
        png_error(png, "out of memory");
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, *pixels + rowBytes * y, nullptr);
        }
    }
    return true;
}

}  // namespace

uint8_t* DecodePngImage(const uint8_t* data, uint32_t size, int* width, int* height, int* colorType) {
    if (data == nullptr || size < kSignatureSize || png_sig_cmp(data, 0, kSignatureSize) != 0) {
        LogFailure("no PNG signature");
        return nullptr;
    }
    const char* unfit = nullptr;
    if (!PngChunksFit(data, size, &unfit)) {
        LogFailure(unfit);
        return nullptr;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ReportError, IgnoreWarning);
    if (png == nullptr) {
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{data, size, kSignatureSize};
    uint8_t* pixels = nullptr;
    if (info != nullptr && DecodeRows(png, info, &reader, &pixels)) {
        *width = static_cast<int>(png_get_image_width(png, info));
        *height = static_cast<int>(png_get_image_height(png, info));
        *colorType = png_get_color_type(png, info);
    }
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return pixels;
}

void FreePngImage(uint8_t* pixels) {
    std::free(pixels);
}
