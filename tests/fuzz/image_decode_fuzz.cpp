// Any bytes as an image file: reading its size, decoding it and making a texture of it must
// never crash, and a decoded image always has its full pixel buffer.
#include <cstdint>
#include <cstdlib>

#include "d3d/d3d9.h"
#include "d3d/d3d_log.h"
#include "d3d/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    d3d::SetLogFunc([](const char*) {});
    D3DXIMAGE_INFO info{};
    const bool known = D3DXGetImageInfoFromFileInMemory(data, static_cast<UINT>(size), &info) == D3D_OK;
    d3d::Image image;
    if (d3d::DecodeImage(data, size, &image)) {
        if (!known || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4 ||
            static_cast<UINT>(image.width) != info.Width || static_cast<UINT>(image.height) != info.Height) {
            abort();
        }
    }
    IDirect3DDevice9* device = new IDirect3DDevice9();
    IDirect3DTexture9* texture = nullptr;
    if (D3DXCreateTextureFromFileInMemoryEx(device, data, static_cast<UINT>(size), 3, 5, 1, 0,
                                            D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT,
                                            0xFF000000, nullptr, nullptr, &texture) == D3D_OK) {
        texture->Release();
    }
    device->Release();
    return 0;
}
