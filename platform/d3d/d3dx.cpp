/*
 * Turns encoded images into 32-bit textures and textures back into image files; the codec parses
 * and the device allocates. A load decodes first, then settles format and size, creates the
 * texture, copies the texels, applies the colour key and marks the texture changed. Failures come
 * back as HRESULT codes, and no state is kept between calls.
 */
#include <cstring>

#include "d3d/d3d9.h"
#include "d3d/d3d_log.h"
#include "d3d/image_codec.h"

namespace {

// Each side is judged alone: a 100x50 image asked for at width 64 and height 0 becomes 64x50.
bool ImageSizeWanted(UINT size) {
    return size == 0 || size == D3DX_DEFAULT || size == D3DX_DEFAULT_NONPOW2 || size == D3DX_FROM_FILE;
}

// Nearest texel, so that a resized texture keeps hard edges (D3DX_FILTER_POINT).
void CopyResized(const d3d::Image& image, IDirect3DTexture9* texture) {
    const int width = texture->Width(), height = texture->Height();
    uint8_t* out = texture->Pixels();
    for (int y = 0; y < height; ++y) {
        // The product is taken in 64 bits so it cannot overflow, and the division rounds down, so
        // sy stays below image.height. Growing 2 rows to 4 reads rows 0, 0, 1, 1.
        const int sy = static_cast<int>(static_cast<int64_t>(y) * image.height / height);
        for (int x = 0; x < width; ++x, out += 4) {
            const int sx = static_cast<int>(static_cast<int64_t>(x) * image.width / width);
            memcpy(out, image.pixels.data() + (static_cast<size_t>(sy) * image.width + sx) * 4, 4);
        }
    }
}

void ApplyColorKey(IDirect3DTexture9* texture, D3DCOLOR key) {
    uint8_t* pixel = texture->Pixels();
    const size_t count = static_cast<size_t>(texture->Width()) * texture->Height();
    for (size_t i = 0; i < count; ++i, pixel += 4) {
        // Texels lie in memory as B, G, R, A, so key 0xFFFF00FF matches the bytes FF 00 FF FF.
        // Alpha is compared too: a half-transparent texel of the same colour stays.
        const D3DCOLOR argb =
            (static_cast<D3DCOLOR>(pixel[3]) << 24) | (pixel[2] << 16) | (pixel[1] << 8) | pixel[0];
        if (argb == key) {
            memset(pixel, 0, 4);
        }
    }
}

D3DXIMAGE_FILEFORMAT FileFormat(d3d::ImageFormat format) {
    return format == d3d::ImageFormat::Jpeg ? D3DXIFF_JPG : D3DXIFF_PNG;
}

}  // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
    if (device == nullptr || texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    return device->CreateTexture(width, height, mipLevels, usage, format, pool, texture, nullptr);
}

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info) {
    int width = 0, height = 0;
    d3d::ImageFormat format = d3d::ImageFormat::Unknown;
    // On failure *info is left untouched.
    if (info == nullptr || !d3d::ReadImageInfo(data, size, &width, &height, &format)) {
        return D3DXERR_INVALIDDATA;
    }
    *info = {static_cast<UINT>(width),
             static_cast<UINT>(height),
             1,
             1,
             format == d3d::ImageFormat::Jpeg ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8,
             D3DRTYPE_TEXTURE,
             FileFormat(format)};
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT /*mipLevels*/, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD /*filter*/, DWORD /*mipFilter*/,
                                            D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo, void* /*palette*/,
                                            IDirect3DTexture9** texture) {
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    d3d::Image image;
    // The output is already null here, so neither failure leaves the caller a stale pointer.
    if (device == nullptr || !d3d::DecodeImage(data, size, &image)) {
        return device ? D3DXERR_INVALIDDATA : D3DERR_INVALIDCALL;
    }
    const d3d::ImageFormat fileFormat = d3d::DetectImageFormat(data, size);
    if (format == D3DFMT_UNKNOWN || format == D3DFMT_FROM_FILE) {
        format = image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }
    const UINT textureWidth = ImageSizeWanted(width) ? image.width : width;
    const UINT textureHeight = ImageSizeWanted(height) ? image.height : height;
    HRESULT result =
        device->CreateTexture(textureWidth, textureHeight, 1, usage, format, pool, texture, nullptr);
    if (FAILED(result)) {
        return result;
    }
    // These writes bypass LockRect, so no unlock raises the version; MarkChanged does it below,
    // once the texels are final.
    CopyResized(image, *texture);
    // Keying after the resize works because nearest-texel copying never blends colours, so key
    // texels keep their exact value.
    if (colorKey != 0) {
        ApplyColorKey(*texture, colorKey);
    }
    (*texture)->MarkChanged();
    // Describes the source image, not the texture: a 100x50 image loaded as 64x64 still reports
    // 100x50.
    if (srcInfo) {
        *srcInfo = {static_cast<UINT>(image.width),
                    static_cast<UINT>(image.height),
                    1,
                    1,
                    image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8,
                    D3DRTYPE_TEXTURE,
                    FileFormat(fileFormat)};
    }
    return D3D_OK;
}

HRESULT D3DXSaveTextureToFileA(const char* destFile, D3DXIMAGE_FILEFORMAT format, IDirect3DTexture9* texture,
                               const void* /*palette*/) {
    if (destFile == nullptr || texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (format != D3DXIFF_PNG && format != D3DXIFF_JPG) {
        d3d::Log("D3DXSaveTextureToFileA: only PNG and JPEG are written (%s)", destFile);
        return D3DERR_INVALIDCALL;
    }
    const d3d::ImageFormat imageFormat =
        format == D3DXIFF_JPG ? d3d::ImageFormat::Jpeg : d3d::ImageFormat::Png;
    // Pixels() allocates on first use, so a texture nothing has filled or drawn to is saved as
    // zeroed texels.
    return d3d::SaveImageFile(destFile, imageFormat, texture->Pixels(), texture->Width(), texture->Height(),
                              texture->Pitch(), texture->HasAlpha())
               ? D3D_OK
               : E_FAIL;
}
