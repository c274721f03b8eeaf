/*
 * Checks each kind of joint by building a small scene under gravity, running the world and
 * comparing positions, angles and impulses with values worked out by hand. The fixture supplies
 * the world, unit boxes and a typed way to create joints. Most scenes hang a box from the world's
 * ground body, so one moving body shows what the joint does. A run of 60 steps is one second, and
 * a force or torque limit F therefore allows an impulse of F / 60 per step. The last tests cover
 * what destroying a joint does to its bodies.
 */
#include "physics/joints/joint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics/joints/distance_joint.h"
#include "physics/joints/gear_joint.h"
#include "physics/joints/mouse_joint.h"
#include "physics/joints/prismatic_joint.h"
#include "physics/joints/pulley_joint.h"
#include "physics/joints/revolute_joint.h"
#include "physics/test_world.h"

namespace {

class JointTest : public testing::Test {
protected:
    JointTest() : world(kGravity), ground(*world.World().m_groundBody) {}

    // A unit square of density 1: its mass is 1, its weight 10 and its inertia (1 + 1) / 12 = 1/6.
    // The expected values in the tests rest on these numbers.
    b2Body& Box(float x, float y) {
        const b2BoxDef box = TestWorld::Box(0.5f, 0.5f, {}, 1.0f);
        return world.AddBody(x, y, {&box});
    }

    // The cast is unchecked, so Joint has to be the class the world makes for this kind of
    // definition.
    template <typename Joint>
    Joint& Create(const b2JointDef& def) {
        b2Joint* joint = world.World().CreateJoint(&def);
        EXPECT_NE(joint, nullptr);
        return *static_cast<Joint*>(joint);
    }

    // The ground is body1, so the joint angle is the body's own turn since the pin was made. The
    // two angles matter when limit is true.
    b2RevoluteJoint& Pin(b2Body& body, b2Vec2 anchor, float lower = 0, float upper = 0, bool limit = false) {
        b2RevoluteJointDef def;
        def.body1 = &ground;
        def.body2 = &body;
        def.anchorPoint = anchor;
        def.lowerAngle = lower;
        def.upperAngle = upper;
        def.enableLimit = limit;
        return Create<b2RevoluteJoint>(def);
    }

