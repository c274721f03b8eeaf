/*
 * Checks when the world makes and drops contacts, what a contact holds and what the solver does
 * with it. Adding bodies to a TestWorld is enough to create contacts, so several tests read the
 * contact list without running a step. Others run steps or call Evaluate by hand and then look
 * into the contact's manifold. The solver is tested on a single contact and through a rolling
 * disc.
 */
#include "physics/contacts/contact.h"

#include <gtest/gtest.h>

#include "physics/contacts/contact_solver.h"
#include "physics/joints/revolute_joint.h"
#include "physics/test_world.h"

namespace {

// Null stands for no contact as well as for more than one, so a non-null result also proves that
// the pair stands alone.
b2Contact* OnlyContact(b2World& world) {
    return world.m_contactCount == 1 ? world.m_contactList : nullptr;
}

// Each value is the square root of the product: 0.2 and 0.8 give sqrt(0.16) = 0.4, where a mean
// would give 0.5. A restitution of 0 cancels the other side's 0.5.
TEST(ContactTest, FrictionAndRestitutionMixGeometrically) {
    const struct {
        float friction1, friction2, restitution1, restitution2;
        float friction, restitution;
    } cases[] = {{0.2f, 0.8f, 0.5f, 0.0f, 0.4f, 0.0f}, {1.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.friction);
        TestWorld world;
        b2CircleDef first = TestWorld::Circle(1, {}, 1);
        first.friction = c.friction1;
        first.restitution = c.restitution1;
        b2CircleDef second = TestWorld::Circle(1, {}, 1);
        second.friction = c.friction2;
        second.restitution = c.restitution2;
        world.AddBody(0, 0, {&first});
        world.AddBody(1, 0, {&second});
        const b2Contact* contact = OnlyContact(world.World());
        ASSERT_NE(contact, nullptr);
        EXPECT_FLOAT_EQ(contact->m_friction, c.friction);
        EXPECT_FLOAT_EQ(contact->m_restitution, c.restitution);
    }
}

// The circle is added first, so the order in the contact comes from the shape types and not from
// creation.
TEST(ContactTest, ACirclePolygonPairPutsThePolygonFirst) {
    TestWorld world;
    const b2CircleDef circle = TestWorld::Circle(1, {}, 1);
    const b2BoxDef box = TestWorld::Box(1, 1, {}, 1);
    world.AddBody(0, 0, {&circle});
    world.AddBody(1.5f, 0, {&box});
    const b2Contact* contact = OnlyContact(world.World());
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->m_shape1->m_type, e_polyShape);
    EXPECT_EQ(contact->m_shape2->m_type, e_circleShape);
}

// Both creation orders are tried. One box is static, so a second shape that is not static leaves
// the static one first.
TEST(ContactTest, AStaticAndADynamicBoxEndWithTheDynamicOneSecond) {
    for (bool staticFirst : {true, false}) {
        SCOPED_TRACE(staticFirst);
        TestWorld world;
        const b2BoxDef still = TestWorld::Box(1, 1);
        const b2BoxDef moving = TestWorld::Box(1, 1, {}, 1);
        world.AddBody(0, 0, {staticFirst ? &still : &moving});
        world.AddBody(1.5f, 0, {staticFirst ? &moving : &still});
        const b2Contact* contact = OnlyContact(world.World());
        ASSERT_NE(contact, nullptr);
        EXPECT_FALSE(contact->m_shape2->m_body->IsStatic());
    }
}

TEST(ContactTest, PairsThatMustNotCollideGetNoContact) {
    TestWorld world;
    const b2BoxDef still = TestWorld::Box(1, 1);
    b2BoxDef negative = TestWorld::Box(1, 1, {}, 1);
    negative.groupIndex = -2;
    world.AddBody(0, 0, {&still});
    world.AddBody(1, 0, {&still});                  // two static bodies
    // These two boxes overlap fully but share a body. The box at 101 overlaps both, and there the
    // common negative group index rules the pairs out.
    world.AddBody(100, 0, {&negative, &negative});  // one body
    world.AddBody(101, 0, {&negative});             // one negative group
    EXPECT_EQ(world.World().m_contactCount, 0);
}

TEST(ContactTest, AJointWithoutCollisionRemovesTheContactUntilItGoes) {
    TestWorld world;
    const b2BoxDef box = TestWorld::Box(1, 1, {}, 1);
    b2Body& a = world.AddBody(0, 0, {&box});
    b2Body& b = world.AddBody(1.5f, 0, {&box});
    ASSERT_EQ(world.World().m_contactCount, 1);
    b2RevoluteJointDef def;
    def.body1 = &a;
    def.body2 = &b;
    def.anchorPoint = {0.75f, 0};
    b2Joint* joint = world.World().CreateJoint(&def);
    world.Run(1);  // the vanished pair's contact goes at the start of the step
    EXPECT_EQ(world.World().m_contactCount, 0);
    world.World().DestroyJoint(joint);
    // No step is run here: destroying the joint brings the contact back at once.
    EXPECT_EQ(world.World().m_contactCount, 1);
}

