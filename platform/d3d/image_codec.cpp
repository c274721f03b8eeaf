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

namespace d3d {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr int kJpegQuality = 90;

bool SizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide;
}

// libjpeg reports errors through a callback that must not return.
struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    longjmp(error->jump, 1);
}

void SilenceJpegWarning(j_common_ptr, int) {}

bool DecodePng(const void* data, size_t size, Image* image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        Log("PNG image not decoded: %s", png.message);
        return false;
    }
    if (!SizeAllowed(static_cast<int>(png.width), static_cast<int>(png.height))) {
        Log("PNG image of %ux%u refused", png.width, png.height);
        png_image_free(&png);
        return false;
    }
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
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

bool DecodeJpeg(const void* data, size_t size, Image* image, bool headerOnly) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.emit_message = SilenceJpegWarning;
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
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        image->pixels.assign(static_cast<size_t>(image->width) * image->height * 4, 0);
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

// The scratch buffers are left uninitialised: each is written over before it is read, and
// clearing megabytes of them would cost a snapshot more than its compression.
bool EncodePng(const uint8_t* pixels, int width, int height, int pitch, bool alpha,
               std::vector<uint8_t>* out) {
    std::unique_ptr<uint8_t[]> packed;
    const uint8_t* source = pixels;
    if (!alpha) {
        packed.reset(new uint8_t[static_cast<size_t>(width) * height * 3]);
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = pixels + static_cast<size_t>(y) * pitch;
            uint8_t* to = packed.get() + static_cast<size_t>(y) * width * 3;
            for (int x = 0; x < width; ++x) {
                memcpy(to + x * 3, in + x * 4, 3);
            }
        }
        source = packed.get();
        pitch = width * 3;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    // Pictures are written while the game runs (the snapshots of the tests' probes and of the
    // first frame, the player's screenshots): speed over size, a screen in a quarter of the
    // time (8 ms instead of 33 for a sample scene) at twice the bytes.
    png.flags = PNG_IMAGE_FLAG_FAST;
    // Encoded once into room for the largest possible result (asking the size first would
    // compress the image twice).
    png_alloc_size_t length = PNG_IMAGE_PNG_SIZE_MAX(png);
    const std::unique_ptr<uint8_t[]> encoded(new uint8_t[length]);
    if (!png_image_write_to_memory(&png, encoded.get(), &length, 0, source, pitch, nullptr)) {
        Log("PNG image not encoded: %s", png.message);
        return false;
    }
    out->assign(encoded.get(), encoded.get() + length);
    return true;
}

bool EncodeJpeg(const uint8_t* pixels, int width, int height, int pitch, std::vector<uint8_t>* out) {
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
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
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(pixels) + static_cast<size_t>(info.next_scanline) * pitch;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    out->assign(buffer, buffer + length);
    jpeg_destroy_compress(&info);
    free(buffer);
    return true;
}

}  // namespace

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
    if (*format == ImageFormat::Png) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        ok = png_image_begin_read_from_memory(&png, data, size) != 0;
        image.width = static_cast<int>(png.width);
        image.height = static_cast<int>(png.height);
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
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    bool jpeg = strcasecmp(extension.c_str(), "jpg") == 0 || strcasecmp(extension.c_str(), "jpeg") == 0;
    return jpeg ? ImageFormat::Jpeg : ImageFormat::Png;
}

bool EncodeImage(ImageFormat format, const uint8_t* pixels, int width, int height, int pitch, bool alpha,
                 std::vector<uint8_t>* out) {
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
    FILE* file = fopen(path.c_str(), "wb");
    bool written = file && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && fclose(file) != 0) {
        written = false;
    }
    if (!written) {
        Log("Can't write the image file %s", path.c_str());
    }
    return written;
}

}  // namespace d3d
