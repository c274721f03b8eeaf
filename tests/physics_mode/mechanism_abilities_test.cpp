#include "physics_mode/mechanism_abilities.h"

#include <gtest/gtest.h>

#include <memory>

#include "ability_fixture.h"
#include "core/engine/vector.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "mode_fixture.h"
#include "physics/joints/revolute_joint.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/level_scoring.h"
#include "physics_mode/object_library.h"
#include "services/cursor_manager.h"
#include "services/media/approach.h"

namespace {

// A static body whose only shape is a zone of half size 5 at (x, y) with the mask bits.
b2BoxDef Zone(float x, float y, uint16_t mask) {
    b2BoxDef zone = ManagedWorld::Box(5.0f, 5.0f);
    zone.localPosition = {x, y};
    zone.maskBits = mask;
    return zone;
}

class LeverTest : public AbilitySoundTest {
protected:
    void SetUp() override {
        AbilitySoundTest::SetUp();
        Know({CLeverAbility::kSound});
        presser = AddBody(500, 500, {&pressShape});
    }
    void PressAt(float x, float y, CBaseAbility* ability, int steps = 3) const {
        presser->SetCenterPosition({x, y}, 0.0f);
        for (int i = 0; i < steps; ++i) {
            ability->Update(AbilityTest::kStep);
        }
    }

    b2BoxDef pressShape = Box(3.0f, 3.0f);
    b2Body* presser = nullptr;
};

// Off zone on the left, on zone on the right; the partner's tree follows the lever's.
TEST_F(LeverTest, EachPressSwitchesOnceWithOneSoundAndTheSwitchPoints) {
    const b2BoxDef off = Zone(-20, 0, 10);
    const b2BoxDef on = Zone(20, 0, 11);
    b2Body* lever = AddBody(0, 0, {&off, &on});
    b2Body* partner = AbilityTest::AddBox(0, 200);
    b2Body* partnerChild = AbilityTest::AddBox(0, 300);
    Adopt(partner, partnerChild);
    lever->m_linker = partner;
    CBaseAbility* ability = AbilityTest::Attach(lever, kLeverAbility);

    const struct {
        float x;
        bool enabled;
        int sounds;
    } presses[] = {
        {-20, false, 1}, {500, false, 1}, {20, true, 2},
        {20, true, 2},   {-20, true, 2},  // straight from one zone to the other: still latched
        {500, true, 2},  {-20, false, 3},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(::testing::Message() << "pressed at " << press.x << ", " << press.sounds << " sounds");
        PressAt(press.x, 0, ability);
        EXPECT_EQ(lever->m_enable, press.enabled);
        EXPECT_EQ(partner->m_enable, press.enabled);
        EXPECT_EQ(partnerChild->m_enable, press.enabled);
        EXPECT_EQ(Played(CLeverAbility::kSound), press.sounds);
        EXPECT_EQ(g_levelProgress.counter, press.sounds * 400);
    }

    // The partner gone, the lever still switches itself.
    g_physicsManager.DestroyBody(partner);
    g_physicsManager.DestroyQueuedBodies();
    PressAt(500, 500, ability);
    PressAt(20, 0, ability);
    EXPECT_TRUE(lever->m_enable);
}

TEST_F(LeverTest, AnOffZoneAloneSwitchesOffOnceAndNothingHappensWhilePaused) {
    const b2BoxDef off = Zone(0, 0, 10);
    b2Body* lever = AddBody(0, 0, {&off});
    CBaseAbility* ability = AbilityTest::Attach(lever, kLeverAbility);
    g_physicsManager.paused = 1;
    PressAt(0, 0, ability);
    EXPECT_TRUE(lever->m_enable);
    g_physicsManager.paused = 0;
    for (const float x : {0.0f, 500.0f, 0.0f}) {
        PressAt(x, 0, ability);
    }
    EXPECT_FALSE(lever->m_enable);
    EXPECT_EQ(Played(CLeverAbility::kSound), 1);

    // Without an off zone a lever does nothing at all.
    const b2BoxDef onOnly = Zone(0, 0, 11);
    b2Body* other = AddBody(0, 100, {&onOnly});
    other->m_enable = false;
    CBaseAbility* idle = AbilityTest::Attach(other, kLeverAbility);
    PressAt(0, 100, idle);
    EXPECT_FALSE(other->m_enable);
}

class SwitcherTest : public AbilityTest {
protected:
    void Hold(bool pressed, float seconds) {
        presser->SetCenterPosition(pressed ? b2Vec2{0, 0} : b2Vec2{500, 500}, 0.0f);
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) {
            switcher->Update(kStep);
        }
    }
    void SetUp() override {
        AbilityTest::SetUp();
        g_levelProgress.Reset();
        presser = AddBody(500, 500, {&pressShape});
        body = AddBody(0, 0, {&zone});
        body->m_enable = false;
        switcher = AttachAs<CSwitcherAbility>(body, kSwitcherAbility);
    }

