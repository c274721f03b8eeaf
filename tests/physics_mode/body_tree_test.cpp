/*
 * Checks the helpers that look up a body by point, turn it, reset its collision bits and switch a
 * whole tree of bodies on or off. Each test adds its own bodies to the fixture's physics world,
 * calls one helper and reads the bodies' fields back. Beside the expected change, the tests check
 * what has to stay as it was: the ground body, dynamic bodies, neighbours and bodies outside the
 * tree.
 */
#include "physics_mode/body_tree.h"

#include <gtest/gtest.h>

#include "physics/manager_fixture.h"
#include "physics/shapes/shape.h"

namespace {

class BodyTreeTest : public ManagerTest {};

// Reads the first shape only, so the body must have at least one.
uint16_t Category(const b2Body* body) {
    return body->m_shapeList->m_categoryBits;
}

uint16_t Mask(const b2Body* body) {
    return body->m_shapeList->m_maskBits;
}

TEST_F(BodyTreeTest, FindsTheFirstBodyAtAPointButTheExcludedOne) {
    const b2BoxDef box = Box(10, 10);
    b2Body* lower = AddBody(0, 0, {&box});
    EXPECT_EQ(FirstBodyAtPoint(5, 5, nullptr), lower);
    EXPECT_EQ(FirstBodyAtPoint(5, 5, lower), nullptr);
    EXPECT_EQ(FirstBodyAtPoint(50, 50, nullptr), nullptr);
    b2Body* upper = AddBody(5, 5, {&box});
    // Which of the two overlapping bodies comes first is left open; excluding that one must give
    // the other.
    b2Body* first = FirstBodyAtPoint(7, 7, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FirstBodyAtPoint(7, 7, first), first == lower ? upper : lower);
}

TEST_F(BodyTreeTest, TurnsABodyInPlaceStoppedAndAwake) {
    const b2BoxDef box = Box(10, 10, 1.0f);
    b2Body* body = AddBody(100, 200, {&box});
    body->m_linearVelocity = {5, 5};
    body->m_angularVelocity = 2;
    body->m_flags |= b2Body::e_sleepFlag;
    body->m_sleepTime = 3;
    TurnBody(body, 0.5f);
    EXPECT_FLOAT_EQ(body->m_rotation, 0.5f);
    EXPECT_FLOAT_EQ(body->m_position.x, 100);
    EXPECT_FLOAT_EQ(body->m_position.y, 200);
    EXPECT_FLOAT_EQ(body->m_linearVelocity.x, 0);
    EXPECT_FLOAT_EQ(body->m_angularVelocity, 0);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_FLOAT_EQ(body->m_sleepTime, 0);

    // The ground body keeps its rotation, and a null body is accepted.
    b2Body* ground = g_physicsManager.groundBody;
    const float groundRotation = ground->m_rotation;
    TurnBody(ground, 1.0f);
    TurnBody(nullptr, 1.0f);
    EXPECT_FLOAT_EQ(ground->m_rotation, groundRotation);
}

TEST_F(BodyTreeTest, AStaticBodyCollidesAsPlacedOnlyWhileItTouchesNothing) {
    const b2BoxDef fixed = Box(10, 10);
    const b2BoxDef moving = Box(10, 10, 1.0f);
    b2Body* apart = AddBody(0, 0, {&fixed});
    b2Body* other = AddBody(200, 0, {&fixed});
    b2Body* touching = AddBody(210, 0, {&fixed});
    b2Body* dynamic = AddBody(-300, 0, {&moving});
    // Bits unlike either static outcome, so that any rewrite of a dynamic body would show.
    SetBodyCollisionBits(dynamic, 0x0002, 0x00FF);
    const struct {
        // Nothing is near the body at 0, so its bits change; the one at 210 touches its neighbour
        // at 200 and keeps 0x0001 and 0x0FFF.
        b2Body* body;
        uint16_t category, mask;
    } cases[] = {{apart, 0x0008, 0x0004}, {touching, 0x0001, 0x0FFF}, {dynamic, 0x0002, 0x00FF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        RefreshStaticBodyCollision(c.body);
        EXPECT_EQ(Category(c.body), c.category);
        EXPECT_EQ(Mask(c.body), c.mask);
    }
    EXPECT_EQ(Category(other), 0x0001);
}

TEST_F(BodyTreeTest, SwitchesAWholeTree) {
    b2Body* root = AddBody(0, 0);
    b2Body* childA = AddBody(0, 0);
    b2Body* childB = AddBody(0, 0);
    b2Body* grandchild = AddBody(0, 0);
    Adopt(root, childA);
    Adopt(root, childB);
    Adopt(childA, grandchild);
    b2Body* stranger = AddBody(0, 0);
    SetEnableTree(root, false);
    for (const b2Body* body : {root, childA, childB, grandchild}) {
        EXPECT_FALSE(body->m_enable);
    }
    EXPECT_TRUE(stranger->m_enable);
    // Switching goes down from the given body, never up: the grandchild comes back on while the
    // root stays off.
    SetEnableTree(childA, true);
    EXPECT_TRUE(grandchild->m_enable);
    EXPECT_FALSE(root->m_enable);
    SetEnableTree(nullptr, true);
}

}  // namespace
