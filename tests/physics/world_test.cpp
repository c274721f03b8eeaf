/*
 * Checks stepping, destruction, sleeping and queries of the physics world on small scenes. A scene
 * is a TestWorld filled through AddGround, AddBox and Pin, then advanced by Run, in steps of 1/60
 * s with 10 iterations unless a test passes its own. While it lives, the TestWorld is
 * g_physicsManager.mainWorld, so two of them must not overlap. Tests about destruction or the
 * world's edge plug in a RecordingListener and compare its log with the world's counters and
 * lists.
 */
#include "physics/dynamics/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics/dynamics/world_listener.h"
#include "physics/joints/distance_joint.h"
#include "physics/joints/revolute_joint.h"
#include "physics/test_world.h"

namespace {

// Records what the world tells; answers boundary violations with `answer`.
class RecordingListener : public b2WorldListener {
public:
    // Both joint callbacks write to the same list, so a test can compare their order across joints
    // as well as for one joint.
    void NotifyJointDestroyed(b2Joint* joint) override { events.push_back("notify " + Name(joint)); }
    void OnJointDestroyed(b2Joint* joint) override { events.push_back("destroyed " + Name(joint)); }
    int32_t NotifyBoundaryViolated(b2Body* body) override {
        violated.push_back(body);
        return answer;
    }

