/*
 * Checks how the object library turns body files into templates and display bodies, and how the
 * bodies made from them carry children, joints, abilities and links. A typical test puts XML into
 * the in-memory files, loads the list into g_physObjectLibrary, makes bodies by name in the main
 * world and reads the result off the bodies and their entities. Loading has to come first, because
 * creation and lookup both go by the loaded templates. Later tests pass bodies through a TB2Scene,
 * filled by hand or from the world, and BuildPhysicsScene. The library and the physics manager are
 * globals shared with the fixture, and the last tests run on the sample's own data.
 */
#include "physics_mode/object_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/binding/document_loader.h"
#include "data/records/physics_desc.h"
#include "mode_fixture.h"
#include "physics/dynamics/world.h"
#include "physics/joints/joint.h"
#include "physics_mode/ability.h"
#include "physics_mode/beam_abilities.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/physics_scene_file.h"
#include "physics_mode/step_abilities.h"
#include "scenes/physics_level_list.h"

namespace {

// A cart of three bodies: wheel A (with a hub) and wheel B hang on the cart by joints.
std::string Cart() {
    using P = PhysicsModeTest;
    // The hub has id 4, which no joint below names: it belongs to the tree only as a child of
    // wheel A. That is why the cart ends up with two joints although the tree holds four bodies.
    const std::string hub = P::Body("hub", P::Shapes(P::Square(20, 20)), 4, 20, 20);
    const std::string wheelA =
        P::Body("a", P::Shapes(P::Square(20, 0)) + "<bodies size=\"1\">" + hub + "</bodies>", 2, 20, 0);
    const std::string wheelB = P::Body("b", P::Shapes(P::Square(-20, 0)), 3, -20, 0);
    // The joints refer to bodies by the ids given in the descriptions: 1 is the cart, 2 wheel A
    // and 3 wheel B. Changing an id here without its joint would leave the joint without a body,
    // and the tree's joints would end there.
    return P::Body("Cart",
                   "<entity><abilities size=\"1\">" + P::Ability("EOA_FanAbility") + "</abilities></entity>" +
                       P::Shapes(P::Square(0, 0)) + "<bodies size=\"2\">" + wheelA + wheelB +
                       "</bodies><joints size=\"2\">" + P::RevoluteJoint(1, 2) + P::RevoluteJoint(1, 3) + "</joints>",
                   1);
}

// Walks the body's own list of joint nodes, so a joint is counted from whichever of its two bodies
// is asked. The body must not be null.
int JointCount(const b2Body* body) {
    int count = 0;
    for (const b2JointNode* node = body->m_jointList; node != nullptr; node = node->next) {
        ++count;
    }
    return count;
}

// Gives the kinds in the order the abilities are held, so comparing the result checks the order of
// attachment as well as the set. The body needs an entity.
std::vector<int> AbilityKinds(const b2Body* body) {
    std::vector<int> kinds;
    for (const auto& ability : GetBodyEntity(body)->abilities) {
        kinds.push_back(ability->kind);
    }
    return kinds;
}

// Counts its steps and its draws in one counter.
class CountingAbility : public CBaseAbility {
public:
    // The counter is borrowed, not owned: it has to outlive the last Update or Draw of this
    // ability.
    explicit CountingAbility(int* calls) : calls_(calls) {}
    void Update(float /*dt*/) override { ++*calls_; }
    void Draw() override { ++*calls_; }

private:
    int* calls_;
};

using ObjectLibraryTest = PhysicsModeTest;

// Children are registered under generated names, not their own "a", "b" and "hub". Wheels A and B
// are children 0 and 1 of the cart at level 0, giving Cart_chield0_recur0 and Cart_chield1_recur0;
// the hub, one level deeper, becomes Cart_chield0_recur1.
TEST_F(ObjectLibraryTest, RegistersAnObjectWithItsChildTemplates) {
    ListBodies({{"cart", Cart()}, {"crate", Body("crate", Shapes(Square(0, 0)))}});
    g_physObjectLibrary->LoadTemplates("list.xml");

    // The names are compared in the order the container yields them. The expected list is in byte
    // order, so "Cart" with its capital comes before "crate".
    std::vector<std::string> names;
    for (const auto& [name, bodyTemplate] : g_physObjectLibrary->templates) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Cart", "Cart_chield0_recur0", "Cart_chield0_recur1",
                                               "Cart_chield1_recur0", "crate"}));
    const CBodyTemplate* cart = g_physObjectLibrary->FindTemplate("Cart");
    ASSERT_NE(cart, nullptr);
    // The render priority is the object's position in the list file, counted from 0: the cart is
    // listed first and the crate second.
    EXPECT_EQ(cart->desc.entity.render_prior, 0);
    EXPECT_EQ(g_physObjectLibrary->FindTemplate("crate")->desc.entity.render_prior, 1);
    // The generated names are written back into the parent's description too, so a nested
    // type_name is itself a key of the library.
    EXPECT_EQ(cart->desc.bodies[0].bodies[0].type_name, "Cart_chield0_recur1");
    EXPECT_EQ(g_physObjectLibrary->FindTemplate(""), nullptr);
    // The key is the type name with its exact case. "cart" is only the name of the file that held
    // the object.
    EXPECT_EQ(g_physObjectLibrary->FindTemplate("cart"), nullptr);
}

