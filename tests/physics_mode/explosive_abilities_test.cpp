/*
 * Steps dynamite, mines and rockets by hand through Update and judges them by their states, the
 * destroy queue and the forces left on other bodies. An explosion queues its victims within one
 * radius and pushes bodies within a wider one. Dynamite burns a fuse, a mine counts down after the
 * run starts or after being stepped on, and a rocket sets off the dynamite on its child body when
 * that touches something. The physics world itself is not stepped here, so forces stay readable,
 * and queued bodies remain until DestroyQueuedBodies is called.
 */
#include "physics_mode/explosive_abilities.h"

#include <gtest/gtest.h>

#include "ability_fixture.h"
#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "mode_fixture.h"
#include "physics_mode/debris_store.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/level_scoring.h"
#include "physics_mode/object_library.h"

namespace {

class ExplosionTest : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        // The progress is a global; without the reset, the counter checked after a blast would
        // include what earlier tests added.
        g_levelProgress.Reset();
    }
    void TearDown() override {
        // The debris store is a global too, so a set registered by one test would still be found
        // by the next.
        g_explodeCrashStore.sets.clear();
        AbilityTest::TearDown();
    }
    // A dynamite at the origin: victims within 200, pushed within 400.
    static CDynamitAbility* AddDynamite(float x = 0.0f,
                                        const std::vector<std::string>& params = {"", "400"}) {
        return AttachAs<CDynamitAbility>(AddBox(x, 0), kDynamitAbility, params, 200.0f);
    }
};

TEST_F(ExplosionTest, VictimsAreTheUnshieldedBodiesInReachAndTheBlastPushesFurther) {
    // The wall stands at x 50, between the dynamite and the body at 100 but beyond the one at 30.
    // The other bodies each have a different reason to be spared: an ability at 100 up, being
    // dynamite at -50, and distances of 300 and 450 against a reach of 200.
    const b2BoxDef wall = Box(5.0f, 30.0f);
    b2Body* shield = AddBody(50, 0, {&wall});
    Attach(shield, kShieldAbility);
    CDynamitAbility* dynamite = AddDynamite();
    b2Body* inFront = AddBox(30, 0);
    b2Body* behind = AddBox(100, 0);
    b2Body* immune = AddBox(0, 100);
    Attach(immune, kAntiBoomAbility);
    b2Body* otherDynamite = AddDynamite(-50)->owner;
    b2Body* beyondReach = AddBox(-300, 0);
    b2Body* beyondPush = AddBox(0, -450);

    dynamite->Explode();
    EXPECT_EQ(dynamite->state, CExplodeAbility::kExploding);
    // Exactly one victim: the shield protects itself as well as what stands behind it.
    EXPECT_EQ(dynamite->victims, std::vector<b2Body*>{inFront});
    EXPECT_FALSE(dynamite->blastSegments.empty()) << "the shield was met on the way to the body behind it";
    EXPECT_TRUE(g_physicsManager.IsBodyQueued(inFront));
    for (b2Body* spared : {behind, immune, otherDynamite, beyondReach, shield}) {
        EXPECT_FALSE(g_physicsManager.IsBodyQueued(spared));
    }
    EXPECT_EQ(g_levelProgress.counter, 250);
    EXPECT_EQ(GetBodyEntity(dynamite->owner)->hidden, 1);

    // 1000 x power x (1 - d / radius), away from the dynamite.
    EXPECT_FLOAT_EQ(otherDynamite->m_force.x, -1000.0f * 1000.0f * (1.0f - 50.0f / 400.0f));
    // With a push radius of 400, a distance of 50 leaves a factor of 0.875 and a force of 875000,
    // a distance of 300 leaves 0.25 and 250000, and 450 lies outside. Being spared from
    // destruction does not spare a body the push.
    EXPECT_FLOAT_EQ(beyondReach->m_force.x, -1000.0f * 1000.0f * (1.0f - 300.0f / 400.0f));
    EXPECT_FLOAT_EQ(beyondPush->m_force.Length(), 0.0f);
    EXPECT_FLOAT_EQ(dynamite->owner->m_force.Length(), 0.0f);
}

