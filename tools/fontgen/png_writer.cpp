/*
 * Encodes RGBA pixels to PNG in memory through libpng, whose output callback appends to the
 * caller's vector, and separately writes finished bytes to disk.
 */
#include "fontgen/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace fontgen {
namespace {

void AppendData(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passed explicitly because libpng's default flush would treat the io pointer, here a vector, as a
// FILE*.
void FlushNothing(png_structp) {}

}  // namespace

bool EncodePng(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>* png) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        return false;
    }
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    // info is null if either creation failed, so one test covers both.
    if (info == nullptr) {
        png_destroy_write_struct(&writer, nullptr);
        return false;
    }
    png->clear();
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) {
        // libpng takes non-const row pointers, though writing only reads them. rows is built
        // before setjmp, so a longjmp back there skips neither its construction nor its
        // destruction.
        rows[y] = const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * width * 4);
    }
    // libpng reports errors by longjmp; nothing here owns resources across it but the structs.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        return false;
    }
    png_set_write_fn(writer, png, AppendData, FlushNothing);
    png_set_IHDR(writer, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(writer, info, rows.data());
    png_write_png(writer, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&writer, &info);
    return true;
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
    // Binary mode keeps newline bytes untranslated. unique_ptr does not call fclose when fopen
    // returned null.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    return file && std::fwrite(data, 1, size, file.get()) == size;
}

}  // namespace fontgen