TEST_F(ObjectLibraryTest, ListsAndBodyFilesThatDoNotLoadLeaveTheirObjectsOut) {
    ListBodies({{"crate", Body("crate", Shapes(Square(0, 0)))}, {"twice", Body("crate", "")}});
    // Replaces the list that ListBodies has just written, so it must come after that call. The
    // empty entry is dropped and takes no position: missing.xml is 0, crate.xml 1, wrong.xml 2 and
    // the second crate.xml 3. That gives four files and a final priority of 3, while files that
    // fail to load still use up their positions.
    Files()["list.xml"] = "<bodies><body>missing.xml</body><body>crate.xml</body><body/><body>wrong.xml</body>"
                          "<body>crate.xml</body></bodies>";
    Files()["wrong.xml"] = "<Body><type_name>wrong</type_name></Body>";
    g_physObjectLibrary->LoadTemplates("list.xml");
    EXPECT_EQ(g_physObjectLibrary->fileList.size(), 4u);
    EXPECT_EQ(g_physObjectLibrary->templates.size(), 1u);
    // Listed twice: the later position counts.
    EXPECT_EQ(g_physObjectLibrary->FindTemplate("crate")->desc.entity.render_prior, 3);

    // The first list is well-formed but has another root element than "bodies"; the second is no
    // XML at all. Both must leave the library empty.
    for (const char* list : {"<Objects><body>crate.xml</body></Objects>", "not xml <"}) {
        SCOPED_TRACE(list);
        // A new library for each list, because the global one already holds the crate and could
        // not show that nothing was added.
        PhysObjectLibrary library;
        Files()["list.xml"] = list;
        library.LoadTemplates("list.xml");
        EXPECT_TRUE(library.templates.empty());
        EXPECT_TRUE(library.prototypes.empty());
    }
}

