/*
 * Checks abilities from their XML parameters to their effect in a running world. The first tests
 * cover parameter reading and the factory, the next the services of the base class: detonating
 * others, animation handles and draw queues. The link tests then drive BeginLink and EndLink with
 * scripted mouse input. The last group loads the sample's instruments and steps the world, so that
 * abilities act on each other's bodies.
 */
#include "physics_mode/ability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ability_fixture.h"
#include "core/engine/particle_system.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "mode_fixture.h"
#include "physics_mode/beam_abilities.h"
#include "physics_mode/energy_abilities.h"
#include "physics_mode/entity.h"
#include "physics_mode/force_abilities.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"
#include "physics_mode/teleport_abilities.h"
#include "services/cursor_manager.h"
#include "services/media/sprite_effects.h"

namespace {

// Headless, so the engine's log lines reach the captured error stream.
class AbilityParamsTest : public AbilityTest {
protected:
    using P = PhysicsModeTest;
};

// The abilities mix good values with infinities and NaN in two kinds of places: the numbered
// params, kept as texts, and the float members max_radius_effect, DX and DY. A bad value must read
// 0 without harming its neighbours, as in the fan, where param3 still gives 12.5.
TEST_F(AbilityParamsTest, EachKindReadsItsParametersAndANonFiniteOneReadsZeroWithALogLine) {
    const std::string abilities =
        "<entity><abilities size=\"3\">"
        "<ability><name>EOA_FanAbility</name><param1>inf</param1><param2>nan</param2><param3>12.5</param3></"
        "ability>"
        "<ability><name>EOA_MagnetAbility</name><max_radius_effect>80</max_radius_effect><param1>-INFINITY</"
        "param1>"
        "<DX>3</DX><DY>-4</DY></ability>"
        "<ability><name>EOA_LazerAbility</name><max_radius_effect>inf</max_radius_effect><param3>0.75</"
        "param3>"
        "<param6>1</param6><DX>nan</DX><DY>2</DY></ability>"
        "</abilities></entity>";
    P::ListBodies({{"gadget", P::Body("gadget", abilities + P::Shapes(P::Square(0, 0)))}});
    g_physObjectLibrary->LoadTemplates("list.xml");
    b2Body* gadget = nullptr;
    // The log is captured around the creation alone, not the loading of the templates, so the
    // lines counted below come from making the body.
    const std::vector<std::string> log =
        LogOf([&gadget] { gadget = g_physObjectLibrary->CreateBodyByName("gadget", 0, 0, true, false); });
    ASSERT_NE(gadget, nullptr);
    const CBodyEntity* entity = GetBodyEntity(gadget);
    // Three abilities from the XML and one of kind kBodyAbility, which is added behind them.
    ASSERT_EQ(entity->abilities.size(), 4u);

    const auto* fan = dynamic_cast<const CFanAbility*>(entity->abilities[0].get());
    ASSERT_NE(fan, nullptr);
    EXPECT_EQ(fan->length, 0.0f);
    EXPECT_EQ(fan->halfWidth, 0.0f);
    EXPECT_EQ(fan->power, 12.5f);
    const auto* magnet = dynamic_cast<const CMagnetAbility*>(entity->abilities[1].get());
    ASSERT_NE(magnet, nullptr);
    // The infinite param1 costs the magnet its strength, while its radius and its offset point
    // from DX and DY keep their values.
    EXPECT_EQ(magnet->strength, 0.0f);
    EXPECT_EQ(magnet->maxRadiusEffect, 80.0f);
    EXPECT_EQ(magnet->GetOffsetPoint().x, 3.0f);
    EXPECT_EQ(magnet->GetOffsetPoint().y, -4.0f);
    const auto* laser = dynamic_cast<const CLazerAbility*>(entity->abilities[2].get());
    ASSERT_NE(laser, nullptr);
    // param3 is the cooldown and param6 switches the automatic aim on.
    EXPECT_EQ(laser->cooldown, 0.75f);
    EXPECT_TRUE(laser->autoAim);
    // params counts from 0, so this is param4, which the XML leaves out; the text is its default.
    EXPECT_EQ(laser->params[3], "0.000000");  // the start angle
    EXPECT_EQ(laser->maxRadiusEffect, 0.0f);
    EXPECT_EQ(laser->dx, 0.0f);
    EXPECT_EQ(laser->dy, 2.0f);
    EXPECT_EQ(entity->abilities[3]->kind, kBodyAbility);

    // One line per value that is not finite, naming the kind, the body and the text.
    int lines = 0;
    // Expected are the fan's param1 and param2 and the magnet's param1.
    for (const std::string& line : log) {
        if (line.find("no finite number") != std::string::npos) {
            ++lines;
            EXPECT_NE(line.find("gadget"), std::string::npos) << line;
        }
    }
    // The three texts of the params; "inf" and "nan" in the float members max_radius_effect
    // and DX never reach the ability: the reader takes only decimal numbers and keeps 0.
    EXPECT_EQ(lines, 3);
}

// Asks the factory for a kind and checks the dynamic type of what it makes. The lambdas capture
// nothing, so they fit the plain function pointer in Case.
TEST_F(AbilityParamsTest, TheFactoryMakesEveryKindsClassAndNothingOutsideTheTable) {
    struct Case {
        int kind;
        bool (*is)(const CBaseAbility*);
    };
    const Case cases[] = {
        {kMagnetAbility,
         [](const CBaseAbility* a) { return dynamic_cast<const CMagnetAbility*>(a) != nullptr; }},
        {kLazerAbility,
         [](const CBaseAbility* a) { return dynamic_cast<const CLazerAbility*>(a) != nullptr; }},
        {kMirrorAbility,
         [](const CBaseAbility* a) { return dynamic_cast<const CMirrorAbility*>(a) != nullptr; }},
        {kGravitationAbility,
         [](const CBaseAbility* a) { return dynamic_cast<const CGravitationAbility*>(a) != nullptr; }},
        {kFanAbility, [](const CBaseAbility* a) { return dynamic_cast<const CFanAbility*>(a) != nullptr; }},
        {kAntiGravAbility,
         [](const CBaseAbility* a) { return dynamic_cast<const CAntiGravAbility*>(a) != nullptr; }},
        {kLazerTimerAbility,
         [](const CBaseAbility* a) { return dynamic_cast<const CLazerTimerAbility*>(a) != nullptr; }},
        {kMagnetInfluenceAbility, [](const CBaseAbility* a) { return typeid(*a) == typeid(CBaseAbility); }},
    };
    // The row for kMagnetInfluenceAbility compares typeid because that kind gets the base class
    // itself; a dynamic_cast to CBaseAbility would accept any subclass too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::unique_ptr<CBaseAbility> ability = CreateAbility(c.kind);
        ASSERT_NE(ability, nullptr);
        EXPECT_TRUE(c.is(ability.get()));
    }
    // The nearest values outside the valid range, which runs from 0 to kAbilityKindCount - 1.
    EXPECT_EQ(CreateAbility(-1), nullptr);
    EXPECT_EQ(CreateAbility(kAbilityKindCount), nullptr);
}

