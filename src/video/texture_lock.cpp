/*
 * Wraps Direct3D's level 0 locking so that callers test one thing, null bits, whatever made the
 * lock fail.
 */
#include "video/texture_lock.h"

namespace video {

D3DLOCKED_RECT LockTexture(IDirect3DTexture9* texture, bool readOnly, int x, int y, int w, int h) {
    D3DLOCKED_RECT locked{0, nullptr};
    D3DSURFACE_DESC desc;
    if (!texture || FAILED(texture->GetLevelDesc(0, &desc)) ||
        (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8)) {
        return locked;
    }
    // Right and bottom are exclusive edges: x 10 with w 64 gives 10 to 74.
    RECT rect{x, y, x + w, y + h};
    DWORD flags = readOnly ? D3DLOCK_READONLY : 0;
    if (FAILED(texture->LockRect(0, &locked, w && h ? &rect : nullptr, flags))) {
        // A fresh null result, so nothing a failed LockRect may have left in locked reaches the
        // caller.
        return {0, nullptr};
    }
    return locked;
}

D3DLOCKED_RECT LockTextureDiscard(IDirect3DTexture9* texture) {
    D3DLOCKED_RECT locked{0, nullptr};
    if (!texture || FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD))) {
        return {0, nullptr};
    }
    return locked;
}

void UnlockTexture(IDirect3DTexture9* texture) {
    if (texture) {
        texture->UnlockRect(0);
    }
}

bool TextureSize(IDirect3DTexture9* texture, int* width, int* height) {
    D3DSURFACE_DESC desc;
    // On failure width and height are left unwritten, so callers must check the result before
    // using them.
    if (!texture || FAILED(texture->GetLevelDesc(0, &desc))) {
        return false;
    }
    *width = static_cast<int>(desc.Width);
    *height = static_cast<int>(desc.Height);
    return true;
}

}  // namespace video