TEST_F(ObjectLibraryTest, CreatesABodyTreeWithJointsAtThePlace) {
    ListBodies({{"cart", Cart()}});
    g_physObjectLibrary->LoadTemplates("list.xml");
    // The fourth argument ends up in m_saveable. It is false here to show that the children take
    // it over from the root instead of falling back to a default.
    b2Body* cart = g_physObjectLibrary->CreateBodyByName("Cart", 100, 50, false, false);
    ASSERT_NE(cart, nullptr);
    EXPECT_FLOAT_EQ(cart->m_position.x, 100);
    EXPECT_FLOAT_EQ(cart->m_position.y, 50);
    EXPECT_FALSE(cart->m_saveable);
    ASSERT_EQ(cart->m_children.size(), 2u);
    b2Body* wheelA = cart->m_children[0];
    EXPECT_EQ(wheelA->m_typeName, "Cart_chield0_recur0");
    EXPECT_EQ(cart->m_children[1]->m_typeName, "Cart_chield1_recur0");
    EXPECT_EQ(wheelA->m_parent, cart);
    EXPECT_FALSE(wheelA->m_saveable);
    ASSERT_EQ(wheelA->m_children.size(), 1u);
    EXPECT_EQ(wheelA->m_children[0]->m_typeName, "Cart_chield0_recur1");
    // Children keep the places their descriptions give.
    EXPECT_FLOAT_EQ(wheelA->m_position.x, 20);
    // The cart is an end of both joints, one to each wheel.
    EXPECT_EQ(JointCount(cart), 2);
    // Creation gives the whole tree the priority of its root.
    EXPECT_EQ(GetBodyEntity(wheelA)->renderPriority, GetBodyEntity(cart)->renderPriority);
    // Child templates carry this common name instead of their key. It tells them apart from listed
    // objects, and the last test skips them by it.
    EXPECT_EQ(g_physObjectLibrary->FindTemplate("Cart_chield0_recur0")->name, "AnyChield");

    EXPECT_EQ(g_physObjectLibrary->CreateBodyByName("Bus", 0, 0, true, false), nullptr);
    EXPECT_EQ(g_physObjectLibrary->CreateBodyByName(nullptr, 0, 0, true, false), nullptr);
}

TEST_F(ObjectLibraryTest, JointsStopAtTheFirstWhoseBodyIsMissing) {
    // The joint to a missing body comes first and a good one between bodies 1 and 2 second. A
    // count of 0 therefore shows that the tree stops at the first failure; merely skipping it
    // would give 1.
    const std::string twoBodies = Body(
        "pair",
        Shapes(Square(0, 0)) + "<bodies size=\"1\">" + Body("x", Shapes(Square(30, 0)), 2, 30) +
            "</bodies><joints size=\"2\">" + RevoluteJoint(1, 0xFFFFFFFF) + RevoluteJoint(1, 2) + "</joints>",
        1);
    // Id 0 stands for the world's ground body, so the first joint is made without a second body in
    // the tree. Id 77 belongs to nothing, which leaves a count of 1.
    const std::string toGround = Body("grounded", Shapes(Square(0, 0)) + "<joints size=\"2\">" +
                                                      RevoluteJoint(1, 0) + RevoluteJoint(1, 77) + "</joints>",
                                      1);
    ListBodies({{"pair", twoBodies}, {"grounded", toGround}});
    g_physObjectLibrary->LoadTemplates("list.xml");
    EXPECT_EQ(JointCount(g_physObjectLibrary->CreateBodyByName("pair", 0, 0, true, false)), 0);
    b2Body* grounded = g_physObjectLibrary->CreateBodyByName("grounded", 0, 0, true, false);
    ASSERT_EQ(JointCount(grounded), 1);
    EXPECT_EQ(grounded->m_jointList->other, g_physicsManager.groundBody);
}

// A joint naming no body at either end is a pattern for an ability (the chain joins its links
// with it): the tree makes no joint of it and says nothing; like any joint missing a body, it
// ends the tree's joints.
TEST_F(ObjectLibraryTest, AJointNamingNoBodyAtEitherEndIsLeftToTheAbilities) {
    // The second joint, from body 1 to the ground, could be made on its own, as the test above
    // shows. It is here to prove that the pattern before it ends the joints.
    ListBodies({{"links", Body("links",
                               Shapes(Square(0, 0)) + "<joints size=\"2\">" +
                                   RevoluteJoint(0xFFFFFFFF, 0xFFFFFFFF) + RevoluteJoint(1, 0) + "</joints>",
                               1)}});
    g_physObjectLibrary->LoadTemplates("list.xml");
    b2Body* body = nullptr;
    const std::vector<std::string> log =
        LogOf([&body] { body = g_physObjectLibrary->CreateBodyByName("links", 0, 0, true, false); });
    EXPECT_TRUE(log.empty());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(JointCount(body), 0) << "the joint after the pattern is not made";
    EXPECT_EQ(g_physObjectLibrary->FindTemplate("links")->desc.joints.size(), 2u) << "the pattern is kept";
}