    b2BoxDef pressShape = Box(3.0f, 3.0f);
    b2BoxDef zone = Zone(0, 0, 10);
    b2Body* presser = nullptr;
    b2Body* body = nullptr;
    CSwitcherAbility* switcher = nullptr;
};

TEST_F(SwitcherTest, APressWhileOnSwitchesOffAtTheFirstReleaseAfterTheHoldTime) {
    Hold(true, 0.05f);
    EXPECT_TRUE(body->m_enable);
    EXPECT_EQ(g_levelProgress.counter, 400);
    Hold(false, 0.05f);
    EXPECT_TRUE(body->m_enable) << "a release alone keeps it on";

    // Pressed again and let go at once: still on until the hold time has run out.
    Hold(true, 0.05f);
    Hold(false, 0.3f);
    EXPECT_TRUE(body->m_enable);
    EXPECT_EQ(switcher->timing, 1);
    Hold(false, 0.1f);
    EXPECT_FALSE(body->m_enable);
    EXPECT_EQ(switcher->timing, 0);
    EXPECT_EQ(g_levelProgress.counter, 800);

    // Held past the hold time, it goes off at the release.
    Hold(true, 0.05f);
    Hold(false, 0.05f);
    Hold(true, 0.05f);
    Hold(true, 0.6f);
    EXPECT_TRUE(body->m_enable);
    Hold(false, kStep);
    EXPECT_FALSE(body->m_enable);
}

// The editor's link mode under a scripted mouse: BeginLink every frame, EndLink on the click.
class LeverLinkTest : public AbilityTest {
protected:
    std::string InputScript() const override { return "1 move 200 100\n3 click 200 100\n"; }
};

// A lever or switch takes any body as its partner and names it alone: the partner's own link
// is left as it was, and the cursor stays the link cursor.
TEST_F(LeverLinkTest, ALeverLinksToAnyBodyOneWay) {
    b2Body* plain = AddBox(200, 100);
    b2Body* other = AddBox(400, 400);
    plain->m_linker = other;
    auto* lever = AttachAs<CLeverAbility>(AddBox(100, 100), kSwitcherAbility);
    ASSERT_NE(lever, nullptr);
    Frames(3, [lever](float) {
        if (g_hge->Input_KeyDown(HGEK_LBUTTON)) {
            lever->EndLink();
        } else {
            lever->BeginLink();
        }
    });
    EXPECT_EQ(lever->partner, plain);
    EXPECT_EQ(lever->candidate, nullptr);
    EXPECT_EQ(lever->owner->m_linker, plain);
    EXPECT_EQ(plain->m_linker, other);
    EXPECT_EQ(g_cursorManager.kind, 3);
}

class PinionTest : public AbilityTest {
protected:
    // A dynamic box turning on a revolute joint about its centre, with a strong motor.
    static CPinionAbility* AddPinion(float x, b2Body* linkedTo, const std::string& speed = "3") {
        b2Body* body = AddBox(x, 0);
        body->m_linker = linkedTo;
        b2RevoluteJointDef def;
        def.body1 = g_physicsManager.groundBody;
        def.body2 = body;
        def.anchorPoint = body->m_position;
        def.motorTorque = 1.0e9f;
        CreateJointWithEntity(&def);
        return AttachAs<CPinionAbility>(body, kPinionAbility, {speed});
    }
    static void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            UpdatePhysicsWorld(kStep);
        }
    }
};

TEST_F(PinionTest, ASwitchedOnPinionTurnsByItsMotorAndItsPartnerFollowsWhileOff) {
    CPinionAbility* driving = AddPinion(0, nullptr);
    CPinionAbility* driven = AddPinion(100, driving->owner);
    driving->partner = driven->owner;
    driving->owner->m_linker = driven->owner;
    driven->owner->m_enable = false;
    Run(30);
    EXPECT_NEAR(driving->owner->m_angularVelocity, 3.0f, 0.01f);
    EXPECT_GT(driving->owner->m_rotation, 0.5f);
    EXPECT_FLOAT_EQ(driven->owner->m_rotation, driving->owner->m_rotation);
    EXPECT_FLOAT_EQ(driven->owner->m_angularVelocity, driving->owner->m_angularVelocity);
    EXPECT_TRUE(driving->moving);
}

