/*
 * Cuts a small generated picture along the black line of a generated mask and checks the pieces
 * that come out. The fixture encodes both images as PNG in memory, passes them to
 * BuildPieceTextures and keeps the resulting map, keyed by each piece's corner in the picture.
 * Tests then read single texels back; red encodes the picture column, so a texel tells where it
 * was taken from.
 */
#include "core/engine/piece_cutter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/engine/sprite.h"
#include "engine_fixture.h"
#include "fontgen/png_writer.h"

namespace {

// Seven columns lie on each side of the line (0 to 6 and 8 to 14), so with the line itself each
// piece is 7 + 1 = 8 wide.
constexpr int kW = 15, kH = 8;
constexpr int kLine = 7;  // the black column between the two pieces

std::string Png(int w, int h, const std::function<uint32_t(int, int)>& argb) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The tests write ARGB but the encoder takes RGBA: 0xFF140080 becomes the bytes 14 00
            // 80 FF.
            const uint32_t c = argb(x, y);
            rgba.insert(rgba.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                     static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24)});
        }
    }
    std::vector<uint8_t> png;
    EXPECT_TRUE(fontgen::EncodePng(w, h, rgba, &png));
    return {png.begin(), png.end()};
}

const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

class PieceCutterTest : public EngineTest {
protected:
    void TearDown() override {
        // The texture handle is read from the sprite, so it is freed before the sprite is deleted,
        // and both go before the base tears down.
        for (auto& [corner, sprite] : pieces_) {
            hge_->Texture_Free(sprite->GetTexture());
            delete sprite;
        }
        EngineTest::TearDown();
    }

    bool Cut(const std::string* shading) {
        const std::string mask =
            Png(kW, kH, [](int x, int) { return x == kLine ? 0xFF000000u : 0xFFFFFFFFu; });
        // Red is ten times the column: 70 at the line and 140 in the last column, 14, which still
        // fits a byte.
        const std::string picture = Png(kW, kH, [](int x, int) { return 0xFF000080u | (x * 10u) << 16; });
        return BuildPieceTextures(Bytes(mask), static_cast<uint32_t>(mask.size()), Bytes(picture),
                                  static_cast<uint32_t>(picture.size()), shading ? Bytes(*shading) : nullptr,
                                  shading ? static_cast<uint32_t>(shading->size()) : 0, &pieces_);
    }

    uint32_t Texel(const hgeSprite& sprite, int x, int y) {
        const uint32_t* texels = hge_->Texture_Lock(sprite.GetTexture(), true);
        const uint32_t texel = texels[y * hge_->Texture_GetWidth(sprite.GetTexture()) + x];
        hge_->Texture_Unlock(sprite.GetTexture());
        return texel;
    }

    PieceMap pieces_;
};

TEST_F(PieceCutterTest, TwoRegionsGiveTwoPiecesSharingTheirBorder) {
    ASSERT_TRUE(Cut(nullptr));
    ASSERT_EQ(pieces_.size(), 2u);
    const struct {
        int x, y;
        int firstColumn;  // the picture column of the piece's first texel column
    } cases[] = {{0, 0, 0}, {kLine, 0, kLine}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // The operator[] below would insert a null sprite for a missing key, so the key is
        // asserted first.
        ASSERT_EQ(pieces_.count({c.x, c.y}), 1u);
        const hgeSprite& piece = *pieces_[{c.x, c.y}];
        EXPECT_EQ(hge_->Texture_GetWidth(piece.GetTexture()), 8);
        EXPECT_EQ(hge_->Texture_GetHeight(piece.GetTexture()), kH);
        float tx, ty, tw, th;
        piece.GetTextureRect(&tx, &ty, &tw, &th);
        // The sprite's rectangle leaves out one texel on each side: 8 - 2 = 6 columns, starting at
        // 1.
        EXPECT_EQ(tx, 1.0f);
        EXPECT_EQ(tw, 6.0f);
        EXPECT_EQ(th, kH - 2.0f);
        EXPECT_EQ(piece.GetBlendMode(), 2);
        EXPECT_EQ(Texel(piece, 0, 3), 0xFF000080u | (c.firstColumn * 10u) << 16);
        // Texel 7 of the first piece and texel 0 of the second both have red 70, which shows the
        // line's column is in both textures.
        EXPECT_EQ(Texel(piece, 7, 3), 0xFF000080u | ((c.firstColumn + 7) * 10u) << 16);
    }
}

TEST_F(PieceCutterTest, ShadingLightsTopLeftEdgesAndDarkensBottomRight) {
    const std::string shading = Png(kW, kH, [](int, int) { return 0xFFFF0000u; });
    ASSERT_TRUE(Cut(&shading));
    ASSERT_EQ(pieces_.count({0, 0}), 1u);
    const hgeSprite& piece = *pieces_[{0, 0}];
    const struct {
        const char* name;
        int x, y;
        // Unshaded blue is 0x80; a lit edge gains 0x33 (0xB3) and a dark one loses 0x33 (0x4D).
        // Columns 1 and 6 are the outermost inside the sprite's rectangle.
        uint32_t blue;
    } cases[] = {{"inside", 3, 4, 0x80}, {"left edge", 1, 4, 0xB3}, {"right edge", 6, 4, 0x4D}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t texel = Texel(piece, c.x, c.y);
        EXPECT_EQ(texel >> 24, 0xFFu);
        EXPECT_EQ(texel & 0xFF, c.blue);
    }
}

TEST_F(PieceCutterTest, MissingImagesAreRefused) {
    const std::string mask = Png(2, 2, [](int, int) { return 0xFFFFFFFFu; });
    EXPECT_FALSE(BuildPieceTextures(nullptr, 0, Bytes(mask), 4, nullptr, 0, &pieces_));
    EXPECT_FALSE(BuildPieceTextures(Bytes(mask), static_cast<uint32_t>(mask.size()), nullptr, 0, nullptr, 0,
                                    &pieces_));
    const std::string junk = "not an image";
    EXPECT_FALSE(BuildPieceTextures(Bytes(mask), static_cast<uint32_t>(mask.size()), Bytes(junk),
                                    static_cast<uint32_t>(junk.size()), nullptr, 0, &pieces_));
    // Checked once after all three refusals, so none of them may leave a sprite behind.
    EXPECT_TRUE(pieces_.empty());
}

}  // namespace
