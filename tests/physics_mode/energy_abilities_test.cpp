/*
 * Checks how power reaches a body and how a cable is plugged in the editor. A transformer and a
 * socket find each other through the m_linker of their bodies; the transformer's update hands the
 * power on and the socket's own update turns it into the enable flag of its body, so the order of
 * the two updates decides what a test sees. An engine takes power through SetPowered and uses it
 * up in its next update. The cable test runs scripted mouse frames instead and follows the link
 * until both m_linker fields are set.
 */
#include "physics_mode/energy_abilities.h"

#include <gtest/gtest.h>

#include "ability_fixture.h"
#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/mechanism_abilities.h"
#include "physics_mode/object_library.h"

namespace {

// A transformer at the origin plugged into a socket at (200, 0).
class EnergyTest : public AbilitySoundTest {
protected:
    void SetUp() override {
        AbilitySoundTest::SetUp();
        Know({CEnergyDependenceAbility::kSound});
        b2Body* socketBody = AbilityTest::AddBox(200, 0);
        b2Body* transformerBody = AbilityTest::AddBox(0, 0);
        // Both ends are linked before the abilities are attached, so the transformer comes up
        // plugged without a single step, as the first test asserts.
        transformerBody->m_linker = socketBody;
        socketBody->m_linker = transformerBody;
        socket = dynamic_cast<CSocketAbility*>(AbilityTest::Attach(socketBody, kSocketAbility));
        transformer =
            dynamic_cast<CTransformerAbility*>(AbilityTest::Attach(transformerBody, kTransformerAbility));
    }
    // The transformer goes first, so the power it hands on is there when the socket is updated in
    // the same step.
    void Step(int steps) const {
        for (int i = 0; i < steps; ++i) {
            transformer->Update(AbilityTest::kStep);
            socket->Update(AbilityTest::kStep);
        }
    }

    CSocketAbility* socket = nullptr;
    CTransformerAbility* transformer = nullptr;
};

TEST_F(EnergyTest, TheSocketsBodyFollowsTheTransformersAndTheSoundPlaysOncePerSwitchOn) {
    ASSERT_EQ(transformer->state, CTransformerAbility::kPlugged);
    // Starting from a switched-off socket, the ten steps hold exactly one switch-on: the sound
    // follows the change, not each powered step.
    socket->owner->m_enable = false;
    Step(10);
    EXPECT_TRUE(socket->owner->m_enable);
    EXPECT_EQ(Played(CEnergyDependenceAbility::kSound), 1);

    transformer->owner->m_enable = false;
    transformer->Update(AbilityTest::kStep);
    EXPECT_TRUE(socket->owner->m_enable) << "until the socket's next update";
    socket->Update(AbilityTest::kStep);
    EXPECT_FALSE(socket->owner->m_enable);
    Step(5);
    EXPECT_FALSE(socket->owner->m_enable);

    transformer->owner->m_enable = true;
    g_physicsManager.paused = 1;
    Step(5);
    EXPECT_TRUE(socket->owner->m_enable) << "power flows while paused too";
    EXPECT_EQ(Played(CEnergyDependenceAbility::kSound), 2);
}

TEST_F(EnergyTest, AnEngineDrivesItsFirstPinionChildOnlyWhilePoweredEachStep) {
    b2Body* engineBody = AbilityTest::AddBox(0, 200);
    b2Body* plain = AbilityTest::AddBox(0, 300);
    b2Body* pinionBody = AbilityTest::AddBox(50, 200);
    // The plain body is adopted first, so the engine has to pass over a child without a pinion to
    // reach the one it drives.
    Adopt(engineBody, plain);
    Adopt(engineBody, pinionBody);
    auto* pinion = dynamic_cast<CPinionAbility*>(AbilityTest::Attach(pinionBody, kPinionAbility, {"1"}));
    auto* engine = dynamic_cast<CEngineAbility*>(AbilityTest::Attach(engineBody, kEngineAbility, {"7"}));
    // Asleep, so the engine has to wake the pinion's body as well as enable it.
    pinionBody->m_flags |= b2Body::e_sleepFlag;

    engine->SetPowered(true);
    engine->Update(AbilityTest::kStep);
    // 7 is the engine's own parameter and replaces the 1 the pinion was attached with.
    EXPECT_EQ(pinion->speed, 7.0f);
    EXPECT_TRUE(pinionBody->m_enable);
    EXPECT_FALSE(pinionBody->IsSleeping());
    EXPECT_FALSE(engine->powered) << "power lasts one step";
    // No SetPowered call comes before this update, so the engine finds its power used up and
    // switches the pinion's body off.
    engine->Update(AbilityTest::kStep);
    EXPECT_FALSE(pinionBody->m_enable);

    // Without a pinion child the engine only forgets its power.
    auto* idle = dynamic_cast<CEngineAbility*>(AbilityTest::Attach(plain, kEngineAbility, {"7"}));
    idle->SetPowered(true);
    idle->Update(AbilityTest::kStep);
    EXPECT_FALSE(idle->powered);
    // One sound for each of the two engines switched on; the fixture's transformer and socket are
    // not stepped in this test.
    EXPECT_EQ(Played(CEnergyDependenceAbility::kSound), 2);
}

// The editor's link mode under a scripted mouse: BeginLink every frame, EndLink on a click.
class CableTest : public AbilityTest {
protected:
    // A script line starts with its frame: the click of frame 3 lands on the plain body at 100,
    // that of frame 7 on the socket at 200.
    std::string InputScript() const override {
        return "1 move 100 0\n3 click 100 0\n5 move 200 0\n7 click 200 0\n";
    }
    void SetUp() override {
        AbilityTest::SetUp();
        Files()["white.png"] = Png(8, 8);
        Files()["i.res"] = R"(Texture t { filename = "white.png" }
            Sprite cable { texture = t rect = 0,0,8,8 }
            Sprite loose { texture = t rect = 0,0,8,8 }
            Sprite plugged { texture = t rect = 0,0,4,4 })";
        g_physObjectLibrary->LoadResources("i.res");
    }
};