TEST(ContactTest, APolygonContactKeepsImpulsesForTheSameFeaturesOnly) {
    TestWorld world({0, -10});
    const b2BoxDef ground = TestWorld::Box(10, 1);
    const b2BoxDef box = TestWorld::Box(0.5f, 0.5f, {}, 1);
    world.AddBody(0, -1, {&ground});
    b2Body& body = world.AddBody(0, 0.5f, {&box});
    world.Run(30);
    b2Manifold& manifold = *OnlyContact(world.World())->GetManifolds();
    ASSERT_EQ(manifold.pointCount, 2);
    const float impulse = manifold.points[0].normalImpulse;
    EXPECT_GT(impulse, 0.0f);
    // Nothing has moved, so the new points match the old ones and take over their impulses
    // unchanged, hence the exact comparison.
    OnlyContact(world.World())->Evaluate();
    EXPECT_EQ(manifold.points[0].normalImpulse, impulse);

    // 1.6 is just over a quarter turn (about 1.571), so a neighbouring side faces the ground, and
    // the slightly lower centre keeps the two in touch. The old impulses must not pass to these
    // points.
    body.SetCenterPosition({0, 0.49f}, 1.6f);  // another edge of the box touches now
    OnlyContact(world.World())->Evaluate();
    for (int i = 0; i < manifold.pointCount; ++i) {
        EXPECT_EQ(manifold.points[i].normalImpulse, 0.0f);
    }
}

TEST(ContactTest, SleepingPairsAreNotEvaluated) {
    TestWorld world;
    const b2CircleDef circle = TestWorld::Circle(1, {}, 1);
    b2Body& a = world.AddBody(0, 0, {&circle});
    b2Body& b = world.AddBody(1.5f, 0, {&circle});
    world.Run(1);
    b2Manifold& manifold = *OnlyContact(world.World())->GetManifolds();
    ASSERT_EQ(manifold.pointCount, 1);
    a.m_flags |= b2Body::e_sleepFlag;
    b.m_flags |= b2Body::e_sleepFlag;
    // A marker: the circles overlap, so a fresh evaluation would replace it with a negative
    // separation.
    manifold.points[0].separation = 42;
    world.Run(1);
    EXPECT_EQ(manifold.points[0].separation, 42.0f);
}

TEST(ContactSolverTest, APositiveGapBiasesTheVelocityByItsClosingSpeed) {
    TestWorld world;
    const b2CircleDef circle = TestWorld::Circle(1, {}, 1);
    world.AddBody(0, 0, {&circle});
    world.AddBody(2.0f, 0, {&circle});
    b2Contact* contact = OnlyContact(world.World());
    ASSERT_NE(contact, nullptr);
    contact->Evaluate();
    // The circles just touch (radii 1 + 1, centres 2 apart), so the gap is written by hand, after
    // Evaluate, which would overwrite it, and before the solver is built.
    contact->GetManifolds()->points[0].separation = 0.1f;
    b2TimeStep step;
    step.dt = 0.01f;
    step.inv_dt = 100.0f;
    step.iterations = 1;
    b2Body* first = contact->m_shape1->m_body;
    b2Body* second = contact->m_shape2->m_body;
    // The contact decides which body comes first, so the sign is chosen to send that one towards
    // the other at 20 either way.
    first->m_linearVelocity = second->m_position.x > first->m_position.x ? b2Vec2{20, 0} : b2Vec2{-20, 0};
    b2ContactSolver solver(step, &contact, 1, &world.World().m_stackAllocator);
    solver.PreSolve();
    solver.SolveVelocityConstraints();
    // Closing at 10 per second covers the 0.1 gap in the step: the rest is taken out.
    const float closing =
        b2Dot(first->m_linearVelocity - second->m_linearVelocity, contact->GetManifolds()->normal);
    EXPECT_NEAR(closing, 10.0f, 1e-4f);
}

// Friction against a spinning disc needs the disc's inertia: with it the disc rolls without
// slipping, slows with its damping, stops and sleeps.
TEST(ContactSolverTest, ADiscRollsWithoutSlipAndComesToRest) {
    TestWorld world({0, -10}, true);
    const b2BoxDef ground = TestWorld::Box(500, 1);
    b2CircleDef disc = TestWorld::Circle(1, {}, 1);
    disc.friction = 0.6f;
    world.AddBody(0, -1, {&ground});
    b2BodyDef def;
    def.position = {0, 1};
    def.linearVelocity = {3, 0};
    def.angularDamping = 0.05f;
    def.shapes[0] = &disc;
    b2Body& body = *world.World().CreateBody(&def);
    // The disc starts out sliding without spin; it gets a second to pick up its roll before slip
    // is measured.
    world.Run(60);
    float largestSlip = 0;
    for (int i = 0; i < 1200 && !body.IsSleeping(); ++i) {
        world.Run(1);
        // Rolling to the right is a negative spin, so at radius 1 the lowest point moves at v + w:
        // 2 with -2 is no slip.
        largestSlip = b2Max(largestSlip, b2Abs(body.m_linearVelocity.x + body.m_angularVelocity * 1.0f));
    }
    EXPECT_LT(largestSlip, 0.02f);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_NEAR(body.m_position.y, 1.0f, 2 * b2_linearSlop);
}

}  // namespace
