/*
 * Holds one textured quad and draws it at a position, optionally scaled and rotated. Changes of
 * rectangle, cut or texture size go through SetTexCoords, which turns texels into texture
 * coordinates in unflipped order; SetFlip then swaps those between corners. SetTextureRect and
 * SetCut therefore call ReapplyFlip afterwards. Corner positions are not kept up to date between
 * draws: Render and RenderEx work them out afresh from DrawnBox, whose origin is the hot spot.
 */
#include "core/engine/sprite.h"

#include <cmath>
#include <utility>

namespace {

// Only the texture coordinates move, so each corner keeps its own position, depth and colour.
void SwapTexCoords(hgeVertex& a, hgeVertex& b) {
    std::swap(a.tx, b.tx);
    std::swap(a.ty, b.ty);
}

// Puts a rectangle on the quad's corners, clockwise from the top left, into one pair of vertex fields.
void SetCorners(hgeQuad& quad, float hgeVertex::*x, float hgeVertex::*y, float left, float top, float right,
                float bottom) {
    const float xs[4] = {left, right, right, left};
    const float ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        quad.v[i].*x = xs[i];
        quad.v[i].*y = ys[i];
    }
}

// Sets a field of vertex i (0 to 3), or of all four for -1; other indices are ignored.
template <typename T>
void SetVertexField(hgeQuad& quad, T hgeVertex::*field, T value, int i) {
    if (i == -1) {
        for (hgeVertex& v : quad.v) {
            v.*field = value;
        }
    } else if (i >= 0 && i < 4) {
        quad.v[i].*field = value;
    }
}

}  // namespace

hgeSprite::hgeSprite(HTEXTURE tex, float x, float y, float w, float h)
    : tx_(x), ty_(y), width_(w), height_(h) {
    // The texture's size must be known before SetTexCoords below, which divides by it.
    texWidth_ = TextureSize(tex, true);
    texHeight_ = TextureSize(tex, false);
    quad_.tex = tex;
    quad_.blend = BLEND_DEFAULT;
    for (hgeVertex& v : quad_.v) {
        v.z = 0.5f;
        v.col = 0xFFFFFFFF;
    }
    SetTexCoords(x, y, x + w, y + h);
}

float hgeSprite::TextureSize(HTEXTURE tex, bool width) const {
    if (tex == nullptr) {
        return 1.0f;
    }
    return static_cast<float>(width ? hge_->Texture_GetWidth(tex) : hge_->Texture_GetHeight(tex));
}

void hgeSprite::SetTexCoords(float left, float top, float right, float bottom) {
    texLeft_ = left;
    texTop_ = top;
    texRight_ = right;
    texBottom_ = bottom;
    // The cut moves each side inwards before the division: on a texture 64 wide, left 16 with a
    // left cut of 4 gives 20 / 64 = 0.3125.
    SetCorners(quad_, &hgeVertex::tx, &hgeVertex::ty, (left + cutLeft_) / texWidth_, (top + cutTop_) / texHeight_,
               (right - cutRight_) / texWidth_, (bottom - cutBottom_) / texHeight_);
}

void hgeSprite::SetCut(float left, float top, float right, float bottom) {
    cutLeft_ = left;
    cutTop_ = top;
    cutRight_ = right;
    cutBottom_ = bottom;
    // Starts from the stored uncut rectangle, so a new cut replaces the last one instead of adding
    // to it.
    SetTexCoords(texLeft_, texTop_, texRight_, texBottom_);
    ReapplyFlip();
}

hgeRect hgeSprite::DrawnBox() const {
    // A flipped picture shows its texture's right side on the left.
    const float left = flipX_ ? cutRight_ : cutLeft_, right = flipX_ ? cutLeft_ : cutRight_;
    const float top = flipY_ ? cutBottom_ : cutTop_, bottom = flipY_ ? cutTop_ : cutBottom_;
    // With width 32, hot spot x 16 and a left cut of 4, the box runs from -12 to 16; flipped in x,
    // the cut is on the right and it runs from -16 to 12.
    return {left - hotX_, top - hotY_, width_ - right - hotX_, height_ - bottom - hotY_};
}

void hgeSprite::Render(float x, float y) {
    const hgeRect box = DrawnBox();
    SetCorners(quad_, &hgeVertex::x, &hgeVertex::y, x + box.x1, y + box.y1, x + box.x2, y + box.y2);
    hge_->Gfx_RenderQuad(&quad_);
}

