/*
 * Tests sprites and masks for hits pixel by pixel, and builds Direct3D textures from image bytes.
 * The sprite tests read texels through TexelReader, which holds a texture's lock for its own
 * lifetime. Both collision tests share CollideWith, which walks the first sprite's picture and
 * asks a callback about the matching point of the second shape. LoadTextureFromMemory has PNG data
 * decoded and copies the rows into a locked texture, and passes other data to D3DX. Tests and
 * loads that cannot proceed give false, 0 or a null texture.
 */
#include "core/engine/texture_utils.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/data_files.h"
#include "core/engine/engine_ref.h"
#include "core/engine/sprite.h"
#include "core/png_decoder.h"

namespace {

constexpr int kColorTypeRgba = 6;

// Alpha is the top byte, scaled to the range 0 to 1: 0x80FFFFFF gives 128 / 255, about 0.502.
float Alpha(uint32_t texel) {
    return static_cast<float>(texel >> 24) / 255.0f;
}

// A texture locked read-only for the lifetime of the object; texels outside read as 0.
class TexelReader {
public:
    explicit TexelReader(HTEXTURE texture)
        : texture_(texture),
          width_(hge_->Texture_GetWidth(texture)),
          height_(hge_->Texture_GetHeight(texture)),
          texels_(hge_->Texture_Lock(texture, true)) {}
    ~TexelReader() {
        // A failed lock left nothing to release.
        if (texels_ != nullptr) {
            hge_->Texture_Unlock(texture_);
        }
    }
    // A copy would unlock the same texture a second time.
    TexelReader(const TexelReader&) = delete;
    TexelReader& operator=(const TexelReader&) = delete;

    [[nodiscard]] bool Locked() const { return texels_ != nullptr; }
    // Call only when Locked() is true: the range check covers the coordinates, not a null texel
    // pointer.
    [[nodiscard]] uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return 0;
        }
        // Texels lie row after row, so with width 64 the texel (3, 2) is number 131.
        return texels_[static_cast<size_t>(y) * width_ + x];
    }

private:
    // Declared first because members are initialized in declaration order and the ones below are
    // read through it.
    EngineRef hge_;
    HTEXTURE texture_;
    int width_;
    int height_;
    const uint32_t* texels_;
};

struct Rect {
    int x, y, w, h;
};

