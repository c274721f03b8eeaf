/*
 * Lets the particle kit draw through the engine. The device creates atlases; each atlas owns one
 * engine texture, which LoadImage fills and CleanRectangle clears by locking it and writing
 * texels. Draw reuses a single quad that keeps the texture and the blend mode, so a blend set by
 * SetIntense holds for all draws until it is set again. After Destroy the texture is null, and
 * loading or clearing then does nothing.
 */
#include "services/media/mp_device_wrap.h"

#include <algorithm>

bool MP_Device_WRAP::IsLost() {
    const bool lost = lost_;
    lost_ = false;
    return lost;
}

std::unique_ptr<MP_Atlas> MP_Device_WRAP::NewAtlas(int width, int height, const std::string& file) {
    return std::make_unique<MP_Atlas_WRAP>(width, height, file, hge_);
}

MP_Atlas_WRAP::MP_Atlas_WRAP(int width, int height, const std::string& file, HGE* hge)
    : MP_Atlas(width, height, file), hge_(hge) {
    const std::string path = "Data/Sprites/fx_textures/" + file;
    texture_ =
        file.empty() ? hge_->Texture_Create(width, height) : hge_->Texture_Load(path.c_str(), 0, false);
    quad_.tex = texture_;
    quad_.blend = BLEND_DEFAULT;
    for (hgeVertex& v : quad_.v) {
        v.z = 0.0f;
    }
}

void MP_Atlas_WRAP::Destroy() {
    // The null test makes a second call harmless. The quad holds a copy of the handle, so it is
    // cleared along with it.
    if (texture_ != nullptr) {
        hge_->Texture_Free(texture_, 0);
        texture_ = nullptr;
        quad_.tex = nullptr;
    }
}

void MP_Atlas_WRAP::LoadImage(const MAGIC_CHANGE_ATLAS& image) {
    // An image with embedded data is loaded from memory, otherwise its name is used; the size 0
    // tells the engine that the first argument is a file name.
    const HTEXTURE source = image.data.empty()
                                ? hge_->Texture_Load(image.file.c_str(), 0, false)
                                : hge_->Texture_Load(reinterpret_cast<const char*>(image.data.data()),
                                                     static_cast<uint32_t>(image.data.size()), false);
    if (source == nullptr || texture_ == nullptr || image.width <= 0 || image.height <= 0) {
        if (source != nullptr) {
            hge_->Texture_Free(source, 0);
        }
        return;
    }
    const int sw = hge_->Texture_GetWidth(source, true);
    const int sh = hge_->Texture_GetHeight(source, true);
    uint32_t* to = hge_->Texture_Lock(texture_, false, image.x, image.y, image.width, image.height);
    // The source is locked after the atlas and just when that lock succeeded, so a failed atlas
    // lock leaves nothing locked.
    const uint32_t* from = to != nullptr ? hge_->Texture_Lock(source, true, 0, 0, sw, sh) : nullptr;
    if (from != nullptr && sw > 0 && sh > 0) {
        const float sx = static_cast<float>(image.width) / static_cast<float>(sw);
        const float sy = static_cast<float>(image.height) / static_cast<float>(sh);
        const int atlasPitch = hge_->Texture_GetWidth(texture_, true);
        for (int column = 0; column < image.width; ++column) {
            for (int row = 0; row < image.height; ++row) {
                // Maps each atlas texel back to the source. With a source 64 wide and a place 32
                // wide, sx is 0.5 and column 10 reads u = 20. The min keeps rounding from reaching
                // past the last texel.
                const int u = std::min(static_cast<int>(static_cast<float>(column) / sx), sw - 1);
                const int v = std::min(static_cast<int>(static_cast<float>(row) / sy), sh - 1);
                to[row * atlasPitch + column] = from[v * sw + u];
            }
        }
        hge_->Texture_Unlock(source);
    }
    if (to != nullptr) {
        hge_->Texture_Unlock(texture_);
    }
    // The atlas now has its own copy, so the source is freed whether or not the copy took place.
    hge_->Texture_Free(source, 0);
}

void MP_Atlas_WRAP::CleanRectangle(const MAGIC_CHANGE_ATLAS& rect) {
    // Cleared in the atlas itself: a quad drawn with colour 0 went to the screen (or the
    // render target then set) at the atlas's coordinates and left the old image in the atlas.
    uint32_t* texels = texture_ != nullptr && rect.width > 0 && rect.height > 0
                           ? hge_->Texture_Lock(texture_, false, rect.x, rect.y, rect.width, rect.height)
                           : nullptr;
    if (texels == nullptr) {
        return;
    }
    const int pitch = hge_->Texture_GetWidth(texture_, true);
    for (int row = 0; row < rect.height; ++row) {
        // Rows are cleared one by one, because the texels between two rows of the rectangle belong
        // to other images.
        std::fill_n(texels + row * pitch, rect.width, 0u);
    }
    hge_->Texture_Unlock(texture_);
}

void MP_Atlas_WRAP::Draw(const MAGIC_VERTEX_RECTANGLE& r, const int* alphaCap) {
    uint32_t colour = r.color;
    // A negative cap is no cap: shifted into the top byte it wrapped to a near-opaque alpha.
    if (alphaCap != nullptr && *alphaCap >= 0 && static_cast<uint32_t>(*alphaCap) < (colour >> 24)) {
        // The cap replaces the top byte and leaves the colour: 0xFF204060 with a cap of 128
        // becomes 0x80204060. A cap of 200 leaves an alpha of 100 alone.
        colour = (colour & 0xFFFFFF) | static_cast<uint32_t>(*alphaCap) << 24;
    }
    const float corners[4][4] = {{r.x1, r.y1, r.u1, r.v1},
                                 {r.x2, r.y2, r.u2, r.v2},
                                 {r.x3, r.y3, r.u3, r.v3},
                                 {r.x4, r.y4, r.u4, r.v4}};
    for (int i = 0; i < 4; ++i) {
        quad_.v[i] = {corners[i][0], corners[i][1], 0.5f, colour, corners[i][2], corners[i][3]};
    }
    hge_->Gfx_RenderQuad(&quad_);
}

void MP_Atlas_WRAP::SetIntense(bool intense) {
    quad_.blend = intense ? 0 : 2;
}
