// Locking level 0 of a frame texture, for the interface and for the convert thread.
#pragma once

#include "d3d/d3d9.h"

namespace video {

// Only 32-bit A8R8G8B8 and X8R8G8B8 textures; w or h 0 means the whole level. Null bits
// when the texture is null, of another format or refuses the lock.
[[nodiscard]] D3DLOCKED_RECT LockTexture(IDirect3DTexture9* texture, bool readOnly, int x, int y, int w,
                                         int h);
// The whole level of any format, its content discarded.
[[nodiscard]] D3DLOCKED_RECT LockTextureDiscard(IDirect3DTexture9* texture);
void UnlockTexture(IDirect3DTexture9* texture);
[[nodiscard]] bool TextureSize(IDirect3DTexture9* texture, int* width, int* height);

}  // namespace video