// The first step after the switch-on lights the fuse; it burns only while the physics runs.
// Without an animation the explosion ends at the next step and the dynamite goes.
TEST_F(ExplosionTest, TheFuseBurnsWhileThePhysicsRunsAndTheStickSinks) {
    const struct {
        const char* fuse;
        int stepsToExplode;
    } cases[] = {{"0", 2}, {"0.045", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fuse);
        CDynamitAbility* dynamite = AddDynamite(0, {"", "400", "", "", "10", c.fuse});
        // Stops one step short, so the checks below see the last moment of burning and the next
        // update is the one that explodes.
        for (int step = 1; step < c.stepsToExplode; ++step) {
            dynamite->Update(kStep);
        }
        EXPECT_EQ(dynamite->fuse, CDynamitAbility::kBurning);
        EXPECT_EQ(dynamite->state, CExplodeAbility::kIdle);
        dynamite->Update(kStep);
        EXPECT_EQ(dynamite->fuse, CDynamitAbility::kExploded);
        EXPECT_EQ(dynamite->state, CExplodeAbility::kExploding);
        EXPECT_FLOAT_EQ(GetBodyEntity(dynamite->owner)->sink, 10.0f) << "burnt down, a fuse of no time too";
        dynamite->Update(kStep);
        EXPECT_EQ(dynamite->state, CExplodeAbility::kIdle);
        EXPECT_TRUE(g_physicsManager.IsBodyQueued(dynamite->owner));
        // The next dynamite is placed at the same point, so the spent one has to be gone first.
        g_physicsManager.DestroyQueuedBodies();
    }
    // A fuse of no time would explode on the second running step. Paused, it is still lit by the
    // first update but then stays burning however many steps follow.
    CDynamitAbility* paused = AddDynamite(0, {"", "400", "", "", "10", "0"});
    g_physicsManager.paused = 1;
    for (int step = 0; step < 5; ++step) {
        paused->Update(kStep);
    }
    EXPECT_EQ(paused->fuse, CDynamitAbility::kBurning);
    EXPECT_EQ(paused->state, CExplodeAbility::kIdle);
    g_physicsManager.paused = 0;
    // A switched-off body never lights its fuse, even with the physics running.
    CDynamitAbility* off = AddDynamite(100);
    off->owner->m_enable = false;
    off->Update(kStep);
    EXPECT_EQ(off->fuse, CDynamitAbility::kUnlit);
}

TEST_F(ExplosionTest, DestroyedBodiesLeaveTheirDebrisFlyingAway) {
    PhysicsModeTest::ListBodies(
        {{"debris",
          PhysicsModeTest::Body(CExplodeAbility::kDebrisTemplate,
                                PhysicsModeTest::Shapes(PhysicsModeTest::Square(0, 0)), 1, 0, 0, 1.0f)}});
    g_physObjectLibrary->LoadTemplates("list.xml");
    Files()["white.png"] = Png(8, 8);
    // The key has to equal the explode name given to the crate below; that is how a destroyed body
    // finds its debris.
    CDebrisSet& set = g_explodeCrashStore.sets["crate"];
    set.resources = Load(R"(Texture t { filename = "white.png" }
        Sprite first { texture = t rect = 0,0,4,4 }
        Sprite second { texture = t rect = 4,4,4,4 })");
    hgeSprite* first = set.resources->GetSprite("first");
    hgeSprite* second = set.resources->GetSprite("second");
    // The gap in the middle makes no fragment but keeps its place: the others still use indices 0
    // and 2 out of 3 when their offsets are worked out.
    set.sprites = {first, nullptr, second};
    CDynamitAbility* dynamite = AddDynamite();
    b2Body* crate = AddBox(100, 0);
    GetBodyEntity(crate)->explode = "crate";
    GetBodyEntity(crate)->settingRadius = 35.0f;
    dynamite->Explode();

    int fragments = 0;
    for (b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr; body = body->m_next) {
        const CBodyEntity* entity = GetBodyEntity(body);
        // Loading the template list can leave prototype bodies of the same type name in the world;
        // only real fragments with an entity count.
        if (body->m_typeName != CExplodeAbility::kDebrisTemplate || body->m_prototype || entity == nullptr) {
            continue;
        }
        const int index = entity->bodySprite == first ? 0 : 2;
        SCOPED_TRACE(index);
        ++fragments;
        EXPECT_EQ(entity->spritesResolved, 1);
        // Fragments are laid out around the crate's centre, spread by the crate's settingRadius of
        // 35, not around the dynamite.
        const b2Vec2 expected = b2Vec2{100, 0} + DebrisFragmentOffset(index, 3, 35.0f);
        EXPECT_NEAR(body->m_position.x, expected.x, 1e-3f);
        EXPECT_NEAR(body->m_position.y, expected.y, 1e-3f);
        EXPECT_GT(body->m_force.x, 0.0f) << "flung away from the dynamite";
    }
    EXPECT_EQ(fragments, 2);
}