// Fractions are cut off towards zero. The size is the sprite's width and height, as GetTextureRect
// reports them.
Rect TextureRect(const hgeSprite& sprite) {
    float x = 0, y = 0, w = 0, h = 0;
    sprite.GetTextureRect(&x, &y, &w, &h);
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

// Offsets that place two things at positions a and b relative to the one further left (up).
void RelativeOffsets(float a, float b, int* offsetA, int* offsetB) {
    *offsetA = a < b ? 0 : static_cast<int>(a - b);
    *offsetB = a < b ? static_cast<int>(b - a) : 0;
}

bool Overlap(int offsetX1, int offsetY1, int w1, int h1, int offsetX2, int offsetY2, int w2, int h2) {
    // The comparisons are strict, so shapes that only touch do not overlap: with one at 0 and 10
    // wide and the other at 10, 10 < 0 + 10 fails.
    return offsetX1 < offsetX2 + w2 && offsetX2 < offsetX1 + w1 && offsetY1 < offsetY2 + h2 &&
           offsetY2 < offsetY1 + h1;
}

// Runs solid(mx, my) for every pixel of sprite 1 above the threshold, mapped into the
// second shape's rectangle (w2 x h2) placed at (x2, y2); true at the first hit.
template <class Solid>
bool CollideWith(hgeSprite* sprite1, float x1, float y1, const TexelReader& texels1, float x2, float y2,
                 int w2, int h2, float threshold, const Solid& solid) {
    const Rect r1 = TextureRect(*sprite1);
    int ox1 = 0, ox2 = 0, oy1 = 0, oy2 = 0;
    // One offset of each pair is 0: positions 10 and 14 give 0 and 4, positions 14 and 10 give 4
    // and 0.
    RelativeOffsets(x1, x2, &ox1, &ox2);
    RelativeOffsets(y1, y2, &oy1, &oy2);
    // Spares the pixel loop when the rectangles are apart.
    if (!Overlap(ox1, oy1, r1.w, r1.h, ox2, oy2, w2, h2)) {
        return false;
    }
    for (int j = 0; j < r1.h; ++j) {
        for (int i = 0; i < r1.w; ++i) {
            // Moves pixel i of sprite 1 into the second shape's own coordinates. With offsets 0
            // and 4, pixel 6 falls on column 2, while pixels 0 to 3 come out negative and are
            // passed over.
            const int mx = i + ox1 - ox2;
            const int my = j + oy1 - oy2;
            // The range tests come first, so solid is only called with a point inside w2 x h2 and
            // needs no check of its own.
            if (mx >= 0 && my >= 0 && mx < w2 && my < h2 &&
                Alpha(texels1.At(r1.x + i, r1.y + j)) > threshold && solid(mx, my)) {
                return true;
            }
        }
    }
    return false;
}

uint8_t MaskByte(const PixelMask& mask, int x, int y) {
    // No range check here: both callers make sure that x and y lie inside the mask.
    return mask.data[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + x];
}

HTEXTURE CreateTexture(int width, int height, bool alpha) {
    EngineRef hge;
    if (alpha) {
        return hge->Texture_Create(width, height);
    }
    HTEXTURE texture = nullptr;
    // One mipmap level, in a format without alpha.
    if (FAILED(D3DXCreateTexture(hge->Gfx_GetDevice(), width, height, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED,
                                 &texture))) {
        return nullptr;
    }
    return texture;
}

void CopyRows(const uint8_t* rows, int colorType, size_t count, uint32_t* texels) {
    if (colorType == kColorTypeRgba) {
        // Four-byte pixels are copied unchanged, so the rows must already have the texture's byte
        // order.
        std::memcpy(texels, rows, count * 4);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = rows + i * 3;
        // Three-byte pixels arrive blue first and are made opaque: bytes 10, 20, 30 in hex become
        // 0xFF302010.
        texels[i] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
}

}  // namespace

bool HasPngSignature(const uint8_t* bytes, uint32_t size) {
    static constexpr uint8_t kSignature[4] = {0x89, 'P', 'N', 'G'};
    // The size is tested first so that shorter data is never read past its end.
    return size >= 4 && std::memcmp(bytes, kSignature, 4) == 0;
}

uint8_t GetMaskPixel(const ObjectMasks* masks, const hgeVector& point) {
    // Negative coordinates are refused before the conversion to int, which would turn -0.5 into
    // column 0. Only the first mask is consulted.
    if (masks == nullptr || masks->first.data == nullptr || point.x < 0 || point.y < 0) {
        return 0;
    }
    const PixelMask& mask = masks->first;
    if (point.x >= mask.width || point.y >= mask.height) {
        return 0;
    }
    return MaskByte(mask, static_cast<int>(point.x), static_cast<int>(point.y));
}

bool HitTestSpritePixel(hgeSprite* sprite, const hgeVector& point, float, float threshold, bool boundsOnly,
                        bool spriteSize, uint32_t, bool mirrorX, bool wholeTexture) {
    if (sprite == nullptr || sprite->GetTexture() == nullptr) {
        return false;
    }
    EngineRef hge;
    const float textureW = static_cast<float>(hge->Texture_GetWidth(sprite->GetTexture()));
    const float textureH = static_cast<float>(hge->Texture_GetHeight(sprite->GetTexture()));
    const float regionW = spriteSize ? sprite->GetWidth() : textureW;
    const float regionH = spriteSize ? sprite->GetHeight() : textureH;
    // The point is measured from the picture's top left corner; mirroring counts x from the right
    // side instead, so 5 in a sprite 32 wide becomes 27.
    float x = mirrorX ? sprite->GetWidth() - point.x : point.x;
    float y = point.y;
    float left = 0, top = 0, right = regionW, bottom = regionH;
    // Moves the point and the bounds to the picture's place in the texture: with the rectangle at
    // 64, x 27 becomes 91. For wholeTexture the point is taken as a texture position already.
    if (!wholeTexture) {
        float w = 0, h = 0;
        sprite->GetTextureRect(&left, &top, &w, &h);
        // Without spriteSize the region is the texture's size, which caps the picture: a sprite
        // 100 wide on a texture 64 wide is tested over 64.
        right = left + std::min(sprite->GetWidth(), regionW);
        bottom = top + std::min(sprite->GetHeight(), regionH);
        x += left;
        y += top;
    }
    // The right and bottom edges are outside. Written as a negated condition, it also turns away
    // coordinates that are not numbers.
    if (!(left <= x && x < right && top <= y && y < bottom)) {
        return false;
    }
    if (boundsOnly) {
        return true;
    }
    // Texels are addressed in the texture itself, so a region reaching past its edge reads
    // transparent there rather than beyond the texture.
    const TexelReader texels(sprite->GetTexture());
    // An alpha equal to the threshold counts as a hit here, whereas the collision tests want more
    // than the threshold.
    return texels.Locked() && Alpha(texels.At(static_cast<int>(x), static_cast<int>(y))) >= threshold;
}

bool PixelCollideSprites(hgeSprite* sprite1, float x1, float y1, hgeSprite* sprite2, float x2, float y2,
                         uint32_t, float threshold) {
    if (sprite1 == nullptr || sprite2 == nullptr || sprite1->GetTexture() == nullptr ||
        sprite2->GetTexture() == nullptr) {
        return false;
    }
    const TexelReader texels1(sprite1->GetTexture());
    // A texture used by both sprites is locked once and read through the same reader, as a second
    // lock on it would be asked for while the first is held.
    const bool shared = sprite1->GetTexture() == sprite2->GetTexture();
    std::optional<TexelReader> own2;
    if (!shared) {
        own2.emplace(sprite2->GetTexture());
    }
    const TexelReader& texels2 = shared ? texels1 : *own2;
    if (!texels1.Locked() || !texels2.Locked()) {
        return false;
    }
    const Rect r2 = TextureRect(*sprite2);
    return CollideWith(sprite1, x1, y1, texels1, x2, y2, r2.w, r2.h, threshold,
                       [&](int mx, int my) { return Alpha(texels2.At(r2.x + mx, r2.y + my)) > threshold; });
}

bool PixelCollideSpriteMask(hgeSprite* sprite, float x1, float y1, const ObjectMasks* masks, float x2,
                            float y2, float threshold) {
    if (sprite == nullptr || sprite->GetTexture() == nullptr || masks == nullptr) {
        return false;
    }
    // The second mask is preferred when it has data; the first is the fallback.
    const PixelMask& mask = masks->second.data != nullptr ? masks->second : masks->first;
    if (mask.data == nullptr) {
        return false;
    }
    const TexelReader texels(sprite->GetTexture());
    if (!texels.Locked()) {
        return false;
    }
    // The mask's own x and y shift it from the object's position, and a nonzero byte in it is
    // solid.
    return CollideWith(sprite, x1, y1, texels, x2 + mask.x, y2 + mask.y, static_cast<int>(mask.width),
                       static_cast<int>(mask.height), threshold,
                       [&](int mx, int my) { return MaskByte(mask, mx, my) != 0; });
}

void ApplyColorKey(HTEXTURE texture, float r, float g, float b) {
    EngineRef hge;
    uint32_t* texels = hge->Texture_Lock(texture, false);
    if (texels == nullptr) {
        return;
    }
    const size_t count =
        static_cast<size_t>(hge->Texture_GetWidth(texture)) * hge->Texture_GetHeight(texture);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t t = texels[i];
        // The match is exact, so each key part must be a byte value divided by 255: 1.0 matches
        // 255, but 0.5 matches nothing. The texel's alpha is not compared, and a match becomes 0,
        // fully transparent.
        if (static_cast<float>((t >> 16) & 0xFF) / 255.0f == r &&
            static_cast<float>((t >> 8) & 0xFF) / 255.0f == g && static_cast<float>(t & 0xFF) / 255.0f == b) {
            texels[i] = 0;
        }
    }
    hge->Texture_Unlock(texture);
}

