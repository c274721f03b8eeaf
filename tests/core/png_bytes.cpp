/*
 * Encodes a PngRecipe as a PNG file of height 1, with libpng writing through a callback that
 * appends each piece to a string.
 */
#include "png_bytes.h"

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    // This is the address of EncodePng's local string, handed over with png_set_write_fn.
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

std::string EncodePng(const PngRecipe& recipe) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, recipe.width, 1, recipe.bitDepth, recipe.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alphas must be set before png_write_info, which writes them ahead of the
    // pixels.
    if (!recipe.palette.empty()) {
        png_set_PLTE(png, info, recipe.palette.data(), static_cast<int>(recipe.palette.size()));
    }
    if (!recipe.transparency.empty()) {
        png_set_tRNS(png, info, recipe.transparency.data(), static_cast<int>(recipe.transparency.size()),
                     nullptr);
    }
    png_write_info(png, info);
    std::vector<uint8_t> row = recipe.row;
    // libpng reads as many bytes as width, depth and colour type call for, so the recipe's row
    // must hold them: 4 pixels of 2 bits need 1 byte.
    png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