TEST_F(CableTest, TheCablePlugsIntoASocketOnlyAndShowsItsPlugAtTheMouseLessTheSlack) {
    b2Body* plain = AddBox(100, 0);
    b2Body* socketBody = AddBox(200, 0);
    Attach(socketBody, kSocketAbility);
    auto* transformer = AttachAs<CTransformerAbility>(AddBox(0, 0), kTransformerAbility,
                                                      {"cable", "loose", "", "plugged", "", "20"});
    int frame = 0;
    Frames(7, [&](float) {
        ++frame;
        if (!g_hge->Input_KeyDown(HGEK_LBUTTON)) {
            transformer->BeginLink();
        } else {
            transformer->EndLink();
        }
        transformer->Draw();
        // A failed ASSERT in here leaves only the lambda, so the remaining frames still run.
        if (frame == 2 || frame == 6) {
            // Over a body that takes no cable, then over the socket before the click.
            ASSERT_EQ(transformer->spriteQueue.size(), 2u);
            const PhysicsSpriteRecord& cable = transformer->spriteQueue[0];
            const PhysicsSpriteRecord& plug = transformer->spriteQueue[1];
            // Loose, the plug stays the slack short of the mouse, 100 - 20 = 80; over the socket
            // the cable spans the full 200.
            const float length = frame == 2 ? 100.0f - 20.0f : 200.0f;
            EXPECT_NEAR(cable.textureWidth, length, 0.1f);
            EXPECT_EQ(plug.sprite,
                      g_physObjectLibrary->resources->GetSprite(frame == 2 ? "loose" : "plugged"));
        }
        if (frame == 3) {
            EXPECT_EQ(transformer->partner, nullptr) << "a body without socket is refused";
            EXPECT_EQ(plain->m_linker, nullptr);
        }
    });
    // Linking sets both bodies, the same state that EnergyTest builds by hand.
    EXPECT_EQ(transformer->partner, socketBody);
    EXPECT_EQ(transformer->owner->m_linker, socketBody);
    EXPECT_EQ(socketBody->m_linker, transformer->owner);
    EXPECT_EQ(transformer->state, CTransformerAbility::kPlugged);
}

}  // namespace
