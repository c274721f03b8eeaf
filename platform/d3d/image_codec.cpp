/*
 * Turns PNG and JPEG files held in memory into B,G,R,A pixels and back, with libpng and libjpeg
 * doing the compression. The leading bytes, not a file name, choose the decoder; the format to
 * write is the caller's choice. Dimensions are checked against kMaxTextureSide before a decoder
 * allocates pixels or an encoder starts. Both libraries leave their failures by longjmp, so the
 * JPEG functions and EncodePng set a jump point that releases the library's state and returns
 * false. SaveImageFile encodes into memory first and then writes the result in one go.
 */
#include "d3d/image_codec.h"

#include <strings.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <png.h>

#include "d3d/d3d9.h"
#include "d3d/d3d_log.h"
#include "d3d/png_chunks.h"

namespace d3d {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr int kJpegQuality = 90;

// Bounding both sides first keeps the later width x height x 4 buffer sizes within a known limit.
bool SizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide;
}

// libjpeg reports errors through a callback that must not return.
struct JpegError {
    // Must stay the first member: libjpeg knows only the address of manager, and OnJpegError casts
    // that address back to the whole JpegError.
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    // The text is formatted before the jump because the setjmp branches of DecodeJpeg and
    // EncodeJpeg log error.message once they regain control.
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    longjmp(error->jump, 1);
}

// libjpeg sends warnings about recoverable damage here as well as trace messages; ignoring them
// lets decoding go on without printing to stderr.
void SilenceJpegWarning(j_common_ptr, int) {}

bool DecodePng(const void* data, size_t size, Image* image) {
    const char* unfit = nullptr;
    if (!PngChunksFit(data, size, &unfit)) {
        Log("PNG image not decoded: %s", unfit);
        return false;
    }
    // libpng's simplified API demands a zeroed structure with the version filled in before the
    // first call.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        Log("PNG image not decoded: %s", png.message);
        return false;
    }
    // Only the header has been read at this point, so an oversized picture is turned away before
    // its pixels cost any memory. From here on libpng holds read state, which the early returns
    // have to free; a successful png_image_finish_read frees it by itself.
    if (!SizeAllowed(static_cast<int>(png.width), static_cast<int>(png.height))) {
        Log("PNG image of %ux%u refused", png.width, png.height);
        png_image_free(&png);
        return false;
    }
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    // Has to be read before the next line replaces the file's own format with the wanted output
    // format. A file without alpha still decodes to four bytes per pixel, the fourth being 255.
    image->hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_BGRA;
    image->pixels.assign(static_cast<size_t>(image->width) * image->height * 4, 0);
    if (!png_image_finish_read(&png, nullptr, image->pixels.data(), image->width * 4, nullptr)) {
        Log("PNG image not decoded: %s", png.message);
        png_image_free(&png);
        return false;
    }
    return true;
}

