/*
 * Draws sprites, markers, outlines and strip meshes into a 64 by 64 target and checks single
 * pixels, or checks counters and vertices where a pixel can't tell. PixelAfter runs one drawing
 * and reads the result back from the target. The sprite is a white texture tinted grey, so the
 * expected pixel is simply the colour in force. Several tests also check that the colour, blend
 * mode or hot spot changed for a drawing is put back, because the sprite is shared by the caller's
 * later drawings. The strip quad tests need no engine and compare the built vertices directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <numbers>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "engine/hge.h"
#include "services/camera.h"
#include "services/media/polygon.h"
#include "services/media/sprite_drawing.h"

namespace {

class SpriteDrawingTest : public HeadlessEngine {
protected:
    void SetUp() override {
        StartEngine();
        texture_ = g_hge->Texture_Create(4, 4);
        uint32_t* texels = g_hge->Texture_Lock(texture_, false);
        std::fill(texels, texels + 16, 0xFFFFFFFFu);
        g_hge->Texture_Unlock(texture_);
        sprite_ = std::make_unique<hgeSprite>(texture_, 0.0f, 0.0f, 4.0f, 4.0f);
        // White texels times this tint give exactly 0x808080, which differs from both the black
        // background and the red used in the tests.
        sprite_->SetColor(0xFF808080);
        target_ = g_hge->Target_Create(64, 64, false);
        // An empty area leaves tracking off. Both globals outlast a test, so they are reset before
        // use.
        g_drawnArea = {};
        g_spriteDrawCount = 0;
    }
    void TearDown() override {
        // The sprite refers to the texture and goes first; target and texture need the engine,
        // which the base class shuts down last.
        sprite_.reset();
        g_hge->Target_Free(target_);
        g_hge->Texture_Free(texture_);
        g_drawnArea = {};
        HeadlessEngine::TearDown();
    }

    // ARGB of one pixel of the target after the drawing.
    uint32_t PixelAfter(int x, int y, const std::function<void()>& draw) {
        return TargetPixelAfter(target_, 64, x, y, draw);
    }

    HTEXTURE texture_ = nullptr;
    HTARGET target_ = nullptr;
    std::unique_ptr<hgeSprite> sprite_;
};

// The window is -1500 to 2048 in x and -500 to 1500 in y, bounds included. These points lie
// outside the small target, so the draw counter tells the result instead of a pixel.
TEST_F(SpriteDrawingTest, NothingIsDrawnOutsideTheClippingWindow) {
    const uint32_t red = 0xFFFF0000;
    const struct {
        hgeVector at;
        bool drawn;
    } cases[] = {
        {{2049.0f, 0.0f}, false}, {{-1501.0f, 0.0f}, false},  {{0.0f, -501.0f}, false},
        {{0.0f, 1501.0f}, false}, {{2048.0f, 1500.0f}, true}, {{-1500.0f, -500.0f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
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
    // At scale 1 the sprite ends at x 14, so the pixel at 15 is covered just because it is twice
    // as wide.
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
    EXPECT_GT(pixel & 0xFF, 0x80u) << "blue added over the grey";
    // Blue glow adds nothing to red, so this channel keeps the plain sprite's value and shows that
    // the sprite itself was drawn once normally.
    EXPECT_EQ((pixel >> 16) & 0xFF, 0x80u);
    EXPECT_EQ(sprite_->GetColor(), 0xFF808080u);
    EXPECT_EQ(sprite_->GetBlendMode(), BLEND_DEFAULT);
}

// 300 is held to 255, and 0x80 plus full blue saturates at 0xFF; wrapping to a byte would give 44
// and a darker blue. -5 is held to 0, which adds nothing and leaves 0x80.
TEST_F(SpriteDrawingTest, GlowAlphaIsHeldToAByte) {
    const struct {
        float alpha;
        uint32_t blue;
    } cases[] = {{300.0f, 0xFF}, {-5.0f, 0x80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        const GlowRecord glow{1, c.alpha, 0xFF0000FF};
        const uint32_t pixel = PixelAfter(11, 11, [&] {
            DrawSpriteAt(sprite_.get(), {10.0f, 10.0f}, 0.0f, 1.0f, 0.0f, nullptr, &glow);
        });
        EXPECT_EQ(pixel & 0xFF, c.blue);
    }
}

TEST_F(SpriteDrawingTest, StarMarkerHasBothDiagonals) {
    // The camera is a global that TearDown leaves alone, so the test puts it back itself.
    const CCamera saved = g_camera;
    g_camera = {};
    g_camera.offsetX = -5.0f;  // the world point (5.5, 10.5) is on the screen at (10.5, 10.5)
    const uint32_t red = 0xFFFF0000;
    // The centre is pixel (10, 10). The red probes are its left, upper and two diagonal
    // neighbours; the black ones lie two pixels out, beyond the arms.
    const struct {
        int x, y;
        uint32_t pixel;
    } probes[] = {{9, 10, red}, {10, 9, red},         {9, 9, red},
                  {9, 11, red}, {12, 10, 0xFF000000}, {8, 8, 0xFF000000}};
    for (const auto& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
        EXPECT_EQ(PixelAfter(probe.x, probe.y, [&] { DrawStarMarker({5.5f, 10.5f}, red); }), probe.pixel);
    }
    g_camera = saved;
}

TEST_F(SpriteDrawingTest, PolygonOutlineIsClosed) {
    const uint32_t red = 0xFFFF0000;
    const uint32_t black = 0xFF000000;
    VMPolygon square;
    // Corners at .5 are pixel centres, so an edge falls clearly on one row or column. The closing
    // edge, from the last corner back to the first, is not among the consecutive pairs and must be
    // added by the drawing. A single vertex has no edge and draws nothing.
    for (const hgeVector& corner : {hgeVector(10.5f, 10.5f), hgeVector(30.5f, 10.5f), hgeVector(30.5f, 30.5f),
                                    hgeVector(10.5f, 30.5f)}) {
        square.AddPoint(corner);
    }
    VMPolygon point;
    point.AddPoint({20.5f, 20.5f});
    const struct {
        const char* name;
        const VMPolygon* polygon;
        int x, y;
        uint32_t pixel;
    } cases[] = {
        {"first edge", &square, 20, 10, red},   {"third edge", &square, 20, 30, red},
        {"closing edge", &square, 10, 20, red}, {"inside", &square, 20, 20, black},
        {"one vertex", &point, 20, 20, black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PixelAfter(c.x, c.y, [&] { DrawPolygonOutline(*c.polygon, red); }), c.pixel);
    }
}

TEST_F(SpriteDrawingTest, TrackingGrowsTheDrawnArea) {
    // Minimum above maximum means that nothing has been drawn yet, so the first sprite sets all
    // four bounds.
    g_drawnArea = {true, 1000.0f, 1000.0f, -1000.0f, -1000.0f};
    sprite_->SetHotSpot(2.0f, 1.0f);
    DrawSpriteAt(sprite_.get(), {10.0f, 20.0f}, 0.0f, 1.0f, 0.0f);
    // This draw lies beyond the clipping limit of 2048 and must leave the area alone. The first
    // one gives 10 - 2 = 8 to 8 + 4 = 12 across and 20 - 1 = 19 to 23 down.
    DrawSpriteAt(sprite_.get(), {3000.0f, 20.0f}, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(g_drawnArea.minX, 8.0f);
    EXPECT_EQ(g_drawnArea.minY, 19.0f);
    EXPECT_EQ(g_drawnArea.maxX, 12.0f);
    EXPECT_EQ(g_drawnArea.maxY, 23.0f);
}

// The 4 pixel sprite is stretched to the 20 pixel segment: x 28 is covered, x 32 is past the end
// and row 13 lies beside the band. The upward segment checks the rotation, and a segment of no
// length draws nothing.
TEST_F(SpriteDrawingTest, SpriteAlongASegmentSpansItAndKeepsItsHotSpot) {
    const uint32_t red = 0xFFFF0000;
    sprite_->SetHotSpot(1.0f, 3.0f);
    const struct {
        hgeVector from, to;
        int x, y;
        uint32_t pixel;
    } cases[] = {
        {{10.0f, 10.0f}, {30.0f, 10.0f}, 28, 10, red},
        {{10.0f, 10.0f}, {30.0f, 10.0f}, 32, 10, 0xFF000000},
        {{10.0f, 10.0f}, {30.0f, 10.0f}, 20, 13, 0xFF000000},
        {{40.0f, 40.0f}, {40.0f, 10.0f}, 40, 12, red},
        {{10.0f, 10.0f}, {10.0f, 10.0f}, 10, 10, 0xFF000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y << " probe " << c.x << "," << c.y);
        EXPECT_EQ(PixelAfter(c.x, c.y, [&] { DrawSpriteAlongSegment(sprite_.get(), c.from, c.to, &red); }),
                  c.pixel);
        // Placing the sprite along the segment may move its hot spot, so the caller's value is
        // read back after the drawing.
        float hotX = 0.0f;
        float hotY = 0.0f;
        sprite_->GetHotSpot(&hotX, &hotY);
        EXPECT_EQ(hgeVector(hotX, hotY), hgeVector(1.0f, 3.0f));
        EXPECT_EQ(sprite_->GetColor(), 0xFF808080u);
    }
}

TEST_F(SpriteDrawingTest, StripListIsPlacedThroughTheCameraAndRecoloured) {
    const CCamera saved = g_camera;
    g_camera = {};
    g_camera.screenHeight = 64;  // body (x, y) lands on screen (x, 64 - y)
    CornerRecord corner;
    corner.prevPoint = {0.0f, 0.0f};
    corner.point = {8.0f, 0.0f};
    corner.prevOuter = {0.0f, 8.0f};
    corner.outer = {8.0f, 8.0f};
    // The same green for outline and band leaves no gradient, so any covered pixel has one known
    // colour.
    corner.colours[0][0] = corner.colours[0][1] = 0xFF00FF00;
    StripMesh mesh;
    mesh.band.resize(1);
    BuildRectQuad(corner, mesh.band.data(), 0);
    // Colour 0 keeps the mesh's own colours and another value replaces them. At (10, 10) the 8 by
    // 8 quad covers screen x 10 to 18 and y 46 to 54, so (14, 50) is inside and x 20 is not.
    // Turned by half a circle about (30, 10) it covers x 22 to 30 and y 54 to 62, where (26, 57)
    // lies.
    const struct {
        hgeVector position;
        float angle;
        uint32_t colour;
        int x, y;
        uint32_t pixel;
    } cases[] = {
        {{10.0f, 10.0f}, 0.0f, 0, 14, 50, 0xFF00FF00},
        {{10.0f, 10.0f}, 0.0f, 0xFFFF0000, 14, 50, 0xFFFF0000},
        {{10.0f, 10.0f}, 0.0f, 0, 20, 50, 0xFF000000},
        {{30.0f, 10.0f}, std::numbers::pi_v<float>, 0, 26, 57, 0xFF00FF00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << " angle " << c.angle << " colour " << c.colour);
        EXPECT_EQ(PixelAfter(c.x, c.y, [&] { RenderStripList(mesh, c.position, c.angle, c.colour); }),
                  c.pixel);
    }
    EXPECT_EQ(mesh.band[0].v[0].col, 0xFF00FF00u) << "the mesh keeps its own colours";
    g_camera = saved;
}

// The first two vertices take the outline colour and the last two the band colour. A highlighted
// quad uses the inner side and fixed translucent blacks instead of the record's colours. Corner
// quads subtract the offsets: (10, 0) - (0, 6) = (10, -6) for the normal one and (10, 0) - (1, -2)
// = (9, 2) for the highlighted one. A rim spans from the outer points to the given height, here
// 20, and comes out the same for circle and polygon.
TEST(StripQuadTest, QuadsTakeTheRecordsPointsAndColours) {
    CornerRecord c;
    c.prevPoint = {0.0f, 0.0f};
    c.point = {10.0f, 0.0f};
    c.prevInner = {0.0f, 4.0f};
    c.inner = {10.0f, 4.0f};
    c.prevOuter = {0.0f, -4.0f};
    c.outer = {10.0f, -4.0f};
    c.prevInnerOffset = {0.0f, -2.0f};
    c.innerOffset = {1.0f, -2.0f};
    c.prevOuterOffset = {0.0f, 3.0f};
    c.outerOffset = {0.0f, 6.0f};
    c.colours[0][0] = 0xFF111111;
    c.colours[0][1] = 0xFF222222;
    const uint32_t white = 0xFFFFFFFF;
    using Build = std::function<void(hgeQuad*)>;
    const struct {
        const char* name;
        Build build;
        std::array<hgeVector, 4> points;
        uint32_t outline, band;
    } cases[] = {
        {"rect normal",
         [&](hgeQuad* q) { BuildRectQuad(c, q, 0); },
         {{{0, 0}, {10, 0}, {10, -4}, {0, -4}}},
         0xFF111111,
         0xFF222222},
        {"rect highlighted",
         [&](hgeQuad* q) { BuildRectQuad(c, q, 1); },
         {{{0, 0}, {10, 0}, {10, 4}, {0, 4}}},
         0x88000000,
         0x22000000},
        {"corner normal",
         [&](hgeQuad* q) { BuildCornerQuad(c, q, 0); },
         {{{10, 0}, {0, 0}, {0, -3}, {10, -6}}},
         0xFF111111,
         0xFF222222},
        {"corner highlighted",
         [&](hgeQuad* q) { BuildCornerQuad(c, q, 1); },
         {{{10, 0}, {0, 0}, {0, 2}, {9, 2}}},
         0x88000000,
         0x22000000},
        {"circle rim",
         [&](hgeQuad* q) { BuildSegmentQuad(c, q, StripShape::Circle, 20.0f); },
         {{{10, 20}, {0, 20}, {0, -4}, {10, -4}}},
         white,
         white},
        {"polygon rim",
         [&](hgeQuad* q) { BuildSegmentQuad(c, q, StripShape::Polygon, 20.0f); },
         {{{10, 20}, {0, 20}, {0, -4}, {10, -4}}},
         white,
         white},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        hgeQuad quad{};
        // A value the builder must overwrite; left at zero, an unset blend mode might pass
        // unnoticed.
        quad.blend = -1;
        t.build(&quad);
        EXPECT_EQ(quad.tex, nullptr);
        EXPECT_EQ(quad.blend, BLEND_DEFAULT);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(hgeVector(quad.v[i].x, quad.v[i].y), t.points[i]);
            EXPECT_EQ(quad.v[i].col, i < 2 ? t.outline : t.band);
            EXPECT_EQ(quad.v[i].z, 0.5f);
        }
    }
}

}  // namespace
