/*
 * Runs the overlap queries against three bodies on the x axis, going from polygon against world,
 * through single shapes, to whole bodies. The fixture builds the same three bodies for each of its
 * tests, which add bodies of their own where they need more. An answer comes back as a bool and,
 * when a set is passed, as the bodies that were hit.
 */
#include "physics/physics_overlap.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "physics/test_world.h"
#include "services/media/polygon.h"

namespace {

VMPolygon Rectangle(float left, float top, float right, float bottom) {
    VMPolygon polygon;
    for (const hgeVector& point :
         std::initializer_list<hgeVector>{{left, top}, {right, top}, {right, bottom}, {left, bottom}}) {
        polygon.AddPoint(point);
    }
    return polygon;
}

// A box at 0, a circle at 100 and a box at 300, all 20 wide.
class PhysicsOverlapTest : public testing::Test {
protected:
    PhysicsOverlapTest()
        : box(world.AddBody(0, 0, {&square})),
          circle(world.AddBody(100, 0, {&disc})),
          farBox(world.AddBody(300, 0, {&square})) {}

    // Members initialise in declaration order, so the definitions and the world must stay above
    // the body references built from them.
    const b2BoxDef square = TestWorld::Box(10, 10);
    const b2CircleDef disc = TestWorld::Circle(10);
    TestWorld world;
    b2Body& box;
    b2Body& circle;
    b2Body& farBox;
};

TEST_F(PhysicsOverlapTest, APolygonCollectsEveryBodyItTouches) {
    // Starts with a body the rectangle misses, so the equality below also shows that a query
    // discards earlier contents.
    BodySet hits{&farBox};
    EXPECT_TRUE(PolygonOverlapsWorld(Rectangle(-5, -5, 95, 5), &hits));
    EXPECT_EQ(hits, (BodySet{&box, &circle}));

    EXPECT_FALSE(PolygonOverlapsWorld(Rectangle(150, -5, 250, 5), &hits));
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(PolygonOverlapsWorld(Rectangle(295, -1, 305, 1), nullptr));
}

TEST_F(PhysicsOverlapTest, ACrossingWithNoVertexInsideIsFoundByTheEdges) {
    // A thin bar through the middle of the first box: neither holds a vertex of the other.
    hgeVector contact;
    const VMPolygon bar = Rectangle(-30, -2, 30, 2);
    EXPECT_TRUE(ShapeOverlapsPolygon(box.m_shapeList, bar, &contact, nullptr));
    // The bar crosses the box's sides at x -10 and 10, and either crossing may be the one
    // reported.
    EXPECT_FLOAT_EQ(std::abs(contact.x), 10.0f);
    EXPECT_FALSE(ShapeOverlapsPolygon(nullptr, bar, &contact, nullptr));
}

TEST_F(PhysicsOverlapTest, AShapeSkipsItsOwnBodyAndItsDescendants) {
    b2Body& child = world.AddBody(5, 0, {&square});
    // The skip works downwards only: the box ignores its child, but the child, spanning x -5 to
    // 15, still hits the box.
    box.m_children = {&child};
    const b2BoxDef bar = TestWorld::Box(30, 5);
    world.AddBody(100, 0, {&bar});  // reaches back to x 70 only

    BodySet hits;
    EXPECT_FALSE(ShapeOverlapsWorld(box.m_shapeList, &hits));
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(ShapeOverlapsWorld(child.m_shapeList, &hits));
    EXPECT_EQ(hits, (BodySet{&box}));
}

TEST_F(PhysicsOverlapTest, ABodyReportsAnyHitButKeepsTheHitsOfItsLastShape) {
    const b2BoxDef bar = TestWorld::Box(45, 2);    // touches the box and the circle
    const b2CircleDef dot = TestWorld::Circle(3);  // touches nothing
    b2Body& probe = world.AddBody(50, 0, {&bar, &dot});
    BodySet hits;
    EXPECT_TRUE(BodyOverlapsWorld(&probe, &hits));
    // The bar's two hits are gone because the dot's empty result replaced them, while the returned
    // bool still remembers the bar.
    EXPECT_TRUE(hits.empty());

    EXPECT_FALSE(BodyOverlapsWorld(nullptr, &hits));
}

TEST(PhysicsOverlapWithoutWorldTest, NothingIsHit) {
    BodySet hits;
    EXPECT_FALSE(PolygonOverlapsWorld(Rectangle(-1000, -1000, 1000, 1000), &hits));
}

}  // namespace
