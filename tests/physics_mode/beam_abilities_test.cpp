#include "physics_mode/beam_abilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ability_fixture.h"
#include "core/engine/vector.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/level_scoring.h"

namespace {

class BeamTest : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        g_levelProgress.Reset();
    }

    // A laser at the origin firing along -x (its barrel), held in place.
    static CLazerAbility* AddLaser(const std::string& cooldown, float rotation = 0.0f) {
        b2Body* body = AddBox(0, 0, rotation);
        body->m_invMass = 0.0f;
        return AttachAs<CLazerAbility>(body, kLazerAbility, {"", "", cooldown});
    }
    static CMirrorAbility* AddMirror(float x, float y, float rotation) {
        b2Body* body = AddBox(x, y, rotation);
        body->m_invMass = 0.0f;
        return AttachAs<CMirrorAbility>(body, kMirrorAbility);
    }
    // Steps the abilities until the laser is in the state; the steps taken, or -1 after max.
    static int StepUntil(CLazerAbility* laser, int state, int max, CBaseAbility* other = nullptr) {
        for (int step = 1; step <= max; ++step) {
            laser->Update(kStep);
            if (other != nullptr) {
                other->Update(kStep);
            }
            if (laser->state == state) {
                return step;
            }
        }
        return -1;
    }
};