void hgeSprite::RenderEx(float x, float y, float rot, float hscale, float vscale) {
    if (vscale == 0.0f) {
        vscale = hscale;
    }
    const hgeRect box = DrawnBox();
    // The box is relative to the hot spot, so scaling and then rotating it leaves the hot spot
    // fixed at (x, y).
    const float tx1 = box.x1 * hscale, ty1 = box.y1 * vscale;
    const float tx2 = box.x2 * hscale, ty2 = box.y2 * vscale;
    const float offsets[4][2] = {{tx1, ty1}, {tx2, ty1}, {tx2, ty2}, {tx1, ty2}};
    const float c = rot != 0.0f ? std::cos(rot) : 1.0f;
    const float s = rot != 0.0f ? std::sin(rot) : 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float ox = offsets[i][0], oy = offsets[i][1];
        // The angle is in radians: at pi / 2 the offset (10, 0) lands at (0, 10).
        quad_.v[i].x = x + (rot != 0.0f ? ox * c - oy * s : ox);
        quad_.v[i].y = y + (rot != 0.0f ? ox * s + oy * c : oy);
    }
    hge_->Gfx_RenderQuad(&quad_);
}

void hgeSprite::SetTexture(HTEXTURE tex) {
    quad_.tex = tex;
    const float w = TextureSize(tex, true);
    const float h = TextureSize(tex, false);
    // With an unchanged size the coordinates already address the same texels.
    if (w == texWidth_ && h == texHeight_) {
        return;
    }
    // Texels are recovered with the old size, so this must come before the size is replaced: 0.5
    // on a width of 64 is texel 32, which becomes 0.25 on a width of 128.
    const float left = quad_.v[0].tx * texWidth_, top = quad_.v[0].ty * texHeight_;
    const float right = quad_.v[2].tx * texWidth_, bottom = quad_.v[2].ty * texHeight_;
    texWidth_ = w;
    texHeight_ = h;
    SetTexCoords(left, top, right, bottom);
}

void hgeSprite::SetTextureRect(float x, float y, float w, float h, bool adjustSize) {
    tx_ = x;
    ty_ = y;
    // Without adjustSize the new rectangle is stretched over the size the sprite already had.
    if (adjustSize) {
        width_ = w;
        height_ = h;
    }
    SetTexCoords(x, y, x + w, y + h);
    ReapplyFlip();
}

void hgeSprite::ReapplyFlip() {
    const bool fx = flipX_, fy = flipY_;
    // The coordinates are unflipped at this point, so the flags must say so, or SetFlip would see
    // no difference and swap nothing. Cleared flags also keep it from mirroring the hot spot a
    // second time.
    flipX_ = flipY_ = false;
    SetFlip(fx, fy, flipHotSpot_);
}

void hgeSprite::GetTextureRect(float* x, float* y, float* w, float* h) const {
    *x = tx_;
    *y = ty_;
    *w = width_;
    *h = height_;
}

void hgeSprite::SetColor(uint32_t col, int i) {
    SetVertexField(quad_, &hgeVertex::col, col, i);
}

void hgeSprite::SetZ(float z, int i) {
    SetVertexField(quad_, &hgeVertex::z, z, i);
}

void hgeSprite::SetFlip(bool flipX, bool flipY, bool flipHotSpot) {
    // The hotspot is mirrored with the flips in force before this call's toggles: undone under the old
    // setting, then done again under the new one.
    const auto mirrorHotSpot = [this] {
        // Mirroring is its own inverse: with width 32, a hot spot at 10 goes to 22 and back to 10.
        // The two calls below thus cancel out when flipHotSpot_ does not change.
        if (flipHotSpot_ && flipX_) {
            hotX_ = width_ - hotX_;
        }
        if (flipHotSpot_ && flipY_) {
            hotY_ = height_ - hotY_;
        }
    };
    mirrorHotSpot();
    flipHotSpot_ = flipHotSpot;
    mirrorHotSpot();
    // Swaps only on a change, since a second swap would undo the first. A flip in x exchanges the
    // corners of the top edge and those of the bottom edge.
    if (flipX != flipX_) {
        SwapTexCoords(quad_.v[0], quad_.v[1]);
        SwapTexCoords(quad_.v[3], quad_.v[2]);
        flipX_ = !flipX_;
    }
    if (flipY != flipY_) {
        SwapTexCoords(quad_.v[0], quad_.v[3]);
        SwapTexCoords(quad_.v[1], quad_.v[2]);
        flipY_ = !flipY_;
    }
}