class BaseAbilityTest : public AbilityTest {};

// Stands in for an ability that reacts to a detonation and makes the calls countable.
class DetonateCounter : public CBaseAbility {
public:
    void Detonate() override { ++detonations; }
    int detonations = 0;
};

// The ability that calls is skipped, so first stays at 0 while second gets one call. A null body
// is accepted and reaches nobody. The casts hold because Attach hands back the very object it was
// given.
TEST_F(BaseAbilityTest, DetonateOthersReachesEveryOtherAbilityOfTheBody) {
    b2Body* body = AddBox(0, 0);
    auto* first =
        static_cast<DetonateCounter*>(Attach(body, std::make_unique<DetonateCounter>(), kBodyAbility));
    auto* second =
        static_cast<DetonateCounter*>(Attach(body, std::make_unique<DetonateCounter>(), kBodyAbility));
    first->DetonateOthers(body);
    EXPECT_EQ(first->detonations, 0);
    EXPECT_EQ(second->detonations, 1);
    first->DetonateOthers(nullptr);
    EXPECT_EQ(second->detonations, 1);
}

// A failed AddAnimation returns -1, and callers may pass that on without checking. With no
// animation added, 0 and 7 are unknown handles too. The getters must return false and leave the
// caller's variables as they were.
TEST_F(BaseAbilityTest, AnimationHandlesOfMinusOneOrUnknownDoNothing) {
    CBaseAbility* ability = Attach(AddBox(0, 0), kBodyAbility);
    EXPECT_EQ(ability->AddAnimation(nullptr), -1);
    EXPECT_EQ(ability->AddAnimation(""), -1);
    EXPECT_EQ(ability->AddAnimation("no_such_animation"), -1);
    EXPECT_TRUE(ability->animations.empty());
    for (const int handle : {-1, 0, 7}) {
        SCOPED_TRACE(handle);
        float x = 1.0f, y = 2.0f, w = 3.0f, h = 4.0f;
        EXPECT_FALSE(ability->PlayAnimation(handle, true));
        ability->StopAnimation(handle);
        ability->UpdateAnimation(handle, 0.5f);
        EXPECT_FALSE(ability->GetAnimationRect(handle, &x, &y, &w, &h));
        ability->SetAnimationRect(handle, 0, 0, 1, 1);
        EXPECT_FALSE(ability->GetAnimationHotSpot(handle, &x, &y));
        ability->SetAnimationHotSpot(handle, 0, 0);
        ability->SetAnimationFlag(handle, 0);
        ability->DrawAnimation(handle, 0, 0, 0);
        EXPECT_EQ(x, 1.0f);
        EXPECT_EQ(w, 3.0f);
    }
    // DrawAnimation was called with all three handles and must not have queued anything.
    EXPECT_TRUE(ability->animationQueue.empty());
}

