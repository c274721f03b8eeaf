/*
 * Draws small sprites from a four-colour 8 by 8 texture and reads pixels back to see where each
 * texel lands. A test sets up a sprite, renders it inside Draw and hands ExpectProbes a list of
 * points with the colours they must show. Most sprites are rendered at (20, 20), so an unscaled
 * one covers pixels 20 to 27, and probes at 21 and 26 fall inside different quadrants, clear of
 * the edges. State that leaves no clear mark on the screen is checked through the getters.
 */
#include "core/engine/sprite.h"

#include <numbers>

#include "engine_fixture.h"

namespace {

using probe_colours::kBg;
using probe_colours::kBlue;
using probe_colours::kGreen;
using probe_colours::kRed;
using probe_colours::kWhite;

// 8 by 8: red top-left, green top-right, blue bottom-right, white bottom-left.
uint32_t Quadrants(int x, int y) {
    // Four different colours make flips and swapped axes visible: (5, 1) is green while (1, 5) is
    // white.
    if (y < 4) {
        return x < 4 ? kRed : kGreen;
    }
    return x < 4 ? kWhite : kBlue;
}

class SpriteTest : public EngineTest {
protected:
    // The base set-up runs first so that MakeTexture works on a prepared fixture. gtest builds a
    // new fixture object for each test, so the texture is made anew as well.
    void SetUp() override {
        EngineTest::SetUp();
        tex_ = MakeTexture(8, 8, Quadrants);
    }
    HTEXTURE tex_ = nullptr;
};

// The hotspot is the point of the sprite that lands on the render position. With (4, 4) the quad
// starts at 20 - 4 = 16, so (17, 17) is red and (15, 15) is background. In the last case the
// hotspot stays at 1 and the quad covers 19 to 26, which is why (27, 21) is background.
TEST_F(SpriteTest, HotspotAndFlips) {
    const struct {
        const char* name;
        float hotX, hotY;
        bool flipX, flipY, flipHot;
        std::initializer_list<Probe> probes;
    } cases[] = {
        {"plain",
         0,
         0,
         false,
         false,
         false,
         {{21, 21, kRed}, {26, 21, kGreen}, {26, 26, kBlue}, {19, 19, kBg}}},
        {"hotspot", 4, 4, false, false, false, {{17, 17, kRed}, {22, 22, kBlue}, {15, 15, kBg}}},
        {"flip x", 0, 0, true, false, false, {{21, 21, kGreen}, {26, 21, kRed}, {26, 26, kWhite}}},
        {"flip y", 0, 0, false, true, false, {{21, 21, kWhite}, {21, 26, kRed}}},
        {"flip both", 0, 0, true, true, false, {{21, 21, kBlue}, {26, 26, kRed}}},
        // The hotspot is mirrored with the flips in force before the call: not yet here.
        {"flip x with hotspot", 1, 0, true, false, true, {{20, 21, kGreen}, {25, 21, kRed}, {27, 21, kBg}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sprite per case keeps flips and hotspots from carrying over into the next row.
        hgeSprite sprite(tex_, 0, 0, 8, 8);
        sprite.SetHotSpot(c.hotX, c.hotY);
        sprite.SetFlip(c.flipX, c.flipY, c.flipHot);
        Draw([&] { sprite.Render(20, 20); });
        ExpectProbes(c.probes);
    }
}

// The sprite is 8 wide, so mirroring a hotspot of 1 gives 8 - 1 = 7. The first call finds no flip
// in force and leaves 1, and repeating it must not toggle the value. Turning both options off
// moves it to 7, where the repeated call keeps it.
TEST_F(SpriteTest, HotspotMirrorFollowsTheFlipsBeforeEachCall) {
    hgeSprite sprite(tex_, 0, 0, 8, 8);
    sprite.SetHotSpot(1, 2);
    const struct {
        bool flipX, flipHot;
        float hotX;
    } steps[] = {{true, true, 1}, {true, true, 1}, {false, false, 7}, {false, false, 7}};
    // One sprite goes through all rows, so their order matters: each row starts from the flips and
    // hotspot the previous one left.
    for (const auto& s : steps) {
        sprite.SetFlip(s.flipX, false, s.flipHot);
        float x = 0, y = 0;
        sprite.GetHotSpot(&x, &y);
        EXPECT_EQ(x, s.hotX);
        EXPECT_EQ(y, 2);
    }
}

// The new rectangle is the top half, red then green, and shows as green then red because the flip
// survives. The height follows the rectangle down to 4, so the quad ends before y = 24 and (21,
// 25) is background.
TEST_F(SpriteTest, TextureRectKeepsTheFlip) {
    hgeSprite sprite(tex_, 0, 0, 8, 8);
    sprite.SetFlip(true, false);
    sprite.SetTextureRect(0, 0, 8, 4);
    Draw([&] { sprite.Render(20, 20); });
    ExpectProbes({{21, 21, kGreen}, {26, 22, kRed}, {21, 25, kBg}});
    EXPECT_EQ(sprite.GetHeight(), 4);
}

TEST_F(SpriteTest, TextureRectWithoutAdjustKeepsTheSize) {
    hgeSprite sprite(tex_, 0, 0, 8, 8);
    // The last argument keeps the sprite at 8 by 8 although the rectangle is only the blue
    // quadrant. With an adjusted size, (26, 26) would be background.
    sprite.SetTextureRect(4, 4, 4, 4, false);
    Draw([&] { sprite.Render(20, 20); });
    // Four texels stretched over eight pixels: all blue.
    ExpectProbes({{21, 21, kBlue}, {26, 26, kBlue}, {28, 28, kBg}});
}

TEST_F(SpriteTest, SetTextureRescalesTexelCoordinates) {
    // Without a texture the coordinates are texel values over a 1 by 1 texture.
    hgeSprite sprite(nullptr, 4, 0, 4, 4);
    EXPECT_EQ(sprite.GetTexture(), nullptr);
    // Texel x from 4 to 8 has to become 0.5 to 1 of the 8 texel width, which selects the green
    // quadrant.
    sprite.SetTexture(tex_);
    Draw([&] { sprite.Render(20, 20); });
    ExpectProbes({{21, 21, kGreen}, {23, 23, kGreen}, {24, 24, kBg}});
}

// At scale 2 the quad is 16 pixels wide and ends before 36; with scales 2 and 1 it ends before y =
// 28. Half a turn about (40, 40) puts the quad on 32 to 39 with its red corner next to the pivot.
TEST_F(SpriteTest, RenderExScaleAndRotation) {
    hgeSprite sprite(tex_, 0, 0, 8, 8);
    Draw([&] { sprite.RenderEx(20, 20, 0, 2); });  // vertical scale 0 takes the horizontal one
    ExpectProbes({{22, 22, kRed}, {34, 34, kBlue}, {36, 30, kBg}, {30, 36, kBg}});
    Draw([&] { sprite.RenderEx(20, 20, 0, 2, 1); });
    ExpectProbes({{34, 27, kBlue}, {30, 29, kBg}});
    Draw([&] { sprite.RenderEx(40, 40, std::numbers::pi_v<float>); });
    ExpectProbes({{38, 38, kRed}, {33, 33, kBlue}, {33, 38, kGreen}, {41, 41, kBg}});
}

// A cut side is left out and the rest stays in place, scaled, flipped or moved to another
// frame alike; a cut of 0 draws the whole picture again.
TEST_F(SpriteTest, CutSidesAreLeftOutAndTheRestStaysInPlace) {
    const struct {
        const char* name;
        float left, top, right, bottom;
        bool flipX;
        std::initializer_list<Probe> probes;
    } cases[] = {
        {"left", 4, 0, 0, 0, false, {{21, 21, kBg}, {26, 21, kGreen}, {26, 26, kBlue}, {21, 26, kBg}}},
        {"right", 0, 0, 4, 0, false, {{21, 21, kRed}, {26, 21, kBg}, {21, 26, kWhite}}},
        {"top", 0, 4, 0, 0, false, {{21, 21, kBg}, {26, 21, kBg}, {21, 26, kWhite}, {26, 26, kBlue}}},
        {"bottom and right", 0, 0, 4, 4, false, {{21, 21, kRed}, {26, 21, kBg}, {21, 26, kBg}}},
        // Flipped, the texture's left side shows on the right.
        {"left, flipped", 4, 0, 0, 0, true, {{21, 21, kGreen}, {26, 21, kBg}, {21, 26, kBlue}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hgeSprite sprite(tex_, 0, 0, 8, 8);
        // The cut names sides of the texture, not of the screen: with the flip on, cutting 4 from
        // the left removes red and white, which would show on pixels 24 to 27.
        sprite.SetFlip(c.flipX, false);
        sprite.SetCut(c.left, c.top, c.right, c.bottom);
        Draw([&] { sprite.Render(20, 20); });
        ExpectProbes(c.probes);
        // Angle 0 and scale 1 must give the same pixels as Render, so both drawing paths share one
        // set of probes.
        Draw([&] { sprite.RenderEx(20, 20, 0, 1); });
        ExpectProbes(c.probes);
    }
    // The cut scales with the picture: 4 texels at scale 2 leave pixels 20 to 27 empty, and the
    // rest still begins at 28.
    hgeSprite sprite(tex_, 0, 0, 8, 8);
    sprite.SetCut(4, 0, 0, 0);
    Draw([&] { sprite.RenderEx(20, 20, 0, 2); });
    ExpectProbes({{22, 22, kBg}, {34, 22, kGreen}, {34, 34, kBlue}});
    sprite.SetTextureRect(0, 0, 8, 8);  // a new frame keeps the cut
    Draw([&] { sprite.Render(20, 20); });
    ExpectProbes({{21, 21, kBg}, {26, 21, kGreen}});
    sprite.SetCut(0, 0, 0, 0);
    Draw([&] { sprite.Render(20, 20); });
    ExpectProbes({{21, 21, kRed}, {26, 21, kGreen}, {26, 26, kBlue}, {21, 26, kWhite}});
}

// On a white texture the pixels show the vertex colours alone. Scale 8 spreads the quad over 64
// pixels, so a channel changes by about 4 per pixel and a probe one pixel in from a corner stays
// within 20 of that corner's colour.
TEST_F(SpriteTest, CornerColoursMultiplyTheTexture) {
    HTEXTURE white = MakeTexture(8, 8, [](int, int) { return kWhite; });
    hgeSprite sprite(white, 0, 0, 8, 8);
    sprite.SetColor(kRed, 0);
    sprite.SetColor(kBlue, 2);
    EXPECT_EQ(sprite.GetColor(1), kWhite);
    Draw([&] { sprite.RenderEx(0, 0, 0, 8); });
    const Argb topLeft = Split(Pixel(1, 1)), bottomRight = Split(Pixel(62, 62));
    EXPECT_GT(topLeft.r, 240);
    EXPECT_LT(topLeft.g, 20);
    EXPECT_GT(bottomRight.b, 240);
    EXPECT_LT(bottomRight.r, 20);
    EXPECT_TRUE(Near(Pixel(62, 1), kWhite, 20));  // vertex 1 stays white
}

TEST_F(SpriteTest, VertexIndexMinusOneSetsAllFourAndOthersOutsideTheQuadAreIgnored) {
    hgeSprite sprite(tex_, 0, 0, 8, 8);
    sprite.SetColor(kRed, -1);
    sprite.SetZ(0.25f, -1);
    // These are the nearest values outside the accepted range of -1 to 3, where an off-by-one
    // check would show.
    for (const int outside : {-2, 4}) {
        sprite.SetColor(kBlue, outside);
        sprite.SetZ(0.75f, outside);
    }
    // Index 3 is the last valid one; setting it alone shows that it is accepted and leaves the
    // other three at 0.25.
    sprite.SetZ(1.0f, 3);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sprite.GetColor(i), kRed);
        EXPECT_FLOAT_EQ(sprite.GetZ(i), i == 3 ? 1.0f : 0.25f);
    }
}

// Grey 0x80 is 128, with alpha about one half. Multiply gives 128 x 64 / 255 = 32, halved to 16
// (0x10); add gives 128 + 64 = 192, halved to 96 (0x60); alpha add puts 128 x 0.5 = 64 (0x40) on
// black.
TEST_F(SpriteTest, BlendModes) {
    HTEXTURE tex = MakeTexture(4, 4, [](int, int) { return 0x80808080; });  // grey, half transparent
    const struct {
        int blend;
        uint32_t vertex;
        uint32_t expected;
    } cases[] = {
        // Colour multiply, alpha blend: grey x 0x40/255, half over black.
        {BLEND_COLORMUL | BLEND_ALPHABLEND, 0xFF404040, 0xFF101010},
        // Colour add: grey + 0x40, half over black.
        {BLEND_COLORADD | BLEND_ALPHABLEND, 0xFF404040, 0xFF606060},
        // Alpha add: destination + source x alpha.
        {BLEND_COLORMUL | BLEND_ALPHAADD, 0xFFFFFFFF, 0xFF404040},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blend);
        hgeSprite sprite(tex, 0, 0, 4, 4);
        sprite.SetBlendMode(c.blend);
        sprite.SetColor(c.vertex);
        Draw([&] { sprite.Render(10, 10); });
        const Argb got = Split(Pixel(11, 11)), want = Split(c.expected);
        // The margin of 3 takes up rounding in the blend, as 128/255 is slightly more than one
        // half. Alpha is not compared.
        EXPECT_NEAR(got.r, want.r, 3);
        EXPECT_NEAR(got.g, want.g, 3);
        EXPECT_NEAR(got.b, want.b, 3);
    }
}

}  // namespace
