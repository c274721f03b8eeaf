/*
 * Checks how a body is built from its definition and how it answers to moves, forces and impulses.
 * Creation derives mass, centre and inertia from the shapes, and m_position then stands for the
 * centre of mass, not for the origin given in the definition. Velocities are converted to that
 * centre too. The later tests cover the states in which a call changes nothing: frozen, asleep, or
 * given numbers that are not finite.
 */
#include "physics/dynamics/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/engine/vector.h"
#include "physics/test_world.h"

namespace {

// A quarter turn takes the offset (2, 0) to (0, 2), so the centre lands at (10, 12) while the
// origin stays at (10, 10). The mass is pi * 1 * 1, and the inertia about the centre is half of
// that.
TEST(BodyTest, AnOffsetCircleMovesTheCentreOfMass) {
    TestWorld world;
    const b2CircleDef circle = TestWorld::Circle(1, {2, 0}, 1);
    b2BodyDef def;
    def.position = {10, 10};
    def.rotation = kPi / 2;
    // The definition holds pointers to non-const shapes, hence the cast.
    def.shapes[0] = const_cast<b2CircleDef*>(&circle);
    const b2Body& body = *world.World().CreateBody(&def);
    EXPECT_EQ(body.m_center, (b2Vec2{2, 0}));
    EXPECT_NEAR(body.m_position.x, 10.0f, 1e-5f);  // origin + R x (2, 0)
    EXPECT_NEAR(body.m_position.y, 12.0f, 1e-5f);
    EXPECT_FLOAT_EQ(body.m_mass, kPi);
    EXPECT_FLOAT_EQ(body.m_I, 0.5f * kPi);
    EXPECT_NEAR(body.GetOriginPosition().x, 10.0f, 1e-5f);
    const auto& shape = static_cast<const b2CircleShape&>(*body.m_shapeList);
    // Shapes are stored relative to the centre of mass, so the offset of 2 is gone here and the
    // greatest reach is just the radius.
    EXPECT_EQ(shape.m_localPosition, (b2Vec2{0, 0}));
    EXPECT_FLOAT_EQ(shape.m_maxRadius, 1.0f);
}

// The sizes are half extents, so each box has mass 2 * 2 * 1 = 4. Its own inertia is 4 * (1 + 1) /
// 3 = 8 / 3, and its distance of 2 from the common centre adds 4 * 2 * 2 = 16.
TEST(BodyTest, TwoShapesAddTheirInertiaAboutTheCommonCentre) {
    TestWorld world;
    const b2BoxDef left = TestWorld::Box(1, 1, {-2, 0}, 1);
    const b2BoxDef right = TestWorld::Box(1, 1, {2, 0}, 1);
    const b2Body& body = world.AddBody(0, 0, {&left, &right});
    EXPECT_EQ(body.m_center, (b2Vec2{0, 0}));
    EXPECT_FLOAT_EQ(body.m_mass, 8.0f);
    EXPECT_FLOAT_EQ(body.m_I, 2 * (8.0f / 3.0f + 4.0f * 4.0f));
    EXPECT_FLOAT_EQ(body.m_invMass, 1.0f / 8.0f);
}

TEST(BodyTest, ShapesAreListedInReverseDefinitionOrder) {
    TestWorld world;
    b2CircleDef a = TestWorld::Circle(1);
    b2CircleDef b = TestWorld::Circle(2);
    b2CircleDef c = TestWorld::Circle(3);
    b2BodyDef def;
    def.shapes[0] = &a;
    def.shapes[1] = &b;
    def.shapes[2] = &c;
    const b2Body& body = *world.World().CreateBody(&def);
    // Stops the test on a wrong count, as the loop below writes one entry of a three-element array
    // per shape.
    ASSERT_EQ(body.m_shapeCount, 3);
    float radii[3] = {};
    int i = 0;
    for (const b2Shape* s = body.m_shapeList; s != nullptr; s = s->m_next) {
        radii[i++] = static_cast<const b2CircleShape*>(s)->m_radius;
    }
    EXPECT_EQ(radii[0], 3.0f);
    EXPECT_EQ(radii[1], 2.0f);
    EXPECT_EQ(radii[2], 1.0f);
}

// All cases share a velocity of (1, 0) and a spin of 2. Off centre, the spin adds (-2 * 1, 0) to
// the centre's velocity, which gives 1 - 2 = -1. Preventing rotation sets the inertia and its
// inverse to 0 but leaves the spin value as given.
TEST(BodyTest, DefinitionFlagsAndVelocities) {
    TestWorld world;
    const b2BoxDef massless = TestWorld::Box(1, 1);
    const b2BoxDef box = TestWorld::Box(1, 1, {}, 1);
    const b2BoxDef offCentre = TestWorld::Box(1, 1, {0, 1}, 1);
    const struct {
        const char* name;
        const b2BoxDef* shape;
        bool isSleeping;
        bool preventRotation;
        bool isStatic;
        b2Vec2 velocity;
        float angularVelocity;
        float I;
    } cases[] = {
        {"density 0: static and still", &massless, false, false, true, {0, 0}, 0, 0},
        {"moving", &box, false, false, false, {1, 0}, 2, 8.0f / 3.0f},
        // The centre of mass sits 1 above the origin, which the spin moves it around.
        {"spinning about the origin", &offCentre, false, false, false, {-1, 0}, 2, 8.0f / 3.0f},
        {"asleep: still", &box, true, false, false, {0, 0}, 0, 8.0f / 3.0f},
        {"rotation prevented", &box, false, true, false, {1, 0}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        b2BodyDef def;
        def.shapes[0] = const_cast<b2BoxDef*>(c.shape);
        def.linearVelocity = {1, 0};
        def.angularVelocity = 2;
        def.isSleeping = c.isSleeping;
        def.preventRotation = c.preventRotation;
        def.linearDamping = 2;  // clamped to a factor of 0
        const b2Body& body = *world.World().CreateBody(&def);
        EXPECT_EQ(body.IsStatic(), c.isStatic);
        EXPECT_EQ(body.IsSleeping(), c.isSleeping);
        EXPECT_EQ(body.m_linearVelocity, c.velocity);
        EXPECT_EQ(body.m_angularVelocity, c.angularVelocity);
        EXPECT_FLOAT_EQ(body.m_I, c.I);
        // An inertia of 0 has an inverse of 0, not infinity, so torques have no effect on such a
        // body.
        EXPECT_EQ(body.m_invI, c.I == 0 ? 0.0f : 1.0f / c.I);
        EXPECT_EQ(body.m_linearDamping, 0.0f);
        // The angular damping was left at its default, which becomes the factor 1.
        EXPECT_EQ(body.m_angularDamping, 1.0f);
        EXPECT_TRUE(body.m_enable);
        EXPECT_TRUE(body.m_saveable);
    }
}

TEST(BodyTest, AFrozenBodyIgnoresSetCenterPosition) {
    TestWorld world;
    const b2BoxDef box = TestWorld::Box(1, 1, {}, 1);
    b2Body& body = world.AddBody(20000, 0, {&box});
    // The body is frozen from its creation at this far position. Without this check, the test
    // could fail later for an unrelated reason.
    ASSERT_TRUE(body.IsFrozen());
    body.SetCenterPosition({0, 0}, 1);
    EXPECT_EQ(body.m_position, (b2Vec2{20000, 0}));
}

TEST(BodyTest, SetCenterPositionReportsNewPairsAtOnce) {
    TestWorld world;
    const b2BoxDef box = TestWorld::Box(1, 1, {}, 1);
    world.AddBody(0, 0, {&box});
    b2Body& mover = world.AddBody(10, 0, {&box});
    EXPECT_EQ(world.World().m_contactCount, 0);
    // Boxes of half width 1 overlap when their centres are less than 2 apart, so 1.5 makes a
    // contact. It is counted without a step of the world, and the shape's own position and the
    // previous rotation are updated as well.
    mover.SetCenterPosition({1.5f, 0}, 0.5f);
    EXPECT_EQ(world.World().m_contactCount, 1);
    EXPECT_EQ(mover.m_rotation0, 0.5f);
    EXPECT_EQ(mover.m_shapeList->m_position, (b2Vec2{1.5f, 0}));
}

TEST(BodyTest, ForcesAndImpulses) {
    TestWorld world({0, -10});
    const b2BoxDef box = TestWorld::Box(1, 1, {}, 1);
    const b2BoxDef ground = TestWorld::Box(1, 1);
    b2Body& body = world.AddBody(0, 0, {&box});
    b2Body& still = world.AddBody(10, 0, {&ground});

    // The mass is 4, so the speed rises by 4 / 4 = 1. The arm (0, 1) crossed with (4, 0) gives -4,
    // and dividing by the inertia 8 / 3 gives -1.5.
    body.ApplyImpulse({4, 0}, {0, 1});
    EXPECT_EQ(body.m_linearVelocity, (b2Vec2{1, 0}));
    EXPECT_FLOAT_EQ(body.m_angularVelocity, -4.0f * 3.0f / 8.0f);
    body.ApplyForce({2, 0}, {0, 1});
    EXPECT_EQ(body.m_force, (b2Vec2{2, 0}));
    EXPECT_EQ(body.m_torque, -2.0f);

    // Two equal forces show that they add up. The step then clears the sum of the moving body but
    // not of the static one.
    still.ApplyForce({1, 0}, still.m_position);
    still.ApplyForce({1, 0}, still.m_position);
    world.Run(1);
    EXPECT_EQ(still.m_force, (b2Vec2{2, 0}));  // a static body keeps what it was given
    EXPECT_EQ(body.m_force, (b2Vec2{0, 0}));

    // The flag is set directly to put the body to sleep at once. Neither call may wake it or
    // change its motion.
    body.m_flags |= b2Body::e_sleepFlag;
    const b2Vec2 velocity = body.m_linearVelocity;
    body.ApplyImpulse({4, 0}, body.m_position);
    body.ApplyForce({4, 0}, body.m_position);
    EXPECT_EQ(body.m_linearVelocity, velocity);
    EXPECT_EQ(body.m_force, (b2Vec2{0, 0}));
    EXPECT_TRUE(body.IsSleeping());
}

TEST(BodyTest, NotFiniteInputIsRefused) {
    TestWorld world;
    const b2BoxDef box = TestWorld::Box(1, 1, {}, 1);
    b2BodyDef def;
    def.position = {NAN, 3};
    def.linearVelocity = {INFINITY, 0};
    def.shapes[0] = const_cast<b2BoxDef*>(&box);
    b2Body& body = *world.World().CreateBody(&def);
    // In a definition just the bad component becomes 0, and the 3 beside it is kept.
    EXPECT_EQ(body.m_position, (b2Vec2{0, 3}));
    EXPECT_EQ(body.m_linearVelocity, (b2Vec2{0, 0}));

    // In these calls one bad argument drops the whole call: the finite impulse is lost with its
    // infinite point, and the finite position with its rotation.
    body.ApplyForce({NAN, 0}, body.m_position);
    body.ApplyImpulse({1, 0}, {INFINITY, 0});
    body.SetCenterPosition({1, 1}, NAN);
    EXPECT_EQ(body.m_force, (b2Vec2{0, 0}));
    EXPECT_EQ(body.m_linearVelocity, (b2Vec2{0, 0}));
    EXPECT_EQ(body.m_position, (b2Vec2{0, 3}));
}

}  // namespace
