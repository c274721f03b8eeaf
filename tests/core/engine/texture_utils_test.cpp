/*
 * Checks hit tests and collisions on sprite alpha and byte masks, the colour key, and the loading
 * of pictures from memory. Most collision tests share one 4 by 4 texture whose alpha depends only
 * on the column, so the threshold decides which columns are solid. The loading tests make their
 * own PNG or JPEG bytes first, then inspect the resulting texture.
 */
#include "core/engine/texture_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/engine/sprite.h"
#include "engine_fixture.h"
#include "fontgen/png_writer.h"

namespace {

class TextureUtilsTest : public EngineTest {
protected:
    // A 4x4 texture: alpha 0 in the left half, 128 in column 2, 255 in column 3.
    HTEXTURE Columns() {
        return MakeTexture(4, 4, [](int x, int) {
            return x < 2 ? 0x00FFFFFFu : x == 2 ? 0x80FFFFFFu : 0xFFFFFFFFu;
        });
    }
};

// Takes four bytes per pixel in the order red, green, blue, alpha. EXPECT is used because gtest's
// ASSERT macros need a function that returns void.
std::string PngBytes(int w, int h, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> png;
    EXPECT_TRUE(fontgen::EncodePng(w, h, rgba, &png));
    return {png.begin(), png.end()};
}

// The threshold is inclusive: alpha 128 hits at 128/255 and misses at 129/255. The bounds include
// 0 but not the size, so 4.0 is outside a width of 4. Mirroring turns x = 0.5 into 4 - 0.5 = 3.5,
// the opaque column. With boundsOnly set, alpha is not considered.
TEST_F(TextureUtilsTest, PixelHitTestAtTheAlphaThresholdAndTheEdges) {
    hgeSprite sprite(Columns(), 0, 0, 4, 4);
    const struct {
        const char* name;
        hgeVector point;
        float threshold;
        bool boundsOnly, mirrorX;
        bool hit;
    } cases[] = {
        {"opaque", {3.5f, 1}, 0.5f, false, false, true},
        {"at the threshold", {2.5f, 1}, 128 / 255.0f, false, false, true},
        {"just above it", {2.5f, 1}, 129 / 255.0f, false, false, false},
        {"transparent", {0.5f, 1}, 0.1f, false, false, false},
        {"transparent, bounds only", {0.5f, 1}, 0.1f, true, false, true},
        {"right edge", {4.0f, 1}, 0.0f, true, false, false},
        {"bottom edge", {1, 4.0f}, 0.0f, true, false, false},
        {"negative", {-0.5f, 1}, 0.0f, true, false, false},
        {"mirrored onto the opaque column", {0.5f, 1}, 0.9f, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            HitTestSpritePixel(&sprite, c.point, 0.0f, c.threshold, c.boundsOnly, false, 0, c.mirrorX, false),
            c.hit);
    }
    EXPECT_FALSE(HitTestSpritePixel(nullptr, {1, 1}, 0, 0, true, false, 0, false, false));
}

// The frame starts at texture column 2, so x = 1.5 reads column 3 with alpha 255 and x = 0.5 reads
// column 2 with alpha 128, below 0.9. Mirroring stays within the frame: 0.5 becomes 2 - 0.5 = 1.5.
TEST_F(TextureUtilsTest, PixelHitTestOfAFrameInsideItsTexture) {
    hgeSprite frame(Columns(), 2, 0, 2, 4);
    EXPECT_TRUE(HitTestSpritePixel(&frame, {1.5f, 0}, 0, 0.9f, false, false, 0, false, false));
    EXPECT_FALSE(HitTestSpritePixel(&frame, {0.5f, 0}, 0, 0.9f, false, false, 0, false, false));
    EXPECT_FALSE(HitTestSpritePixel(&frame, {2.5f, 0}, 0, 0.0f, true, false, 0, false, false));
    EXPECT_TRUE(HitTestSpritePixel(&frame, {0.5f, 0}, 0, 0.9f, false, false, 0, true, false));
    // With the frame's own size as the region, rows are still as long as the texture's.
    EXPECT_TRUE(HitTestSpritePixel(&frame, {1.5f, 1}, 0, 0.9f, false, true, 0, false, false));
    // Row 1 begins at texel 4, so this reads texel 4 + 2 = 6 with alpha 128, and the probe above
    // reads texel 7. Counting rows by the frame width of 2 would make that one read texel 5, which
    // is transparent.
    EXPECT_FALSE(HitTestSpritePixel(&frame, {0.5f, 1}, 0, 0.9f, false, true, 0, false, false));
}

// Alpha 128 is about 0.502, so at 0.6 only column 3 is solid. A shift of 1 lays the second
// sprite's column 2 over it and misses, whereas a shift of 3 down still leaves one row of column 3
// in common.
TEST_F(TextureUtilsTest, SpritesCollideOnlyWhereBothAreSolid) {
    HTEXTURE tex = Columns();
    hgeSprite a(tex, 0, 0, 4, 4), b(tex, 0, 0, 4, 4);
    const struct {
        float x2, y2;
        bool hit;
    } cases[] = {{0, 0, true}, {1, 0, false}, {-3, 0, false}, {0, 3, true}, {0, -3, true}, {10, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x2);
        EXPECT_EQ(PixelCollideSprites(&a, 0, 0, &b, c.x2, c.y2, 0, 0.6f), c.hit);
    }
    const uint8_t bytes[] = {0, 1, 0, 0};  // 2x2, solid at (1, 0)
    ObjectMasks masks;
    masks.first = {bytes, 2, 2, 0, 0};
    // The solid mask pixel lands on x = 2 + 1 = 3, the solid column. With the mask at 1 it lands
    // on column 2, which is below the threshold.
    EXPECT_TRUE(PixelCollideSpriteMask(&a, 0, 0, &masks, 2, 0, 0.6f));
    EXPECT_FALSE(PixelCollideSpriteMask(&a, 0, 0, &masks, 1, 0, 0.6f));
    EXPECT_FALSE(PixelCollideSpriteMask(&a, 0, 0, nullptr, 2, 0, 0.6f));
}

// (2.9, 1.5) falls in cell (2, 1), byte 1 x 3 + 2 = 5, whose value is 6. The point at -0.5 guards
// against truncation towards zero, which would read the first cell and return 1 instead of 0.
TEST(MaskPixel, ReadsTheFirstMaskInsideItsSize) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};  // 3x2
    ObjectMasks masks;
    masks.first = {bytes, 3, 2, 0, 0};
    const struct {
        hgeVector p;
        uint8_t value;
    } cases[] = {{{0, 0}, 1}, {{2.9f, 1.5f}, 6}, {{3, 0}, 0}, {{0, 2}, 0}, {{-0.5f, 0}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p.x);
        EXPECT_EQ(GetMaskPixel(&masks, c.p), c.value);
    }
    EXPECT_EQ(GetMaskPixel(nullptr, {0, 0}), 0);
}