TEST_F(ObjectLibraryTest, AnObjectNestedTooDeepIsCutAtTheLimitWithALogLine) {
    // The leaf is wrapped 20 times, so the outermost body has 20 levels below it, four more than
    // the limit of 16 named in the log line.
    std::string nested = Body("leaf", Shapes(Square(0, 0)));
    for (int level = 0; level < 20; ++level) {
        nested = Body("n", Shapes(Square(0, 0)) + "<bodies size=\"1\">" + nested + "</bodies>");
    }
    // Gives the outermost body the name "deep" by replacing everything before its <ang_damping>.
    // The search finds the first such tag, which is the outermost body's, so the nested bodies
    // stay as they are.
    ListBodies({{"deep", "<body><type_name>deep</type_name>" + nested.substr(nested.find("<ang_damping>"))}});
    const std::vector<std::string> log = LogOf([] { g_physObjectLibrary->LoadTemplates("list.xml"); });
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("deeper than 16") != std::string::npos; }));
    // The root is at depth 0 and does not count toward the limit: one root and 16 levels of
    // children make 17 templates.
    EXPECT_EQ(g_physObjectLibrary->templates.size(), 1u + PhysObjectLibrary::kMaxTreeDepth);

    int depth = 0;
    // Every body in this tree has at most one child, so following the first child reaches the
    // bottom. The count is of steps taken, not bodies, which makes it equal to the limit.
    for (const b2Body* body = g_physObjectLibrary->CreateBodyByName("deep", 0, 0, true, false);
         !body->m_children.empty(); body = body->m_children.front()) {
        ++depth;
    }
    EXPECT_EQ(depth, PhysObjectLibrary::kMaxTreeDepth);
}

TEST_F(ObjectLibraryTest, AttachesTheTemplatesAbilitiesThenTheBodyAbility) {
    // The middle name differs from a known one only in case. Ability names are matched exactly, so
    // no ability is made for it.
    const std::string abilities = "<entity><abilities size=\"3\">" + Ability("EOA_FanAbility", "12") +
                                  Ability("eoa_fanability") + Ability("EOA_MagnetAbility") + "</abilities></entity>";
    ListBodies({{"fan", Body("fan", abilities + Shapes(Square(0, 0)))}, {"plain", Body("plain", Shapes(Square(0, 0)))}});
    g_physObjectLibrary->LoadTemplates("list.xml");

    b2Body* fan = g_physObjectLibrary->CreateBodyByName("fan", 0, 0, true, false);
    // The two known abilities come in the order of the description, 13 for the fan and 1 for the
    // magnet, and the body ability, kind 0, is added last.
    EXPECT_EQ(AbilityKinds(fan), (std::vector<int>{13, 1, 0}));
    const CBodyEntity* entity = GetBodyEntity(fan);
    // The descriptions keep the unknown name as well, so there are four of them for three
    // abilities. The indices therefore do not match: the magnet is abilityDescs[2] but
    // abilities[1].
    ASSERT_EQ(entity->abilityDescs.size(), 4u);
    EXPECT_EQ(entity->abilityDescs[1].name, "eoa_fanability");
    EXPECT_EQ(entity->abilityDescs[3].name, "EOA_BodyAbility");
    EXPECT_EQ(entity->abilities[0]->params[0], "12");
    EXPECT_EQ(entity->abilities[0]->owner, fan);
    EXPECT_EQ(entity->abilities[0]->bodyTemplate, g_physObjectLibrary->FindTemplate("fan"));
    EXPECT_EQ(FindAbility(fan, 1), entity->abilities[1].get());
    EXPECT_EQ(FindAbility(fan, 7), nullptr);
    EXPECT_EQ(FindAbility(nullptr, 0), nullptr);

    // A body whose file names no abilities still gets the body ability.
    EXPECT_EQ(AbilityKinds(g_physObjectLibrary->CreateBodyByName("plain", 0, 0, true, false)), (std::vector<int>{0}));
    // Kinds run from 0 to 24; the values just outside on either side give null instead of an
    // ability.
    EXPECT_EQ(CreateAbility(-1), nullptr);
    EXPECT_EQ(CreateAbility(25), nullptr);
    EXPECT_NE(CreateAbility(24), nullptr);
}

