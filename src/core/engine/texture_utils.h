// Textures made from image bytes in memory, a colour key, and pixel-exact hit and
// collision tests that read the textures' alpha.
#pragma once

#include <cstdint>

#include "core/engine/vector.h"
#include "d3d/d3d9.h"
#include "engine/hge.h"

class hgeSprite;

// A one-byte-per-pixel mask (non-zero = solid), rows of truncate(width) bytes, placed at
// (x, y) in its object's space. No data: no mask.
struct PixelMask {
    const uint8_t* data = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

// An object's hit masks: the second, when it has data, stands for the first in collisions.
struct ObjectMasks {
    PixelMask first;
    PixelMask second;
};

// The first mask's byte under the point; 0 without a mask, for negative coordinates and
// outside its size.
[[nodiscard]] uint8_t GetMaskPixel(const ObjectMasks* masks, const hgeVector& point);

// Whether the sprite's texel under the point (in sprite space) has alpha / 255 of at least
// threshold. boundsOnly: inside the sprite's bounds is enough. spriteSize: the sprite's
// size bounds the region rather than its texture's. mirrorX: the point is mirrored across
// the sprite's width. wholeTexture: the bounds are the whole texture. The rotation and
// the unused word are kept for the callers' sake and do not enter the test.
[[nodiscard]] bool HitTestSpritePixel(hgeSprite* sprite, const hgeVector& point, float rotation,
                                      float threshold, bool boundsOnly, bool spriteSize, uint32_t unused,
                                      bool mirrorX, bool wholeTexture);
// Whether two sprites at the given positions have a pixel where both alphas / 255 exceed
// threshold.
[[nodiscard]] bool PixelCollideSprites(hgeSprite* sprite1, float x1, float y1, hgeSprite* sprite2, float x2,
                                       float y2, uint32_t unused, float threshold);
// The same against an object's mask placed at (x2, y2) plus the mask's own offset.
[[nodiscard]] bool PixelCollideSpriteMask(hgeSprite* sprite, float x1, float y1, const ObjectMasks* masks,
                                          float x2, float y2, float threshold);

// Texels whose red, green and blue match exactly (0..1 each) become transparent black.
void ApplyColorKey(HTEXTURE texture, float r, float g, float b);

// Whether the bytes start as a PNG file does.
[[nodiscard]] bool HasPngSignature(const uint8_t* bytes, uint32_t size);
// PNG through DecodePngImage, anything else through LoadTextureFromMemoryD3DX. 0 when the
// bytes are null or do not decode.
[[nodiscard]] HTEXTURE LoadTextureFromMemory(const uint8_t* bytes, uint32_t size, int* width, int* height);
// A texture of the image's size on the engine's device: the file's format for DDS,
// opaque for an EXIF JPEG, with alpha otherwise. 0 for null or undecodable bytes.
[[nodiscard]] HTEXTURE LoadTextureFromMemoryD3DX(const uint8_t* bytes, uint32_t size, D3DXIMAGE_INFO* info);
// The same for a whole file read through the file-system module; 0 when it is missing.
[[nodiscard]] HTEXTURE LoadTextureFileD3DX(const char* fileName, D3DXIMAGE_INFO* info);
