/*
 * Checks abilities that act on bodies from a distance or change their weight: magnets, fans,
 * anti-gravity beams and the gravitation switch. Magnets and fans are updated by hand, and the
 * force left on each body is compared with a formula, so forces or bodies are cleared between
 * measurements. The anti-gravity and gravitation tests mostly run the whole world and look at
 * mass, speed and height. Collision bits matter throughout: they tell magnets which bodies to
 * pull, and the gravitation ability rewrites them when it freezes or releases a body.
 */
#include "physics_mode/force_abilities.h"

#include <gtest/gtest.h>

#include <numbers>

#include "ability_fixture.h"
#include "core/engine/vector.h"
#include "physics/shapes/shape.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"

namespace {

constexpr uint16_t kDynamicCategory = 0x0004;
// The mask holds the low ten bits except 0x0002, the category that trigger shapes carry. It
// includes 0x0004 and 0x0008, so dynamic bodies meet one another and placed ones, while placed
// bodies with their mask of 0x0004 do not meet each other.
constexpr uint16_t kDynamicMask = 0x03FD;

class MagnetTest : public AbilityTest {
protected:
    // A placed magnet (object kind 1), which other magnets leave alone.
    static CMagnetAbility* AddMagnet(float x, float y, float radius = 1000.0f,
                                     const std::string& strength = "") {
        b2Body* body = AddBox(x, y);
        SetBodyCollisionBits(body, 0x0008, 0x0004);
        return AttachAs<CMagnetAbility>(body, kMagnetAbility, {strength}, radius);
    }
    // Gives the body both things a pull needs here: the dynamic collision bits and the influence
    // tag. An empty coefficient counts as 1.
    static b2Body* AddMagnetic(float x, float y, const std::string& coefficient = "") {
        b2Body* body = AddBox(x, y);
        SetBodyCollisionBits(body, kDynamicCategory, kDynamicMask);
        Attach(body, kMagnetInfluenceAbility, {coefficient});
        return body;
    }
};

TEST_F(MagnetTest, EachBodyFollowsItsNearestMagnetAndMagnetsAtEqualDistanceShareIt) {
    CMagnetAbility* left = AddMagnet(-100, 0);
    CMagnetAbility* right = AddMagnet(100, 0);
    b2Body* iron = AddMagnetic(0, 0);
    // Both magnets are 100 away from the iron, so both pull it with 1000 * 100 and the pulls
    // cancel out on the iron, while each magnet keeps its own reaction force.
    left->Update(kStep);
    right->Update(kStep);
    // Each pulls with strength x distance, and is pulled as hard.
    EXPECT_FLOAT_EQ(left->owner->m_force.x, 1000.0f * 100.0f);
    EXPECT_FLOAT_EQ(right->owner->m_force.x, -1000.0f * 100.0f);
    EXPECT_FLOAT_EQ(iron->m_force.x, 0.0f);

    ClearForces();
    CMagnetAbility* near = AddMagnet(0, 40);
    // The far magnets are updated before the near one and still exert nothing, so a magnet has to
    // compare itself with the others and cannot rely on the order of updates.
    for (CMagnetAbility* magnet : {left, right, near}) {
        magnet->Update(kStep);
    }
    EXPECT_FLOAT_EQ(iron->m_force.x, 0.0f);
    EXPECT_FLOAT_EQ(iron->m_force.y, 1000.0f * 40.0f);
    EXPECT_FLOAT_EQ(left->owner->m_force.Length(), 0.0f);
    EXPECT_FLOAT_EQ(right->owner->m_force.Length(), 0.0f);
    EXPECT_FLOAT_EQ(near->owner->m_force.y, -1000.0f * 40.0f);
}

TEST_F(MagnetTest, TheCoefficientIsAHundredForAMagnetOneForIronOrTheTagsOwn) {
    // With strength 10 at distance 100, plain iron gets 1 * 10 * 100 = 1000 and an untagged magnet
    // 100000. A tag replaces either default, so the tagged magnet gets only 500. A radius of 50
    // does not reach the body, and a radius of 0 pulls nothing.
    const struct {
        const char* name;
        bool magnet;
        const char* tag;  // null: no tag
        float radius;
        float coefficient;
    } cases[] = {
        {"iron", false, "", 500, 1},
        {"magnet", true, nullptr, 500, 100},
        {"tagged iron", false, "2.5", 500, 2.5f},
        {"tagged magnet", true, "0.5", 500, 0.5f},
        {"out of reach", false, "", 50, 0},
        {"no radius", false, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMagnetAbility* pulling = AddMagnet(0, 0, c.radius, "10");
        b2Body* pulled = c.magnet ? AddMagnet(0, 100, 0)->owner : AddBox(0, 100);
        // AddMagnet gives the placed bits, which would exempt the second magnet from being pulled,
        // so both kinds get the dynamic ones.
        SetBodyCollisionBits(pulled, kDynamicCategory, kDynamicMask);
        if (c.tag != nullptr) {
            Attach(pulled, kMagnetInfluenceAbility, {c.tag});
        }
        pulling->Update(kStep);
        EXPECT_FLOAT_EQ(pulled->m_force.y, -c.coefficient * 10.0f * 100.0f);
        EXPECT_FLOAT_EQ(pulling->owner->m_force.y, c.coefficient * 10.0f * 100.0f);
        g_physicsManager.DestroyBody(pulling->owner);
        g_physicsManager.DestroyBody(pulled);
        // The next case puts its bodies at the same points, where a leftover magnet would compete
        // with the new one.
        g_physicsManager.DestroyQueuedBodies();
    }
}

TEST_F(MagnetTest, PlainAndPlacedBodiesAreNotPulledAndNothingIsWhilePaused) {
    CMagnetAbility* magnet = AddMagnet(0, 0);
    b2Body* plain = AddMagnetic(0, 50);
    // Both bodies carry the influence tag and lie within the magnet's radius, so their collision
    // bits alone must keep the pull away.
    SetBodyCollisionBits(plain, 0x0001, 0xFFFF);
    b2Body* placed = AddMagnetic(50, 0);
    SetBodyCollisionBits(placed, 0x0008, 0x0004);
    g_physicsManager.paused = 1;
    magnet->Update(kStep);
    EXPECT_FLOAT_EQ(magnet->owner->m_force.Length(), 0.0f);
    g_physicsManager.paused = 0;
    magnet->Update(kStep);
    EXPECT_FLOAT_EQ(plain->m_force.Length(), 0.0f);
    EXPECT_FLOAT_EQ(placed->m_force.Length(), 0.0f);
    EXPECT_FLOAT_EQ(magnet->owner->m_force.Length(), 0.0f);
}

class FanTest : public AbilityTest {
protected:
    // State 1 blows towards negative x and state 0 towards positive x, seen from an unturned fan.
    // The state is set before the ability is attached.
    CFanAbility* AddFan(float x, float y, float rotation, int state) {
        b2Body* body = AddBox(x, y, rotation);
        body->m_invMass = 0.0f;  // held in place
        GetBodyEntity(body)->currentState = state;
        return AttachAs<CFanAbility>(body, kFanAbility, {"400", "30", "10"});
    }
};

// The force is 10 x power at the fan and falls linearly to 0 at the far end of the area,
// along the world's x axis (InvSqrt makes the unit direction about 0.9984 long).
TEST_F(FanTest, TheForceFallsFromTenTimesThePowerAtTheFanToZeroAtTheFarEnd) {
    const float unit = InvSqrt(1.0f);
    // The area is 400 long and the power 10, so the force starts at 100; at 100 along it is 100 *
    // (1 - 100 / 400) = 75. Turning the fan by a quarter moves its area from negative x to
    // negative y, but the force still acts along x.
    const struct {
        const char* name;
        float fanRotation;
        int state;
        float x, y;    // the blown body
        float forceX;  // before the unit factor
    } cases[] = {
        {"at the fan", 0, 1, 0, 0, -100},
        {"a quarter along", 0, 1, -100, 0, -75},
        {"at the far end", 0, 1, -400, 0, 0},
        {"beside the area", 0, 1, -100, 60, 0},
        {"behind the fan", 0, 1, 100, 0, 0},
        {"state 0 blows the other way", 0, 0, 100, 0, 75},
        {"turned a quarter: its area", kPi / 2, 1, 0, -100, -75},
        {"turned a quarter: not its area", kPi / 2, 1, -100, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFanAbility* fan = AddFan(0, 0, c.fanRotation, c.state);
        b2Body* blown = AddBox(c.x, c.y);
        fan->Update(kStep);
        EXPECT_NEAR(blown->m_force.x, c.forceX * unit, 0.01f);
        EXPECT_FLOAT_EQ(blown->m_force.y, 0.0f);
        EXPECT_FLOAT_EQ(fan->owner->m_force.x, 0.0f);
        // Fan and target go after each case, or the old fan and the old body would share the place
        // of the next ones.
        g_physicsManager.DestroyBody(fan->owner);
        g_physicsManager.DestroyBody(blown);
        g_physicsManager.DestroyQueuedBodies();
    }
}

TEST_F(FanTest, AFanSwitchedOffOrPausedBlowsNothingAndReverseFlipsIt) {
    CFanAbility* fan = AddFan(0, 0, 0, 1);
    b2Body* blown = AddBox(-100, 0);
    fan->owner->m_enable = false;
    fan->Update(kStep);
    // Switched on again before pausing, so the pause alone has to stop the fan in the second
    // update.
    fan->owner->m_enable = true;
    g_physicsManager.paused = 1;
    fan->Update(kStep);
    EXPECT_FLOAT_EQ(blown->m_force.x, 0.0f);
    EXPECT_EQ(fan->channel, -1);

    g_physicsManager.paused = 0;
    fan->Reverse();
    EXPECT_EQ(GetBodyEntity(fan->owner)->currentState, 0);
    fan->Update(kStep);
    EXPECT_FLOAT_EQ(blown->m_force.x, 0.0f);  // the area now lies on the other side
    // A second Reverse brings state 1 back, and the body at -100 lies in the area again.
    fan->Reverse();
    fan->Update(kStep);
    EXPECT_LT(blown->m_force.x, 0.0f);
}

TEST_F(AbilityTest, AntiGravityHoldsTheBodiesInItsBeamAndStopsThemAfterAPause) {
    b2Body* emitter = AddBox(0, 0);
    // Without inverse mass the emitter does not fall, so its beam stays where it is while the
    // world runs.
    emitter->m_invMass = 0.0f;
    Attach(emitter, kAntiGravAbility, {"300", "40"});
    b2Body* inside = AddBox(0, -150);
    b2Body* outside = AddBox(200, -150);
    inside->m_linearVelocity = {0.0f, -50.0f};
    g_physicsManager.paused = 1;
    // Even a paused step takes the mass from a body in the beam, but its downward speed is left
    // until the physics runs.
    UpdatePhysicsWorld(kStep);
    EXPECT_EQ(inside->m_mass, 0.0f);
    EXPECT_EQ(outside->m_mass, 400.0f);

    // The first running step after the pause stops the bodies inside; then they float.
    g_physicsManager.paused = 0;
    for (int i = 0; i < 50; ++i) {
        UpdatePhysicsWorld(kStep);
    }
    // Taking the mass away would not end a motion already under way; the body floats only because
    // its speed is set to zero as well.
    EXPECT_FLOAT_EQ(inside->m_linearVelocity.y, 0.0f);
    EXPECT_NEAR(inside->m_position.y, -150.6f, 0.1f);  // one step of fall before the stop
    EXPECT_LT(outside->m_position.y, -150.0f - 5.0f);
}

class GravitationTest : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        // Registers a template under the type name that AddWeight gives its bodies. A released
        // body takes its mass and inertia back from here, since freezing overwrites the body's own
        // values.
        auto weight = std::make_unique<CBodyTemplate>();
        weight->desc.mass = 400.0f;
        weight->desc.invMass = 1.0f / 400.0f;
        weight->desc.I = 26666.0f;
        weight->desc.invI = 1.0f / 26666.0f;
        g_physObjectLibrary->templates["weight"] = std::move(weight);
    }

    CGravitationAbility* AddWeight(const std::string& alwaysFixed) {
        b2Body* body = AddBox(0, 0);
        // The name is set before attaching, because the ability looks up its template then and
        // keeps it for its updates.
        body->m_typeName = "weight";
        return AttachAs<CGravitationAbility>(body, kGravitationAbility, {alwaysFixed});
    }
};

TEST_F(GravitationTest, SwitchedOnTheBodyFreezesSwitchedOffItFallsWithItsTemplateMass) {
    CGravitationAbility* gravitation = AddWeight("");
    b2Body* body = gravitation->owner;
    for (int i = 0; i < 30; ++i) {
        UpdatePhysicsWorld(kStep);
    }
    // Frozen means no inverse mass plus the collision bits of a placed body, so other placed
    // bodies no longer collide with it.
    EXPECT_EQ(body->m_invMass, 0.0f);
    EXPECT_EQ(body->m_shapeList->m_categoryBits, 0x0008);
    EXPECT_EQ(body->m_shapeList->m_maskBits, 0x0004);
    const float fixedY = body->m_position.y;

    // Switching off has to undo all of it: mass, inertia and both collision fields, after which
    // the body falls.
    body->m_enable = false;
    for (int i = 0; i < 30; ++i) {
        UpdatePhysicsWorld(kStep);
    }
    EXPECT_EQ(body->m_mass, 400.0f);
    EXPECT_EQ(body->m_invI, 1.0f / 26666.0f);
    EXPECT_EQ(body->m_shapeList->m_categoryBits, kDynamicCategory);
    EXPECT_EQ(body->m_shapeList->m_maskBits, kDynamicMask);
    EXPECT_LT(body->m_position.y, fixedY - 1.0f);

    body->m_enable = true;
    UpdatePhysicsWorld(kStep);
    // The height is taken after the first step with the switch on, so movement within that step is
    // allowed but none afterwards.
    const float frozenY = body->m_position.y;
    for (int i = 0; i < 30; ++i) {
        UpdatePhysicsWorld(kStep);
    }
    EXPECT_FLOAT_EQ(body->m_position.y, frozenY);
}

TEST_F(GravitationTest, AlwaysFixedIgnoresTheSwitchAndTriggerShapesKeepTheirBits) {
    CGravitationAbility* gravitation = AddWeight("1");
    b2Body* body = gravitation->owner;
    body->m_enable = false;
    // A trigger shape must keep its category, or freezing would turn it into a solid one.
    body->m_shapeList->m_categoryBits = 0x0002;
    gravitation->Update(kStep);
    EXPECT_EQ(body->m_invMass, 0.0f);
    EXPECT_EQ(body->m_shapeList->m_categoryBits, 0x0002);

    CGravitationAbility* untyped = AddWeight("");
    // Without a template there is no mass to give back, so the update must leave the body's
    // current one alone. Only this ability is updated, not the world, so the other weight at the
    // same point does not disturb it.
    untyped->gravityTemplate = nullptr;
    untyped->owner->m_enable = false;
    const float invMass = untyped->owner->m_invMass;
    untyped->Update(kStep);
    EXPECT_EQ(untyped->owner->m_invMass, invMass);
}

}  // namespace
