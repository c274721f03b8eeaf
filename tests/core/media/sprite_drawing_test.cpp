/*
 * Draws a small grey sprite through DrawSpriteAt on a headless engine and checks the target's
 * pixels, the global draw count and the global drawn area. The fixture makes a 4x4 texture, a
 * sprite over it and a 64x64 render target, and resets the globals that the tests read. PixelAfter
 * clears the target to black, runs a callback in a scene on it and reads one pixel back, so no
 * reading depends on an earlier drawing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "core/media/sprite_drawing.h"
#include "engine/hge.h"

namespace {

class SpriteDrawingTest : public HeadlessEngine {
protected:
    void SetUp() override {
        StartEngine();
        texture_ = g_hge->Texture_Create(4, 4);
        uint32_t* texels = g_hge->Texture_Lock(texture_, false);
        // White texels leave the sprite's colour unchanged, so a drawn pixel shows that colour
        // directly.
        std::fill(texels, texels + 16, 0xFFFFFFFFu);
        g_hge->Texture_Unlock(texture_);
        sprite_ = std::make_unique<hgeSprite>(texture_, 0.0f, 0.0f, 4.0f, 4.0f);
        sprite_->SetColor(0xFF808080);
        target_ = g_hge->Target_Create(64, 64, false);
        g_drawnArea = {};
        g_spriteDrawCount = 0;
    }
    void TearDown() override {
        // The sprite uses the texture, so it goes first. The frees go through g_hge and therefore
        // come before the base class's TearDown.
        sprite_.reset();
        g_hge->Target_Free(target_);
        g_hge->Texture_Free(texture_);
        g_drawnArea = {};
        HeadlessEngine::TearDown();
    }

    // ARGB of one pixel of the target after the drawing.
    uint32_t PixelAfter(int x, int y, const std::function<void()>& draw) {
        g_hge->Gfx_BeginScene(target_);
        g_hge->Gfx_Clear(0xFF000000);
        draw();
        g_hge->Gfx_EndScene();
        HTEXTURE pixels = g_hge->Target_GetTexture(target_);
        const uint32_t* row = g_hge->Texture_Lock(pixels, true);
        // The 64 is the target's width: pixel (11, 11) is element 11 * 64 + 11 = 715.
        const uint32_t pixel = row[y * 64 + x];
        g_hge->Texture_Unlock(pixels);
        return pixel;
    }

    HTEXTURE texture_ = nullptr;
    HTARGET target_ = nullptr;
    std::unique_ptr<hgeSprite> sprite_;
};

TEST_F(SpriteDrawingTest, NothingIsDrawnOutsideTheClippingWindow) {
    const uint32_t red = 0xFFFF0000;
    // Four rows lie one unit past a limit and two lie exactly on the corners, so x from -1500 to
    // 2048 and y from -500 to 1500 still draw, limits included.
    const struct {
        hgeVector at;
        bool drawn;
    } cases[] = {
        {{2049.0f, 0.0f}, false}, {{-1501.0f, 0.0f}, false},  {{0.0f, -501.0f}, false},
        {{0.0f, 1501.0f}, false}, {{2048.0f, 1500.0f}, true}, {{-1500.0f, -500.0f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        // The counter runs on from row to row, so the difference is checked and not the total.
        const int before = g_spriteDrawCount;
        DrawSpriteAt(sprite_.get(), c.at, 0.0f, 1.0f, 0.0f, &red);
        EXPECT_EQ(g_spriteDrawCount - before, c.drawn ? 1 : 0);
        EXPECT_EQ(sprite_->GetColor(), 0xFF808080u) << "the sprite's colour is put back";
    }
}

TEST_F(SpriteDrawingTest, DrawsWithTheGivenColourAndRestoresIt) {
    const uint32_t red = 0xFFFF0000;
    EXPECT_EQ(PixelAfter(11, 11,
                         [&] {
                             DrawSpriteAt(sprite_.get(), {10.0f, 10.0f}, 0.0f, 1.0f, 0.0f, &red);
                         }),
              0xFFFF0000u);
    EXPECT_EQ(PixelAfter(11, 11,
                         [&] {
                             DrawSpriteAt(sprite_.get(), {10.0f, 10.0f}, 0.0f, 1.0f, 0.0f);
                         }),
              0xFF808080u);
    // At scale 1 the sprite covers x 10 to 13 and pixel 15 would stay black; at scale 2 it covers
    // 10 to 17.
    EXPECT_EQ(PixelAfter(15, 11,
                         [&] {
                             DrawSpriteAt(sprite_.get(), {10.0f, 10.0f}, 0.0f, 2.0f, 0.0f);
                         }),
              0xFF808080u)
        << "a vertical scale of 0 follows the horizontal one";
}

TEST_F(SpriteDrawingTest, GlowAddsPassesAndPutsTheSpriteBack) {
    const GlowRecord glow{2, 64.0f, 0xFF0000FF};
    const uint32_t pixel = PixelAfter(11, 11, [&] {
        DrawSpriteAt(sprite_.get(), {10.0f, 10.0f}, 0.0f, 1.0f, 0.0f, nullptr, &glow);
    });
    // The glow colour has no red or green, so adding it raises the low byte above 0x80 while red
    // keeps the plain sprite's 0x80.
    EXPECT_GT(pixel & 0xFF, 0x80u) << "blue added over the grey";
    EXPECT_EQ((pixel >> 16) & 0xFF, 0x80u);
    EXPECT_EQ(sprite_->GetColor(), 0xFF808080u);
    EXPECT_EQ(sprite_->GetBlendMode(), BLEND_DEFAULT);
}

TEST_F(SpriteDrawingTest, TrackingGrowsTheDrawnArea) {
    // The box starts inside out, minimum 1000 and maximum -1000, so the first drawing sets all
    // four sides. With hot spot (2, 1) at (10, 20) the 4x4 sprite spans 8 to 12 and 19 to 23. The
    // second drawing at x 3000 is outside the clipping window and must not move maxX.
    g_drawnArea = {true, 1000.0f, 1000.0f, -1000.0f, -1000.0f};
    sprite_->SetHotSpot(2.0f, 1.0f);
    DrawSpriteAt(sprite_.get(), {10.0f, 20.0f}, 0.0f, 1.0f, 0.0f);
    DrawSpriteAt(sprite_.get(), {3000.0f, 20.0f}, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(g_drawnArea.minX, 8.0f);
    EXPECT_EQ(g_drawnArea.minY, 19.0f);
    EXPECT_EQ(g_drawnArea.maxX, 12.0f);
    EXPECT_EQ(g_drawnArea.maxY, 23.0f);
}

}  // namespace