// The pinion wakes its body every step, and only that: the frozen and static flags stay, so
// a frozen pinion is not solved again.
TEST_F(PinionTest, WakingKeepsTheFrozenAndStaticFlags) {
    CPinionAbility* pinion = AddPinion(0, nullptr);
    b2Body* body = pinion->owner;
    body->m_flags |= b2Body::e_sleepFlag | b2Body::e_frozenFlag | b2Body::e_staticFlag;
    body->m_sleepTime = 2.0f;
    pinion->Update(kStep);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_EQ(body->m_sleepTime, 0.0f);
    EXPECT_TRUE(body->IsFrozen());
    EXPECT_TRUE(body->IsStatic());
}

// The belt's angle toward the partner is a developer's readout in the physics screen's
// "debug" text, written as the body draws.
TEST_F(PinionTest, TheBeltWritesItsAngleIntoTheDebugText) {
    auto made = std::make_unique<CText>();
    made->SetName("debug");
    auto* debug = static_cast<CText*>(g_guiManager.layers[kPhysicsLayer].Add(std::move(made)));
    CPinionAbility* driving = AddPinion(0, nullptr);
    CPinionAbility* driven = AddPinion(100, driving->owner);
    driven->owner->m_position.y = 100.0f;
    driving->partner = driven->owner;
    GetBodyEntity(driving->owner)->Draw();
    EXPECT_EQ(debug->text, L"AngleL: " + std::to_wstring(VectorAngle(100.0f, 100.0f)));
    g_guiManager.layers[kPhysicsLayer].Clear(true);
}

class ConveyorTest : public AbilityTest {
protected:
    CConveyerAbility* AddConveyor(const std::string& angle, const std::string& factor, int pinions = 2) {
        b2Body* body = AddBody(0, 0, {&belt});
        for (int i = 0; i < pinions; ++i) {
            b2Body* roller = AddBox(-60.0f + 120.0f * static_cast<float>(i), -100);
            Attach(roller, kPinionAbility, {"1"});
            Adopt(body, roller);
        }
        return AttachAs<CConveyerAbility>(body, kConveyorAbility, {angle, "", "", factor});
    }

    b2BoxDef belt = [] {
        b2BoxDef box = Box(50.0f, 5.0f);
        box.categoryBits = 2;
        return box;
    }();
};

TEST_F(ConveyorTest, ABodyOnTheBeltMovesOneUnitAStepAlongTheBeltAngle) {
    const struct {
        const char* angle;
        int pinions;
        bool on;
        b2Vec2 moved;
    } cases[] = {
        {"0", 2, true, {1, 0}},
        {"1.5707964", 2, true, {0, 1}},
        {"0", 2, false, {0, 0}},
        {"0", 1, true, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "angle " << c.angle << ", " << c.pinions << " pinions, on " << c.on);
        CConveyerAbility* conveyor = AddConveyor(c.angle, "1", c.pinions);
        conveyor->owner->m_enable = c.on;
        b2Body* load = AddBox(0, 12);
        load->m_flags |= b2Body::e_sleepFlag;
        conveyor->Update(kStep);
        EXPECT_NEAR(load->m_position.x, c.moved.x, 1e-4f);
        EXPECT_NEAR(load->m_position.y, 12.0f + c.moved.y, 1e-4f);
        const bool carried = c.moved.x != 0.0f || c.moved.y != 0.0f;
        EXPECT_EQ(load->IsSleeping(), !carried) << "a carried body is woken, so it falls past the belt's end";
        g_physicsManager.DestroyBody(conveyor->owner);
        g_physicsManager.DestroyBody(load);
        g_physicsManager.DestroyQueuedBodies();
    }
}

// The chain's template: small links 20 apart, joined link to link and to what lies under the
// ends by revolute joints.
std::string ChainBody(const std::string& spacing) {
    using P = PhysicsModeTest;
    constexpr unsigned kNone = 0xFFFFFFFF;
    return P::Body("chain",
                   "<entity><abilities size=\"1\"><ability><name>EOA_ChainAbility</name><param2>" + spacing +
                       "</param2></ability></abilities></entity>" + P::Shapes(P::Square(0, 0)) +
                       "<joints size=\"2\">" + P::RevoluteJoint(kNone, kNone) +
                       P::RevoluteJoint(kNone, kNone) + "</joints>",
                   1, 0, 0, 1.0f);
}