// The display bodies' abilities neither step nor draw: they hold the particle systems they
// took when made, which the cache frees at a replay's end.
TEST_F(ObjectLibraryTest, PrototypesAreStaticDisplayBodiesWhoseAbilitiesNeverStepOrDraw) {
    ListBodies({{"cart", Cart()}});
    g_physObjectLibrary->LoadTemplates("list.xml");
    b2Body* prototype = g_physObjectLibrary->FindPrototype("Cart");
    ASSERT_NE(prototype, nullptr);
    EXPECT_TRUE(prototype->m_bodyStatic);
    EXPECT_TRUE(prototype->m_prototype);
    EXPECT_TRUE(prototype->m_children[0]->m_prototype);  // joined to the cart
    EXPECT_EQ(g_physObjectLibrary->FindPrototype("cart"), nullptr);

    b2Body* placed = g_physObjectLibrary->CreateBodyByName("Cart", 0, 0, true, false);
    int prototypeCalls = 0;
    int placedCalls = 0;
    // The same kind of ability is put on both bodies, so any difference in the counts comes from
    // the body being a prototype and not from the ability.
    GetBodyEntity(prototype)->abilities.push_back(std::make_unique<CountingAbility>(&prototypeCalls));
    GetBodyEntity(placed)->abilities.push_back(std::make_unique<CountingAbility>(&placedCalls));
    StepAbilities(0.01f, 12);
    GetBodyEntity(prototype)->Draw();
    GetBodyEntity(placed)->Draw();
    EXPECT_EQ(prototypeCalls, 0);
    // One Update from the single step and one Draw. The prototype was drawn by a direct call too,
    // so its entity itself holds the drawing back.
    EXPECT_EQ(placedCalls, 2);
    EXPECT_NE(GetBodyEntity(prototype)->renderMesh, nullptr);

    // Ending the library hands its display bodies to the manager's destruction queue.
    g_physObjectLibrary.reset();
    EXPECT_TRUE(g_physicsManager.IsBodyQueued(prototype));
}

// Clearing the level leaves the library's display bodies and their joint alone: the library
// still holds them. A level save never writes them.
TEST_F(ObjectLibraryTest, ClearingTheWorldKeepsThePrototypesOutOfTheLevel) {
    ListBodies({{"cart", Cart()}});
    g_physObjectLibrary->LoadTemplates("list.xml");
    b2Body* prototype = g_physObjectLibrary->FindPrototype("Cart");
    ASSERT_NE(prototype, nullptr);
    b2Body* placed = g_physObjectLibrary->CreateBodyByName("Cart", 0, 0, true, false);
    g_physicsManager.ClearWorld();
    EXPECT_FALSE(InWorld(placed));
    EXPECT_TRUE(InWorld(prototype));
    EXPECT_TRUE(InWorld(prototype->m_children[0]));
    ASSERT_NE(prototype->m_jointList, nullptr) << "the joint to its wheel stays";
    // The joint's other end is a display body as well, so clearing the level has not left it tied
    // to a body that is gone.
    EXPECT_TRUE(prototype->m_jointList->other->m_prototype);
    EXPECT_FALSE(prototype->m_saveable);
    EXPECT_FALSE(prototype->m_children[0]->m_saveable);
}

TEST_F(ObjectLibraryTest, ReadsDisplayNamesAndCategories) {
    const std::string crate = Body("crate", "<category>3</category>" + Shapes(Square(0, 0)));
    ListBodies({{"crate", crate}});
    // Entries are matched to templates by Tech_name. "ghost" names no template and the last entry
    // has no Tech_name; neither may disturb the crate's texts. The file has to be in place before
    // LoadTemplates, which reads it.
    Files()[PhysObjectLibrary::kDescriptionsFile] =
        "<Objects><Object><Tech_name>crate</Tech_name><Name>Crate</Name><Desc>Heavy</Desc></Object>"
        "<Object><Tech_name>ghost</Tech_name><Name>Ghost</Name></Object><Object><Name>none</Name></Object></Objects>";
    g_physObjectLibrary->LoadTemplates("list.xml");
    CBodyTemplate* bodyTemplate = g_physObjectLibrary->FindTemplate("crate");
    EXPECT_EQ(bodyTemplate->displayName, "Crate");
    EXPECT_EQ(bodyTemplate->descriptionText, "Heavy");
    // Knowing a template of category 3 is not enough: the category counts as filled only once one
    // of its templates has stock left.
    EXPECT_FALSE(g_physObjectLibrary->HasInstrumentsInCategory(3));
    bodyTemplate->instrumentCount = 2;
    EXPECT_TRUE(g_physObjectLibrary->HasInstrumentsInCategory(3));
    EXPECT_FALSE(g_physObjectLibrary->HasInstrumentsInCategory(1));
}

