/*
 * Checks the three lists of geometry that BuildBodyStrips makes from a body's shapes: a shaded
 * band along the inside of the outline, a fan that fills the middle, and a rim that reaches
 * outside. Bodies stand at the origin, so a vertex's coordinates give its distance from the centre
 * directly. Counts are compared first, then positions and colours.
 */
#include "physics/body_strips.h"

#include <gtest/gtest.h>

#include "physics/test_world.h"
#include "services/media/sprite_drawing.h"

namespace {

struct Counts {
    size_t band, fill, rim;
    bool operator==(const Counts&) const = default;
};

Counts CountsOf(const StripMesh& mesh) {
    return {mesh.band.size(), mesh.fill.size(), mesh.rim.size()};
}

// A circle gets one segment per 3 units of its circumference, cut to a whole number but at least
// 1: radius 0.4 gives 2.51 / 3, which would be 0. Shapes of one body add up, so the fill holds 20
// + 3 = 23 pieces for both.
TEST(BodyStripsTest, SegmentsFollowTheShapes) {
    TestWorld world;
    const b2CircleDef ten = TestWorld::Circle(10);
    const b2CircleDef tiny = TestWorld::Circle(0.4f);
    const b2BoxDef box = TestWorld::Box(30, 30);
    const struct {
        const char* name;
        std::initializer_list<const b2ShapeDef*> shapes;
        Counts counts;
    } cases[] = {
        {"radius 10: trunc(62.83 / 3) segments", {&ten}, {20, 20, 20}},
        {"radius 0.4: one segment", {&tiny}, {1, 1, 1}},
        {"box: an edge per corner, a fan from the second corner on", {&box}, {4, 3, 4}},
        {"both shapes", {&ten, &box}, {24, 23, 24}},
        {"no shapes", {}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StripMesh mesh;
        BuildBodyStrips(mesh, world.AddBody(0, 0, c.shapes));
        EXPECT_EQ(CountsOf(mesh), c.counts);
    }
}

TEST(BodyStripsTest, ARebuiltMeshHoldsOnlyTheNewStrips) {
    TestWorld world;
    const b2BoxDef box = TestWorld::Box(30, 30);
    b2Body& body = world.AddBody(0, 0, {&box});
    StripMesh mesh;
    BuildBodyStrips(mesh, body);
    // Without emptying the lists first, the second build would leave 8, 6 and 8 pieces.
    BuildBodyStrips(mesh, body);
    EXPECT_EQ(CountsOf(mesh), (Counts{4, 3, 4}));
}

TEST(BodyStripsTest, ABoxGetsABandFourUnitsInsideAndARimOutside) {
    TestWorld world;
    const b2BoxDef box = TestWorld::Box(30, 30);
    StripMesh mesh;
    BuildBodyStrips(mesh, world.AddBody(0, 0, {&box}));
    // The larger of |x| and |y| is the half size of the square through a point, so one check fits
    // all four sides. Dark vertices lie on the outline at 30 and the fainter ones at 30 - 4 = 26.
    for (const hgeQuad& quad : mesh.band) {
        EXPECT_EQ(quad.tex, nullptr);
        EXPECT_EQ(quad.blend, 2);
        EXPECT_EQ(quad.v[0].col, 0x88000000u);
        EXPECT_EQ(quad.v[3].col, 0x22000000u);
        for (const hgeVertex& vertex : quad.v) {
            EXPECT_EQ(vertex.z, 0.5f);
            EXPECT_NEAR(std::max(std::abs(vertex.x), std::abs(vertex.y)),
                        vertex.col == 0x88000000u ? 30.0f : 26.0f, 1e-4f);
        }
    }
    // A shift of 20 along the diagonal is 20 / sqrt(2), about 14.14, on each axis, which puts the
    // inner vertices near 15.86.
    for (const hgeQuad& quad : mesh.rim) {
        EXPECT_EQ(quad.v[0].col, 0xFFFFFFFFu);
        // Moved 20 inwards along the corner's bisector, out to 4 beyond the outline.
        EXPECT_NEAR(std::max(std::abs(quad.v[0].x), std::abs(quad.v[0].y)), 30.0f - 20.0f / std::sqrt(2.0f),
                    1e-3f);
        EXPECT_NEAR(std::max(std::abs(quad.v[3].x), std::abs(quad.v[3].y)), 34.0f, 1e-4f);
    }
    for (const hgeTriple& triple : mesh.fill) {
        EXPECT_EQ(triple.v[0].col, 0xFFFFFFFFu);
        // The fan ends at 26, where the band begins, so the two meet without a gap.
        EXPECT_NEAR(std::max(std::abs(triple.v[1].x), std::abs(triple.v[1].y)), 26.0f, 1e-4f);
    }
}

TEST(BodyStripsTest, ACircleBandRunsFromItsOutlineToFourInside) {
    TestWorld world;
    const b2CircleDef disc = TestWorld::Circle(10);
    StripMesh mesh;
    BuildBodyStrips(mesh, world.AddBody(0, 0, {&disc}));
    const hgeQuad& band = mesh.band.front();
    // Vertices 0 and 1 lie on the outline, 2 and 3 lie 4 units further in.
    const float radii[4] = {10, 10, 6, 6};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(hgeVector(band.v[i].x, band.v[i].y).Length(), radii[i], 1e-4f);
    }
    const hgeTriple& fill = mesh.fill.front();
    EXPECT_EQ(hgeVector(fill.v[2].x, fill.v[2].y), hgeVector(0, 0)) << "the fan meets at the centre";
    const hgeQuad& rim = mesh.rim.front();
    EXPECT_NEAR(hgeVector(rim.v[2].x, rim.v[2].y).Length(), 14.0f, 1e-4f);
    // The shift of 20 exceeds the radius: 10 - 20 = -10, a point at distance 10 on the far side.
    EXPECT_NEAR(hgeVector(rim.v[0].x, rim.v[0].y).Length(), 10.0f, 1e-3f)
        << "moved 20 towards the centre and past it";
}

}  // namespace
