/*
 * Drives teleport abilities by hand in steps of 0.01 s and checks what happens to the bodies that
 * touch them. A body touching a linked entry fades out there, is moved to the partner's place and
 * fades in under the exit's care; a black hole fades a body in the same way but queues it for
 * destruction. The fixture pairs one entry with one exit, and the tests read the abilities' fading
 * lists, the alpha of the bodies and the count of sounds played.
 */
#include "physics_mode/teleport_abilities.h"

#include <gtest/gtest.h>

#include "ability_fixture.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"

namespace {

// The alpha is the top byte of the 32-bit colour, so 255 is fully opaque and 0 invisible.
uint32_t Alpha(const b2Body* body) {
    return GetBodyEntity(body)->colour >> 24;
}

// An entry at the origin (its trigger of half size 5) paired with an exit at (300, 0); both
// fade in 0.1 s.
class TeleportTest : public AbilitySoundTest {
protected:
    void SetUp() override {
        AbilitySoundTest::SetUp();
        Know({CInTeleportAbility::kSound, CBlackHoleAbility::kSound});
        b2Body* entryBody = AddBody(0, 0, {&trigger});
        b2Body* exitBody = AddBody(300, 0);
        // The bodies are linked both ways before the abilities are attached, and the entry then
        // starts as linked. Attached to a body without a link, as in the test of the idle entry,
        // it starts idle.
        entryBody->m_linker = exitBody;
        exitBody->m_linker = entryBody;
        entry =
            dynamic_cast<CInTeleportAbility*>(AbilityTest::Attach(entryBody, kInTeleportAbility, {"0.1"}));
        exit =
            dynamic_cast<COutTeleportAbility*>(AbilityTest::Attach(exitBody, kOutTeleportAbility, {"0.1"}));
    }
    // The entry is updated before the exit, so a body handed over in a step can begin its fade-in
    // within that same step. A given ability takes the place of the fixture's entry, which then
    // gets no update.
    void Step(int steps, CInTeleportAbility* in = nullptr) const {
        for (int i = 0; i < steps; ++i) {
            (in != nullptr ? in : entry)->Update(AbilityTest::kStep);
            exit->Update(AbilityTest::kStep);
        }
    }

