/*
 * Stores the Direct3D 9 device's render and sampler states as plain values that callers write and
 * read back, with nothing drawn from them here. The setters and getters check their indexes first
 * and then copy a single value under stateMutex_. CreateTexture hands the work to
 * IDirect3DTexture9::Create, and Present reports success without doing anything. Both interfaces
 * count references and delete themselves when the last one is released, so they have to live on
 * the heap.
 */
#include "d3d/d3d9.h"

IDirect3DDevice9::IDirect3DDevice9() {
    for (auto& sampler : samplerStates_) {
        sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    }
}

ULONG IDirect3DDevice9::AddRef() {
    return ++refs_;
}
ULONG IDirect3DDevice9::Release() {
    // The count is copied because refs_ no longer exists once the object has deleted itself.
    ULONG left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT /*levels*/, DWORD usage,
                                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                                        HANDLE* /*sharedHandle*/) {
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture =
        IDirect3DTexture9::Create(static_cast<int>(width), static_cast<int>(height), format, usage, pool);
    // Create returns null for a size or format it refuses, and *texture is then null too. A width
    // above the int range turns negative in the cast and is refused with the other sizes below 1.
    return *texture ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (state >= D3DRS_COUNT) {
        return D3DERR_INVALIDCALL;
    }
    std::lock_guard guard(stateMutex_);
    renderStates_[state] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (state >= D3DRS_COUNT || value == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    std::lock_guard guard(stateMutex_);
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (sampler >= kSamplers || type >= D3DSAMP_COUNT) {
        return D3DERR_INVALIDCALL;
    }
    std::lock_guard guard(stateMutex_);
    samplerStates_[sampler][type] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    if (sampler >= kSamplers || type >= D3DSAMP_COUNT || value == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    std::lock_guard guard(stateMutex_);
    *value = samplerStates_[sampler][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, HWND, const void*) {
    return D3D_OK;
}

ULONG IDirect3D9::AddRef() {
    return ++refs_;
}
ULONG IDirect3D9::Release() {
    ULONG left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}