    // One text per callback in call order, such as "notify first" followed by "destroyed first".
    std::vector<std::string> events;
    std::vector<b2Body*> violated;
    // In the boundary test, 0 leaves the frozen body in the world and 1 lets the world destroy it.
    int32_t answer = 0;

private:
    // Dereferences m_userData without a check: a joint reported to this listener must point it at
    // a std::string that is still alive when the joint goes.
    static std::string Name(const b2Joint* joint) {
        return *static_cast<const std::string*>(joint->m_userData);
    }
};

// A static ground whose top is y = 0, 100 wide.
b2Body& AddGround(TestWorld& world) {
    // The centre lies at y = -1 and the half height is 1, so the top is at -1 + 1 = 0; the density
    // stays 0, which makes the body static.
    static const b2BoxDef ground = TestWorld::Box(50, 1);
    return world.AddBody(0, -1, {&ground});
}

// The density of 1 makes the box dynamic. With the default half size of 0.5 it is one unit wide
// and rests on the ground with its centre at y = 0.5, the height the tests compare with.
b2Body& AddBox(TestWorld& world, float x, float y, float half = 0.5f) {
    b2BoxDef box = TestWorld::Box(half, half, {}, 1.0f);
    box.friction = 0.6f;
    return world.AddBody(x, y, {&box});
}

// The anchor is a point of the world, not of either body. The cast relies on the world making a
// revolute joint from a revolute definition. The joint belongs to the world, so the pointer is
// good until a step destroys it.
b2RevoluteJoint* Pin(b2World& world, b2Body* body1, b2Body* body2, b2Vec2 anchor) {
    b2RevoluteJointDef def;
    def.body1 = body1;
    def.body2 = body2;
    def.anchorPoint = anchor;
    return static_cast<b2RevoluteJoint*>(world.CreateJoint(&def));
}

// The centre falls 1.5 units, from 2 to 0.5, which takes about 0.55 s at gravity 10. The 240 steps
// are 4 s and so leave over 3 s for settling and falling asleep.
TEST(WorldStepTest, ABoxComesToRestOnTheGroundAndSleeps) {
    TestWorld world(kGravity, true);
    AddGround(world);
    b2Body& box = AddBox(world, 0, 2);
    world.Run(240);
    EXPECT_NEAR(box.m_position.y, 0.5f, 2 * b2_linearSlop);
    EXPECT_NEAR(box.m_position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(box.m_rotation, 0.0f, 1e-3f);
    EXPECT_TRUE(box.IsSleeping());
    EXPECT_NEAR(box.m_linearVelocity.Length(), 0.0f, b2_linearSleepTolerance);
}

// Rows of 20, 19, down to 1 box make 210. Boxes one unit wide stand 1.05 apart, leaving gaps of
// 0.05, and a row starts half a spacing (0.525) further in than the one below, so a box rests on
// two. Row r starts at y = 0.5 + r, already touching its support.
TEST(WorldStepTest, APyramidOf210BoxesStandsAndFallsAsleep) {
    TestWorld world(kGravity, true);
    AddGround(world);
    std::vector<b2Body*> boxes;
    std::vector<b2Vec2> start;
    for (int row = 0; row < 20; ++row) {
        const int count = 20 - row;
        for (int i = 0; i < count; ++i) {
            const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * 1.05f;
            boxes.push_back(&AddBox(world, x, 0.5f + static_cast<float>(row)));
            start.push_back(boxes.back()->m_position);
        }
    }
    ASSERT_EQ(boxes.size(), 210u);
    int sleepingAfter = -1;
    // Stops at the first step after which all boxes sleep at once; sleepingAfter stays -1, and the
    // checks below fail, if 20 s pass without that.
    for (int step = 1; step <= 1200 && sleepingAfter < 0; ++step) {
        world.World().Step(1.0f / 60.0f, 10);
        bool allAsleep = true;
        for (const b2Body* box : boxes) {
            allAsleep = allAsleep && box->IsSleeping();
        }
        if (allAsleep) {
            sleepingAfter = step;
        }
    }
    EXPECT_GE(sleepingAfter, 30);  // not before every box has rested 0.5 s
    EXPECT_GT(sleepingAfter, 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(boxes[i]->m_position.x, start[i].x, 0.1f);
        EXPECT_NEAR(boxes[i]->m_position.y, start[i].y, 0.1f);
    }
}

// At 600 units/s a step of 1/60 s moves the box by 10. With a half size of 0.5 it sweeps x from
// 9989.5 to 10000.5, then 9999.5 to 10010.5, then 10009.5 to 10020.5; the first two still overlap
// the world, which ends at 10000.
TEST(WorldStepTest, ABodyLeavingTheWorldFreezesAndTheListenerDecides) {
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        TestWorld world;
        RecordingListener listener;
        listener.answer = answer;
        world.World().SetListener(&listener);
        b2Body& box = AddBox(world, 9990, 0);
        box.m_linearVelocity = {600, 0};
        world.Run(3);  // the swept box of the third step lies wholly outside
        // The violation is reported exactly once, and the frozen body has lost its velocity and
        // its broad-phase proxy.
        ASSERT_EQ(listener.violated, (std::vector<b2Body*>{&box}));
        EXPECT_TRUE(box.IsFrozen());
        EXPECT_EQ(box.m_linearVelocity, (b2Vec2{0, 0}));
        EXPECT_EQ(box.m_shapeList->m_proxyId, b2_nullProxy);
        const int32_t bodies = world.World().m_bodyCount;
        EXPECT_EQ(bodies, answer == 1 ? 1 : 2);  // the ground body stays
        // With answer 1 the body is already out of the count but waits in the destroy list, which
        // keeps its fields readable here; the next step empties the list.
        EXPECT_EQ(world.World().m_bodyDestroyList, answer == 1 ? &box : nullptr);
        world.Run(1);
        EXPECT_EQ(world.World().m_bodyDestroyList, nullptr);
    }
}

TEST(WorldStepTest, DestroyedBodiesAndTheirJointsGoAtTheNextStep) {
    TestWorld world(kGravity);
    RecordingListener listener;
    world.World().SetListener(&listener);
    b2World& w = world.World();
    b2Body& a = AddBox(world, 0, 0);
    b2Body& b = AddBox(world, 3, 0);
    std::string first = "first", second = "second";
    Pin(w, w.m_groundBody, &a, {0, 1})->m_userData = &first;
    Pin(w, &a, &b, {1.5f, 0})->m_userData = &second;

    // The second call must change nothing: ground, a and b make 3 bodies, and the count drops to
    // 2, not to 1. Both joints stay, unannounced, until the step.
    w.DestroyBody(&a);
    w.DestroyBody(&a);
    EXPECT_EQ(w.m_bodyCount, 2);
    EXPECT_EQ(w.m_jointCount, 2);
    EXPECT_TRUE(listener.events.empty());
    w.Step(1.0f / 60.0f, 10);
    EXPECT_EQ(w.m_jointCount, 0);
    EXPECT_EQ(w.m_bodyDestroyList, nullptr);
    // In the body's joint list order: the newest joint first.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"notify second", "destroyed second", "notify first",
                                                         "destroyed first"}));
    // The joint between a and b must also leave the list of the body that survives.
    EXPECT_EQ(b.m_jointList, nullptr);
}