class MineTest : public ExplosionTest {
protected:
    // The enable flag is set before the ability is attached and chooses the kind of countdown: a
    // switched-on mine uses the delay, a switched-off one the fuse.
    CMineAbility* AddMine(bool on, const std::string& delay, const std::string& fuse) {
        b2Body* body = AddBody(0, 0, {&trigger});
        body->m_enable = on;
        return AttachAs<CMineAbility>(body, kMineAbility, {"", "", "", "", delay, fuse}, 100.0f);
    }
    // Built while the fixture is constructed, before SetUp runs. Category 2 sets the mine's shape
    // apart from the solid boxes that step on it.
    b2BoxDef trigger = [] {
        b2BoxDef box = Box(10.0f, 10.0f);
        box.categoryBits = 2;
        return box;
    }();
};

TEST_F(MineTest, ASwitchedOnMineGoesOffItsDelayAfterTheRunStartsEvenIfPausedThen) {
    // While paused the mine only waits, however many updates it gets. One running step arms it,
    // and from then on the delay counts down even if the pause returns: 0.045 outlasts four steps
    // and ends in the fifth.
    CMineAbility* mine = AddMine(true, "0.045", "");
    g_physicsManager.paused = 1;
    for (int i = 0; i < 10; ++i) {
        mine->Update(kStep);
    }
    EXPECT_EQ(mine->mineState, CMineAbility::kWaiting);
    g_physicsManager.paused = 0;
    mine->Update(kStep);
    EXPECT_EQ(mine->mineState, CMineAbility::kArmed);
    g_physicsManager.paused = 1;
    for (int i = 0; i < 4; ++i) {
        mine->Update(kStep);
    }
    EXPECT_EQ(mine->mineState, CMineAbility::kArmed);
    mine->Update(kStep);
    EXPECT_EQ(mine->mineState, CMineAbility::kGone);
    EXPECT_EQ(mine->state, CExplodeAbility::kExploding);
}

TEST_F(MineTest, ASwitchedOffMineGoesOffItsFuseAfterSomethingSteppedOnIt) {
    CMineAbility* mine = AddMine(false, "5", "0.025");
    // Nothing touches the mine during these steps, so it must not trigger by time alone.
    for (int i = 0; i < 20; ++i) {
        mine->Update(kStep);
    }
    EXPECT_NE(mine->mineState, CMineAbility::kTriggered);
    EXPECT_EQ(mine->state, CExplodeAbility::kIdle);
    b2Body* foot = AddBox(0, 15);
    while (mine->mineState != CMineAbility::kTriggered) {
        mine->Update(kStep);
    }
    // The trigger loads the fuse into the same delay field that a switched-on mine counts down, in
    // place of the 5 given as its delay.
    EXPECT_FLOAT_EQ(mine->delay, 0.025f);
    // The countdown has to go on after the foot has left; 0.025 outlasts two steps and ends in the
    // third.
    g_physicsManager.DestroyBody(foot);
    for (int i = 0; i < 2; ++i) {
        mine->Update(kStep);
    }
    EXPECT_EQ(mine->mineState, CMineAbility::kTriggered);
    mine->Update(kStep);
    EXPECT_EQ(mine->mineState, CMineAbility::kGone);
}

// A rocket pointing up with its warhead, a child dynamite, on its nose.
class RocketTest : public AbilitySoundTest {
protected:
    void SetUp() override {
        AbilitySoundTest::SetUp();
        Know({CRocketAbility::kFlightSound, CExplodeAbility::kSound});
    }
    // The child body is there in both cases; unarmed, it merely lacks the dynamite that a rocket
    // needs to explode.
    static CRocketAbility* AddRocket(bool armed) {
        b2Body* body = AbilityTest::AddBox(0, 0);
        b2Body* warhead = AbilityTest::AddBox(0, 15);
        Adopt(body, warhead);
        if (armed) {
            AbilityTest::Attach(warhead, kDynamitAbility, {"", "300"}, 200.0f);
        }
        return dynamic_cast<CRocketAbility*>(AbilityTest::Attach(body, kRocketAbility, {"2"}));
    }
};