    // Its category is 2 and its mask 1, so it asks only for shapes of category 1. As a member it
    // is already built when SetUp passes its address to AddBody.
    b2BoxDef trigger = [] {
        b2BoxDef box = Box(5.0f, 5.0f);
        box.categoryBits = 2;
        box.maskBits = 1;
        return box;
    }();
    CInTeleportAbility* entry = nullptr;
    COutTeleportAbility* exit = nullptr;
};

TEST_F(TeleportTest, ABodyFadesOutAtTheEntryAndInAtTheExit) {
    ASSERT_EQ(entry->state, CBaseTeleportAbility::kLinked);
    b2Body* body = AbilityTest::AddBox(0, 12);
    body->m_angularVelocity = 2.0f;
    Step(5);
    EXPECT_NEAR(entry->fadingBodies.at(body), 0.05f, 1e-6f) << "touching on does not restart the fade";
    EXPECT_EQ(body->m_angularVelocity, 0.0f);
    // Half of the 0.1 s has passed: 255 * 0.5 = 127.5, cut to 127.
    EXPECT_EQ(Alpha(body), 127u);
    EXPECT_EQ(Played(CInTeleportAbility::kSound), 1);

    // Ten steps of 0.01 leave a few billionths of the 0.1 s: it goes at the eleventh.
    Step(6);
    EXPECT_TRUE(entry->fadingBodies.empty());
    EXPECT_FLOAT_EQ(body->m_position.x, 300.0f);
    EXPECT_FLOAT_EQ(body->m_position.y, 0.0f);
    EXPECT_EQ(exit->received, 1);
    EXPECT_EQ(exit->WorkCount(), 1);
    // The exit has had at most one step of the fade-in, about 255 * 0.1 = 25, hence a bound a
    // little above that instead of zero.
    EXPECT_LT(Alpha(body), 30u) << "it arrives faded out";
    Step(10);
    EXPECT_EQ(Alpha(body), 255u);
    EXPECT_TRUE(exit->fadingBodies.empty());
    EXPECT_EQ(Played(CInTeleportAbility::kSound), 1);

    // A new body touching the entry sounds again; with the physics paused nothing fades.
    b2Body* second = AbilityTest::AddBox(0, -12);
    g_physicsManager.paused = 1;
    Step(20);
    EXPECT_TRUE(entry->fadingBodies.empty());
    g_physicsManager.paused = 0;
    Step(1);
    EXPECT_TRUE(entry->fadingBodies.contains(second));
    EXPECT_EQ(Played(CInTeleportAbility::kSound), 2);
}

// The player links a placed exit to a level's entry: the entry, which had no partner, takes
// bodies in from then on.
TEST_F(TeleportTest, AnExitLinkedToAnIdleEntrySwitchesTheEntryOn) {
    b2Body* entryBody = AddBody(0, 500, {&trigger});
    b2Body* exitBody = AddBody(300, 500);
    auto* idleEntry =
        dynamic_cast<CInTeleportAbility*>(AbilityTest::Attach(entryBody, kInTeleportAbility, {"0.1"}));
    auto* placedExit =
        dynamic_cast<COutTeleportAbility*>(AbilityTest::Attach(exitBody, kOutTeleportAbility, {"0.1"}));
    ASSERT_EQ(idleEntry->state, CBaseTeleportAbility::kIdle);
    // The candidate is set directly, in place of a pick by the player, and EndLink then makes the
    // link.
    placedExit->candidate = entryBody;
    placedExit->EndLink();
    EXPECT_EQ(idleEntry->partner, exitBody);
    EXPECT_EQ(idleEntry->state, CBaseTeleportAbility::kLinked);

    b2Body* body = AbilityTest::AddBox(0, 512);
    // Step would update the fixture's own exit, so this pair is driven here. Twelve steps are one
    // more than the eleven that a fade of 0.1 s takes.
    for (int i = 0; i < 12; ++i) {
        idleEntry->Update(AbilityTest::kStep);
        placedExit->Update(AbilityTest::kStep);
    }
    EXPECT_FLOAT_EQ(body->m_position.x, 300.0f);
    EXPECT_EQ(placedExit->received, 1);
}

TEST_F(TeleportTest, AWagonCarriesWhatTouchesItAndANameThatOnlyBeginsSoDoesNot) {
    for (const char* type : {"vagon", "vagon2"}) {
        SCOPED_TRACE(type);
        b2Body* wagon = AbilityTest::AddBox(0, 0);
        wagon->m_typeName = type;
        b2Body* load = AbilityTest::AddBox(0, 19);
        Step(11);
        const bool carried = std::string(type) == "vagon";
        EXPECT_FLOAT_EQ(wagon->m_position.x, 300.0f);
        EXPECT_FLOAT_EQ(load->m_position.x, carried ? 300.0f : 0.0f);
        // Both bodies are removed, the queue is emptied and ten more steps run, so the next type
        // starts without the boxes of the last one.
        g_physicsManager.DestroyBody(wagon);
        g_physicsManager.DestroyBody(load);
        g_physicsManager.DestroyQueuedBodies();
        Step(10);
    }
}

TEST_F(TeleportTest, TheBlackHoleSwallowsWhatTouchesItWithoutPartnerButNoEntryTakesItIn) {
    b2Body* holeBody = AddBody(0, 100, {&trigger});
    auto* hole = dynamic_cast<CBlackHoleAbility*>(AbilityTest::Attach(holeBody, kBlackHoleAbility, {"0.05"}));
    ASSERT_NE(hole, nullptr);
    b2Body* body = AbilityTest::AddBox(0, 112);
    // The hole's trigger now overlaps the entry's: both have half size 5 and their centres are 8
    // apart, less than 10. One update would be enough to take in an ordinary touching body, as the
    // second box of the first test shows.
    holeBody->SetCenterPosition({0, 8}, 0.0f);
    entry->Update(AbilityTest::kStep);
    EXPECT_FALSE(entry->fadingBodies.contains(holeBody)) << "an entry does not take a black hole in";
    holeBody->SetCenterPosition({0, 100}, 0.0f);
    g_physicsManager.paused = 1;
    Step(10, hole);
    EXPECT_FALSE(g_physicsManager.IsBodyQueued(body));
    g_physicsManager.paused = 0;
    // Five steps of 0.01 use up the hole's 0.05 s, and the body is queued instead of being moved
    // to another place.
    Step(5, hole);
    EXPECT_TRUE(g_physicsManager.IsBodyQueued(body));
    EXPECT_EQ(Played(CBlackHoleAbility::kSound), 1);
    EXPECT_EQ(Alpha(body), 0u);
}

}  // namespace
