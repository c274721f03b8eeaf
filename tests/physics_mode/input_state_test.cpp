#include "physics_mode/input_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/globals.h"
#include "mode_fixture.h"
#include "physics/joints/revolute_joint.h"
#include "physics/shapes/shape.h"
#include "physics_mode/globals.h"
#include "services/camera.h"

namespace {

class BodyToolTest : public PhysicsModeTest {
protected:
    void SetUp() override {
        PhysicsModeTest::SetUp();
        SharedInputState();
        g_bodyTool.dragStep = {};
        g_bodyTool.grabPoint = {};
    }
    void TearDown() override {
        SharedInputState();
        PhysicsModeTest::TearDown();
    }
    // The press at from, then one held frame at to, as the input state serves the tool.
    static void Drag(b2Body* body, const hgeVector& from, const hgeVector& to) {
        g_inputState->activeTool = &g_bodyTool;
        g_bodyTool.body = body;
        g_prevLeftButton = 0;
        g_bodyTool.Update(from.x, from.y);
        g_prevLeftButton = 1;
        g_bodyTool.Update(to.x, to.y);
        g_bodyTool.AfterUpdate();
    }
    static void ExpectAt(const b2Vec2& actual, float x, float y) {
        EXPECT_NEAR(actual.x, x, 1e-3f);
        EXPECT_NEAR(actual.y, y, 1e-3f);
    }
};

TEST_F(BodyToolTest, RegisteringTwiceAddsTheBodyToolOnce) {
    RegisterPendingTools();
    RegisterPendingTools();
    const std::vector<CBaseInterface*>& tools = g_inputState->tools;
    EXPECT_EQ(std::count(tools.begin(), tools.end(), &g_bodyTool), 1);
    EXPECT_EQ(g_bodyTool.kind, 4);
}

// The held body, its child and grandchild move by the mouse step; each ground pin's
// ground-side anchor moves once, also the joint that two bodies of the tree share.
TEST_F(BodyToolTest, AMouseStepMovesTheTreeAndItsGroundPinsOnce) {
    const b2BoxDef box = Box(4, 4, 1.0f);
    b2Body* root = AddBody(100, 100, {&box});
    b2Body* child = AddBody(140, 100, {&box});
    b2Body* grandchild = AddBody(180, 100, {&box});
    Adopt(root, child);
    Adopt(child, grandchild);
    b2Body* ground = g_physicsManager.groundBody;
    auto* rootPin = static_cast<b2RevoluteJoint*>(Join(root, ground));
    auto* childPin = static_cast<b2RevoluteJoint*>(Join(ground, child));
    auto* shared = static_cast<b2RevoluteJoint*>(Join(child, grandchild));
    const b2Vec2 rootAnchor = rootPin->m_localAnchor2;
    const b2Vec2 childAnchor = childPin->m_localAnchor1;
    const b2Vec2 sharedAnchors[] = {shared->m_localAnchor1, shared->m_localAnchor2};
    root->m_linearVelocity = {3, 3};
    root->m_flags |= b2Body::e_sleepFlag;

    Drag(root, {110, 110}, {115, 107});

    ExpectAt(root->m_position, 105, 97);
    ExpectAt(child->m_position, 145, 97);
    ExpectAt(grandchild->m_position, 185, 97);
    ExpectAt(rootPin->m_localAnchor2, rootAnchor.x + 5, rootAnchor.y - 3);
    ExpectAt(childPin->m_localAnchor1, childAnchor.x + 5, childAnchor.y - 3);
    ExpectAt(shared->m_localAnchor1, sharedAnchors[0].x, sharedAnchors[0].y);
    ExpectAt(shared->m_localAnchor2, sharedAnchors[1].x, sharedAnchors[1].y);
    EXPECT_FALSE(root->IsSleeping());
    EXPECT_FLOAT_EQ(root->m_linearVelocity.x, 0);
    // The grab point follows the body; the step is spent.
    EXPECT_NEAR(g_bodyTool.pressPoint.x, 115, 1e-3f);
    EXPECT_NEAR(g_bodyTool.pressPoint.y, 107, 1e-3f);
    EXPECT_EQ(g_bodyTool.dragStep, hgeVector());
    // The shapes' boxes went with the body.
    EXPECT_NEAR(root->m_shapeList->m_position.x, 105, 1e-3f);
}

// The bits follow the shapes, which the update after a move brings into place: a body dragged
// clear is seen free by its next move.
TEST_F(BodyToolTest, AStaticBodyCollidesAsPlacedOnlyOnceItIsFree) {
    const b2BoxDef fixed = Box(10, 10);
    b2Body* other = AddBody(0, 0, {&fixed});
    b2Body* carried = AddBody(15, 0, {&fixed});
    Drag(carried, {15, 0}, {16, 0});
    EXPECT_EQ(carried->m_shapeList->m_categoryBits, 0x0001);
    EXPECT_EQ(carried->m_shapeList->m_maskBits, 0x0FFF);
    Drag(carried, {16, 0}, {116, 0});
    Drag(carried, {116, 0}, {117, 0});
    EXPECT_EQ(carried->m_shapeList->m_categoryBits, 0x0008);
    EXPECT_EQ(carried->m_shapeList->m_maskBits, 0x0004);
    EXPECT_EQ(other->m_shapeList->m_categoryBits, 0x0001);
}

TEST_F(BodyToolTest, TheGroundAndABodyGoneFromTheWorldStayPut) {
    b2Body* ground = g_physicsManager.groundBody;
    const b2Vec2 groundAt = ground->m_position;
    Drag(ground, {0, 0}, {50, 50});
    ExpectAt(ground->m_position, groundAt.x, groundAt.y);

    b2Body* gone = AddBody(10, 10);
    g_physicsManager.DestroyBody(gone);
    Drag(gone, {0, 0}, {50, 50});
    EXPECT_EQ(g_bodyTool.body, nullptr);
}

}  // namespace