HTEXTURE LoadTextureFromMemoryD3DX(const uint8_t* bytes, uint32_t size, D3DXIMAGE_INFO* info) {
    D3DXIMAGE_INFO own{};
    // A caller may pass no info, but the image's size is needed below either way.
    D3DXIMAGE_INFO* out = info != nullptr ? info : &own;
    if (bytes == nullptr || FAILED(D3DXGetImageInfoFromFileInMemory(bytes, size, out))) {
        return nullptr;
    }
    // The opening bytes choose the format: DDS data keeps its own, data with the JPEG opening
    // tested here gets no alpha, and the rest gets 32 bits with alpha.
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    if (size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0) {
        format = D3DFMT_FROM_FILE;
    } else if (size >= 4 && std::memcmp(bytes, "\xFF\xD8\xFF\xE1", 4) == 0) {
        format = D3DFMT_X8R8G8B8;
    }
    EngineRef hge;
    HTEXTURE texture = nullptr;
    // Asks for the image's own size without scaling and for a full mipmap chain; a colour key of 0
    // turns keying off.
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(hge->Gfx_GetDevice(), bytes, size, out->Width, out->Height,
                                                   D3DX_DEFAULT, 0, format, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                   D3DX_DEFAULT, 0, nullptr, nullptr, &texture))) {
        return nullptr;
    }
    return texture;
}

