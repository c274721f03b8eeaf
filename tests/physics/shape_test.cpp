/*
 * Pins down shapes from definition to use: mass data, stored geometry, point tests, refused
 * definitions, shapes beyond the world's bounds and the collision filter. A definition is filled
 * in on the stack, a world turns it into a body, and the test reads the result through the body's
 * shape list. Mass and validity can also be asked of the definition alone. Bodies and shapes are
 * held by reference, so the TestWorld has to outlive their use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/engine/vector.h"
#include "physics/shapes/collision_filter.h"
#include "physics/test_world.h"

namespace {

// Allows 1e-5 on each component, for values that pass through centroid or rotation arithmetic and
// may miss the exact figure by rounding.
void ExpectNear(const b2Vec2& actual, const b2Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// Keeps the vertices in the order given, which must be counter-clockwise for the definition to be
// valid. The caller keeps the list within b2_maxPolyVertices.
b2PolyDef Polygon(std::initializer_list<b2Vec2> vertices, float density = 1.0f) {
    b2PolyDef def;
    for (const b2Vec2& v : vertices) {
        def.vertices[def.vertexCount++] = v;
    }
    def.density = density;
    return def;
}

TEST(ShapeMassTest, MassCentreAndInertiaOfEachKind) {
    // The default extents make this a 2 x 2 box; emptyBox below also relies on the default density
    // of 0.
    b2BoxDef box;
    box.density = 1;
    b2CircleDef circle;
    circle.radius = 2;
    circle.density = 1;
    const b2PolyDef triangle = Polygon({{0, 0}, {3, 0}, {0, 3}}, 2);
    b2BoxDef emptyBox;
    const b2PolyDef emptyTriangle = Polygon({{0, 0}, {3, 0}, {0, 3}}, 0);
    // Inertia is taken about the centroid. The box has mass 4 and 4 * (4 + 4) / 12 = 8/3; the
    // circle has half its mass times the radius squared, 8 pi; the triangle has mass 4.5 * 2 = 9
    // and inertia 2 * 81 / 18 = 9.
    const struct {
        const char* name;
        const b2ShapeDef* def;
        float mass;
        b2Vec2 center;
        float I;
    } cases[] = {
        {"box 2x2", &box, 4, {0, 0}, 8.0f / 3.0f},
        {"circle r 2", &circle, 4 * kPi, {0, 0}, 0.5f * 4 * kPi * 4},
        // Area 4.5; about its centroid a right triangle of legs a has I = density a^4 / 18.
        {"triangle", &triangle, 9, {1, 1}, 2 * 81.0f / 18.0f},
        {"density 0 box", &emptyBox, 0, {0, 0}, 0},
        {"density 0 polygon keeps its centroid", &emptyTriangle, 0, {1, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        b2MassData mass;
        c.def->ComputeMass(&mass);
        EXPECT_NEAR(mass.mass, c.mass, 1e-4f);
        EXPECT_NEAR(mass.center.x, c.center.x, 1e-5f);
        EXPECT_NEAR(mass.center.y, c.center.y, 1e-5f);
        EXPECT_NEAR(mass.I, c.I, 1e-3f);
    }
}

TEST(ShapeTest, ABoxHasItsCornersAndCoreCornersAndOutwardNormals) {
    TestWorld world;
    b2BoxDef def = TestWorld::Box(1, 1);
    def.density = 1;
    const b2Body& body = world.AddBody(0, 0, {&def});
    EXPECT_FLOAT_EQ(body.m_mass, 4.0f);
    EXPECT_FLOAT_EQ(body.m_I, 8.0f / 3.0f);
    const auto& poly = static_cast<const b2PolyShape&>(*body.m_shapeList);
    ASSERT_EQ(poly.m_type, e_polyShape);
    ASSERT_EQ(poly.m_vertexCount, 4);
    const b2Vec2 corners[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    // Normal i belongs to the edge from corner i to the next one: corners 0 and 1 form the top
    // edge, so normal 0 points up.
    const b2Vec2 normals[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(poly.m_vertices[i], corners[i]);
        EXPECT_FLOAT_EQ(poly.m_coreVertices[i].x, 0.99f * corners[i].x);
        EXPECT_FLOAT_EQ(poly.m_coreVertices[i].y, 0.99f * corners[i].y);
        EXPECT_EQ(poly.m_normals[i], normals[i]);
    }
    // The distance from the centre to the farthest corner, here (1, 1).
    EXPECT_FLOAT_EQ(poly.m_maxRadius, std::sqrt(2.0f));
}

TEST(ShapeTest, AThinBoxCollapsesItsCoreOnTheThinAxis) {
    TestWorld world;
    const b2BoxDef def = TestWorld::Box(1, 0.004f);
    const auto& poly = static_cast<const b2PolyShape&>(*world.AddBody(0, 0, {&def}).m_shapeList);
    // The core is inset by a distance, not scaled: 0.99 times 0.004 would leave 0.00396, while an
    // inset of 0.01 exceeds the half-height and stops at 0.
    EXPECT_EQ(poly.m_coreVertices[0].y, 0.0f);
    EXPECT_FLOAT_EQ(poly.m_coreVertices[0].x, 0.99f);
}

TEST(ShapeTest, APolygonIsCentredOnItsCentroid) {
    TestWorld world;
    // With density 0 the body's centre stays at its origin, so the offset survives in the shape.
    // The centroid (11, 1) plus the local position (1, 0) gives (12, 1), and vertex 0 becomes (10,
    // 0) - (11, 1) = (-1, -1).
    b2PolyDef def = Polygon({{10, 0}, {12, 0}, {12, 2}, {10, 2}}, 0);
    def.localPosition = {1, 0};
    const b2Body& body = world.AddBody(0, 0, {&def});
    const auto& poly = static_cast<const b2PolyShape&>(*body.m_shapeList);
    ExpectNear(poly.m_localCentroid, {12, 1});
    ExpectNear(poly.m_vertices[0], {-1, -1});
    ExpectNear(poly.m_position, {12, 1});
    ExpectNear(poly.m_localOBB.center, {0, 0});
    ExpectNear(poly.m_localOBB.extents, {1, 1});
}

// The body's centre of mass is where the shape puts the polygon's centroid, local rotation
// included.
TEST(ShapeTest, AnOffCentreRotatedPolygonHasItsCentroidAtTheBodyCentre) {
    TestWorld world;
    b2PolyDef def = Polygon({{4, 0}, {6, 0}, {6, 2}, {4, 2}});
    def.localRotation = kPi / 2;
    def.localPosition = {1, 1};
    const b2Body& body = world.AddBody(0, 0, {&def});
    const auto& poly = static_cast<const b2PolyShape&>(*body.m_shapeList);
    ExpectNear(body.m_center, {0, 6});  // (1, 1) + the turned centroid (-1, 5)
    // This polygon has mass, so the body's centre moves onto the centroid and no offset remains
    // between the two, unlike the massless square in the test before.
    ExpectNear(poly.m_localCentroid, {0, 0});
    ExpectNear(poly.m_position, body.m_position);
    EXPECT_NEAR(body.m_I, 4.0f * 8.0f / 12.0f, 1e-4f);  // a 2x2 square about its centre
}

TEST(ShapeTest, TestPointCountsEdgesAndVerticesAsInside) {
    TestWorld world;
    const b2BoxDef box = TestWorld::Box(1, 1);
    const b2CircleDef circle = TestWorld::Circle(1);
    const b2Shape& poly = *world.AddBody(10, 10, {&box}).m_shapeList;
    const b2Shape& disc = *world.AddBody(-10, 0, {&circle}).m_shapeList;
    // These coordinates are exact in floating point, so the point sits precisely on the corner and
    // the comparison has no rounding to hide behind.
    EXPECT_TRUE(poly.TestPoint({11, 11}));
    EXPECT_TRUE(poly.TestPoint({11, 10.5f}));
    EXPECT_FALSE(poly.TestPoint({11.01f, 10}));
    EXPECT_TRUE(disc.TestPoint({-9, 0}));
    // The offset from the centre is (1, 0.1), whose squared length 1.01 is just over the squared
    // radius of 1.
    EXPECT_FALSE(disc.TestPoint({-9, 0.1f}));
}

TEST(ShapeTest, ImpossibleDefinitionsAreRefused) {
    b2CircleDef zeroRadius = TestWorld::Circle(0);
    b2CircleDef infiniteRadius = TestWorld::Circle(INFINITY);
    b2BoxDef flatBox = TestWorld::Box(1, 0);
    b2BoxDef nanPosition = TestWorld::Box(1, 1, {NAN, 0});
    b2BoxDef negativeDensity = TestWorld::Box(1, 1);
    negativeDensity.density = -1;
    b2PolyDef twoVertices = Polygon({{0, 0}, {1, 0}});
    b2PolyDef clockwise = Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // The vertex (1, 0.5) dents the right side, which makes one clockwise turn in an otherwise
    // counter-clockwise outline.
    b2PolyDef concave = Polygon({{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}});
    b2PolyDef flat = Polygon({{0, 0}, {1, 0}, {2, 0}});
    b2PolyDef nanVertex = Polygon({{0, 0}, {1, 0}, {NAN, 1}});
    b2PolyDef tooMany = Polygon({{0, 0}, {1, 0}, {0, 1}});
    // Only the count is raised and no further vertices are written, so the refusal has to come
    // from the count itself.
    tooMany.vertexCount = b2_maxPolyVertices + 1;
    b2ShapeDef unknown;
    const struct {
        const char* name;
        const b2ShapeDef* def;
    } cases[] = {
        {"zero radius", &zeroRadius},
        {"infinite radius", &infiniteRadius},
        {"flat box", &flatBox},
        {"NaN position", &nanPosition},
        {"negative density", &negativeDensity},
        {"two vertices", &twoVertices},
        {"clockwise", &clockwise},
        {"concave", &concave},
        {"no area", &flat},
        {"NaN vertex", &nanVertex},
        {"129 vertices", &tooMany},
        {"unknown type", &unknown},
    };
    TestWorld world;
    const b2BoxDef sound = TestWorld::Box(1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.def->IsValid());
        // The bad definition is paired with a sound one to show that only the bad shape is
        // dropped. The body is still created, and a NaN or infinity in the refused shape must not
        // reach its position.
        const b2Body& body = world.AddBody(0, 0, {&sound, c.def});
        EXPECT_EQ(body.m_shapeCount, 1);
        EXPECT_TRUE(body.m_position.IsValid());
    }
}

TEST(ShapeTest, ConvexPolygonsWithCollinearOrRepeatedVerticesAreKept) {
    // A straight angle at (1, 0) and, below, a zero-length edge at (2, 0) are both accepted. The
    // three collinear vertices refused in the test above differ in that they enclose no area.
    EXPECT_TRUE(Polygon({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}).IsValid());
    EXPECT_TRUE(Polygon({{0, 0}, {2, 0}, {2, 0}, {2, 2}}).IsValid());
}

TEST(ShapeTest, AShapeOutsideTheWorldFreezesItsBodyWithoutAProxy) {
    TestWorld world;
    b2BoxDef box = TestWorld::Box(1, 1);
    box.density = 1;
    b2BodyDef def;
    def.position = {20000, 0};
    // A nonzero velocity is needed here, or the zero read back would not show that freezing stops
    // the body.
    def.linearVelocity = {5, 0};
    def.shapes[0] = &box;
    b2Body& body = *world.World().CreateBody(&def);
    EXPECT_TRUE(body.IsFrozen());
    EXPECT_EQ(body.m_linearVelocity, (b2Vec2{0, 0}));
    b2Shape& shape = *body.m_shapeList;
    EXPECT_EQ(shape.m_proxyId, b2_nullProxy);
    // Both calls act on a shape that has no proxy: resetting must not create one while the body is
    // out of bounds, and destroying must accept the null id.
    shape.ResetProxy(world.World().m_broadPhase);
    shape.DestroyProxy();
    EXPECT_EQ(shape.m_proxyId, b2_nullProxy);
}

TEST(CollisionFilterTest, GroupsDecideBeforeCategoriesAndMasks) {
    TestWorld world;
    b2CircleDef a = TestWorld::Circle(1);
    b2CircleDef b = TestWorld::Circle(1);
    const b2Shape& first = *world.AddBody(0, 0, {&a}).m_shapeList;
    b2Shape& second = const_cast<b2Shape&>(*world.AddBody(0, 0, {&b}).m_shapeList);
    auto& firstShape = const_cast<b2Shape&>(first);
    // An equal nonzero group settles the matter by its sign: 3 and 3 collide even with both masks
    // 0, and -3 and -3 never do. Otherwise each shape's category must pass the other's mask. In
    // the one-sided case 1 & 0xFFFF passes but 2 & 0x0001 is 0, so the pair is refused.
    const struct {
        const char* name;
        int16_t group1, group2;
        uint16_t category1, mask1, category2, mask2;
        bool collide;
    } cases[] = {
        {"defaults", 0, 0, 1, 0xFFFF, 1, 0xFFFF, true},
        {"masked out", 0, 0, 1, 0xFFFE, 1, 0xFFFF, false},
        {"one-sided mask", 0, 0, 2, 0xFFFF, 1, 0x0001, false},
        {"same negative group", -3, -3, 1, 0xFFFF, 1, 0xFFFF, false},
        {"same positive group beats masks", 3, 3, 1, 0, 1, 0, true},
        {"different groups use masks", 3, -3, 1, 0, 1, 0xFFFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same two shapes serve every case, so all six filter fields are rewritten each time
        // and nothing carries over from the previous row.
        firstShape.m_groupIndex = c.group1;
        second.m_groupIndex = c.group2;
        firstShape.m_categoryBits = c.category1;
        firstShape.m_maskBits = c.mask1;
        second.m_categoryBits = c.category2;
        second.m_maskBits = c.mask2;
        EXPECT_EQ(b2_defaultFilter.ShouldCollide(&first, &second), c.collide);
    }
}

}  // namespace