// With headerOnly the function stops after the dimensions and leaves image->pixels alone. Width
// and height are stored before the size check, so a refused picture still reports them.
bool DecodeJpeg(const void* data, size_t size, Image* image, bool headerOnly) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.emit_message = SilenceJpegWarning;
    // Comes before the first libjpeg call, since even jpeg_create_decompress can end in
    // OnJpegError. info starts zeroed, which makes destroying it harmless when creation itself
    // failed.
    if (setjmp(error.jump)) {
        Log("JPEG image not decoded: %s", error.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    image->width = static_cast<int>(info.image_width);
    image->height = static_cast<int>(info.image_height);
    image->hasAlpha = false;
    if (!SizeAllowed(image->width, image->height)) {
        Log("JPEG image of %dx%d refused", image->width, image->height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (!headerOnly) {
        // Set between the two calls on purpose: jpeg_read_header puts in its default colour space,
        // and jpeg_start_decompress fixes the choice. The extended format fills the alpha byte
        // with 255.
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        image->pixels.assign(static_cast<size_t>(image->width) * image->height * 4, 0);
        // jpeg_read_scanlines moves output_scanline on, so the row address is worked out anew each
        // time: in a picture 100 pixels wide, scanline 3 starts at byte 3 x 100 x 4 = 1200.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row =
                image->pixels.data() + static_cast<size_t>(info.output_scanline) * image->width * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return true;
}

// libpng delivers the file in many small pieces, and each one is added at the end; EncodePng
// therefore empties the vector before writing starts.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// libpng does not allow an error handler to return, so this one logs the message and jumps to the
// setjmp in EncodePng.
void OnPngWriteError(png_structp png, png_const_charp message) {
    Log("PNG image not encoded: %s", message);
    png_longjmp(png, 1);
}

void OnPngWriteWarning(png_structp, png_const_charp) {}

// Rows go to libpng straight from the pixels, the fourth byte dropped by libpng itself for an
// opaque picture: on this platform a page touched for the first time costs as much as
// compressing it, and a packed copy of a screen is 2.3 MB of them. Pictures are written while
// the game runs (the snapshots of the tests' probes and of the first frame, the player's
// screenshots), so speed goes before size: no filters and fast compression write a screen
// in a quarter of the time at twice the bytes.
bool EncodePng(const uint8_t* pixels, int width, int height, int pitch, bool alpha,
               std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngWriteError, OnPngWriteWarning);
    // A failure of either allocation leaves info null, so one test covers both, and
    // png_destroy_write_struct accepts a null png.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        Log("PNG image not encoded: out of memory");
        return false;
    }
    out->clear();
    // After a jump here, out may hold the beginning of a file; its contents count only when the
    // function returns true.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendPngBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    // Row transforms belong after png_write_info, which settles the colour type they work against.
    // This one swaps B,G,R in memory to the R,G,B order that PNG stores.
    png_set_bgr(png);
    if (!alpha) {
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    // Rows are found by pitch, not by width x 4, so padding at the end of a source row is skipped.
    for (int y = 0; y < height; ++y) {
        png_write_row(png, pixels + static_cast<size_t>(y) * pitch);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool EncodeJpeg(const uint8_t* pixels, int width, int height, int pitch, std::vector<uint8_t>* out) {
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    // Null and zero make jpeg_mem_dest allocate the buffer and enlarge it as needed. The memory
    // then belongs to this function and must be released with free.
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(error.jump)) {
        Log("JPEG image not encoded: %s", error.message);
        jpeg_destroy_compress(&info);
        free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    // jpeg_set_defaults derives the file's colour settings from the input colour space, so these
    // fields have to be filled in before it. The X in the format means the fourth byte is skipped:
    // a JPEG carries no alpha.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but compression only reads the row.
        JSAMPROW row = const_cast<uint8_t*>(pixels) + static_cast<size_t>(info.next_scanline) * pitch;
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing writes out the last bytes and stores the final buffer and length, so the copy
    // below can't come earlier.
    jpeg_finish_compress(&info);
    out->assign(buffer, buffer + length);
    jpeg_destroy_compress(&info);
    free(buffer);
    return true;
}

}  // namespace

// Null or too short data gives Unknown without a byte being read. PNG needs its full eight-byte
// signature, JPEG just FF D8 FF.
ImageFormat DetectImageFormat(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (data && size >= sizeof(kPngSignature) && memcmp(bytes, kPngSignature, sizeof(kPngSignature)) == 0) {
        return ImageFormat::Png;
    }
    if (data && size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return ImageFormat::Jpeg;
    }
    return ImageFormat::Unknown;
}

bool ReadImageInfo(const void* data, size_t size, int* width, int* height, ImageFormat* format) {
    *format = DetectImageFormat(data, size);
    Image image;
    bool ok = false;
    const char* unfit = nullptr;
    if (*format == ImageFormat::Png && !PngChunksFit(data, size, &unfit)) {
        Log("PNG image not read: %s", unfit);
    } else if (*format == ImageFormat::Png) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        ok = png_image_begin_read_from_memory(&png, data, size) != 0;
        image.width = static_cast<int>(png.width);
        image.height = static_cast<int>(png.height);
        // The dimensions are already copied, and the message logged below is an array inside png
        // itself, so it outlasts this call.
        png_image_free(&png);
        if (!ok) {
            Log("PNG image not read: %s", png.message);
        }
    } else if (*format == ImageFormat::Jpeg) {
        ok = DecodeJpeg(data, size, &image, true);
    } else {
        Log("Image of %zu bytes is neither PNG nor JPEG", data ? size : 0);
    }
    *width = image.width;
    *height = image.height;
    return ok;
}

bool DecodeImage(const void* data, size_t size, Image* image) {
    switch (DetectImageFormat(data, size)) {
        case ImageFormat::Png:
            return DecodePng(data, size, image);
        case ImageFormat::Jpeg:
            return DecodeJpeg(data, size, image, false);
        case ImageFormat::Unknown:
            break;
    }
    Log("Image of %zu bytes is neither PNG nor JPEG", data ? size : 0);
    return false;
}

ImageFormat FormatFromFileName(const std::string& path) {
    size_t dot = path.rfind('.');
    // Only the part after the last dot counts: "a.b.JPG" gives "JPG" and so JPEG, while a name
    // without a dot gives an empty extension and so PNG.
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    bool jpeg = strcasecmp(extension.c_str(), "jpg") == 0 || strcasecmp(extension.c_str(), "jpeg") == 0;
    return jpeg ? ImageFormat::Jpeg : ImageFormat::Png;
}

bool EncodeImage(ImageFormat format, const uint8_t* pixels, int width, int height, int pitch, bool alpha,
                 std::vector<uint8_t>* out) {
    // pitch is not checked: the caller must supply height rows that far apart, each with width x 4
    // readable bytes.
    if (!pixels || !SizeAllowed(width, height)) {
        Log("Image of %dx%d not encoded", width, height);
        return false;
    }
    return format == ImageFormat::Jpeg ? EncodeJpeg(pixels, width, height, pitch, out)
                                       : EncodePng(pixels, width, height, pitch, alpha, out);
}

bool SaveImageFile(const std::string& path, ImageFormat format, const uint8_t* pixels, int width, int height,
                   int pitch, bool alpha) {
    std::vector<uint8_t> bytes;
    if (!EncodeImage(format, pixels, width, height, pitch, alpha, &bytes)) {
        return false;
    }
    // Opening for writing empties an existing file, so this waits until encoding has succeeded.
    FILE* file = fopen(path.c_str(), "wb");
    bool written = file && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes what stdio still buffers, so a full disk may show up only here, after fwrite
    // has reported success.
    if (file && fclose(file) != 0) {
        written = false;
    }
    if (!written) {
        Log("Can't write the image file %s", path.c_str());
    }
    return written;
}

}  // namespace d3d