// The width and height are written only on success, so callers must not read them after a null
// result; both pointers must be valid.
HTEXTURE LoadTextureFromMemory(const uint8_t* bytes, uint32_t size, int* width, int* height) {
    if (bytes == nullptr) {
        return nullptr;
    }
    if (!HasPngSignature(bytes, size)) {
        D3DXIMAGE_INFO info{};
        HTEXTURE texture = LoadTextureFromMemoryD3DX(bytes, size, &info);
        if (texture != nullptr) {
            *width = static_cast<int>(info.Width);
            *height = static_cast<int>(info.Height);
        }
        return texture;
    }
    int w = 0, h = 0, colorType = 0;
    uint8_t* rows = DecodePngImage(bytes, size, &w, &h, &colorType);
    if (rows == nullptr) {
        return nullptr;
    }
    // Any colour type other than kColorTypeRgba is copied as three bytes per pixel into a texture
    // without alpha.
    HTEXTURE texture = CreateTexture(w, h, colorType == kColorTypeRgba);
    EngineRef hge;
    uint32_t* texels = texture != nullptr ? hge->Texture_Lock(texture, false) : nullptr;
    if (texels != nullptr) {
        CopyRows(rows, colorType, static_cast<size_t>(w) * h, texels);
        hge->Texture_Unlock(texture);
        *width = w;
        *height = h;
    } else if (texture != nullptr) {
        // A texture that cannot be locked would stay unfilled, so it is freed and the load fails.
        hge->Texture_Free(texture);
        texture = nullptr;
    }
    // Reached with or without a texture, so the decoded rows are released on each path after a
    // successful decode.
    FreePngImage(rows);
    return texture;
}

// PNG files go to D3DX here as well, unlike in LoadTextureFromMemory. When the file cannot be
// read, info is left untouched.
HTEXTURE LoadTextureFileD3DX(const char* fileName, D3DXIMAGE_INFO* info) {
    uint32_t size = 0;
    char* bytes = VfsReadFile(fileName, &size);
    if (bytes == nullptr) {
        return 0;
    }
    HTEXTURE texture = LoadTextureFromMemoryD3DX(reinterpret_cast<const uint8_t*>(bytes), size, info);
    // The file's bytes can go now, because D3DX has already copied the image into the texture.
    VfsFreeFile(bytes);
    return texture;
}
