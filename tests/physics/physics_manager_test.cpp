#include "physics/physics_manager.h"

#include <gtest/gtest.h>

#include <numbers>
#include <utility>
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
    const b2CircleDef offCentre = TestWorld::Circle(5, {2, 0});  // reaches 7 from the body's centre
    b2Body& body = world.AddBody(10, 20, {&offCentre});
    VMPolygon polygon;
    ASSERT_TRUE(ShapeToPolygon(polygon, body.m_shapeList));
    ExpectPoints(polygon, {{17, 27}, {3, 27}, {3, 13}, {17, 13}});
}

TEST(ShapeToPolygonTest, APolygonGivesItsVerticesTurnedByTheBodyAndMovedByItsCentroid) {
    TestWorld world;
    const b2BoxDef box = TestWorld::Box(2, 1, {3, 0});  // its centroid turned with the body: (0, 3)
    b2Body& body = world.AddBody(100, 50, {&box}, std::numbers::pi_v<float> / 2);
    VMPolygon polygon;
    ASSERT_TRUE(ShapeToPolygon(polygon, body.m_shapeList));
    ExpectPoints(polygon, {{99, 55}, {99, 51}, {101, 51}, {101, 55}});
}

TEST(ShapeToPolygonTest, ShapesThatCannotBeConvertedAddNothing) {
    TestWorld world;
    const b2CircleDef disc = TestWorld::Circle(1);
    b2Shape& shape = *world.AddBody(0, 0, {&disc}).m_shapeList;
    VMPolygon polygon;
    EXPECT_FALSE(ShapeToPolygon(polygon, nullptr));

    b2Body* owner = std::exchange(shape.m_body, nullptr);
    EXPECT_FALSE(ShapeToPolygon(polygon, &shape));
    shape.m_body = owner;

    shape.m_type = e_unknownShape;
    EXPECT_FALSE(ShapeToPolygon(polygon, &shape));
    shape.m_type = e_circleShape;  // the world frees the shape by its kind
    EXPECT_TRUE(polygon.vertices.empty());
}

TEST(IsBodyInHierarchyTest, FollowsTheChildListsDownwardsOnly) {
    TestWorld world;
    b2Body& root = world.AddBody(0, 0);
    b2Body& child = world.AddBody(0, 0);
    b2Body& grandchild = world.AddBody(0, 0);
    b2Body& sibling = world.AddBody(0, 0);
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
