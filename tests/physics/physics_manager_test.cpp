#include "physics/physics_manager.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "core/media/polygon.h"
#include "physics/test_world.h"

namespace {

void ExpectPoints(const VMPolygon& polygon, const std::vector<hgeVector>& expected) {
    ASSERT_EQ(polygon.vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(polygon.vertices[i].x, expected[i].x, 1e-4f);
        EXPECT_NEAR(polygon.vertices[i].y, expected[i].y, 1e-4f);
    }
}

TEST(ShapeToPolygonTest, ACircleGivesTheCornersOfItsSquareAroundTheBody) {
    TestWorld world;
    b2Body& body = world.AddBody(10, 20);
    b2CircleShape& circle = world.AddCircle(body, 5);
    circle.m_maxRadius = 7;  // an off-centre circle reaches further than its radius
    VMPolygon polygon;
    ASSERT_TRUE(ShapeToPolygon(polygon, &circle));
    ExpectPoints(polygon, {{17, 27}, {3, 27}, {3, 13}, {17, 13}});
}

TEST(ShapeToPolygonTest, APolygonGivesItsVerticesTurnedByTheBodyAndMovedByItsCentroid) {
    TestWorld world;
    b2Body& body = world.AddBody(100, 50, std::numbers::pi_v<float> / 2);
    b2PolyShape& box = world.AddBox(body, 2, 1);
    box.m_localCentroid = {3, 0};  // turned with the shape: (0, 3)
    VMPolygon polygon;
    ASSERT_TRUE(ShapeToPolygon(polygon, &box));
    ExpectPoints(polygon, {{101, 51}, {101, 55}, {99, 55}, {99, 51}});
}

TEST(ShapeToPolygonTest, ShapesThatCannotBeConvertedAddNothing) {
    TestWorld world;
    b2CircleShape unowned;
    b2CircleShape& unknown = world.AddCircle(world.AddBody(0, 0), 1);
    unknown.m_type = e_unknownShape;
    VMPolygon polygon;
    EXPECT_FALSE(ShapeToPolygon(polygon, nullptr));
    EXPECT_FALSE(ShapeToPolygon(polygon, &unowned));
    EXPECT_FALSE(ShapeToPolygon(polygon, &unknown));
    EXPECT_TRUE(polygon.vertices.empty());
}

TEST(IsBodyInHierarchyTest, FollowsTheChildListsDownwardsOnly) {
    b2Body root, child, grandchild, sibling;
    root.m_children = {&child, &sibling};
    child.m_children = {&grandchild};
    const struct {
        const char* name;
        const b2Body* a;
        const b2Body* b;
        bool expected;
    } cases[] = {
        {"itself", &root, &root, true},           {"child", &root, &sibling, true},
        {"grandchild", &root, &grandchild, true}, {"parent", &child, &root, false},
        {"sibling", &child, &sibling, false},     {"null a", nullptr, &root, false},
        {"null b", &root, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsBodyInHierarchy(c.a, c.b), c.expected);
    }
}

}  // namespace