// A recording made while paused is empty: the drawing still happens, the queues stay empty.
TEST_F(BaseAbilityTest, DrawingQueuesNothingWhilePausedAndDrawEmptiesTheQueues) {
    // An 8 by 8 image and a resource script naming a sprite on it; this is where the texture width
    // of 8 checked below comes from.
    Files()["white.png"] = Png(8, 8);
    Files()["i.res"] = R"(Texture t { filename = "white.png" }
        Sprite white { texture = t rect = 0,0,8,8 })";
    g_physObjectLibrary->LoadResources("i.res");
    CBaseAbility* ability = Attach(AddBox(0, 0), kBodyAbility);
    CSpriteEffect effect(g_physObjectLibrary->resources->GetSprite("white"));
    ASSERT_NE(effect.sprite, nullptr);
    hgeParticleSystem particles("none.psi", nullptr);
    // Paused comes first on purpose: the queues are not emptied between the passes, so an entry
    // from a running pass would still be there in a paused one. The null calls add nothing in
    // either pass, which leaves one entry per queue at the end.
    for (const uint8_t paused : {1, 0}) {
        SCOPED_TRACE(paused);
        g_physicsManager.paused = paused;
        ability->DrawSprite(&effect, 5, 6, 0.5f);
        ability->DrawParticles(&particles);
        ability->DrawSprite(nullptr, 5, 6, 0.5f);
        ability->DrawParticles(nullptr);
        EXPECT_EQ(ability->spriteQueue.size(), paused ? 0u : 1u);
        EXPECT_EQ(ability->particleQueue.size(), paused ? 0u : 1u);
    }
    EXPECT_EQ(ability->spriteQueue[0].x, 5.0f);
    EXPECT_EQ(ability->spriteQueue[0].rotation, 0.5f);
    EXPECT_EQ(ability->spriteQueue[0].textureWidth, 8.0f);
    // Draw uses the queues up, so an entry is drawn once and has to be queued again for the next
    // frame.
    ability->Draw();
    EXPECT_TRUE(ability->spriteQueue.empty());
    EXPECT_TRUE(ability->particleQueue.empty());

    // A prototype's abilities draw nothing at all.
    ability->owner->m_prototype = true;
    // The mode is still running after the loop's last pass, so the prototype flag alone keeps the
    // queue empty.
    ability->DrawSprite(&effect, 5, 6, 0.5f);
    EXPECT_TRUE(ability->spriteQueue.empty());
}

// The editor's link mode for one ability: BeginLink every frame, EndLink on the frame the
// left button goes down, after which the link mode starts again.
class LinkProtocolTest : public AbilityTest {
protected:
    static constexpr int kLinkers = 19;  // a lever's kind, with the plain link protocol