    // Has to stay above ground: members are initialised in this order, and ground refers to a body
    // of this world.
    TestWorld world;
    b2Body& ground;
};

TEST_F(JointTest, AnUnknownKindGivesNoJoint) {
    b2Body& box = Box(0, 0);
    b2JointDef def;
    def.body1 = &ground;
    def.body2 = &box;
    EXPECT_EQ(world.World().CreateJoint(&def), nullptr);
    // body2 stays unset, which refuses the joint although its kind is known.
    b2RevoluteJointDef withoutBody;
    withoutBody.body1 = &ground;
    EXPECT_EQ(world.World().CreateJoint(&withoutBody), nullptr);
    EXPECT_EQ(world.World().m_jointCount, 0);
}

TEST_F(JointTest, APendulumKeepsItsLengthAndSwings) {
    b2Body& bob = Box(3, 0);
    b2RevoluteJoint& pin = Pin(bob, {0, 0});
    world.Run(60);
    EXPECT_NEAR(bob.m_position.Length(), 3.0f, 0.01f);
    EXPECT_LT(bob.m_position.y, -1.0f);
    EXPECT_NEAR((pin.GetAnchor2() - pin.GetAnchor1()).Length(), 0.0f, 0.01f);
}

TEST_F(JointTest, EqualRevoluteLimitsHoldTheInitialAngle) {
    b2Body& arm = Box(3, 0);
    // Lower and upper are the same angle, so the limit works as a lock: the arm stays level where
    // the free pendulum would swing down.
    b2RevoluteJoint& pin = Pin(arm, {0, 0}, 0.01f, 0.01f, true);
    world.Run(60);
    EXPECT_EQ(pin.m_limitState, e_equalLimits);
    EXPECT_NEAR(arm.m_rotation, 0.0f, 2 * b2_angularSlop);
    EXPECT_NEAR(arm.m_position.y, 0.0f, 0.1f);
}

TEST_F(JointTest, ARevoluteLimitStopsTheSwingAndKeepsItsImpulseWhileAtIt) {
    b2Body& arm = Box(3, 0);
    b2RevoluteJoint& pin = Pin(arm, {0, 0}, -0.5f, 0.5f, true);
    // After one step the arm is still close to angle 0, half a radian from either limit, so the
    // limit has nothing to push against.
    world.Run(1);
    EXPECT_EQ(pin.m_limitState, e_inactiveLimit);
    EXPECT_EQ(pin.m_limitImpulse, 0.0f);
    int atLimit = 0;
    // The falling arm turns clockwise, towards negative angles, so the lower limit is the one it
    // meets.
    for (int i = 0; i < 120; ++i) {
        world.Run(1);
        atLimit += pin.m_limitState == e_atLowerLimit ? 1 : 0;
    }
    EXPECT_GT(atLimit, 0);
    EXPECT_EQ(pin.m_limitState, e_atLowerLimit);
    EXPECT_GT(pin.m_limitImpulse, 0.0f);  // holding the arm up
    EXPECT_NEAR(pin.GetJointAngle(), -0.5f, 2 * b2_angularSlop);
}

TEST_F(JointTest, ARevoluteMotorIsClampedToItsTorque) {
    b2Body& wheel = Box(0, 5);
    b2RevoluteJointDef def;
    def.body1 = &ground;
    def.body2 = &wheel;
    // Pinned at its own centre, the wheel gets no torque from gravity, and the motor alone turns
    // it.
    def.anchorPoint = {0, 5};
    def.enableMotor = true;
    def.motorSpeed = 100;
    def.motorTorque = 3;
    b2RevoluteJoint& motor = Create<b2RevoluteJoint>(def);
    // Speed 100 is far out of reach in one step, so the impulse sits at its cap of 3 / 60 = 0.05,
    // which gives a spin of 0.05 x 6 = 0.3.
    world.Run(1);
    EXPECT_FLOAT_EQ(motor.m_motorImpulse, 3.0f / 60.0f);
    // The box's inertia is 1/6: one step adds at most dt x torque / I.
    EXPECT_NEAR(wheel.m_angularVelocity, 3.0f / 60.0f * 6.0f, 1e-4f);
}

TEST_F(JointTest, APrismaticJointKeepsBody2OnItsLine) {
    b2Body& slider = Box(2, 3);
    b2PrismaticJointDef def;
    def.body1 = &ground;
    def.body2 = &slider;
    def.anchorPoint = {2, 3};
    def.axis = {1, 0};
    slider.m_linearVelocity = {4, 0};
    slider.m_angularVelocity = 3;
    b2PrismaticJoint& joint = Create<b2PrismaticJoint>(def);
    world.Run(30);
    EXPECT_NEAR(slider.m_position.y, 3.0f, 0.01f);
    EXPECT_NEAR(slider.m_rotation, 0.0f, 0.01f);
    // Half a second at speed 4 carries the slider about 2 units, from 2 to 4. The joint takes away
    // the fall and the spin but leaves motion along the axis.
    EXPECT_GT(slider.m_position.x, 3.0f);
    EXPECT_NEAR(joint.GetJointTranslation(), slider.m_position.x - 2.0f, 1e-4f);
}

TEST_F(JointTest, APrismaticLimitAndMotor) {
    b2Body& slider = Box(0, 0);
    b2PrismaticJointDef def;
    def.body1 = &ground;
    def.body2 = &slider;
    def.axis = {0, 1};
    def.lowerTranslation = -1;
    def.upperTranslation = 1;
    def.enableLimit = true;
    def.enableMotor = true;
    def.motorForce = 1;  // far less than the box's weight of 10
    def.motorSpeed = 5;
    b2PrismaticJoint& joint = Create<b2PrismaticJoint>(def);
    // The motor pushes up with 1 against a weight of 10, so the slider sinks to the limit at -1
    // while the motor stays at its cap.
    world.Run(120);
    EXPECT_EQ(joint.m_limitState, e_atLowerLimit);
    EXPECT_NEAR(joint.GetJointTranslation(), -1.0f, 2 * b2_linearSlop);
    EXPECT_FLOAT_EQ(joint.m_motorImpulse, 1.0f / 60.0f);
}

TEST_F(JointTest, AMouseJointIsClampedToItsForce) {
    b2Body& box = Box(0, 0);
    b2MouseJointDef def;
    def.body1 = &ground;
    def.body2 = &box;
    def.target = {0, 0};
    def.maxForce = 30;
    def.timeStep = 1.0f / 60.0f;
    b2MouseJoint& mouse = Create<b2MouseJoint>(def);
    // Put to sleep by hand to show that a new target wakes the body.
    box.m_flags |= b2Body::e_sleepFlag;
    mouse.SetTarget({100, 0});
    EXPECT_FALSE(box.IsSleeping());
    // A target that is not a number is refused and the previous one stays.
    mouse.SetTarget({NAN, 0});
    EXPECT_EQ(mouse.m_target, (b2Vec2{100, 0}));
    // The target is 100 units away, so the pull wanted is far above the limit and one step gives
    // exactly 30 / 60 = 0.5.
    world.Run(1);
    EXPECT_FLOAT_EQ(mouse.m_impulse.Length(), 30.0f / 60.0f);
    world.Run(60);
    EXPECT_GT(box.m_position.x, 1.0f);
}

TEST_F(JointTest, ARigidDistanceJointKeepsItsLength) {
    b2Body& a = Box(0, 10);
    b2Body& b = Box(4, 10);
    b2DistanceJointDef def;
    def.body1 = &a;
    def.body2 = &b;
    def.anchorPoint1 = {0, 10};
    def.anchorPoint2 = {4, 10};
    def.stiffness = 0;
    // Holds a at its own centre, so b swings from it on the rod. The rod's length is the distance
    // between the anchors, 4, and a stiffness of 0 makes it rigid.
    Pin(a, {0, 10});
    b2DistanceJoint& rod = Create<b2DistanceJoint>(def);
    EXPECT_FLOAT_EQ(rod.m_length, 4.0f);
    world.Run(90);
    EXPECT_NEAR((rod.GetAnchor2() - rod.GetAnchor1()).Length(), 4.0f, 0.02f);
    EXPECT_LT(b.m_position.y, 9.0f);
}

TEST_F(JointTest, ASoftDistanceJointIsASpring) {
    b2Body& weight = Box(0, 5);
    b2DistanceJointDef def;
    def.body1 = &ground;
    def.body2 = &weight;
    def.anchorPoint1 = {0, 10};
    def.anchorPoint2 = {0, 5};
    def.stiffness = 100;
    def.dampingRatio = 1;
    b2DistanceJoint& spring = Create<b2DistanceJoint>(def);
    EXPECT_EQ(spring.m_stiffness, 100.0f);
    // With mass 1 and stiffness 100 the spring's angular frequency is sqrt(100) = 10, about 1.59
    // Hz. A damping ratio of 1 lets the weight settle without swinging, well within these five
    // seconds.
    world.Run(300);
    // Hanging still: the spring stretched by weight / k = 10 / 100.
    EXPECT_NEAR(weight.m_position.y, 4.9f, 0.01f);
    EXPECT_NEAR(spring.m_frequencyHz, std::sqrt(100.0f) / (2 * b2_pi), 1e-4f);
}

TEST_F(JointTest, ADistanceJointThatCannotActBreaksAndGoes) {
    const b2BoxDef still = TestWorld::Box(1, 1);
    b2Body& a = world.AddBody(0, 0, {&still});
    b2Body& b = world.AddBody(5, 0, {&still});
    b2DistanceJointDef def;
    def.body1 = &a;
    def.body2 = &b;
    def.anchorPoint1 = {0, 0};
    def.anchorPoint2 = {5, 0};
    b2DistanceJoint& joint = Create<b2DistanceJoint>(def);
    // No island takes a joint between static bodies: its solver is run by hand here.
    joint.PrepareVelocitySolver(b2TimeStep{});
    EXPECT_TRUE(joint.m_broken);
    // A broken joint reports its position as solved; the next step then takes it out of the world.
    EXPECT_TRUE(joint.SolvePositionConstraints());
    world.Run(1);
    EXPECT_EQ(world.World().m_jointCount, 0);
}

TEST_F(JointTest, APulleyKeepsItsRopeLengthAndItsMaximum) {
    b2Body& left = Box(-2, 0);
    b2Body& right = Box(2, 2);
    b2PulleyJointDef def;
    def.body1 = &left;
    def.body2 = &right;
    def.groundPoint1 = {-2, 5};
    def.groundPoint2 = {2, 5};
    def.anchorPoint1 = {-2, 0.5f};
    def.anchorPoint2 = {2, 2.5f};
    def.ratio = 2;
    def.maxLength1 = 5;
    def.maxLength2 = 3;
    b2PulleyJoint& pulley = Create<b2PulleyJoint>(def);
    // The rope runs from y 5 to 0.5 on the left and to 2.5 on the right, so the constant is 4.5 +
    // 2 x 2.5 = 9.5.
    EXPECT_FLOAT_EQ(pulley.m_constant, 4.5f + 2 * 2.5f);
    EXPECT_FLOAT_EQ(pulley.m_maxLength1, 5.0f);
    EXPECT_FLOAT_EQ(pulley.m_maxLength2, 3.0f);
    // The boxes weigh the same, but the right one hangs on twice the tension, so the left one
    // sinks. It stops at length 5, which leaves the right side at (9.5 - 5) / 2 = 2.25, within its
    // own maximum of 3.
    world.Run(120);
    const float length1 = (pulley.GetAnchor1() - def.groundPoint1).Length();
    const float length2 = (pulley.GetAnchor2() - def.groundPoint2).Length();
    // The heavier side would pull the lighter one up; the left side stops at its maximum.
    EXPECT_NEAR(length1 + 2 * length2, pulley.m_constant, 0.02f);
    EXPECT_NEAR(length1, 5.0f, 0.02f);
    EXPECT_EQ(pulley.m_limitState1, e_atUpperLimit);
}

TEST_F(JointTest, APulleyToAStaticBodyLeavesItWhereItIs) {
    const b2BoxDef anchorBox = TestWorld::Box(0.5f, 0.5f);
    b2Body& fixed = world.AddBody(-2, 0, {&anchorBox});
    b2Body& right = Box(2, 0);
    b2PulleyJointDef def;
    def.body1 = &fixed;
    def.body2 = &right;
    def.groundPoint1 = {-2, 5};
    def.groundPoint2 = {2, 5};
    def.anchorPoint1 = {-2, 0.5f};
    def.anchorPoint2 = {2, 0.5f};
    def.ratio = 1;
    b2PulleyJoint& pulley = Create<b2PulleyJoint>(def);
    // The left length cannot change from 4.5, so the right box has to hang at its starting length
    // too. The static body is compared exactly, as it may not get even a small correction.
    world.Run(30);
    EXPECT_EQ(fixed.m_position, (b2Vec2{-2, 0}));
    EXPECT_EQ(fixed.m_linearVelocity, (b2Vec2{0, 0}));
    EXPECT_NEAR((pulley.GetAnchor2() - def.groundPoint2).Length(), 4.5f, 0.02f);
}

TEST_F(JointTest, AGearCouplesAnAngleToATranslation) {
    b2Body& wheel = Box(0, 5);
    b2Body& rack = Box(5, 5);
    b2RevoluteJoint& axle = Pin(wheel, {0, 5});
    b2PrismaticJointDef slide;
    slide.body1 = &ground;
    slide.body2 = &rack;
    slide.anchorPoint = {5, 5};
    slide.axis = {0, 1};
    b2PrismaticJoint& guide = Create<b2PrismaticJoint>(slide);
    b2GearJointDef def;
    def.joint1 = &axle;
    def.joint2 = &guide;
    def.ratio = 2;
    b2GearJoint& gear = Create<b2GearJoint>(def);
    // The gear acts on body2 of each joint it couples; body1 of both is the ground.
    EXPECT_EQ(gear.m_body1, &wheel);
    EXPECT_EQ(gear.m_body2, &rack);
    world.Run(60);
    EXPECT_LT(guide.GetJointTranslation(), -0.5f);  // the rack falls and turns the wheel
    // Both joints start at 0, so the sum stays near 0: a rack that has dropped by 0.5 has turned
    // the wheel by +1.
    EXPECT_NEAR(axle.GetJointAngle() + 2 * guide.GetJointTranslation(), gear.m_constant, 1e-3f);

    b2GearJointDef broken;
    broken.joint1 = &axle;
    EXPECT_EQ(world.World().CreateJoint(&broken), nullptr);
}

TEST_F(JointTest, DestroyingAJointWakesBothBodies) {
    b2Body& box = Box(0, 0);
    b2RevoluteJoint& pin = Pin(box, {0, 1});
    box.m_flags |= b2Body::e_sleepFlag;
    world.World().DestroyJoint(&pin);
    EXPECT_FALSE(box.IsSleeping());
    // The pin was the one joint here, so unlinking it has to leave both bodies' lists empty.
    EXPECT_EQ(box.m_jointList, nullptr);
    EXPECT_EQ(ground.m_jointList, nullptr);
}

// Jointed bodies stop colliding when the joint is made and collide again once it is gone: the
// shapes' proxies are renewed so the pair is filtered afresh.
TEST_F(JointTest, AJointSwitchesTheContactOfItsBodiesOffAndOnAgain) {
    const b2CircleDef staticCircle = TestWorld::Circle(0.5f);
    const b2CircleDef circle = TestWorld::Circle(0.5f, {}, 1.0f);
    const b2BoxDef staticBox = TestWorld::Box(0.5f, 0.5f);
    const b2BoxDef box = TestWorld::Box(0.5f, 0.5f, {}, 1.0f);
    const struct {
        const char* name;
        const b2ShapeDef* fixed;
        const b2ShapeDef* moving;
        float x;
    } cases[] = {{"circles", &staticCircle, &circle, 0}, {"boxes", &staticBox, &box, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        b2Body& fixed = world.AddBody(c.x, 0, {c.fixed});
        b2Body& moving = world.AddBody(c.x + 0.5f, 0, {c.moving});
        world.Run(1);
        EXPECT_EQ(world.World().m_contactCount, 1);
        b2RevoluteJointDef def;
        def.body1 = &fixed;
        def.body2 = &moving;
        def.anchorPoint = moving.m_position;
        b2Joint& pin = Create<b2RevoluteJoint>(def);
        // The contact is still there when the joint is made and goes during the next step.
        world.Run(1);
        EXPECT_EQ(world.World().m_contactCount, 0);
        world.World().DestroyJoint(&pin);
        world.Run(1);
        EXPECT_EQ(world.World().m_contactCount, 1);
        // Both bodies go before the next case, which expects to count its own contact alone.
        world.World().DestroyBody(&fixed);
        world.World().DestroyBody(&moving);
        world.Run(1);
    }
}

}  // namespace