// The key is full red and blue without green. A matching texel becomes 0 in all four channels,
// while one whose red is a single step lower stays as it was.
TEST_F(TextureUtilsTest, ColourKeyClearsExactMatchesOnly) {
    HTEXTURE tex = MakeTexture(2, 1, [](int x, int) { return x == 0 ? 0xFFFF00FFu : 0xFFFE00FFu; });
    ApplyColorKey(tex, 1.0f, 0.0f, 1.0f);
    const uint32_t* texels = hge_->Texture_Lock(tex, true);
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(texels[0], 0u);
    EXPECT_EQ(texels[1], 0xFFFE00FFu);
    hge_->Texture_Unlock(tex);
}

TEST_F(TextureUtilsTest, PngBytesBecomeATextureOfTheirSize) {
    const std::string png = PngBytes(2, 1, {10, 20, 30, 40, 50, 60, 70, 80});
    int w = 0, h = 0;
    HTEXTURE tex = LoadTextureFromMemory(reinterpret_cast<const uint8_t*>(png.data()),
                                         static_cast<uint32_t>(png.size()), &w, &h);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    const uint32_t* texels = hge_->Texture_Lock(tex, true);
    ASSERT_NE(texels, nullptr);
    // Bytes 10, 20, 30, 40 are 0A, 14, 1E, 28 in hex; the texel holds alpha first, then red, green
    // and blue.
    EXPECT_EQ(texels[0], 0x280A141Eu);
    EXPECT_EQ(texels[1], 0x50323C46u);
    hge_->Texture_Unlock(tex);
    hge_->Texture_Free(tex);
    // Half a PNG must give no texture at all rather than a partly filled one.
    const std::string cut = png.substr(0, png.size() / 2);
    EXPECT_EQ(LoadTextureFromMemory(reinterpret_cast<const uint8_t*>(cut.data()),
                                    static_cast<uint32_t>(cut.size()), &w, &h),
              nullptr);
    EXPECT_EQ(LoadTextureFromMemory(nullptr, 10, &w, &h), nullptr);
}