TEST_F(RocketTest, TheRocketFliesUntilItsWarheadTouchesSomethingThenItsWarheadExplodes) {
    CRocketAbility* rocket = AddRocket(true);
    b2Body* warhead = rocket->owner->m_children.front();
    // The portal starts far off, so the first update shows plain flight: thrust, upward speed and
    // a running flight sound.
    b2Body* portal = AbilityTest::AddBox(500, 0);
    AbilityTest::Attach(portal, kInTeleportAbility);
    rocket->Update(AbilityTest::kStep);
    EXPECT_FLOAT_EQ(rocket->owner->m_force.y, 100.0f * 2.0f);
    EXPECT_GT(rocket->owner->m_linearVelocity.y, 0.0f);
    EXPECT_NE(rocket->flightChannel, -1);

    // A teleport under the warhead lets it fly on.
    portal->SetCenterPosition({0, 30}, 0.0f);
    // The portal now touches the warhead, and the rocket must stay idle. The second flying step
    // must also reuse the sound channel rather than start another.
    rocket->Update(AbilityTest::kStep);
    EXPECT_EQ(rocket->state, CExplodeAbility::kIdle);
    EXPECT_EQ(Played(CRocketAbility::kFlightSound), 1) << "one looped channel";

    b2Body* wall = AbilityTest::AddBox(5, 30);
    b2Body* near = AbilityTest::AddBox(60, 60);
    // Forces add up from step to step; clearing them leaves the thrust of a single step to compare
    // with below.
    AbilityTest::ClearForces();
    rocket->Update(AbilityTest::kStep);
    const auto* blast = dynamic_cast<CDynamitAbility*>(FindAbility(warhead, kDynamitAbility));
    EXPECT_EQ(blast->state, CExplodeAbility::kExploding);
    EXPECT_EQ(rocket->state, CExplodeAbility::kSpent);
    EXPECT_TRUE(rocket->exploded);
    EXPECT_EQ(rocket->flightChannel, -1);
    EXPECT_EQ(Played(CExplodeAbility::kSound), 1);
    EXPECT_FLOAT_EQ(blast->explosionPoint.y, 15.0f) << "centred on the warhead";
    EXPECT_TRUE(g_physicsManager.IsBodyQueued(wall));
    // From the blast point (0, 15) this body is sqrt(60 * 60 + 45 * 45) = 75 away, well within the
    // warhead's reach of 200.
    EXPECT_TRUE(g_physicsManager.IsBodyQueued(near));
    // The rocket sits inside its own blast, yet it is neither queued nor pushed, only hidden.
    EXPECT_FALSE(g_physicsManager.IsBodyQueued(rocket->owner));
    EXPECT_FLOAT_EQ(rocket->owner->m_force.y, 100.0f * 2.0f) << "only its own thrust, no push";
    EXPECT_EQ(GetBodyEntity(rocket->owner)->hidden, 1);

    // Spent, it neither flies nor goes off again.
    AbilityTest::ClearForces();
    // The wall and the portal still touch the warhead here, so only the spent state keeps it from
    // going off twice.
    rocket->Update(AbilityTest::kStep);
    EXPECT_FLOAT_EQ(rocket->owner->m_force.Length(), 0.0f);
    EXPECT_EQ(Played(CExplodeAbility::kSound), 1);
}

TEST_F(RocketTest, ARocketWithoutWarheadFliesButNeverGoesOff) {
    CRocketAbility* rocket = AddRocket(false);
    // This box touches the warhead's body from the first update on, so contact alone must not end
    // the flight.
    AbilityTest::AddBox(0, 30);
    for (int i = 0; i < 3; ++i) {
        rocket->Update(AbilityTest::kStep);
    }
    EXPECT_EQ(rocket->state, CExplodeAbility::kIdle);
    EXPECT_FALSE(rocket->exploded);
    EXPECT_GT(rocket->owner->m_linearVelocity.y, 0.0f);
    EXPECT_EQ(Played(CExplodeAbility::kSound), 0);
}

}  // namespace