TEST_F(ObjectLibraryTest, TheSampleInstrumentsLoadWithTheirSprites) {
    for (const char* name : {"Data/Scripts/Objects/Instruments.xml", "Data/Scripts/Descriptions/InstrumentsDesc.xml"}) {
        AddSampleFile(name);
    }
    for (const char* name : {"box", "ball", "doska", "lever", "fan"}) {
        AddSampleFile(std::string("Data/Scripts/Objects/Bodies/") + name + ".xml");
    }
    // Stands in for the sample's sprite script with one tiny texture, so no sample picture is
    // needed. The names are the ones the checked bodies look up.
    Files()["Data/Scripts/Objects/Instruments.res"] = R"(Texture t { filename = "p.png" }
        Sprite spt_box { texture = t rect = 0,0,4,4 }
        Sprite spt_lever_on { texture = t rect = 0,0,4,4 }
        Sprite spt_lever_off { texture = t rect = 0,0,4,4 })";
    Files()["p.png"] = Png(4, 4);
    // The sprites are loaded before the templates, because loading the templates also makes their
    // display bodies.
    g_physObjectLibrary->LoadResources("Data/Scripts/Objects/Instruments.res");
    g_physObjectLibrary->LoadTemplates("Data/Scripts/Objects/Instruments.xml");
    EXPECT_EQ(g_physObjectLibrary->templates.size(), 5u);
    EXPECT_EQ(g_physObjectLibrary->prototypes.size(), 5u);
    EXPECT_EQ(g_physObjectLibrary->FindTemplate("doska")->displayName, "Plank");
    b2Body* box = g_physObjectLibrary->CreateBodyByName("box", 0, 300, true, false);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(GetBodyEntity(box)->bodySprite, nullptr);
    // A mass above 0 makes the sample box dynamic, unlike the static bodies that Body() describes
    // by default.
    EXPECT_GT(box->m_mass, 0.0f);
    b2Body* lever = g_physObjectLibrary->CreateBodyByName("lever", 0, 0, true, false);
    EXPECT_EQ(AbilityKinds(lever), (std::vector<int>{19, 0}));
    EXPECT_EQ(GetBodyEntity(lever)->currentState, 0);
}

// A level's laser turned to shoot to the right keeps that aim once the run starts: its
// ability starts on the turned body, so the first step does not turn it back to the left.
TEST_F(ObjectLibraryTest, ALevelBodyTurnedByItsSceneStartsItsAbilitiesTurned) {
    ListBodies({{"gun", Body("gun", "<entity><abilities size=\"1\">" + Ability("EOA_LazerAbility") +
                                        "</abilities></entity>" + Shapes(Square(0, 0)))}});
    g_physObjectLibrary->LoadTemplates("list.xml");
    TB2Scene scene;
    TBodyDesc& gun = scene.Physics.Worlds.emplace_back().Bodies.emplace_back();
    gun.type_name = "gun";
    gun.pos = {100.0f, 50.0f};
    // Without a turn the laser shoots to the left, so half a turn of kPi points the beam along +x.
    gun.rot = kPi;
    BuildPhysicsScene(scene);

    b2Body* body = nullptr;
    for (b2Body* b = g_physicsManager.mainWorld->m_bodyList; b != nullptr; b = b->m_next) {
        // The library's display body has the same type name but is not saveable, so this flag
        // picks out the level's own gun.
        body = b->m_typeName == "gun" && b->m_saveable ? b : body;
    }
    ASSERT_NE(body, nullptr);
    auto* laser = dynamic_cast<CLazerAbility*>(FindAbility(body, kLazerAbility));
    ASSERT_NE(laser, nullptr);
    for (int i = 0; i < 5; ++i) {
        laser->Update(0.01f);
    }
    EXPECT_NEAR(body->m_rotation, kPi, 1e-4f);
    EXPECT_NEAR(laser->BeamDirection().x, 1.0f, 1e-4f) << "the beam leaves to the right";
    // The turn must not shift the body either: it stays at the x the scene gave it.
    EXPECT_NEAR(body->m_position.x, 100.0f, 1e-4f);
}

