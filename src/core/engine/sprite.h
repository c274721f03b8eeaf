// A textured quad drawn through the engine. A sprite does not own its texture.
#pragma once

#include <cstdint>

#include "core/engine/engine_ref.h"
#include "core/engine/rect.h"
#include "core/engine/vector.h"
#include "engine/hge.h"

class hgeSprite {
public:
    // tex may be null: coordinates are then the texel values themselves.
    hgeSprite(HTEXTURE tex, float x, float y, float w, float h);

    void Render(float x, float y);
    // vscale 0 takes hscale.
    void RenderEx(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f);

    // Keeps addressing the same texels when the new texture has another size.
    void SetTexture(HTEXTURE tex);
    void SetTextureRect(float x, float y, float w, float h, bool adjustSize = true);
    // i: vertex 0 to 3, or -1 for all four; others are ignored.
    void SetColor(uint32_t col, int i = -1);
    void SetZ(float z, int i = -1);
    void SetBlendMode(int blend) { quad_.blend = blend; }
    void SetHotSpot(float x, float y) {
        hotX_ = x;
        hotY_ = y;
    }
    void SetFlip(bool flipX, bool flipY, bool flipHotSpot = false);
    // Texels of the picture left out on each of its sides when it is drawn, the rest staying
    // where it was; all 0 (the default) draws the whole picture. Kept across frame changes of
    // an animation until set again.
    void SetCut(float left, float top, float right, float bottom);

    [[nodiscard]] HTEXTURE GetTexture() const { return quad_.tex; }
    // i: vertex 0 to 3.
    void GetTextureRect(float* x, float* y, float* w, float* h) const;
    [[nodiscard]] uint32_t GetColor(int i = 0) const { return quad_.v[i].col; }
    [[nodiscard]] float GetZ(int i = 0) const { return quad_.v[i].z; }
    [[nodiscard]] int GetBlendMode() const { return quad_.blend; }
    void GetHotSpot(float* x, float* y) const {
        *x = hotX_;
        *y = hotY_;
    }
    void GetFlip(bool* flipX, bool* flipY) const {
        *flipX = flipX_;
        *flipY = flipY_;
    }
    [[nodiscard]] float GetWidth() const { return width_; }
    [[nodiscard]] float GetHeight() const { return height_; }

protected:
    // 1 without a texture, so coordinates are then texel values.
    [[nodiscard]] float TextureSize(HTEXTURE tex, bool width) const;
    // Sets the four vertices' texture coordinates from a texel rectangle, unflipped.
    void SetTexCoords(float left, float top, float right, float bottom);
    // Clears the flips and applies them again, after the coordinates were reset.
    void ReapplyFlip();
    // The drawn quad's corners about the hot spot, unscaled: the picture less its cut.
    [[nodiscard]] hgeRect DrawnBox() const;

    EngineRef hge_;
    hgeQuad quad_{};
    float tx_ = 0.0f, ty_ = 0.0f;
    float width_ = 0.0f, height_ = 0.0f;
    float texWidth_ = 1.0f, texHeight_ = 1.0f;
    float hotX_ = 0.0f, hotY_ = 0.0f;
    bool flipX_ = false, flipY_ = false, flipHotSpot_ = false;
    // The texel rectangle last given to SetTexCoords, before the cut.
    float texLeft_ = 0.0f, texTop_ = 0.0f, texRight_ = 0.0f, texBottom_ = 0.0f;
    float cutLeft_ = 0.0f, cutTop_ = 0.0f, cutRight_ = 0.0f, cutBottom_ = 0.0f;
};

inline hgeVector HotSpot(const hgeSprite* sprite) {
    hgeVector spot;
    sprite->GetHotSpot(&spot.x, &spot.y);
    return spot;
}
