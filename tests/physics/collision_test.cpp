/*
 * Checks the contact points found between two circles, a polygon and a circle, and two polygons.
 * Each case places static shapes in a small world, runs one collide function on them and reads the
 * manifold: number of points, separation, normal and feature id. The separation is negative for
 * overlap, and the normal points from the first shape to the second.
 */
#include "physics/collision/manifold.h"

#include <gtest/gtest.h>

#include "physics/test_world.h"

namespace {

// The shape belongs to a body of the given world, so the reference is good for as long as that
// world lives. The cast holds because the body has this one shape.
const b2CircleShape& CircleAt(TestWorld& world, float x, float y, float radius) {
    const b2CircleDef def = TestWorld::Circle(radius);
    return static_cast<const b2CircleShape&>(*world.AddBody(x, y, {&def}).m_shapeList);
}

const b2PolyShape& BoxAt(TestWorld& world, float x, float y, float halfWidth, float halfHeight,
                         float rotation = 0.0f) {
    const b2BoxDef def = TestWorld::Box(halfWidth, halfHeight);
    return static_cast<const b2PolyShape&>(*world.AddBody(x, y, {&def}, rotation).m_shapeList);
}

// The radii are 1 and 2, so the separation is the distance minus 3: a distance of 2 gives -1.
// Exact touch still counts as a contact. Equal centres offer no direction, and the normal falls
// back to (0, 1).
TEST(CollideCircleTest, DistanceDecidesThePoint) {
    const struct {
        const char* name;
        float x2;
        int pointCount;
        float separation;
        b2Vec2 normal;
    } cases[] = {
        {"coincident", 0, 1, -3, {0, 1}},
        {"overlapping", 2, 1, -1, {1, 0}},
        {"touching", 3, 1, 0, {1, 0}},
        {"apart", 3.01f, 0, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        b2Manifold manifold;
        b2CollideCircle(&manifold, &CircleAt(world, 0, 0, 1), &CircleAt(world, c.x2, 0, 2));
        ASSERT_EQ(manifold.pointCount, c.pointCount);
        // Without a point, the separation and normal of the manifold carry no meaning, so they are
        // not read.
        if (c.pointCount == 1) {
            EXPECT_FLOAT_EQ(manifold.points[0].separation, c.separation);
            EXPECT_EQ(manifold.normal, c.normal);
            EXPECT_EQ(manifold.points[0].id.Key(), 0u);
        }
    }
}

// The separation is the distance from the centre to the box's surface minus the radius 1, and it
// counts as negative inside: (0.5, 0) lies 0.5 within the right face, which gives -1.5. At the
// corner the offset (0.5, 0.5) is 0.707 long, which leaves -0.293. The id names either an edge or
// a vertex, and the other field stays b2_nullFeature.
TEST(CollidePolyAndCircleTest, TheFeatureIdNamesTheFaceEdgeOrCorner) {
    const struct {
        const char* name;
        b2Vec2 centre;
        uint8_t incidentEdge;
        uint8_t incidentVertex;
        b2Vec2 normal;
        float separation;
    } cases[] = {
        {"centre inside, nearest face right", {0.5f, 0}, 3, b2_nullFeature, {1, 0}, -0.5f - 1},
        {"beside the top edge", {0, 1.5f}, 0, b2_nullFeature, {0, 1}, -0.5f},
        {"beyond the top right corner",
         {1.5f, 1.5f},
         b2_nullFeature,
         0,
         {0.70710677f, 0.70710677f},
         0.70710677f - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        b2Manifold manifold;
        b2CollidePolyAndCircle(&manifold, &BoxAt(world, 0, 0, 1, 1),
                               &CircleAt(world, c.centre.x, c.centre.y, 1));
        ASSERT_EQ(manifold.pointCount, 1);
        const b2ContactPoint& point = manifold.points[0];
        EXPECT_EQ(point.id.referenceFace, b2_nullFeature);
        EXPECT_EQ(point.id.incidentEdge, c.incidentEdge);
        EXPECT_EQ(point.id.incidentVertex, c.incidentVertex);
        EXPECT_NEAR(manifold.normal.x, c.normal.x, 1e-6f);
        EXPECT_NEAR(manifold.normal.y, c.normal.y, 1e-6f);
        EXPECT_NEAR(point.separation, c.separation, 1e-6f);
    }
}

TEST(CollidePolyAndCircleTest, APolygonWithARepeatedVertexStillGivesASoundPoint) {
    TestWorld world;
    b2PolyDef def;
    // The vertex (2, 0) occurs twice and forms an edge of length zero. Dividing by that length
    // would give numbers that are not finite, which the IsValid checks would catch.
    const b2Vec2 vertices[] = {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (const b2Vec2& v : vertices) {
        def.vertices[def.vertexCount++] = v;
    }
    const auto& poly = static_cast<const b2PolyShape&>(*world.AddBody(0, 0, {&def}).m_shapeList);
    b2Manifold manifold;
    b2CollidePolyAndCircle(&manifold, &poly, &CircleAt(world, 2.5f, -0.5f, 1));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_TRUE(manifold.normal.IsValid());
    EXPECT_TRUE(manifold.points[0].position.IsValid());
    EXPECT_NEAR(manifold.points[0].separation, std::sqrt(0.5f) - 1, 1e-6f);
}

TEST(CollidePolyTest, BoxesOverlappingBy0Point1GiveTwoPointsAlongX) {
    TestWorld world;
    b2Manifold manifold;
    // The first box ends at x = 0.5 and the second starts at 0.9 - 0.5 = 0.4, an overlap of 0.1.
    b2CollidePoly(&manifold, &BoxAt(world, 0, 0, 0.5f, 0.5f), &BoxAt(world, 0.9f, 0, 0.5f, 0.5f));
    ASSERT_EQ(manifold.pointCount, 2);
    EXPECT_NEAR(manifold.normal.x, 1.0f, 1e-6f);
    EXPECT_NEAR(manifold.normal.y, 0.0f, 1e-6f);
    for (const b2ContactPoint& point : manifold.points) {
        EXPECT_NEAR(point.separation, -0.1f, 1e-5f);
        EXPECT_EQ(point.id.flip, 0);  // equal separations: the first box is the reference
    }
}

TEST(CollidePolyTest, SeparatedBoxesGiveNoPoint) {
    TestWorld world;
    b2Manifold manifold;
    // The half widths add up to 2, so a gap of 0.01 remains.
    b2CollidePoly(&manifold, &BoxAt(world, 0, 0, 1, 1), &BoxAt(world, 2.01f, 0, 1, 1));
    EXPECT_EQ(manifold.pointCount, 0);
}

TEST(CollidePolyTest, TheDeeperFaceOfTheSecondBoxBecomesTheReference) {
    TestWorld world;
    b2Manifold manifold;
    // A tilted box on a wide plank: the plank's top face separates least.
    b2CollidePoly(&manifold, &BoxAt(world, 0, 1.9f, 1, 1, 0.1f), &BoxAt(world, 0, 0, 5, 1));
    // The exact count is left open, but the first point must exist before it is read.
    ASSERT_GE(manifold.pointCount, 1);
    EXPECT_NEAR(manifold.normal.x, 0.0f, 1e-6f);
    // The plank is the reference here, yet the normal still points from the first shape, the
    // tilted box, down to the second. The flip flag records the exchange.
    EXPECT_NEAR(manifold.normal.y, -1.0f, 1e-6f);
    EXPECT_EQ(manifold.points[0].id.flip, 1);
}

TEST(CollidePolyTest, FeatureIdsStayWhileTheSameFacesTouch) {
    TestWorld world;
    const b2PolyShape& ground = BoxAt(world, 0, 0, 10, 1);
    // The cast allows QuickSync below to move the shape in place, without a step of the world.
    auto& box = const_cast<b2PolyShape&>(BoxAt(world, 0, 1.95f, 1, 1));
    b2Manifold first;
    b2CollidePoly(&first, &ground, &box);
    ASSERT_EQ(first.pointCount, 2);
    // The box slides by 0.3 and its overlap shrinks from 0.05 to 0.03, but the same faces still
    // meet. The keys must not change, as they are what matches a point with its earlier self.
    box.QuickSync({0.3f, 1.97f}, box.m_R);
    b2Manifold second;
    b2CollidePoly(&second, &ground, &box);
    ASSERT_EQ(second.pointCount, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(second.points[i].id.Key(), first.points[i].id.Key());
    }
    // Two equal keys would make the points of one manifold impossible to tell apart.
    EXPECT_NE(first.points[0].id.Key(), first.points[1].id.Key());
}

}  // namespace