TEST(WorldStepTest, ABrokenJointGoesAtTheStartOfTheNextStep) {
    TestWorld world(kGravity);
    RecordingListener listener;
    world.World().SetListener(&listener);
    b2Body& box = AddBox(world, 0, 0);
    std::string name = "pin";
    b2Joint* joint = Pin(world.World(), world.World().m_groundBody, &box, {0, 1});
    joint->m_userData = &name;
    world.Run(1);
    // A joint that breaks is reported with "destroyed" alone; "notify" belongs to joints that go
    // because their body was destroyed.
    joint->m_broken = true;
    world.Run(1);
    EXPECT_EQ(world.World().m_jointCount, 0);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"destroyed pin"}));
}

// A paused frame must not launch anything: every stored impulse waits for the next real step.
TEST(WorldStepTest, ZeroLengthStepsKeepEveryVelocity) {
    TestWorld world(kGravity);
    AddGround(world);
    b2Body& box = AddBox(world, 0, 0.5f);
    b2Body& bob = AddBox(world, 10, 5);
    // The bob starts at rest 3 units straight below its anchor, so the joint has to carry its
    // weight from the first step.
    Pin(world.World(), world.World().m_groundBody, &bob, {10, 8});
    world.Run(120);
    // Without a stored impulse in the contact the pause below would prove nothing.
    ASSERT_GT(box.m_contactList->contact->GetManifolds()->points[0].normalImpulse, 0.0f);
    const b2Vec2 boxVelocity = box.m_linearVelocity;
    const b2Vec2 bobVelocity = bob.m_linearVelocity;
    const b2Vec2 boxPosition = box.m_position;
    const b2Vec2 bobPosition = bob.m_position;
    for (int i = 0; i < 100; ++i) {
        world.World().Step(0.0f, 0);
    }
    // The comparison is exact: even a tiny change per paused step would add up over 100 of them.
    EXPECT_EQ(box.m_linearVelocity, boxVelocity);
    EXPECT_EQ(bob.m_linearVelocity, bobVelocity);
    EXPECT_EQ(box.m_position, boxPosition);
    EXPECT_EQ(bob.m_position, bobPosition);
    world.Run(60);
    EXPECT_NEAR(box.m_position.y, 0.5f, 2 * b2_linearSlop);
    EXPECT_NEAR(bob.m_position.y, 5.0f, 0.01f);
}

TEST(WorldStepTest, SkippingCollisionKeepsManifoldsButLetsBodiesFallThrough) {
    TestWorld world(kGravity);
    AddGround(world);
    b2Body& box = AddBox(world, 0, 0.5f);
    world.Run(30);
    ASSERT_NE(box.m_contactList, nullptr);
    // A copy, because the contact's own manifold could change during the steps that follow.
    const b2Manifold manifold = *box.m_contactList->contact->GetManifolds();
    world.World().m_skipCollision = true;
    // In 20 steps the box falls about 0.58, from 0.5 to below 0, and still overlaps the ground, so
    // the contact stays. After 40 more it has fallen about 5 and its top is well under the
    // ground's bottom at -2.
    world.Run(20);
    EXPECT_LT(box.m_position.y, 0.0f);
    ASSERT_NE(box.m_contactList, nullptr);
    EXPECT_EQ(box.m_contactList->contact->GetManifolds()->pointCount, manifold.pointCount);
    EXPECT_EQ(box.m_contactList->contact->GetManifolds()->points[0].position, manifold.points[0].position);
    world.Run(40);  // clear of the ground's box: the pair and its contact are gone
    EXPECT_EQ(box.m_contactList, nullptr);
}