    // The state right after a click, seen from both sides. A link is stored twice, as the
    // ability's partner and as the body's m_linker, and the two have to agree on either end.
    struct Outcome {
        b2Body* partner;
        b2Body* partnersPartner;  // of the first body's link ability
        b2Body* linker;
        b2Body* partnersLinker;
        int cursorWhileLinking;
        int cursorAfter;
    };

    // The cast is sound because Attach returns the CLinkAbility passed in. The box has a half size
    // of 10, so a click within 10 units of (x, y) along both axes hits it.
    static CLinkAbility* AddLinker(float x, float y) {
        return static_cast<CLinkAbility*>(Attach(AddBox(x, y), std::make_unique<CLinkAbility>(), kLinkers));
    }
    // One outcome per click, seen from the link of `watched`.
    std::vector<Outcome> LinkMode(CLinkAbility* ability, CLinkAbility* watched, int frames) {
        std::vector<Outcome> outcomes;
        int cursor = -1;
        Frames(frames, [&](float) {
            // While the button is up the link mode runs and its cursor is remembered; on a click
            // the link ends and the state is recorded. The frame after that calls BeginLink again,
            // so one run can hold several clicks.
            if (!g_hge->Input_KeyDown(HGEK_LBUTTON)) {
                ability->BeginLink();
                cursor = g_cursorManager.kind;
                return;
            }
            ability->EndLink();
            outcomes.push_back({ability->partner, watched->partner, ability->owner->m_linker,
                                watched->owner->m_linker, cursor, g_cursorManager.kind});
        });
        return outcomes;
    }
};

// Clicks on the partner, on empty ground, on the partner again and on the linking body itself.
class ScriptedLinkTest : public LinkProtocolTest {
protected:
    // The pointer moves to its target three frames before a click, so BeginLink has already seen
    // it there when EndLink decides. The last click comes at 20, within the 24 frames the test
    // runs.
    std::string InputScript() const override {
        return "2 move 200 100\n5 click 200 100\n7 move 400 400\n10 click 400 400\n12 move 200 100\n"
               "15 click 200 100\n17 move 100 100\n20 click 100 100\n";
    }
};

// With the camera at the origin, screen and world coordinates agree: (200, 100) hits b, (400, 400)
// hits nothing and (100, 100) hits a itself. The four clicks therefore link, unlink, link and
// unlink; clicking the linking body counts as a miss.
TEST_F(ScriptedLinkTest, TheClickedBodyBecomesThePartnerBothWaysAndAMissedClickUnlinksBoth) {
    CLinkAbility* a = AddLinker(100, 100);
    CLinkAbility* b = AddLinker(200, 100);
    b2Body* plain = AddBox(300, 100);
    const std::vector<Outcome> outcomes = LinkMode(a, b, 24);
    ASSERT_EQ(outcomes.size(), 4u);
    // 3 is the cursor's kind while linking, and 0 the kind EndLink leaves behind whether or not it
    // found a partner.
    const Outcome linked{b->owner, a->owner, b->owner, a->owner, 3, 0};
    const Outcome unlinked{nullptr, nullptr, nullptr, nullptr, 3, 0};
    const Outcome expected[] = {linked, unlinked, linked, unlinked};
    for (size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outcomes[i].partner, expected[i].partner);
        EXPECT_EQ(outcomes[i].partnersPartner, expected[i].partnersPartner);
        EXPECT_EQ(outcomes[i].linker, expected[i].linker);
        EXPECT_EQ(outcomes[i].partnersLinker, expected[i].partnersLinker);
        EXPECT_EQ(outcomes[i].cursorWhileLinking, 3);
        EXPECT_EQ(outcomes[i].cursorAfter, 0);
    }
    // The frames after the last click keep calling BeginLink with the pointer on a's own body,
    // which is no candidate.
    EXPECT_EQ(a->candidate, nullptr);
    // The plain box has no link ability attached and so cannot be a partner; b's body has one.
    EXPECT_FALSE(a->CanLinkTo(plain));
    EXPECT_TRUE(a->CanLinkTo(b->owner));
}

