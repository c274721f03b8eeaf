/*
 * Reads whole files through the read hook or from the disk and turns image bytes into textures.
 * Load records each disk buffer in diskBuffers_, and Free looks there to choose between delete and
 * the free hook. LoadTexture keeps a PNG's bytes and gives the texture a callback that decodes
 * them later; other images, or a PNG without a decode hook, go through DecodeTexture at once.
 */
#include "engine/resource_loader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "d3d/image_codec.h"

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr int kColorTypeRgb = 2;
constexpr int kColorTypeRgba = 6;

// A PNG's size from its header chunk, which follows the signature; false without one.
bool PngSize(const uint8_t* data, uint32_t size, int* width, int* height) {
    // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then width at 16 and height at 20,
    // 4 bytes each.
    constexpr uint32_t kHeaderEnd = 24;
    if (size < kHeaderEnd || memcmp(data, kPngSignature, sizeof(kPngSignature)) != 0 ||
        memcmp(data + 12, "IHDR", 4) != 0) {
        return false;
    }
    // PNG stores numbers with the high byte first: 00 00 01 00 gives 256.
    auto bigEndian = [data](int at) {
        return (static_cast<uint32_t>(data[at]) << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
    };
    const uint32_t w = bigEndian(16), h = bigEndian(20);
    // Checked while still unsigned, so a huge value cannot turn into a negative int.
    if (w == 0 || h == 0 || w > kMaxTextureSide || h > kMaxTextureSide) {
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// Decoded RGB or RGBA rows into the texture's B, G, R, A pixels (the rows already hold blue
// first); RGB becomes opaque.
void CopyRows(const uint8_t* rows, int channels, uint8_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i, rows += channels, out += 4) {
        out[0] = rows[0];
        out[1] = rows[1];
        out[2] = rows[2];
        out[3] = channels == 4 ? rows[3] : 255;
    }
}

std::string DiskPath(const char* fileName) {
    std::string path = fileName;
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

}  // namespace

// Frees the disk buffers that were never handed to Free; buffers from the read hook are not
// tracked here.
ResourceLoader::~ResourceLoader() {
    for (void* buffer : diskBuffers_) {
        delete[] static_cast<char*>(buffer);
    }
}

void* ResourceLoader::Load(const char* fileName, uint32_t* size) {
    if (size) {
        *size = 0;
    }
    if (fileName == nullptr || *fileName == '\0') {
        log_.Write("Resource_Load: no file name");
        return nullptr;
    }
    // With a read hook set, its answer is final: a null result does not fall back to the disk.
    if (readHook_) {
        uint32_t length = 0;
        char* data = readHook_(fileName, &length);
        if (data && size) {
            *size = length;
        }
        return data;
    }
    FILE* file = fopen(DiskPath(fileName).c_str(), "rb");
    // Stays -1 when opening or seeking fails, and ftell also returns -1 on failure; in each case
    // no buffer is made and the result is null.
    long length = -1;
    if (file && fseek(file, 0, SEEK_END) == 0) {
        length = ftell(file);
        fseek(file, 0, SEEK_SET);
    }
    // One byte more than the file, for the terminating zero, which the reported size leaves out.
    // An empty file therefore gives a valid buffer with size 0, not null.
    char* data = length >= 0 ? new char[length + 1] : nullptr;
    if (data && fread(data, 1, length, file) != static_cast<size_t>(length)) {
        delete[] data;
        data = nullptr;
    }
    if (file) {
        fclose(file);
    }
    if (!data) {
        return nullptr;
    }
    data[length] = '\0';
    if (size) {
        *size = static_cast<uint32_t>(length);
    }
    // Only the shared set needs the lock; the file was read without it, so slow reads do not hold
    // up other threads.
    std::lock_guard guard(diskMutex_);
    diskBuffers_.insert(data);
    return data;
}

void* ResourceLoader::LoadReported(const char* fileName, uint32_t* size) {
    void* data = Load(fileName, size);
    // Load has already logged a missing name, so only real names are reported here.
    if (!data && fileName != nullptr && *fileName != '\0') {
        log_.Write(("Can't load resource: " + std::string(fileName)).c_str());
    }
    return data;
}

void ResourceLoader::Free(void* buffer) {
    if (!buffer) {
        return;
    }
    {
        std::lock_guard guard(diskMutex_);
        // Being in the set marks a buffer as allocated by Load from the disk. Anything else goes
        // to the free hook, after the lock is released.
        if (diskBuffers_.erase(buffer) == 1) {
            delete[] static_cast<char*>(buffer);
            return;
        }
    }
    if (freeHook_) {
        freeHook_(static_cast<char*>(buffer));
    }
}

// Decodes at once. The rows belong to the image free hook, so they are handed back on the
// unsupported colour type and failed texture paths too.
IDirect3DTexture9* ResourceLoader::DecodeWithHook(const uint8_t* data, uint32_t size, const char* what) {
    int width = 0, height = 0, colorType = 0;
    uint8_t* rows = decodeHook_(data, size, &width, &height, &colorType);
    if (!rows) {
        log_.Write(("Can't decode image: " + std::string(what)).c_str());
        return nullptr;
    }
    IDirect3DTexture9* texture = nullptr;
    if (colorType != kColorTypeRgb && colorType != kColorTypeRgba) {
        log_.Write(("Image of colour type " + std::to_string(colorType) + " not supported: " + what).c_str());
    } else {
        texture = IDirect3DTexture9::Create(width, height);
    }
    if (texture) {
        CopyRows(rows, colorType == kColorTypeRgba ? 4 : 3, texture->Pixels(), static_cast<size_t>(width) * height);
    }
    if (imageFreeHook_) {
        imageFreeHook_(rows);
    }
    return texture;
}

// The hook decodes the kept bytes when the pixels are first used; an image that does not
// decode to the size its header gave, or at all, stays transparent, with a log line.
std::shared_ptr<const uint8_t> ResourceLoader::KeepFile(void* data, uint32_t size) {
    // The game's buffer is what gets decoded later, freed by the hook it came with: a copy
    // would touch as many new pages as the file has, at start-up, for every picture of every
    // screen.
    if (readHook_) {
        // The free hook is captured by value, so the buffer goes to the hook set at this moment
        // even if another is installed later.
        return {static_cast<const uint8_t*>(data), [release = freeHook_](const uint8_t* buffer) {
                    if (release) {
                        release(reinterpret_cast<char*>(const_cast<uint8_t*>(buffer)));
                    }
                }};
    }
    // A disk buffer is copied and freed at once, which also takes it out of diskBuffers_. The
    // returned pointer shares ownership with the array pointer, so the copy is released with
    // delete[].
    std::shared_ptr<uint8_t[]> copy(new uint8_t[size]);
    memcpy(copy.get(), data, size);
    Free(data);
    return {copy, copy.get()};
}

IDirect3DTexture9* ResourceLoader::LoadTexture(const char* fileName) {
    uint32_t size = 0;
    void* data = LoadReported(fileName, &size);
    if (!data) {
        return nullptr;
    }
    const std::shared_ptr<const uint8_t> bytes = KeepFile(data, size);
    int width = 0, height = 0;
    // Deferring needs the size up front to create the texture. Without a decode hook or a usable
    // PNG header the image is decoded now, and the bytes are released on return.
    if (!decodeHook_ || !PngSize(bytes.get(), size, &width, &height)) {
        return DecodeTexture(bytes.get(), size, fileName);
    }
    IDirect3DTexture9* texture = IDirect3DTexture9::Create(width, height);
    if (!texture) {
        return nullptr;
    }
    // The callback holds its own share of the bytes and copies of the hooks and name, since this
    // function's locals are gone when it runs.
    texture->FillWhenFirstUsed([decode = decodeHook_, release = imageFreeHook_, log = &log_, bytes, size,
                                name = std::string(fileName), width, height](uint8_t* pixels) {
        int decodedWidth = 0, decodedHeight = 0, colorType = 0;
        uint8_t* rows = decode(bytes.get(), size, &decodedWidth, &decodedHeight, &colorType);
        // CopyRows writes width x height pixels as the header gave them, so rows of another size
        // would be read past their end or land skewed.
        const bool usable = rows && decodedWidth == width && decodedHeight == height &&
                            (colorType == kColorTypeRgb || colorType == kColorTypeRgba);
        if (usable) {
            CopyRows(rows, colorType == kColorTypeRgba ? 4 : 3, pixels, static_cast<size_t>(width) * height);
        } else {
            log->Write(("Can't decode image: " + name).c_str());
        }
        if (rows && release) {
            release(rows);
        }
    });
    return texture;
}

// The signature alone picks the decoder: a PNG that the hook fails to decode is not tried again
// with the built-in codec.
IDirect3DTexture9* ResourceLoader::DecodeTexture(const void* data, uint32_t size, const char* what) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (decodeHook_ && size >= sizeof(kPngSignature) &&
        memcmp(bytes, kPngSignature, sizeof(kPngSignature)) == 0) {
        return DecodeWithHook(bytes, size, what);
    }
    d3d::Image image;
    if (!d3d::DecodeImage(data, size, &image)) {
        log_.Write(("Can't decode image: " + std::string(what)).c_str());
        return nullptr;
    }
    IDirect3DTexture9* texture = IDirect3DTexture9::Create(image.width, image.height);
    if (texture) {
        memcpy(texture->Pixels(), image.pixels.data(), image.pixels.size());
    }
    return texture;
}