// The ratio is the new step's length times the previous step's inverse: 0.02 * 100 = 2. After a
// step of zero length the inverse is 0, so the next ratio is 0 as well.
TEST(WorldStepTest, AStepWithoutTimePublishesNoInverseTime) {
    TestWorld world;
    world.Run(1, 0.01f);
    EXPECT_FLOAT_EQ(g_stepInvDt, 100.0f);
    world.Run(1, 0.02f);
    EXPECT_FLOAT_EQ(g_stepDtRatio, 2.0f);
    world.Run(1, 0.0f);
    EXPECT_EQ(g_stepInvDt, 0.0f);
    world.Run(1, 0.01f);
    EXPECT_EQ(g_stepDtRatio, 0.0f);
}

// The boxes stand side by side and touch at x = 0.5. Bad values come in three ways: a velocity
// written directly, a force and a position. Neither the boxes nor the ground may end up with one,
// and both boxes must still stand where they stood.
TEST(WorldStepTest, NotFiniteValuesReachingABodyStayWithIt) {
    TestWorld world(kGravity);
    AddGround(world);
    b2Body& left = AddBox(world, 0, 0.5f);
    b2Body& right = AddBox(world, 1.0f, 0.5f);
    world.Run(30);
    left.m_linearVelocity = {NAN, 0};
    right.ApplyForce({INFINITY, 0}, right.m_position);
    right.SetCenterPosition({NAN, 0}, 0);
    world.Run(30);
    for (const b2Body* body = world.World().m_bodyList; body != nullptr; body = body->m_next) {
        EXPECT_TRUE(body->m_position.IsValid());
        EXPECT_TRUE(body->m_linearVelocity.IsValid());
        EXPECT_TRUE(std::isfinite(body->m_rotation));
    }
    EXPECT_NEAR(left.m_position.y, 0.5f, 0.01f);
    EXPECT_NEAR(right.m_position.y, 0.5f, 0.01f);
}

// The world makes this body itself, hence a count of 1 before a test adds anything.
TEST(WorldTest, TheGroundBodyIsStaticWithoutShapes) {
    TestWorld world(kGravity);
    const b2Body* ground = world.World().m_groundBody;
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->IsStatic());
    EXPECT_EQ(ground->m_shapeList, nullptr);
    EXPECT_EQ(world.World().m_bodyCount, 1);
    world.Run(10);
    EXPECT_EQ(ground->m_position, (b2Vec2{0, 0}));
}

// The shapes cover x from -0.5 to 0.5 and from 4.5 to 5.5, so a box ending at x = 1 meets one and
// a box ending at 6 meets both. The last argument is the array's capacity and caps the result.
TEST(WorldTest, QueryFindsTheShapesOverABox) {
    TestWorld world;
    AddBox(world, 0, 0);
    AddBox(world, 5, 0);
    b2Shape* shapes[4] = {};
    EXPECT_EQ(world.World().Query({{-1, -1}, {1, 1}}, shapes, 4), 1);
    EXPECT_EQ(world.World().Query({{-1, -1}, {6, 1}}, shapes, 4), 2);
    EXPECT_EQ(world.World().Query({{-1, -1}, {6, 1}}, shapes, 1), 1);
}

TEST(WorldTest, DestroyingAWorldFreesItsBodiesAndJoints) {
    // The inner block ends the world before the counter is read again. One body goes through the
    // destroy list during the step; the pinned one is left to the world's destructor.
    const int64_t before = b2_byteCount;
    {
        TestWorld world(kGravity);
        b2Body& box = AddBox(world, 0, 0);
        box.m_name = std::string(100, 'x');  // a string of its own on the heap
        // Like the long name, this vector has heap memory that is freed only if the body's
        // destructor really runs.
        box.m_children.assign(10, nullptr);
        Pin(world.World(), world.World().m_groundBody, &box, {0, 1});
        world.World().DestroyBody(&AddBox(world, 3, 0));
        world.Run(1);
    }
    EXPECT_EQ(b2_byteCount, before);  // the leak checker sees the rest
}

}  // namespace