TEST_F(LinkProtocolTest, APartnerGivenByTheLevelIsKeptUntilItLeavesTheWorld) {
    b2Body* partner = AddBox(200, 100);
    b2Body* owner = AddBox(100, 100);
    // Has to be set before Attach, whose Init takes the partner over from the body's m_linker.
    // This partner needs no link ability of its own.
    owner->m_linker = partner;
    auto* link = static_cast<CLinkAbility*>(Attach(owner, std::make_unique<CLinkAbility>(), kLinkers));
    EXPECT_EQ(link->partner, partner);
    link->Update(kStep);
    EXPECT_EQ(link->partner, partner);
    // The ability holds a plain pointer to the partner, so the next Update has to notice that the
    // body has gone and drop it.
    g_physicsManager.DestroyBody(partner);
    link->Update(kStep);
    EXPECT_EQ(link->partner, nullptr);
    EXPECT_EQ(FindLinkAbility(owner), link);
    EXPECT_EQ(FindLinkAbility(nullptr), nullptr);
}

}  // namespace

namespace {

// The sample's instruments with abilities, placed as a level would place them.
class SampleInstrumentsTest : public AbilityTest {
protected:
    // The base set-up comes first because it creates the object library. The files are added
    // before LoadTemplates, which starts from the instrument list.
    void SetUp() override {
        AbilityTest::SetUp();
        AddSampleFile("Data/Scripts/Objects/Instruments.xml");
        AddSampleFile("Data/Scripts/Descriptions/InstrumentsDesc.xml");
        for (const char* name :
             {"box",         "ball",   "doska",       "lever",      "fan",      "magnet",      "iron",
              "laser",       "mirror", "push_switch", "dynamite",   "mine",     "teleport_in", "teleport_out",
              "transformer", "engine", "timed_laser", "black_hole", "antigrav", "hover_block", "shield",
              "bunker",      "rocket", "conveyor",    "chain"}) {
            AddSampleFile(std::string("Data/Scripts/Objects/Bodies/") + name + ".xml");
        }
        g_physObjectLibrary->LoadTemplates("Data/Scripts/Objects/Instruments.xml");
    }

