/*
 * Draws quads, triangles and lines into small render targets and compares the pixels read back.
 * Some tests compare with colours or coverage worked out by hand. Others draw the same shape
 * twice, once as a quad and once as two triangles, and demand identical pixels, so that a faster
 * way of drawing may not change the picture. Filter and address modes are engine state that
 * outlasts a single draw, so tests that depend on them set them before drawing.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine_fixture.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// One text row per pixel row: '#' where the pixel is not `background`.
std::vector<std::string> Picture(const std::vector<uint32_t>& pixels, int width, uint32_t background) {
    // A new row starts whenever the index is a multiple of the width, so 16 pixels at width 4 give
    // four strings. The comparison covers alpha too: a pixel that differs from the background only
    // there is marked '#'.
    std::vector<std::string> rows;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % width == 0) {
            rows.emplace_back();
        }
        rows.back() += pixels[i] == background ? '.' : '#';
    }
    return rows;
}

using GraphicsTest = EngineFixture;

// Colour and alpha are worked out first and then blended by that alpha. For red in the first case,
// C0 x 80 / FF = 60, and 60 at alpha 80 over 20 gives 40. Adding instead gives C0 + 80, held at
// FF, and 90 after the blend. The additive modes keep the whole destination: 60 at alpha 80 is 30,
// plus 20 is 50. Alpha goes through the same sum, hence BF or a saturated FF. The last case shows
// that BLEND_VVLIGHT leaves this result as it is.
TEST_F(GraphicsTest, BlendBitsCombineTexelVertexColourAndDestination) {
    // texel A80 RC0 G80 B40, vertex colour 808080 opaque, destination FF 20 40 60.
    const struct {
        int blend;
        uint32_t expected;
    } cases[] = {
        {BLEND_COLORMUL | BLEND_ALPHABLEND, 0xBF404040},
        {BLEND_COLORADD | BLEND_ALPHABLEND, 0xBF90A090},
        {BLEND_COLORMUL | BLEND_ALPHAADD, 0xFF506070},
        {BLEND_COLORADD | BLEND_ALPHAADD, 0xFFA0C0C0},
        {BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_VVLIGHT, 0xBF404040},
    };
    HTEXTURE texture = MakeTexture(1, 1, {0x80C08040});
    for (const auto& test : cases) {
        SCOPED_TRACE(test.blend);
        // A single texel covers all four pixels, so sampling cannot affect the result.
        const hgeQuad quad = Quad(0, 0, 2, 2, texture, 0xFF808080, test.blend);
        const auto pixels = Render(2, 2, 0xFF204060, [&] { hge->Gfx_RenderQuad(&quad); });
        EXPECT_EQ(pixels, std::vector<uint32_t>(4, test.expected));
    }
    hge->Texture_Free(texture);
}

TEST_F(GraphicsTest, FullyTransparentPrimitivesLeaveTheDestinationInEveryBlendMode) {
    HTEXTURE texture = MakeTexture(1, 1, {0xFFC08040});
    for (const int blend : {BLEND_COLORMUL | BLEND_ALPHABLEND, BLEND_COLORADD | BLEND_ALPHABLEND,
                            BLEND_COLORMUL | BLEND_ALPHAADD, BLEND_COLORADD | BLEND_ALPHAADD}) {
        SCOPED_TRACE(blend);
        const hgeQuad quad = Quad(0, 0, 2, 2, texture, 0x00FFFFFF, blend);
        // The destination is itself half transparent, so a blend that touched only its alpha would
        // be noticed as well. The additive modes also scale by the source alpha, and so add
        // nothing here.
        const auto pixels = Render(2, 2, 0x80204060, [&] { hge->Gfx_RenderQuad(&quad); });
        EXPECT_EQ(pixels, std::vector<uint32_t>(4, 0x80204060));
    }
    hge->Texture_Free(texture);
}

TEST_F(GraphicsTest, UntexturedPrimitivesTakeTheVertexColour) {
    // Alpha is blended like the colours: (128 x 128 + 255 x 127) / 255 is 191, or BF.
    const hgeQuad quad = Quad(0, 0, 1, 1, nullptr, 0x80FF0000, BLEND_DEFAULT);
    const auto pixels = Render(1, 1, 0xFF204060, [&] { hge->Gfx_RenderQuad(&quad); });
    // Red half over the destination: (255 x 128 + 32 x 127) / 255, (64 x 127) / 255, ...
    EXPECT_EQ(pixels[0], 0xBF902030u);
}

TEST_F(GraphicsTest, VertexColoursInterpolateAcrossTheQuad) {
    hgeQuad quad = Quad(0, 0, 4, 1, nullptr, kBlack, BLEND_DEFAULT);
    // Both right corners are blue, so the colour changes along x only and the two triangles share
    // one ramp. The first pixel is 255 x 0.5 / 4 = 31.9, rounded to 20 in hex.
    quad.v[1].col = quad.v[2].col = 0xFF0000FF;
    const auto pixels = Render(4, 1, 0, [&] { hge->Gfx_RenderQuad(&quad); });
    // Blue at the centres 0.5 .. 3.5 of a ramp from 0 to 255 over 4 pixels.
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF000020, 0xFF000060, 0xFF00009F, 0xFF0000DF}));
}

// Two texels cover four pixels, so the pixel centres fall at 0.25, 0.75, 1.25 and 1.75 texels,
// with texel centres at 0.5 and 1.5. Filtered, the pixel at 0.75 is a quarter white, or 40. The
// pixel at 0.25 mixes in a quarter of its left neighbour, which is black again when clamped but
// the white texel from the far side when wrapped.
TEST_F(GraphicsTest, FilteringAndAddressModesSampleTheRightTexels) {
    const struct {
        bool filter;
        bool clamp;
        std::vector<uint32_t> expected;
    } cases[] = {
        {false, false, {kBlack, kBlack, kWhite, kWhite}},
        {false, true, {kBlack, kBlack, kWhite, kWhite}},
        {true, true, {kBlack, 0xFF404040, 0xFFBFBFBF, kWhite}},
        {true, false, {0xFF404040, 0xFF404040, 0xFFBFBFBF, 0xFFBFBFBF}},
    };
    HTEXTURE texture = MakeTexture(2, 1, {kBlack, kWhite});
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << test.filter << " clamp " << test.clamp);
        hge->System_SetState(HGE_TEXTUREFILTER, test.filter);
        const DWORD mode = test.clamp ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
        hge->Gfx_GetDevice()->SetSamplerState(0, D3DSAMP_ADDRESSU, mode);
        hge->Gfx_GetDevice()->SetSamplerState(0, D3DSAMP_ADDRESSV, mode);
        const hgeQuad quad = Quad(0, 0, 4, 1, texture, kWhite, BLEND_DEFAULT);
        EXPECT_EQ(Render(4, 1, 0, [&] { hge->Gfx_RenderQuad(&quad); }), test.expected);
    }
    hge->Texture_Free(texture);
}

TEST_F(GraphicsTest, TextureCoordinatesRepeatBeyondOneUnlessClamped) {
    HTEXTURE texture = MakeTexture(2, 1, {kBlack, kWhite});
    hge->System_SetState(HGE_TEXTUREFILTER, false);
    hgeQuad quad = Quad(0, 0, 4, 1, texture, kWhite, BLEND_DEFAULT);
    // Across the quad u runs from 0 to 2, so the pixel centres fall on texels 0.5, 1.5, 2.5 and
    // 3.5, and the last two wrap back to the first two. The test sets no address mode and so
    // relies on wrapping being the default.
    quad.v[1].tx = quad.v[2].tx = 2;
    EXPECT_EQ(Render(4, 1, 0, [&] { hge->Gfx_RenderQuad(&quad); }),
              (std::vector<uint32_t>{kBlack, kWhite, kBlack, kWhite}));
    hge->Texture_Free(texture);
}

// A pixel is drawn when its centre lies inside; a centre on a top or left edge counts and one on a
// bottom or right edge does not. From 0.5 to 2.5 this takes the centres 0.5 and 1.5 but not 2.5.
// From 1.6 to 2.4 there is no centre at all, so nothing is drawn. Corners given in reverse order
// cover the same pixels.
TEST_F(GraphicsTest, CoverageFollowsPixelCentresAndTopLeftEdges) {
    const struct {
        float x0, y0, x1, y1;
        std::vector<std::string> expected;
    } cases[] = {
        {1, 1, 3, 2, {"....", ".##.", "....", "...."}},
        {0.5f, 0.5f, 2.5f, 2.5f, {"##..", "##..", "....", "...."}},
        {0.6f, 0.6f, 2.4f, 2.4f, {"....", ".#..", "....", "...."}},
        {1.6f, 0, 2.4f, 4, {"....", "....", "....", "...."}},
        {-5, -5, 9, 9, {"####", "####", "####", "####"}},
        {3, 3, 1, 1, {"....", ".##.", ".##.", "...."}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.x0 << "," << test.y0 << " - " << test.x1 << "," << test.y1);
        const hgeQuad quad = Quad(test.x0, test.y0, test.x1, test.y1, nullptr, kWhite, BLEND_DEFAULT);
        EXPECT_EQ(Picture(Render(4, 4, kBlack, [&] { hge->Gfx_RenderQuad(&quad); }), 4, kBlack),
                  test.expected);
    }
}

TEST_F(GraphicsTest, TrianglesSharingAnEdgeDrawEachPixelOnce) {
    // Additive half-white: a pixel drawn twice would come out brighter than the rest.
    hgeQuad quad = Quad(0.3f, 0.2f, 7.7f, 5.9f, nullptr, 0x80FFFFFF, BLEND_COLORMUL | BLEND_ALPHAADD);
    quad.v[2].x = 6.1f;  // a slanted diagonal
    const auto pixels = Render(8, 6, kBlack, [&] { hge->Gfx_RenderQuad(&quad); });
    // One draw gives FF x 80 / FF = 80 over black. A second on the same pixel would take it to FF,
    // which neither allowed value matches.
    for (uint32_t pixel : pixels) {
        EXPECT_TRUE(pixel == kBlack || pixel == 0xFF808080) << std::hex << pixel;
    }
}

TEST_F(GraphicsTest, SpriteShortcutsDrawWhatTheGeneralPathDraws) {
    // The general path: the quad as two triangles on a surface with a z-buffer.
    const struct {
        const char* name;
        bool filter, textured;
        uint32_t colour;
        int blend;
        // Positions are in pixels and u, v in fractions of the 32-texel texture, where values
        // outside 0 to 1 wrap. For "filtered 1:1 off the grid", (0.425 - 0.05) x 32 = 12 texels
        // lie over 14.3 - 2.3 = 12 pixels.
        float x0, y0, x1, y1, u0, v0, u1, v1;
        float turn = 0;  // radians about the quad's first corner
    } cases[] = {
        {"one to one", false, true, kWhite, BLEND_DEFAULT, 2, 3, 10, 11, 0, 0, 1, 1},
        {"one to one filtered", true, true, kWhite, BLEND_DEFAULT, 2, 3, 10, 11, 0, 0, 1, 1},
        {"stretched", false, true, kWhite, BLEND_DEFAULT, 1, 1, 15, 12, 0, 0, 1, 1},
        {"stretched filtered", true, true, kWhite, BLEND_DEFAULT, 1, 1, 15, 12, 0, 0, 1, 1},
        {"flipped", false, true, kWhite, BLEND_DEFAULT, 12, 2, 3, 13, 0, 0, 1, 1},
        {"sub-pixel and wrapping", true, true, kWhite, BLEND_DEFAULT, 0.3f, 0.7f, 13.6f, 9.2f, -0.5f, 0.25f,
         1.5f, 2},
        {"tinted", false, true, 0x80C04020, BLEND_DEFAULT, 1, 2, 9, 10, 0, 0, 1, 1},
        {"additive", false, true, 0xC0FFFFFF, BLEND_COLORMUL | BLEND_ALPHAADD, 1, 2, 9, 10, 0, 0, 1, 1},
        {"colour added", false, true, 0x80402010, BLEND_COLORADD | BLEND_ALPHABLEND, 1, 2, 9, 10, 0, 0, 1, 1},
        {"untextured", false, false, 0x80C04020, BLEND_DEFAULT, 0.5f, 1, 14.5f, 7, 0, 0, 1, 1},
        {"untextured additive", false, false, 0x80C04020, BLEND_ALPHAADD, 0.5f, 1, 14.5f, 7, 0, 0, 1, 1},
        {"turned", false, true, kWhite, BLEND_DEFAULT, 6, 1, 14, 9, 0, 0, 1, 1, 0.5f},
        {"turned filtered and tinted", true, true, 0xC0FFC080, BLEND_DEFAULT, 6, 1, 14, 9, 0, 0, 1, 1, 0.5f},
        {"turned filtered additive", true, true, kWhite, BLEND_ALPHAADD, 6, 1, 14, 9, 0, 0, 1, 1, 0.5f},
        // Texels away from the texture's sides: four pixels are sampled at once.
        {"filtered inside the texture", true, true, 0xC0FFC080, BLEND_DEFAULT, 1, 2, 15, 13, 0.1f, 0.15f,
         0.85f, 0.9f},
        {"turned filtered inside, additive", true, true, kWhite, BLEND_ALPHAADD, 7, 1, 15, 9, 0.1f, 0.1f,
         0.9f, 0.9f, 0.6f},
        {"minified 2:1", false, true, 0xFFC0E0FF, BLEND_DEFAULT, 2.3f, 2, 6.3f, 6, 0, 0, 1, 1},
        {"minified 2:1 filtered", true, true, kWhite, BLEND_DEFAULT, 2.3f, 2.2f, 6.3f, 6.2f, 0, 0, 1, 1},
        // Along texture rows at one or two texels per pixel, away from the sides (runs of
        // eight and of fewer pixels).
        {"filtered 1:1 off the grid", true, true, 0xC0FFC080, BLEND_DEFAULT, 2.3f, 2.2f, 14.3f, 8.2f, 0.05f,
         0.05f, 0.425f, 0.2375f},
        {"filtered 2:1 off the grid", true, true, kWhite, BLEND_ALPHAADD, 2.3f, 2.2f, 11.3f, 8.2f, 0.05f,
         0.05f, 0.6125f, 0.425f},
        {"filtered 2:1 off the grid, short runs", true, true, kWhite, BLEND_DEFAULT, 2.3f, 2.2f, 8.3f, 8.2f,
         0.05f, 0.05f, 0.425f, 0.425f},
        // Magnified: each texture row's mixes are shared by the rows under it.
        {"magnified filtered and tinted", true, true, 0xC0FFC080, BLEND_DEFAULT, 0.3f, 1.6f, 15.2f, 14.7f, 0.1f,
         0.2f, 0.3f, 0.45f},
        {"magnified filtered across the sides", true, true, kWhite, BLEND_DEFAULT, 1, 1, 15, 15, -0.1f, 0.9f,
         0.15f, 1.2f},
        {"magnified filtered, flipped and additive", true, true, 0xC0FFFFFF, BLEND_COLORMUL | BLEND_ALPHAADD,
         14.5f, 13.2f, 1.5f, 2.2f, 0.2f, 0.2f, 0.4f, 0.3f},
        {"magnified along rows, 1:1 down", true, true, kWhite, BLEND_DEFAULT, 1.2f, 2.3f, 15.2f, 14.3f, 0.1f,
         0.1f, 0.3f, 0.475f},
    };
    std::vector<uint32_t> texels(32 * 32);
    for (size_t i = 0; i < texels.size(); ++i) {
        // The multiplier is odd, so all 1024 texels differ, alpha included. A sample taken one
        // texel off, or with a wrong weight, is then likely to change the pixel.
        texels[i] = static_cast<uint32_t>(i * 0x9E3779B9u);
    }
    HTEXTURE texture = MakeTexture(32, 32, texels);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        hge->System_SetState(HGE_TEXTUREFILTER, test.filter);
        HTEXTURE used = test.textured ? texture : nullptr;
        hgeQuad quad = Quad(test.x0, test.y0, test.x1, test.y1, used, test.colour, test.blend);
        // These replace the whole-texture coordinates that Quad sets. They belong to the corners
        // and so turn along with them below.
        quad.v[0].tx = quad.v[3].tx = test.u0;
        quad.v[1].tx = quad.v[2].tx = test.u1;
        quad.v[0].ty = quad.v[1].ty = test.v0;
        quad.v[2].ty = quad.v[3].ty = test.v1;
        for (hgeVertex& vertex : quad.v) {
            // The offsets are taken before x is overwritten, because y needs the old dx. Rounding
            // may shift a corner slightly even without a turn, but both pictures use the same
            // corners.
            const float dx = vertex.x - test.x0, dy = vertex.y - test.y0;
            vertex.x = test.x0 + dx * std::cos(test.turn) - dy * std::sin(test.turn);
            vertex.y = test.y0 + dx * std::sin(test.turn) + dy * std::cos(test.turn);
        }
        // The triangles share the diagonal from corner 0 to corner 2 and are drawn in this order.
        // Another split would interpolate differently wherever the quad is not a parallelogram.
        hgeTriple first{{quad.v[0], quad.v[1], quad.v[2]}, used, test.blend};
        hgeTriple second{{quad.v[0], quad.v[2], quad.v[3]}, used, test.blend};
        const auto sprite = Render(16, 16, 0xFF405060, [&] { hge->Gfx_RenderQuad(&quad); });
        const auto general = Render(
            16, 16, 0xFF405060,
            [&] {
                hge->Gfx_RenderTriple(&first);
                hge->Gfx_RenderTriple(&second);
            },
            true);
        // The pixels must be equal bit for bit, so a shortcut has to reproduce the general path's
        // rounding too.
        EXPECT_EQ(sprite, general);
    }
    hge->Texture_Free(texture);
}

// A picture stretched over a large surface and drawn again is kept mixed: each draw still
// follows its texture's content and its place, as the general path draws them.
TEST_F(GraphicsTest, AStretchedPictureDrawnAgainFollowsItsTextureAndItsPlace) {
    std::vector<uint32_t> texels(32 * 32);
    for (size_t i = 0; i < texels.size(); ++i) {
        texels[i] = static_cast<uint32_t>(i * 0x9E3779B9u);
    }
    HTEXTURE texture = MakeTexture(32, 32, texels);
    hge->System_SetState(HGE_TEXTUREFILTER, true);
    // The quad is as wide as the surface, so at x 0.3 its right edge hangs over the side.
    constexpr float kSide = 300;
    // Draws the whole series into a new target, as quads or as triangle pairs. The tint is half
    // transparent, so earlier draws show through later ones and a single wrong draw changes the
    // final picture.
    auto draws = [&](bool general) {
        return Render(300, 300, 0xFF405060, [&] {
            // Repeated places let a kept picture be used again, and each change of place must not.
            // Returning to 0 at the end checks that the picture for 0.3 is not drawn there.
            for (const float x : {0.0f, 0.0f, 0.3f, 0.3f, 0.3f, 0.0f, 0.0f}) {
                hgeQuad quad = Quad(x, 0.4f, x + kSide, kSide, texture, 0x80FFC080, BLEND_DEFAULT);
                quad.v[0].tx = quad.v[3].tx = 0.1f;
                quad.v[1].tx = quad.v[2].tx = 0.6f;
                // A texel row every six pixels down, wrapping past the texture's foot.
                quad.v[0].ty = quad.v[1].ty = 0.1f;
                quad.v[2].ty = quad.v[3].ty = 1.6f;
                if (!general) {
                    hge->Gfx_RenderQuad(&quad);
                    continue;
                }
                hgeTriple first{{quad.v[0], quad.v[1], quad.v[2]}, texture, BLEND_DEFAULT};
                hgeTriple second{{quad.v[0], quad.v[2], quad.v[3]}, texture, BLEND_DEFAULT};
                hge->Gfx_RenderTriple(&first);
                hge->Gfx_RenderTriple(&second);
            }
        });
    };
    EXPECT_EQ(draws(false), draws(true));
    uint32_t* locked = hge->Texture_Lock(texture, false);
    // The colour of every seventh texel is inverted and its alpha kept. The size, place and tint
    // of the draws stay as they were, so only the texture's content can tell that a kept picture
    // is out of date.
    for (int i = 0; i < 32 * 32; i += 7) {
        locked[i] ^= 0x00FFFFFFu;
    }
    hge->Texture_Unlock(texture);
    EXPECT_EQ(draws(false), draws(true)) << "after the texture changed";
    hge->Texture_Free(texture);
}

// A few texels of one colour stretched over a surface (the dimming square behind a window,
// the fades) are drawn as that colour: the pixels the general path draws, over a picture. Two
// such draws over the same rectangle, one after the other, are blended in one pass; another
// draw, another rectangle and the scene's end each take what waits first.
TEST_F(GraphicsTest, AOneColourTextureStretchedDrawsWhatTheGeneralPathDraws) {
    std::vector<uint32_t> scattered(32 * 32);
    for (size_t i = 0; i < scattered.size(); ++i) {
        // The forced alpha makes the picture opaque, so it hides the clear colour and gives the
        // draws above it a varied background.
        scattered[i] = static_cast<uint32_t>(i * 0x9E3779B9u) | 0xFF000000u;
    }
    HTEXTURE under = MakeTexture(32, 32, scattered);
    const struct {
        const char* name;
        uint32_t texel;
        bool filter;
        uint32_t colour;
        int blend;
        // This is an index into the 4 x 4 texels, with -1 for none. The first, the last and one in
        // between are tried, so a test for one colour that skips either end would be caught.
        int otherTexel = -1;  // a texel of another colour there
    } cases[] = {
        {"black, half dimmed", kBlack, true, 0x7FFFFFFF, BLEND_DEFAULT},
        {"translucent and tinted, nearest", 0x80C08040, false, 0xC080FF40, BLEND_DEFAULT},
        {"additive", 0x60FFA0FF, true, 0xFFFFFFFF, BLEND_COLORMUL | BLEND_ALPHAADD},
        {"opaque, untinted", 0xFF3070A0, true, kWhite, BLEND_DEFAULT},
        {"one texel of another colour", kBlack, true, 0x7FFFFFFF, BLEND_DEFAULT, 5},
        {"the first texel of another colour", kBlack, true, 0x7FFFFFFF, BLEND_DEFAULT, 0},
        {"the last texel of another colour", kBlack, true, 0x7FFFFFFF, BLEND_DEFAULT, 4 * 4 - 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<uint32_t> texels(4 * 4, test.texel);
        if (test.otherTexel >= 0) {
            texels[test.otherTexel] = 0xFFFFFFFF;
        }
        HTEXTURE texture = MakeTexture(4, 4, texels);
        // Both ways draw on a surface with a z-buffer, so only the use of quads or of triangles
        // differs.
        auto draws = [&](bool general) {
            return Render(
                300, 200, 0xFF405060,
                [&] {
                    // The background is drawn unfiltered in each case; the filter under test is
                    // set only after it, within the same scene.
                    hge->System_SetState(HGE_TEXTUREFILTER, false);
                    hgeQuad picture = Quad(0, 0, 300, 200, under, kWhite, BLEND_DEFAULT);
                    hge->Gfx_RenderQuad(&picture);
                    hge->System_SetState(HGE_TEXTUREFILTER, test.filter);
                    auto draw = [&](hgeQuad quad) {
                        if (!general) {
                            hge->Gfx_RenderQuad(&quad);
                            return;
                        }
                        hgeTriple first{{quad.v[0], quad.v[1], quad.v[2]}, quad.tex, quad.blend};
                        hgeTriple second{{quad.v[0], quad.v[2], quad.v[3]}, quad.tex, quad.blend};
                        hge->Gfx_RenderTriple(&first);
                        hge->Gfx_RenderTriple(&second);
                    };
                    // The fractional sides still include the outermost pixel centres, 0.5 and
                    // 199.5, so the surface is covered completely.
                    const hgeQuad whole = Quad(0.4f, 0, 300, 199.6f, texture, test.colour, test.blend);
                    // The first two draws can be paired. The third is followed by a different quad
                    // and so is left alone, as is the fourth. The last, over another rectangle, is
                    // what remains when the scene ends.
                    draw(whole);
                    draw(whole);
                    draw(Quad(20, 30, 90, 70, nullptr, 0x80C04020, BLEND_DEFAULT));
                    draw(whole);
                    hgeQuad leaning = Quad(40, 60, 120, 110, nullptr, 0x80204080, BLEND_DEFAULT);
                    // Moving one corner makes this no rectangle, so it takes another way of
                    // drawing than the upright quad before it.
                    leaning.v[2].x += 9;
                    draw(leaning);
                    draw(whole);
                    draw(Quad(10, 20, 280, 150, texture, test.colour, test.blend));
                },
                true);
        };
        EXPECT_EQ(draws(false), draws(true));
        hge->Texture_Free(texture);
    }
    hge->Texture_Free(under);
}

TEST_F(GraphicsTest, ScatteredQuadsDrawWhatTheGeneralPathDraws) {
    // Many overlapping quads of every size from particles to sprites, turned or upright, some
    // of them bent, with texture coordinates inside and across the texture's sides, in every
    // sampling and blend mode: runs of every length and position on the row, drawn eight
    // pixels at a time where the processor allows, and small quads found pixel by pixel over
    // their box. The general path is the quads as triangles on a z surface.
    std::vector<uint32_t> texels(32 * 32);
    // The added bit keeps every texel's alpha at 20 hex or more, so no texel vanishes from the
    // comparison.
    for (size_t i = 0; i < texels.size(); ++i) {
        texels[i] = static_cast<uint32_t>(i * 0x9E3779B9u) | 0x20000000u;
    }
    HTEXTURE texture = MakeTexture(32, 32, texels);
    // A fixed seed makes every run draw the same quads, so a failure can be repeated. The sequence
    // goes on from mode to mode, giving each its own quads.
    uint32_t seed = 7;
    auto random = [&](float low, float high) {
        // Unsigned arithmetic wraps by definition. The low eight bits are dropped, and the
        // remaining 24 fit a float exactly, giving a fraction from 0 to just under 1.
        seed = seed * 1103515245u + 12345u;
        return low + (high - low) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int mode = 0; mode < 16; ++mode) {
        // Each bit of `mode` is one switch, so the 16 values cover every combination: 5 is
        // filtered and additive, without clamping or tint.
        const bool filter = mode & 1, clamp = mode & 2, additive = mode & 4, tinted = mode & 8;
        SCOPED_TRACE(testing::Message() << "filter " << filter << " clamp " << clamp << " additive "
                                        << additive << " tinted " << tinted);
        hge->System_SetState(HGE_TEXTUREFILTER, filter);
        const DWORD address = clamp ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
        hge->Gfx_GetDevice()->SetSamplerState(0, D3DSAMP_ADDRESSU, address);
        hge->Gfx_GetDevice()->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
        std::vector<hgeQuad> quads;
        for (int i = 0; i < 60; ++i) {
            // Every fourth quad may be up to 40 pixels wide and the rest up to 12. Below, every
            // third stays upright.
            const float side = random(2, i % 4 == 0 ? 40 : 12);
            // Starting between -8 and 60 on a surface of 64 pixels lets quads hang over its sides.
            // Each random call is a separate step: two of them as arguments of one call would have
            // no fixed order, and the quads could differ between compilers.
            const float x = random(-8, 60), y = random(-8, 60);
            const float turn = i % 3 == 0 ? 0 : random(0, 6.3f);
            const float u0 = random(-0.6f, 0.9f), v0 = random(-0.6f, 0.9f);
            // The span runs from 0.05 to about 1.35 of the texture, from a few texels to more than
            // a full repeat.
            const float uvSide = (i % 5) * 0.25f + random(0, 0.3f) + 0.05f;
            hgeQuad quad = Quad(x, y, x + side, y + side * random(0.5f, 1.5f), texture,
                                tinted ? 0xC0FFC080 : kWhite, additive ? BLEND_ALPHAADD : BLEND_DEFAULT);
            quad.v[0].tx = quad.v[3].tx = u0;
            quad.v[1].tx = quad.v[2].tx = u0 + uvSide;
            quad.v[0].ty = quad.v[1].ty = v0;
            quad.v[2].ty = quad.v[3].ty = v0 + uvSide;
            for (hgeVertex& vertex : quad.v) {
                const float dx = vertex.x - x, dy = vertex.y - y;
                vertex.x = x + dx * std::cos(turn) - dy * std::sin(turn);
                vertex.y = y + dx * std::sin(turn) + dy * std::cos(turn);
            }
            // Some quads are no parallelograms: each triangle has its own texture plane, the
            // triangles of a dart overlap and those of a bow tie cross.
            if (i % 4 == 2) {
                // The offset can be as large as the quad's own width, enough to fold the corner
                // over.
                quad.v[2].x += random(-side, side);
                quad.v[2].y += random(-side, side);
            }
            // These indices leave a remainder of 1 when divided by 4, so a quad is either bent or
            // crossed, not both.
            if (i % 8 == 5) {
                std::swap(quad.v[2], quad.v[3]);
            }
            quads.push_back(quad);
        }
        // Both pictures draw the quads in the same order, which matters because overlapping
        // translucent quads blend differently in another order.
        const auto quadPath = Render(64, 64, 0xFF405060, [&] {
            for (const hgeQuad& quad : quads) {
                hge->Gfx_RenderQuad(&quad);
            }
        });
        const auto general = Render(
            64, 64, 0xFF405060,
            [&] {
                for (const hgeQuad& quad : quads) {
                    const hgeTriple first{{quad.v[0], quad.v[1], quad.v[2]}, texture, quad.blend};
                    const hgeTriple second{{quad.v[0], quad.v[2], quad.v[3]}, texture, quad.blend};
                    hge->Gfx_RenderTriple(&first);
                    hge->Gfx_RenderTriple(&second);
                }
            },
            true);
        EXPECT_EQ(quadPath, general);
    }
    hge->Texture_Free(texture);
}

TEST_F(GraphicsTest, TripleAndLineCoverage) {
    hgeTriple triple{};
    // The slanted side runs along x + y = 4. The centre of pixel 3 in the first row lies on it
    // (3.5 + 0.5) and is left out as part of a right edge, so the rows hold 3, 2, 1 and 0 pixels.
    triple.v[0] = {0, 0, 0.5f, kWhite, 0, 0};
    triple.v[1] = {4, 0, 0.5f, kWhite, 0, 0};
    triple.v[2] = {0, 4, 0.5f, kWhite, 0, 0};
    triple.blend = BLEND_DEFAULT;
    EXPECT_EQ(Picture(Render(4, 4, kBlack, [&] { hge->Gfx_RenderTriple(&triple); }), 4, kBlack),
              (std::vector<std::string>{"###.", "##..", "#...", "...."}));
    // A line leaves out its end point: from x 1 to 4 it draws the pixels 1, 2 and 3.
    EXPECT_EQ(Picture(Render(5, 4, kBlack, [&] { hge->Gfx_RenderLine(1, 1, 4, 1); }), 5, kBlack),
              (std::vector<std::string>{".....", ".###.", ".....", "....."}));
    EXPECT_EQ(Picture(Render(4, 4, kBlack, [&] { hge->Gfx_RenderLine(0, 0, 4, 4); }), 4, kBlack),
              (std::vector<std::string>{"#...", ".#..", "..#.", "...#"}));
    // The ends lie far outside on both sides and the line runs from right to left, yet exactly the
    // visible row is filled.
    EXPECT_EQ(Picture(Render(4, 2, kBlack, [&] { hge->Gfx_RenderLine(1e6f, 1, -1e6f, 1); }), 4, kBlack),
              (std::vector<std::string>{"....", "####"}));
    EXPECT_EQ(Picture(Render(2, 4, kBlack, [&] { hge->Gfx_RenderLine(1, -5, 1, 2.6f); }), 2, kBlack),
              (std::vector<std::string>{".#", ".#", ".#", ".."}));
}

TEST_F(GraphicsTest, TransformMovesScalesAndRotatesAroundItsCentre) {
    // The value is a quarter turn, pi / 2 radians.
    const float halfTurn = static_cast<float>(M_PI / 2);
    const struct {
        const char* name;
        // x and y are the centre that scaling and turning leave in place, and dx and dy move the
        // result. Scaling by 2 about (2, 2) takes the quad from 2-3 to 2-4. The quarter turn about
        // (3, 1) maps an offset (a, b) to (-b, a), so a quad two wide and one high becomes column
        // 2, rows 1 and 2. A vscale of 0 resets the transform, and the offset of 5 given with it
        // is ignored.
        float x, y, dx, dy, rotation, hscale, vscale;
        float x0, y0, x1, y1;
        std::vector<std::string> expected;
    } cases[] = {
        {"offset", 0, 0, 3, 2, 0, 1, 1, 0, 0, 2, 1, {"......", "......", "...##.", "......"}},
        {"scale", 0, 0, 0, 0, 0, 2, 1, 1, 1, 2, 2, {"......", "..##..", "......", "......"}},
        {"scale about a centre", 2, 2, 0, 0, 0, 2, 2, 2, 2, 3, 3, {"......", "......", "..##..", "..##.."}},
        {"quarter turn", 3, 1, 0, 0, halfTurn, 1, 1, 3, 1, 5, 2, {"......", "..#...", "..#...", "......"}},
        {"reset", 0, 0, 5, 5, 0, 1, 0, 0, 0, 1, 1, {"#.....", "......", "......", "......"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const hgeQuad quad = Quad(test.x0, test.y0, test.x1, test.y1, nullptr, kWhite, BLEND_DEFAULT);
        const auto pixels = Render(6, 4, kBlack, [&] {
            // The transform is set inside the scene, because a new scene starts without one.
            hge->Gfx_SetTransform(test.x, test.y, test.dx, test.dy, test.rotation, test.hscale, test.vscale);
            hge->Gfx_RenderQuad(&quad);
        });
        EXPECT_EQ(Picture(pixels, 6, kBlack), test.expected);
    }
}

TEST_F(GraphicsTest, ClippingLimitsDrawingUntilReset) {
    const hgeQuad quad = Quad(0, 0, 6, 4, nullptr, kWhite, BLEND_DEFAULT);
    const hgeQuad corner = Quad(0, 0, 1, 1, nullptr, kWhite, BLEND_DEFAULT);
    const auto pixels = Render(6, 4, kBlack, [&] {
        // The area is given as x, y, width and height, so it leaves columns 2 to 4 of rows 1 and
        // 2.
        hge->Gfx_SetClipping(2, 1, 3, 2);
        hge->Gfx_RenderQuad(&quad);
        // Without arguments the whole surface is open again. The corner quad lies outside the old
        // area and shows only if that worked.
        hge->Gfx_SetClipping();
        hge->Gfx_RenderQuad(&corner);
    });
    EXPECT_EQ(Picture(pixels, 6, kBlack), (std::vector<std::string>{"#.....", "..###.", "..###.", "......"}));
}

// A far primitive is hidden by a nearer one that wrote depth, whether it writes depth itself
// or not; without a depth write before it, it draws.
TEST_F(GraphicsTest, ZWriteHidesFartherPrimitivesOnSurfacesWithAZBuffer) {
    const struct {
        // The near quad is drawn first, so by drawing order alone the blue one would cover it. Red
        // remains only where the near quad wrote depth, and this happens whichever mode the far
        // one uses.
        int nearBlend;
        int farBlend;
        uint32_t expected;
    } cases[] = {
        {BLEND_DEFAULT_Z, BLEND_DEFAULT_Z, 0xFFFF0000},
        {BLEND_DEFAULT_Z, BLEND_DEFAULT, 0xFFFF0000},
        {BLEND_DEFAULT, BLEND_DEFAULT_Z, 0xFF0000FF},
        {BLEND_DEFAULT, BLEND_DEFAULT, 0xFF0000FF},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.nearBlend << " " << test.farBlend);
        hgeQuad nearQuad = Quad(0, 0, 1, 1, nullptr, 0xFFFF0000, test.nearBlend);
        hgeQuad farQuad = Quad(0, 0, 1, 1, nullptr, 0xFF0000FF, test.farBlend);
        for (hgeVertex& v : nearQuad.v) {
            // Quad puts all corners at z 0.5. Smaller values are nearer, so 0.2 hides 0.8.
            v.z = 0.2f;
        }
        for (hgeVertex& v : farQuad.v) {
            v.z = 0.8f;
        }
        const auto pixels = Render(
            1, 1, kBlack,
            [&] {
                hge->Gfx_RenderQuad(&nearQuad);
                hge->Gfx_RenderQuad(&farQuad);
            },
            true);
        EXPECT_EQ(pixels[0], test.expected);
    }
    // A clear forgets the depth written before it.
    hgeQuad nearQuad = Quad(0, 0, 1, 1, nullptr, 0xFFFF0000, BLEND_DEFAULT_Z);
    hgeQuad farQuad = Quad(0, 0, 1, 1, nullptr, 0xFF0000FF, BLEND_DEFAULT);
    // The far quad keeps its z of 0.5 and would be hidden by 0.2, as in the second case above, if
    // the clear kept the depth.
    nearQuad.v[0].z = nearQuad.v[1].z = nearQuad.v[2].z = nearQuad.v[3].z = 0.2f;
    const auto pixels = Render(
        1, 1, kBlack,
        [&] {
            hge->Gfx_RenderQuad(&nearQuad);
            hge->Gfx_Clear(kBlack);
            hge->Gfx_RenderQuad(&farQuad);
        },
        true);
    EXPECT_EQ(pixels[0], 0xFF0000FFu);
}

TEST_F(GraphicsTest, RenderTargetIsSampledAfterDrawing) {
    HTARGET first = hge->Target_Create(2, 2, false);
    ASSERT_TRUE(hge->Gfx_BeginScene(first));
    EXPECT_FALSE(hge->Gfx_BeginScene(first));  // already being drawn
    hge->Gfx_Clear(0);
    // Only the left column of the target is painted. The right one stays at the transparent clear
    // colour.
    const hgeQuad red = Quad(0, 0, 1, 2, nullptr, 0xFFFF0000, BLEND_DEFAULT);
    hge->Gfx_RenderQuad(&red);
    // One call is enough, since the refused second begin opened no scene.
    hge->Gfx_EndScene();

    // Without filtering each target pixel becomes two whole pixels, and the border between red and
    // transparent stays sharp.
    hge->System_SetState(HGE_TEXTUREFILTER, false);
    const hgeQuad copy = Quad(0, 0, 4, 2, hge->Target_GetTexture(first), kWhite, BLEND_DEFAULT);
    const auto pixels = Render(4, 2, 0xFF00FF00, [&] { hge->Gfx_RenderQuad(&copy); });
    // The target's cleared half is transparent and shows the green beneath.
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFFFF0000,
                                             0xFFFF0000, 0xFF00FF00, 0xFF00FF00}));
    hge->Texture_Free(hge->Target_GetTexture(first));  // refused: the target owns it
    // A successful lock shows that the texture survived the refused free.
    EXPECT_NE(hge->Texture_Lock(hge->Target_GetTexture(first), true), nullptr);
    hge->Texture_Unlock(hge->Target_GetTexture(first));
    hge->Target_Free(first);
}

TEST_F(GraphicsTest, SceneOpenedInsideAnotherDrawsIntoItsTargetAndResumesTheOuter) {
    HTARGET inner = hge->Target_Create(2, 1, false);
    const hgeQuad left = Quad(0, 0, 1, 1, nullptr, 0xFFFF0000, BLEND_DEFAULT);
    const auto outer = Render(4, 1, kBlack, [&] {
        // Everything drawn in the outer scene moves two pixels to the right.
        hge->Gfx_SetTransform(0, 0, 2, 0, 0, 1, 1);
        ASSERT_TRUE(hge->Gfx_BeginScene(inner));
        hge->Gfx_Clear(0xFF00FF00);
        hge->Gfx_RenderQuad(&left);  // no transform in the new scene
        hge->Gfx_EndScene();
        hge->Gfx_RenderQuad(&left);  // the outer transform again: drawn at x 2
    });
    EXPECT_EQ(outer, (std::vector<uint32_t>{kBlack, kBlack, 0xFFFF0000, kBlack}));
    const uint32_t* pixels = hge->Texture_Lock(hge->Target_GetTexture(inner), true);
    // Red at x 0 shows that the inner scene ignored the outer offset, which would have put the
    // quad beyond this two-pixel target.
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[1], 0xFF00FF00u);
    hge->Texture_Unlock(hge->Target_GetTexture(inner));
    hge->Target_Free(inner);
}

TEST_F(GraphicsTest, BadTargetsAndDrawingOutsideAScene) {
    // A target without width and one far too high are both refused with null, and asking for the
    // texture of a null target also gives null.
    EXPECT_EQ(hge->Target_Create(0, 4, false), nullptr);
    EXPECT_EQ(hge->Target_Create(4, 100000, false), nullptr);
    EXPECT_EQ(hge->Target_GetTexture(nullptr), nullptr);
    const hgeQuad quad = Quad(0, 0, 1, 1, nullptr, kWhite, BLEND_DEFAULT);
    hge->Gfx_RenderQuad(&quad);  // ignored with a log line
    hgeQuad broken = quad;
    // A quad with a corner that is not a number and another far out of range must draw nothing at
    // all, so the clear colour remains.
    broken.v[1].x = NAN;
    broken.v[2].x = 1e30f;
    EXPECT_EQ(Render(1, 1, kBlack, [&] { hge->Gfx_RenderQuad(&broken); })[0], kBlack);
}

}  // namespace
