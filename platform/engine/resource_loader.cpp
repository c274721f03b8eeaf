#include "engine/resource_loader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "d3d/image_codec.h"

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr int kColorTypeRgb = 2;
constexpr int kColorTypeRgba = 6;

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
    if (readHook_) {
        uint32_t length = 0;
        char* data = readHook_(fileName, &length);
        if (data && size) {
            *size = length;
        }
        return data;
    }
    FILE* file = fopen(DiskPath(fileName).c_str(), "rb");
    long length = -1;
    if (file && fseek(file, 0, SEEK_END) == 0) {
        length = ftell(file);
        fseek(file, 0, SEEK_SET);
    }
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
    std::lock_guard guard(diskMutex_);
    diskBuffers_.insert(data);
    return data;
}

void* ResourceLoader::LoadReported(const char* fileName, uint32_t* size) {
    void* data = Load(fileName, size);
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
        if (diskBuffers_.erase(buffer) == 1) {
            delete[] static_cast<char*>(buffer);
            return;
        }
    }
    if (freeHook_) {
        freeHook_(static_cast<char*>(buffer));
    }
}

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
        const int channels = colorType == kColorTypeRgba ? 4 : 3;
        uint8_t* out = texture->Pixels();
        const size_t count = static_cast<size_t>(width) * height;
        for (size_t i = 0; i < count; ++i, rows += channels, out += 4) {
            out[0] = rows[0];
            out[1] = rows[1];
            out[2] = rows[2];
            out[3] = channels == 4 ? rows[3] : 255;
        }
        rows -= count * channels;
    }
    if (imageFreeHook_) {
        imageFreeHook_(rows);
    }
    return texture;
}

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