TEST_F(BeamTest, ALaserStartingInTheLowerHalfTurnAimsAtZero) {
    const struct {
        float rotation;
        float target;
        const char* param4;
    } cases[] = {{0, 0, "0.000000"}, {kPi / 2, 0, "0.000000"}, {3 * kPi / 2, 3 * kPi / 2, "4.712389"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        CLazerAbility* laser = AddLaser("", c.rotation);
        EXPECT_FLOAT_EQ(laser->targetAngle, c.target);
        EXPECT_FLOAT_EQ(laser->currentAngle, c.rotation);
        EXPECT_EQ(laser->params[3], c.param4);
        EXPECT_TRUE(laser->owner->m_fixedRotation);
        EXPECT_EQ(laser->state, CLazerAbility::kCooldown);
    }
}

// Cooldown, search, a shot of 0.1 s that destroys what it hit with a blast, cooldown again.
TEST_F(BeamTest, TheLaserCoolsDownShootsTheBodyInItsLineAndBlastsAroundTheHit) {
    CLazerAbility* laser = AddLaser("0.5");
    b2Body* target = AddBox(-200, 0);
    b2Body* near = AddBox(-200, 300);
    b2Body* far = AddBox(-200, 600);
    b2Body* aside = AddBox(0, -200);  // never in line: a laser without auto aim does not turn

    const int cooled = StepUntil(laser, CLazerAbility::kIdle, 100);
    EXPECT_NEAR(cooled, 51, 1);
    EXPECT_EQ(StepUntil(laser, CLazerAbility::kFiring, 1), 1);
    ASSERT_EQ(laser->hits.size(), 1u);
    EXPECT_EQ(laser->hits[0].body, target);
    EXPECT_NEAR(laser->hits[0].x, -190.0f, 0.5f);
    EXPECT_NEAR(laser->beamLength, 190.0f, 0.5f);
    const b2Vec2 hit{laser->hits[0].x, laser->hits[0].y};

    const int shot = StepUntil(laser, CLazerAbility::kCooldown, 20);
    EXPECT_NEAR(shot, 11, 1);
    EXPECT_TRUE(g_physicsManager.IsBodyQueued(target));
    EXPECT_FALSE(g_physicsManager.IsBodyQueued(aside));
    EXPECT_EQ(g_levelProgress.counter, 300);
    const float d = (near->m_position - hit).Length();
    EXPECT_NEAR(near->m_force.Length(), 90000000.0f * (1.0f - d / 500.0f), 50.0f);
    EXPECT_GT(near->m_force.y, 0.0f);
    EXPECT_EQ(far->m_force.Length(), 0.0f);
    EXPECT_EQ(laser->owner->m_force.Length(), 0.0f);

    g_physicsManager.DestroyQueuedBodies();
    for (int i = 0; i < 100; ++i) {
        laser->Update(kStep);
        ASSERT_NE(laser->state, CLazerAbility::kFiring);
        EXPECT_FLOAT_EQ(laser->owner->m_rotation, 0.0f);
    }
    EXPECT_EQ(g_levelProgress.counter, 300);
}

// A hit body gone before the shot ends is passed over, yet the shot still blasts where it struck.
TEST_F(BeamTest, AShotWhoseBodyLeftMeanwhileScoresNothingButBlastsAtTheHitPoint) {
    CLazerAbility* laser = AddLaser("");
    b2Body* target = AddBox(-200, 0);
    b2Body* near = AddBox(-200, 300);
    ASSERT_NE(StepUntil(laser, CLazerAbility::kFiring, 5), -1);
    g_physicsManager.DestroyBody(target);
    g_physicsManager.DestroyQueuedBodies();
    ASSERT_NE(StepUntil(laser, CLazerAbility::kCooldown, 20), -1);
    EXPECT_EQ(g_levelProgress.counter, 0);
    EXPECT_GT(near->m_force.y, 0.0f);
}

// With auto aim the laser turns to the candidate of smallest angle in the upper half turn
// (relative angle at least pi); with none there, a lower-half one sends it to the nearer end
// of that half; other lasers are never aimed at; without auto aim it keeps its angle.
TEST_F(BeamTest, AnAutoAimingLaserChoosesItsTargetByTheCandidatesAngles) {
    const struct {
        const char* name;
        std::vector<b2Vec2> bodies;
        bool laserFirst;  // the first body carries a laser
        bool autoAim;
        float target;
    } cases[] = {
        {"upper half, smallest angle", {{0, 200}, {200, 10}}, false, true, kPi + std::atan(0.05f)},
        {"lower half near the barrel", {{-200, -100}}, false, true, 0.0f},
        {"lower half behind", {{200, -100}}, false, true, kPi},
        {"a laser is passed over", {{0, 200}, {200, -100}}, true, true, kPi},
        {"no auto aim", {{0, 200}}, false, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        b2Body* body = AddBox(0, 0);
        body->m_invMass = 0.0f;
        auto* laser = AttachAs<CLazerAbility>(body, kLazerAbility, {"", "", "", "", "", c.autoAim ? "1" : "0"});
        std::vector<b2Body*> added;
        for (const b2Vec2& at : c.bodies) {
            added.push_back(AddBox(at.x, at.y));
        }
        if (c.laserFirst) {
            Attach(added.front(), kLazerAbility);
        }
        EXPECT_FALSE(laser->Scan());
        EXPECT_EQ(laser->candidates.size(), c.bodies.size());
        EXPECT_NEAR(laser->targetAngle, c.target, 1e-4f);
        added.push_back(body);
        for (b2Body* gone : added) {
            g_physicsManager.DestroyBody(gone);
        }
        g_physicsManager.DestroyQueuedBodies();
    }
}

TEST_F(BeamTest, NothingHappensWhilePausedOrSwitchedOffAndHiddenBodiesAreNeverHit) {
    CLazerAbility* laser = AddLaser("");
    b2Body* hidden = AddBox(-100, 0);
    GetBodyEntity(hidden)->hidden = 1;
    b2Body* noMaterial = AddBox(-150, 0);
    GetBodyEntity(noMaterial)->materialId = -1;
    g_physicsManager.paused = 1;
    laser->Update(kStep);
    EXPECT_EQ(laser->state, CLazerAbility::kCooldown);
    g_physicsManager.paused = 0;
    laser->owner->m_enable = false;
    laser->Update(kStep);
    EXPECT_EQ(laser->state, CLazerAbility::kCooldown);
    laser->owner->m_enable = true;
    EXPECT_EQ(StepUntil(laser, CLazerAbility::kFiring, 50), -1);
    EXPECT_TRUE(laser->hits.empty());
    EXPECT_EQ(laser->candidates.size(), 0u);
}

// The mirror at 135 degrees takes the beam on its front and sends it down, onto the target.
TEST_F(BeamTest, AMirrorHitOnItsFrontSendsTheBeamOnAndDestroysWhatThatHits) {
    CLazerAbility* laser = AddLaser("");
    CMirrorAbility* mirror = AddMirror(-200, 0, 3 * kPi / 4);
    b2Body* target = AddBox(-188, -200);
    ASSERT_NE(StepUntil(laser, CLazerAbility::kFiring, 5, mirror), -1);
    EXPECT_TRUE(laser->hits.empty());  // the beam ends at the mirror
    EXPECT_EQ(mirror->reflections, 1);
    EXPECT_EQ(mirror->WorkCount(), 1);
    EXPECT_EQ(mirror->state, CLazerAbility::kFiring);
    EXPECT_NEAR(mirror->currentAngle, kPi / 2, 1e-4f);
    EXPECT_TRUE(g_physicsManager.IsBodyQueued(target));
    EXPECT_FALSE(g_physicsManager.IsBodyQueued(mirror->owner));
    EXPECT_EQ(g_levelProgress.counter, 300);

    // Once the laser's shot is over its record goes stale and is dropped.
    ASSERT_NE(StepUntil(laser, CLazerAbility::kCooldown, 20, mirror), -1);
    mirror->Update(kStep);
    EXPECT_TRUE(mirror->incoming.empty());
}

TEST_F(BeamTest, AMirrorHitOnItsBackIsDestroyedAndTakesAtMostTwoBeamsOfOneSource) {
    CLazerAbility* laser = AddLaser("");
    CMirrorAbility* back = AddMirror(-200, 0, kPi / 4);
    ASSERT_NE(StepUntil(laser, CLazerAbility::kFiring, 5, back), -1);
    EXPECT_TRUE(g_physicsManager.IsBodyQueued(back->owner));
    EXPECT_EQ(back->reflections, 0);

    CMirrorAbility* front = AddMirror(-200, 300, 3 * kPi / 4);
    for (int i = 0; i < 3; ++i) {
        front->ReceiveBeam(0.0f, -190, 300, laser->owner, false);
    }
    EXPECT_EQ(front->incoming.size(), 2u);
    EXPECT_EQ(front->reflections, 2);
}

// Elapsed grows by dt and also approaches the cooldown by the engine's frame time, snapping
// within 1.0 of it.
TEST_F(BeamTest, TheTimedLaserFiresWhenItsTimeComesWithin1OfTheCooldown) {
    const float frame = g_hge->Timer_GetDelta();
    const struct {
        const char* cooldown;
        int firstShot;  // steps
    } cases[] = {{"3", static_cast<int>(std::ceil(2.0f / (kStep + frame)))}, {"0.5", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cooldown);
        b2Body* body = AddBox(0, 0);
        body->m_invMass = 0.0f;
        auto* laser = AttachAs<CLazerTimerAbility>(body, kLazerTimerAbility, {"", "", c.cooldown});
        b2Body* target = AddBox(-200, 0);
        EXPECT_NEAR(StepUntil(laser, CLazerAbility::kFiring, 400), c.firstShot, 1);
        EXPECT_NEAR(StepUntil(laser, CLazerAbility::kIdle, 20), 11, 1);
        EXPECT_TRUE(g_physicsManager.IsBodyQueued(target));
        g_physicsManager.DestroyQueuedBodies();
        // A short cooldown fires again on the step after the shot, also at nothing.
        laser->Update(kStep);
        EXPECT_EQ(laser->state == CLazerAbility::kFiring, c.firstShot == 1);
        g_physicsManager.DestroyBody(body);
        g_physicsManager.DestroyQueuedBodies();
    }
}

// A timed laser's shot reaches a mirror's front like the cannon's: the mirror sends it on and
// is not shot itself; between shots the mirror gets no beam.
TEST_F(BeamTest, ATimedLasersShotIsSentOnByAMirrorThatSurvivesIt) {
    b2Body* body = AddBox(0, 0);
    body->m_invMass = 0.0f;
    auto* laser = AttachAs<CLazerTimerAbility>(body, kLazerTimerAbility, {"", "", "3"});
    CMirrorAbility* mirror = AddMirror(-200, 0, 3 * kPi / 4);
    b2Body* target = AddBox(-188, -200);
    for (int i = 0; i < 20; ++i) {
        laser->Update(kStep);
        mirror->Update(kStep);
    }
    ASSERT_NE(laser->state, CLazerAbility::kFiring);
    EXPECT_EQ(mirror->reflections, 0) << "no beam before the shot";

    ASSERT_NE(StepUntil(laser, CLazerAbility::kFiring, 400, mirror), -1);
    EXPECT_GE(mirror->reflections, 1);
    ASSERT_NE(StepUntil(laser, CLazerAbility::kIdle, 20, mirror), -1);
    EXPECT_FALSE(g_physicsManager.IsBodyQueued(mirror->owner)) << "the mirror is not shot";
    EXPECT_TRUE(g_physicsManager.IsBodyQueued(target)) << "the reflected beam hits the target";
}

}  // namespace