    // Creates the instrument unrotated, then turns it about the position it actually got. Returns
    // null if the library makes no body for the name, so tests check the result before using it.
    static b2Body* Place(const char* name, float x, float y, float rotation = 0.0f) {
        b2Body* body = g_physObjectLibrary->CreateBodyByName(name, x, y, true, false);
        if (body != nullptr) {
            body->SetCenterPosition(body->m_position, rotation);
        }
        return body;
    }
    // Adding 0.5 rounds to the nearest step count: a quotient such as 0.3 / 0.01 may come out just
    // under 30, and plain truncation would lose a step. It runs the mode's update, not just the
    // physics step, so the abilities act as well.
    static void Run(float seconds) {
        for (int step = 0; step < static_cast<int>(seconds / kStep + 0.5f); ++step) {
            UpdatePhysicsWorld(kStep);
        }
    }
};

// The magnet hangs 150 above the iron and has 30 steps to raise it by more than 10.
TEST_F(SampleInstrumentsTest, TheMagnetLiftsTheIronAndTheFanBlowsIt) {
    b2Body* magnet = Place("magnet", 0, 150);
    b2Body* iron = Place("iron", 0, 0);
    ASSERT_NE(magnet, nullptr);
    ASSERT_NE(iron, nullptr);
    Run(0.3f);
    EXPECT_GT(iron->m_position.y, 10.0f);

    // The magnet goes first so that its pull does not mix with the fan's wind in the second half.
    g_physicsManager.DestroyBody(magnet);
    // The sample's fan is in its first state: it blows along the world's x axis, away from it.
    b2Body* fan = Place("fan", 0, 0);
    ASSERT_NE(fan, nullptr);
    const auto* blowing = dynamic_cast<const CFanAbility*>(FindAbility(fan, kFanAbility));
    ASSERT_NE(blowing, nullptr);
    EXPECT_EQ(blowing->length, 300.0f);
    // Puts the iron 100 from the fan, inside its length of 300, and stops it, so that moving from
    // x = 100 past 110 can only be the fan's doing and not speed left over from the lift.
    iron->SetCenterPosition({100, 0}, 0);
    iron->m_linearVelocity.SetZero();
    Run(0.2f);
    EXPECT_GT(iron->m_position.x, 110.0f);
}

// The laser's beam meets the mirror's front and goes down onto the magnet below it.
TEST_F(SampleInstrumentsTest, TheLaserThroughTheMirrorDestroysWhatTheReflectedBeamMeets) {
    b2Body* laser = Place("lazer", 0, 0);
    // The beam travels along -x and meets the mirror 200 away. At 3/4 pi the mirror turns it by a
    // right angle, from (-1, 0) to (0, -1), so it runs straight down to the magnet 200 below.
    b2Body* mirror = Place("mirror", -200, 0, 3 * std::numbers::pi_v<float> / 4);
    b2Body* magnet = Place("magnet", -200, -200);
    ASSERT_NE(laser, nullptr);
    ASSERT_NE(mirror, nullptr);
    ASSERT_NE(magnet, nullptr);
    Run(1.5f);
    // The body at the end of the reflected beam is destroyed, while the mirror that passed it on
    // and the laser itself survive.
    EXPECT_FALSE(InWorld(magnet));
    EXPECT_TRUE(InWorld(mirror));
    EXPECT_TRUE(InWorld(laser));
    // Shows that the mirror took part, and that the magnet was not lost in some other way.
    EXPECT_GT(FindAbility(mirror, kMirrorAbility)->WorkCount(), 0);
}

// The instruments later levels play: each carries its kind's class; a powered engine turns
// its pinion and the teleport pair sends a box.
TEST_F(SampleInstrumentsTest, ThePoweredEngineTurnsItsPinionAndTheTeleportPairSendsABox) {
    // These instruments are checked for the right ability without being run.
    const struct {
        const char* name;
        int kind;
    } instruments[] = {
        {"push_switch", kSwitcherAbility}, {"dynamite", kDynamitAbility}, {"mine", kMineAbility}};
    for (const auto& instrument : instruments) {
        SCOPED_TRACE(instrument.name);
        b2Body* body = Place(instrument.name, 0, -500);
        ASSERT_NE(body, nullptr);
        EXPECT_NE(FindAbility(body, instrument.kind), nullptr);
        // DestroyBody only queues the body. Emptying the queue at once clears the spot before the
        // next instrument is placed there, without needing a world step.
        g_physicsManager.DestroyBody(body);
        g_physicsManager.DestroyQueuedBodies();
    }

    b2Body* transformer = Place("transformer", 0, 0);
    b2Body* engine = Place("engine", 200, 0);
    ASSERT_NE(transformer, nullptr);
    ASSERT_NE(engine, nullptr);
    // The engine's one child body is the pinion whose spin is measured at the end.
    ASSERT_EQ(engine->m_children.size(), 1u);
    auto* cable = dynamic_cast<CTransformerAbility*>(FindAbility(transformer, kTransformerAbility));
    ASSERT_NE(cable, nullptr);
    EXPECT_TRUE(cable->CanLinkTo(engine));
    // Partner and state are set by hand, in place of the mouse-driven link mode, so the engine
    // counts as plugged in from the first step.
    cable->partner = engine;
    cable->state = CTransformerAbility::kPlugged;

    b2Body* entry = Place("teleport_in", 0, 300);
    b2Body* exit = Place("teleport_out", 400, 300);
    auto* in = dynamic_cast<CInTeleportAbility*>(FindAbility(entry, kInTeleportAbility));
    auto* out = dynamic_cast<COutTeleportAbility*>(FindAbility(exit, kOutTeleportAbility));
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    // The pair is linked from both ends: the entry needs its exit and the linked state, and the
    // exit points back to the entry.
    in->partner = exit;
    in->state = CBaseTeleportAbility::kLinked;
    out->partner = entry;
    // The box starts right on the entry, so it can be sent without having to move there.
    Place("box", 0, 300);

    Run(0.8f);
    // The absolute value accepts either direction of rotation.
    EXPECT_GT(std::fabs(engine->m_children[0]->m_angularVelocity), 1.0f);
    // Exactly one sending: the box must arrive at the exit once and not be sent again during the
    // 80 steps.
    EXPECT_EQ(out->WorkCount(), 1);
}

}  // namespace
