/*
 * Encodes a canvas as PNG in memory through libpng and can put a one-image cursor header in front
 * of the encoded bytes. EncodePng collects libpng's output through the AppendToVector callback,
 * and WrapPngAsCursor builds its header from the little-endian Put helpers. Both return a new byte
 * vector, so writing a file is left to the caller.
 */
#include "imagegen/png_file.h"

#include <png.h>

namespace tools {

namespace {

// Called by libpng for each chunk of output; the io pointer is the vector given to
// png_set_write_fn.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Low byte first: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& out, unsigned value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Canvas& canvas) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // Declared before setjmp, so it is still alive after a jump back and is freed on the normal
    // return.
    std::vector<png_bytep> rows(static_cast<size_t>(canvas.Height()));
    for (int y = 0; y < canvas.Height(); ++y)
        rows[y] = const_cast<png_bytep>(&canvas.Bytes()[static_cast<size_t>(y) * canvas.Width() * 4]);
    // libpng reports an error by jumping back here, where setjmp then returns nonzero. This must
    // be in place before the writing calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToVector, nullptr);
    png_set_IHDR(png, info, canvas.Width(), canvas.Height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> WrapPngAsCursor(const std::vector<uint8_t>& png, int width, int height, int hotX,
                                     int hotY) {
    // Six bytes of file header and one 16-byte directory entry, 22 in all, which is also the
    // offset where the PNG data start.
    constexpr uint32_t kHeaderSize = 6 + 16;
    std::vector<uint8_t> out;
    Put16(out, 0);                                                  // reserved
    Put16(out, 2);                                                  // resource type: cursor
    Put16(out, 1);                                                  // image count
    // A byte cannot hold 256, so 256 is cut to 0 on purpose.
    out.push_back(static_cast<uint8_t>(width >= 256 ? 0 : width));  // 0 stands for 256
    out.push_back(static_cast<uint8_t>(height >= 256 ? 0 : height));
    out.push_back(0);  // palette size
    out.push_back(0);  // reserved
    Put16(out, static_cast<unsigned>(hotX));
    Put16(out, static_cast<unsigned>(hotY));
    Put32(out, static_cast<uint32_t>(png.size()));
    Put32(out, kHeaderSize);
    out.insert(out.end(), png.begin(), png.end());
    return out;
}

}  // namespace tools