// A dump read back links each body to the body saved as its linker, a child of a template's
// tree too, and the link ability takes it as its partner; a body saved as its own linker
// (which no link in play makes) stays unlinked.
TEST_F(ObjectLibraryTest, AReadBackDumpLinksEachBodyToItsSavedLinker) {
    ListBodies({{"cart", Cart()},
                {"switch", Body("switch", "<entity><abilities size=\"1\">" + Ability("EOA_LeverAbility") +
                                              "</abilities></entity>" + Shapes(Square(0, 0)))}});
    g_physObjectLibrary->LoadTemplates("list.xml");
    b2Body* cart = g_physObjectLibrary->CreateBodyByName("Cart", 0, 0, true, false);
    b2Body* linked = g_physObjectLibrary->CreateBodyByName("switch", 100, 0, true, false);
    b2Body* selfLinked = g_physObjectLibrary->CreateBodyByName("switch", 200, 0, true, false);
    ASSERT_TRUE(cart != nullptr && linked != nullptr && selfLinked != nullptr);
    ASSERT_FALSE(cart->m_children.empty());
    ASSERT_FALSE(cart->m_children.front()->m_children.empty());
    // The linker is the hub, two levels below the cart. The dump must therefore be able to name a
    // nested body, not just one standing directly in the world.
    linked->m_linker = cart->m_children.front()->m_children.front();
    selfLinked->m_linker = selfLinked;
    TB2Scene scene;
    // The scene must be filled before the world is cleared, since afterwards there is nothing left
    // to dump. The bodies found from here on are new ones, so the three pointers are looked up
    // again below.
    scene.FillFromWorld();
    g_physicsManager.ClearWorld();
    BuildPhysicsScene(scene);

    const auto placedAt = [](const char* type, float x) -> b2Body* {
        for (b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr; body = body->m_next) {
            // Comparing floats exactly works here because 0, 100 and 200 have exact values and the
            // world is never stepped in between. Prototypes are passed over, as they share the
            // type names of the placed bodies.
            if (body->m_typeName == type && !body->m_prototype && body->m_position.x == x) {
                return body;
            }
        }
        return nullptr;
    };
    cart = placedAt("Cart", 0);
    linked = placedAt("switch", 100);
    selfLinked = placedAt("switch", 200);
    ASSERT_TRUE(cart != nullptr && linked != nullptr && selfLinked != nullptr);
    ASSERT_FALSE(cart->m_children.empty());
    ASSERT_FALSE(cart->m_children.front()->m_children.empty());
    b2Body* hub = cart->m_children.front()->m_children.front();
    EXPECT_EQ(linked->m_linker, hub);
    ASSERT_NE(FindLinkAbility(linked), nullptr);
    EXPECT_EQ(FindLinkAbility(linked)->partner, hub);
    EXPECT_EQ(selfLinked->m_linker, nullptr);
    ASSERT_NE(FindLinkAbility(selfLinked), nullptr);
    EXPECT_EQ(FindLinkAbility(selfLinked)->partner, nullptr);
}

