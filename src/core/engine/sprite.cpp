#include "core/engine/sprite.h"

#include <cmath>
#include <utility>

namespace {

void SwapTexCoords(hgeVertex& a, hgeVertex& b) {
    std::swap(a.tx, b.tx);
    std::swap(a.ty, b.ty);
}

}  // namespace

hgeSprite::hgeSprite(HTEXTURE tex, float x, float y, float w, float h)
    : tx_(x), ty_(y), width_(w), height_(h) {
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
    const float cl = left / texWidth_, ct = top / texHeight_;
    const float cr = right / texWidth_, cb = bottom / texHeight_;
    quad_.v[0].tx = cl;
    quad_.v[0].ty = ct;
    quad_.v[1].tx = cr;
    quad_.v[1].ty = ct;
    quad_.v[2].tx = cr;
    quad_.v[2].ty = cb;
    quad_.v[3].tx = cl;
    quad_.v[3].ty = cb;
}

void hgeSprite::Render(float x, float y) {
    const float left = x - hotX_, top = y - hotY_;
    const float right = left + width_, bottom = top + height_;
    quad_.v[0].x = left;
    quad_.v[0].y = top;
    quad_.v[1].x = right;
    quad_.v[1].y = top;
    quad_.v[2].x = right;
    quad_.v[2].y = bottom;
    quad_.v[3].x = left;
    quad_.v[3].y = bottom;
    hge_->Gfx_RenderQuad(&quad_);
}

void hgeSprite::RenderEx(float x, float y, float rot, float hscale, float vscale) {
    if (vscale == 0.0f) {
        vscale = hscale;
    }
    const float tx1 = -hotX_ * hscale, ty1 = -hotY_ * vscale;
    const float tx2 = (width_ - hotX_) * hscale, ty2 = (height_ - hotY_) * vscale;
    const float offsets[4][2] = {{tx1, ty1}, {tx2, ty1}, {tx2, ty2}, {tx1, ty2}};
    const float c = rot != 0.0f ? std::cos(rot) : 1.0f;
    const float s = rot != 0.0f ? std::sin(rot) : 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float ox = offsets[i][0], oy = offsets[i][1];
        quad_.v[i].x = x + (rot != 0.0f ? ox * c - oy * s : ox);
        quad_.v[i].y = y + (rot != 0.0f ? ox * s + oy * c : oy);
    }
    hge_->Gfx_RenderQuad(&quad_);
}

void hgeSprite::SetTexture(HTEXTURE tex) {
    quad_.tex = tex;
    const float w = TextureSize(tex, true);
    const float h = TextureSize(tex, false);
    if (w == texWidth_ && h == texHeight_) {
        return;
    }
    const float left = quad_.v[0].tx * texWidth_, top = quad_.v[0].ty * texHeight_;
    const float right = quad_.v[2].tx * texWidth_, bottom = quad_.v[2].ty * texHeight_;
    texWidth_ = w;
    texHeight_ = h;
    SetTexCoords(left, top, right, bottom);
}

void hgeSprite::SetTextureRect(float x, float y, float w, float h, bool adjustSize) {
    tx_ = x;
    ty_ = y;
    if (adjustSize) {
        width_ = w;
        height_ = h;
    }
    SetTexCoords(x, y, x + w, y + h);
    ReapplyFlip();
}

void hgeSprite::ReapplyFlip() {
    const bool fx = flipX_, fy = flipY_;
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
    if (i != -1) {
        if (i >= 0 && i < 4) {
            quad_.v[i].col = col;
        }
        return;
    }
    for (hgeVertex& v : quad_.v) {
        v.col = col;
    }
}

void hgeSprite::SetZ(float z, int i) {
    if (i != -1) {
        if (i >= 0 && i < 4) {
            quad_.v[i].z = z;
        }
        return;
    }
    for (hgeVertex& v : quad_.v) {
        v.z = z;
    }
}

void hgeSprite::SetFlip(bool flipX, bool flipY, bool flipHotSpot) {
    // The hotspot is mirrored with the flips in force before this call's toggles.
    if (flipHotSpot_ && flipX_) {
        hotX_ = width_ - hotX_;
    }
    if (flipHotSpot_ && flipY_) {
        hotY_ = height_ - hotY_;
    }
    flipHotSpot_ = flipHotSpot;
    if (flipHotSpot_ && flipX_) {
        hotX_ = width_ - hotX_;
    }
    if (flipHotSpot_ && flipY_) {
        hotY_ = height_ - hotY_;
    }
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