int JointsBetween(const b2Body* a, const b2Body* b) {
    int count = 0;
    for (const b2JointNode* node = a->m_jointList; node != nullptr; node = node->next) {
        count += node->other == b ? 1 : 0;
    }
    return count;
}

// Taken out at (100, 100) with the button up, laid to the click at (200, 100).
class ChainTest : public AbilityTest {
protected:
    std::string InputScript() const override { return "1 move 100 100\n5 click 200 100\n"; }

    CChainAbility* LayChain(const std::string& spacing) {
        PhysicsModeTest::ListBodies({{"chain", ChainBody(spacing)}});
        g_physObjectLibrary->LoadTemplates("list.xml");
        b2Body* body = g_physObjectLibrary->CreateBodyByName("chain", 0, 0, true, false);
        auto* chain = dynamic_cast<CChainAbility*>(FindAbility(body, kChainAbility));
        if (chain == nullptr) {
            return nullptr;
        }
        int frame = 0;
        Frames(8, [chain, &frame](float) {
            if (++frame == 1) {
                chain->StartLaying();
                EXPECT_EQ(chain->state, CChainAbility::kLaying);
            }
            chain->Update(kStep);
        });
        return chain;
    }

    b2BoxDef anchorShape = Box(5.0f, 5.0f);
    // The links after the owner, in order.
    static std::vector<b2Body*> Links(const b2Body* owner) {
        std::vector<b2Body*> links;
        for (const b2Body* previous = owner; previous != nullptr;) {
            const b2Body* next = nullptr;
            for (b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr;
                 body = body->m_next) {
                if (body->m_parent == previous) {
                    links.push_back(body);
                    next = body;
                }
            }
            previous = next;
        }
        return links;
    }
};

TEST_F(ChainTest, TheChainIsLaidBetweenTheTwoPointsAndAttachedToWhatLiesUnderItsEnds) {
    b2Body* start = AddBody(100, 100, {&anchorShape});
    b2Body* end = AddBody(200, 100, {&anchorShape});
    CChainAbility* chain = LayChain("20");
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->state, CChainAbility::kIdle);
    EXPECT_TRUE(chain->points.empty());
    EXPECT_FLOAT_EQ(chain->owner->m_position.x, 100.0f);
    const std::vector<b2Body*> links = Links(chain->owner);
    ASSERT_EQ(links.size(), 5u);
    // The step is the spacing along the segment, through the fast inverse square root.
    const float step = 100.0f * InvSqrt(100.0f * 100.0f) * 20.0f;
    for (size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(links[i]->m_position.x, 100.0f + step * static_cast<float>(i + 1), 0.01f);
        EXPECT_EQ(JointsBetween(links[i], links[i]->m_parent), 1);
        EXPECT_NE(FindAbility(links[i], kChainAbility), nullptr);
    }
    EXPECT_EQ(JointsBetween(chain->owner, start), 1);
    EXPECT_EQ(JointsBetween(links.back(), end), 1);

    // Taking any link back takes the whole chain.
    chain->OnRemove();
    FindAbility(links[2], kChainAbility)->OnRemove();
    EXPECT_TRUE(g_physicsManager.IsBodyQueued(chain->owner));
    for (b2Body* link : links) {
        EXPECT_TRUE(g_physicsManager.IsBodyQueued(link));
    }
    EXPECT_FALSE(g_physicsManager.IsBodyQueued(start));
}

TEST_F(ChainTest, WithNothingUnderItsEndsItHangsFree) {
    CChainAbility* chain = LayChain("20");
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(Links(chain->owner).size(), 5u);
    EXPECT_EQ(JointsBetween(chain->owner, Links(chain->owner)[0]), 1);
    EXPECT_EQ(chain->owner->m_jointList->next, nullptr) << "its one joint is to the next link";
}

// Spacing 0 would need endless links (and divide by 0): the chain gets none, and its end still
// moves to where the laying started.
TEST_F(ChainTest, AChainWithoutSpacingBuildsNoLinks) {
    CChainAbility* chain = LayChain("0");
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(Links(chain->owner).empty());
    EXPECT_FLOAT_EQ(chain->owner->m_position.x, 100.0f);
    EXPECT_FLOAT_EQ(chain->owner->m_position.y, 100.0f);
    EXPECT_EQ(chain->state, CChainAbility::kIdle);
    EXPECT_TRUE(chain->points.empty());
}

}  // namespace