// What a dump of the world writes reads back without a word: the stock names the library's
// templates (a child template included) and a body without a sprite wrote "empty" for it.
TEST_F(ObjectLibraryTest, ADumpOfTheWorldReadsBackItsStockAndLooksQuietly) {
    ListBodies({{"cart", Cart()}});
    g_physObjectLibrary->LoadTemplates("list.xml");
    ASSERT_NE(g_physObjectLibrary->CreateBodyByName("Cart", 0, 0, true, false), nullptr);
    TB2Scene scene;
    scene.FillFromWorld();
    for (const TInstrumentDef2& instrument : scene.Instruments) {
        EXPECT_NE(g_physObjectLibrary->FindTemplate(instrument.Name), nullptr) << instrument.Name;
    }
    // No template is called "plain", so this body's looks come from its own description. That
    // makes BuildPhysicsScene meet the placeholder sprite name, which must not be reported as a
    // missing sprite.
    TBodyDesc& plain = scene.Physics.Worlds.front().Bodies.emplace_back();
    plain.type_name = "plain";
    plain.entity.body_sprite = kNoSpriteName;
    const std::vector<std::string> log = LogOf([&scene] { BuildPhysicsScene(scene); });
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << log.front();
}

// Every ability kind from 1 to 24 is carried by an instrument or a body of some sample level,
// and every instrument of the sample is stocked or placed in some level.
void CollectKinds(const TBodyDesc& desc, std::set<int>* kinds) {
    for (const TAbility& ability : desc.entity.abilities) {
        kinds->insert(AbilityKindOf(ability.name));
    }
    // Children are walked as well, since an ability may sit on a nested body only. The recursion
    // ends at bodies without children, and the set absorbs repeated kinds.
    for (const TBodyDesc& child : desc.bodies) {
        CollectKinds(child, kinds);
    }
}

TEST_F(ObjectLibraryTest, TheSampleLevelsCarryEveryAbilityKindAndUseEveryInstrument) {
    AddSampleFile("Data/Scripts/Objects/Instruments.xml");
    AddSampleFile("Data/Scripts/Game/PhysicsLevels.xml");
    CLevelList levels;
    ASSERT_TRUE(levels.Load("Data/Scripts/Game/PhysicsLevels.xml"));
    std::set<std::string> used;
    for (CPhysicsLevel& level : levels.levels) {
        const std::string path = level.GetName();
        AddSampleFile(path);
        // A new scene for each level, so nothing read from the previous one is counted again.
        TB2Scene scene;
        ASSERT_TRUE(LoadXmlWithPackFallback(path.c_str(), "Scene", &scene)) << path;
        for (const TWorldDesc& world : scene.Physics.Worlds) {
            for (const TBodyDesc& body : world.Bodies) {
                // Only the type names of bodies standing directly in a world are noted; nested
                // ones come with their parents.
                used.insert(body.type_name);
            }
        }
        for (const TInstrumentDef2& instrument : scene.Instruments) {
            used.insert(instrument.Name);
        }
    }
    TiXmlDocument list;
    ASSERT_TRUE(LoadXmlDocument(&list, "Data/Scripts/Objects/Instruments.xml", XmlSource::kDiskFirst));
    // The list file has another top-level element before "bodies", so "bodies" is reached as a
    // sibling of the root element and not as the root itself.
    for (const TiXmlElement* body =
             list.RootElement()->NextSiblingElement("bodies")->FirstChildElement("body");
         body != nullptr; body = body->NextSiblingElement("body")) {
        // Every listed body file has to be served before LoadTemplates, or its object would be
        // left out and go unchecked.
        AddSampleFile(body->GetText());
    }
    g_physObjectLibrary->LoadTemplates("Data/Scripts/Objects/Instruments.xml");
    std::set<int> kinds;
    for (const auto& [name, bodyTemplate] : g_physObjectLibrary->templates) {
        if (bodyTemplate->name == "AnyChield") {
            continue;  // a child comes with its parent
        }
        EXPECT_TRUE(used.contains(name)) << "no level uses the instrument " << name;
        // Only instruments that some level uses add their kinds, so an ability carried solely by
        // an unused instrument still shows up as missing below.
        if (used.contains(name)) {
            CollectKinds(bodyTemplate->desc, &kinds);
        }
    }
    // Starts at 1 because kind 0 is the body ability, which bodies receive without their
    // description naming it.
    for (int kind = 1; kind < kAbilityKindCount; ++kind) {
        EXPECT_TRUE(kinds.contains(kind)) << "no level carries " << g_abilityKindNames[kind];
    }
}

}  // namespace
