#include "d3d/d3d9.h"
#include "d3d/d3d_log.h"

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
    if (device == nullptr || texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    return device->CreateTexture(width, height, mipLevels, usage, format, pool, texture, nullptr);
}

HRESULT D3DXGetImageInfoFromFileInMemory(const void*, UINT, D3DXIMAGE_INFO*) { return E_FAIL; }

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9*, const void*, UINT, UINT, UINT, UINT, DWORD,
                                            D3DFORMAT, D3DPOOL, DWORD, DWORD, D3DCOLOR, D3DXIMAGE_INFO*, void*,
                                            IDirect3DTexture9**) {
    return E_FAIL;
}

HRESULT D3DXSaveTextureToFileA(const char*, D3DXIMAGE_FILEFORMAT, IDirect3DTexture9*, const void*) {
    return E_FAIL;
}
