/*
 * Serves the game's texture calls by passing them to the texture object, the resource loader or
 * the graphics. A null handle is accepted throughout: sizes come back as 0, a lock as null, and
 * freeing or unlocking does nothing.
 */
#include <string>

#include "engine/engine.h"

HTEXTURE Engine::Texture_Create(int width, int height) {
    HTEXTURE texture = IDirect3DTexture9::Create(width, height);
    if (!texture) {
        System_Log("Texture_Create(%d, %d) failed", width, height);
    }
    return texture;
}

HTEXTURE Engine::Texture_Load(const char* fileName, uint32_t size, bool /*mipmap*/) {
    if (fileName == nullptr) {
        System_Log("Texture_Load: no file name or data");
        return nullptr;
    }
    // The size decides what fileName is: with 0 it names a file, otherwise it points at that many
    // bytes of an image.
    if (size > 0) {
        return resources_.DecodeTexture(fileName, size, "image in memory");
    }
    return resources_.LoadTexture(fileName);
}

void Engine::Texture_Free(HTEXTURE texture, int /*flags*/) {
    // Graphics holds the screen's and the targets' textures and releases them itself; a release
    // here would leave it with a dead pointer.
    if (texture && graphics_.IsTargetTexture(texture)) {
        System_Log("Texture_Free of a render target's texture ignored; Target_Free releases it");
        return;
    }
    if (texture) {
        // Others may still hold the texture, so the renderer forgets it only when the last
        // reference goes.
        if (texture->Release() == 0) {
            graphics_.ForgetTexture(texture);
        }
    }
}

int Engine::Texture_GetWidth(HTEXTURE texture, bool) {
    return texture ? texture->Width() : 0;
}

int Engine::Texture_GetHeight(HTEXTURE texture, bool) {
    return texture ? texture->Height() : 0;
}

uint32_t* Engine::Texture_Lock(HTEXTURE texture, bool readOnly, int left, int top, int width, int height) {
    if (!texture) {
        return nullptr;
    }
    // A width or height of 0 or less reaches to the texture's edge: on a texture 256 wide, left 64
    // and width 0 lock columns 64 to 255.
    RECT rect{left, top, width > 0 ? left + width : texture->Width(),
              height > 0 ? top + height : texture->Height()};
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, &rect, readOnly ? D3DLOCK_READONLY : 0))) {
        return nullptr;
    }
    return static_cast<uint32_t*>(locked.pBits);
}

void Engine::Texture_Unlock(HTEXTURE texture) {
    if (texture) {
        texture->UnlockRect(0);
    }
}