// JPEG stores no alpha, yet the loaded texture must have the channel.
TEST_F(TextureUtilsTest, JfifJpegKeepsAnAlphaChannel) {
    HTEXTURE source = MakeTexture(4, 4, [](int, int) { return 0xFF336699u; });
    const std::string path = Folder() + "/picture.jpg";
    ASSERT_EQ(D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_JPG, source, nullptr), D3D_OK);
    std::ifstream file(path, std::ios::binary);
    const std::string jpeg{std::istreambuf_iterator<char>(file), {}};
    // These four bytes are the JPEG start followed by the APP0 marker that JFIF uses; the check
    // makes sure the saved file is of that kind. The explicit length fixes the comparison at four
    // bytes.
    ASSERT_EQ(jpeg.substr(0, 4), std::string("\xFF\xD8\xFF\xE0", 4));
    D3DXIMAGE_INFO info{};
    HTEXTURE tex = LoadTextureFromMemoryD3DX(reinterpret_cast<const uint8_t*>(jpeg.data()),
                                             static_cast<uint32_t>(jpeg.size()), &info);
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(tex->HasAlpha());
    EXPECT_EQ(info.Width, 4u);
    hge_->Texture_Free(tex);
}

// The second mask replaces the first instead of adding to it: at x2 = 2 the first alone would hit
// column 3, but with the second present the result is a miss. Its offset is added to the position,
// so 2 + 1 + 0 = 3 hits again.
TEST_F(TextureUtilsTest, TheSecondMaskStandsForTheFirstAtItsOffset) {
    hgeSprite sprite(Columns(), 0, 0, 4, 4);  // solid above 0.6 in column 3 only
    const uint8_t rightSolid[] = {0, 1, 0, 0};  // 2x2, solid at (1, 0)
    const uint8_t leftSolid[] = {1, 0, 0, 0};   // 2x2, solid at (0, 0)
    const struct {
        const char* name;
        bool withSecond;
        float offsetX, x2;
        bool hit;
    } cases[] = {
        {"first mask, its solid pixel on column 3", false, 0, 2, true},
        {"first mask, its solid pixel past the sprite", false, 0, 3, false},
        {"second mask preferred", true, 0, 3, true},
        {"second mask, its solid pixel on column 2", true, 0, 2, false},
        {"second mask moved by its offset", true, 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New masks for each case, so that the second stays unset unless the row asks for it.
        ObjectMasks masks;
        masks.first = {rightSolid, 2, 2, 0, 0};
        if (c.withSecond) {
            masks.second = {leftSolid, 2, 2, c.offsetX, 0};
        }
        EXPECT_EQ(PixelCollideSpriteMask(&sprite, 0, 0, &masks, c.x2, 0, 0.6f), c.hit);
    }
}

}  // namespace
