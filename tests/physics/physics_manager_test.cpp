/*
 * Checks the layer between the game and the physics worlds: making and dropping worlds, giving
 * bodies and joints their entities, spending frame time in fixed steps, and destroying body trees.
 * Most tests use the ManagedWorld fixture, which starts paused with one main world, and judge the
 * result by its hook counts and by whether a body is still in the world's list. UpdatePhysicsWorld
 * drives stepping as well as queued destruction. The shape conversion and hierarchy tests need no
 * manager and use a plain TestWorld. The probe tests at the end put bodies in two slots and
 * collide them directly.
 */
#include "physics/physics_manager.h"

#include <gtest/gtest.h>

#include <numbers>
#include <utility>
#include <vector>

#include "physics/custom_listener.h"
#include "physics/joints/revolute_joint.h"
#include "physics/manager_fixture.h"
#include "physics/test_world.h"
#include "physics_mode/entity.h"
#include "services/camera.h"
#include "services/media/polygon.h"

namespace {

// Order matters, as points are compared index by index. A wrong count leaves this helper before
// the loop can read past the end, but the calling test goes on.
void ExpectPoints(const VMPolygon& polygon, const std::vector<hgeVector>& expected) {
    ASSERT_EQ(polygon.vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(polygon.vertices[i].x, expected[i].x, 1e-4f);
        EXPECT_NEAR(polygon.vertices[i].y, expected[i].y, 1e-4f);
    }
}

TEST(ShapeToPolygonTest, ACircleGivesTheCornersOfItsSquareAroundTheBody) {
    TestWorld world;
    const b2CircleDef offCentre = TestWorld::Circle(5, {2, 0});  // reaches 7 from the body's centre
    // The square is centred on the body, not on the circle, and its half side is offset plus
    // radius, 2 + 5 = 7. That gives x from 3 to 17 and y from 13 to 27.
    b2Body& body = world.AddBody(10, 20, {&offCentre});
    VMPolygon polygon;
    ASSERT_TRUE(ShapeToPolygon(polygon, body.m_shapeList));
    ExpectPoints(polygon, {{17, 27}, {3, 27}, {3, 13}, {17, 13}});
}

TEST(ShapeToPolygonTest, APolygonGivesItsVerticesTurnedByTheBodyAndMovedByItsCentroid) {
    TestWorld world;
    const b2BoxDef box = TestWorld::Box(2, 1, {3, 0});  // its centroid turned with the body: (0, 3)
    // A quarter turn takes the centroid to (100, 53) and swaps the half sizes to 1 by 2, so the
    // box spans x 99 to 101 and y 51 to 55. The local corner (2, 1) turns to (-1, 2) and becomes
    // the first point, (99, 55).
    b2Body& body = world.AddBody(100, 50, {&box}, std::numbers::pi_v<float> / 2);
    VMPolygon polygon;
    ASSERT_TRUE(ShapeToPolygon(polygon, body.m_shapeList));
    ExpectPoints(polygon, {{99, 55}, {99, 51}, {101, 51}, {101, 55}});
}

TEST(ShapeToPolygonTest, ShapesThatCannotBeConvertedAddNothing) {
    TestWorld world;
    const b2CircleDef disc = TestWorld::Circle(1);
    b2Shape& shape = *world.AddBody(0, 0, {&disc}).m_shapeList;
    VMPolygon polygon;
    EXPECT_FALSE(ShapeToPolygon(polygon, nullptr));

    // The owner is taken away for one call and put back, since the shape still belongs to that
    // body.
    b2Body* owner = std::exchange(shape.m_body, nullptr);
    EXPECT_FALSE(ShapeToPolygon(polygon, &shape));
    shape.m_body = owner;

    shape.m_type = e_unknownShape;
    EXPECT_FALSE(ShapeToPolygon(polygon, &shape));
    shape.m_type = e_circleShape;  // the world frees the shape by its kind
    EXPECT_TRUE(polygon.vertices.empty());
}

TEST(IsBodyInHierarchyTest, FollowsTheChildListsDownwardsOnly) {
    TestWorld world;
    b2Body& root = world.AddBody(0, 0);
    b2Body& child = world.AddBody(0, 0);
    b2Body& grandchild = world.AddBody(0, 0);
    b2Body& sibling = world.AddBody(0, 0);
    // The parent pointers are left unset, as the search goes by the child lists alone.
    root.m_children = {&child, &sibling};
    child.m_children = {&grandchild};
    const struct {
        const char* name;
        const b2Body* a;
        const b2Body* b;
        bool expected;
    } cases[] = {
        {"itself", &root, &root, true},           {"child", &root, &sibling, true},
        {"grandchild", &root, &grandchild, true}, {"parent", &child, &root, false},
        {"sibling", &child, &sibling, false},     {"null a", nullptr, &root, false},
        {"null b", &root, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsBodyInHierarchy(c.a, c.b), c.expected);
    }
}

}  // namespace

namespace {

TEST_F(ManagerTest, ANewWorldHasTheCameraBoxTheGameGravityItsGroundAndTheListener) {
    b2World* world = g_physicsManager.mainWorld;
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->m_gravity.y, GetWorldScale() * -0.981f);
    EXPECT_EQ(g_physicsManager.groundBody, world->m_groundBody) << "set when the world is made";
    EXPECT_NE(world->m_listener, nullptr);
    EXPECT_EQ(g_physicsManager.secondaryWorld, nullptr);

    const hgeVector upper = GetWorldUpperBound();
    b2Body* inside = AddBody(upper.x - 100.0f, upper.y - 100.0f, {});
    const b2BoxDef box = Box(10, 10);
    // The box reaches 10 units from its centre, which is 100 beyond the corner, so it lies wholly
    // outside.
    b2Body* outside = AddBody(upper.x + 100.0f, upper.y + 100.0f, {&box});
    EXPECT_FALSE(inside->IsFrozen());
    EXPECT_TRUE(outside->IsFrozen()) << "outside the box the body freezes";
}

TEST_F(ManagerTest, MakingAnotherWorldKeepsThePreviousOne) {
    b2World* first = g_physicsManager.mainWorld;
    CreatePhysicsWorld(nullptr);
    EXPECT_NE(g_physicsManager.mainWorld, first);
    const b2BodyDef def;
    EXPECT_NE(first->CreateBody(&def), nullptr) << "still alive";
    // The manager no longer holds this world and the fixture will not destroy it, so the test has
    // to.
    delete first;
}

TEST_F(ManagerTest, TheFirstAdoptedWorldIsKeptAsTheSecondary) {
    // Drops the fixture's own world, so that the adopted ones arrive at an empty manager.
    g_physicsManager.DestroyWorlds(true);
    auto* adopted = new b2World({{-100, -100}, {100, 100}}, {0, 0}, true);
    auto* later = new b2World({{-100, -100}, {100, 100}}, {0, 0}, true);
    CreatePhysicsWorld(adopted);
    CreatePhysicsWorld(later);
    EXPECT_EQ(g_physicsManager.mainWorld, later);
    EXPECT_EQ(g_physicsManager.secondaryWorld, adopted);

    const b2BodyDef def;
    // The flag picks the secondary world, here as in FindBodyInWorld below.
    b2Body* body = CreateBodyWithEntity(&def, true);
    EXPECT_EQ(FindBodyInWorld(body, true), body);
    EXPECT_EQ(FindBodyInWorld(body, false), nullptr);

    g_physicsManager.DestroyWorlds(false);
    EXPECT_EQ(g_physicsManager.mainWorld, nullptr);
    EXPECT_EQ(g_physicsManager.secondaryWorld, adopted) << "only the main world went";
    EXPECT_EQ(counts.bodyEntitiesDeleted, 0);
    g_physicsManager.DestroyWorlds(true);
    EXPECT_EQ(g_physicsManager.secondaryWorld, nullptr);
    EXPECT_EQ(counts.bodyEntitiesDeleted, 1) << "the entity goes with its world";
}

TEST_F(ManagerTest, WithoutAWorldNothingIsMadeOrStepped) {
    g_physicsManager.DestroyWorlds(true);
    const b2BodyDef def;
    EXPECT_EQ(CreateBodyWithEntity(&def, false), nullptr);
    EXPECT_EQ(CreateBodyWithEntity(&def, true), nullptr);
    b2RevoluteJointDef joint;
    EXPECT_EQ(CreateJointWithEntity(&joint), nullptr);
    UpdatePhysicsWorld(1.0f);
    EXPECT_EQ(counts.abilitySteps, 0);
    b2Body* none[1] = {};
    EXPECT_EQ(g_physicsManager.BodiesAtPoint({0, 0}, none, 1), 0);
}

TEST_F(ManagerTest, BodiesAndJointsGetTheirEntities) {
    b2Body* a = AddBody(0, 0);
    b2Body* b = AddBody(10, 0);
    b2Joint* joint = Join(a, b);
    ASSERT_NE(GetBodyEntity(a), nullptr);
    // Kind 0 marks a body's entity and kind 1 a joint's.
    EXPECT_EQ(GetBodyEntity(a)->kind, 0);
    EXPECT_EQ(GetBodyEntity(a)->owner, a);
    ASSERT_NE(GetJointEntity(joint), nullptr);
    EXPECT_EQ(GetJointEntity(joint)->kind, 1);
    EXPECT_EQ(GetJointEntity(joint)->prismaticLimitShift, 0.0f);
    EXPECT_EQ(GetBodyEntity(nullptr), nullptr);
    EXPECT_EQ(GetJointEntity(nullptr), nullptr);
}

// A body thrown sideways moves 100 units a second; the world only moves it in whole steps.
TEST_F(ManagerTest, FrameTimeIsSpentInWholeStepsAndTheRestIsKept) {
    b2Body* thrown = AddBody(0, 5000);
    const b2CircleDef disc = Circle(5, 1);
    b2Body* moving = AddBody(0, 5000, {&disc});
    moving->m_linearVelocity = {100, 0};
    g_physicsManager.paused = 0;
    const struct {
        float dt;
        int steps;  // in all so far
    } frames[] = {{0.035f, 3}, {0.004f, 3}, {0.002f, 4}};
    // A step is 0.01. The first frame makes 3 steps and keeps 0.005; adding 0.004 gives 0.009,
    // still too little; adding 0.002 gives 0.011, one more step. At speed 100 each step moves the
    // body by 1, so its x equals the number of steps.
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.dt);
        UpdatePhysicsWorld(frame.dt);
        EXPECT_EQ(counts.abilitySteps, frame.steps);
        EXPECT_NEAR(moving->m_position.x, static_cast<float>(frame.steps), 1e-3f);
        EXPECT_EQ(counts.lastUpdateDt, frame.dt) << "entities see the frame's own time";
    }
    EXPECT_EQ(g_stepDt, kPhysicsStep);
    EXPECT_EQ(g_stepIterations, kPhysicsIterations);
    EXPECT_FALSE(g_physicsManager.mainWorld->m_skipCollision);
    // Four steps were made but three frames shown, so entities are updated once per frame and not
    // once per step.
    EXPECT_EQ(counts.entityUpdates, 3 * 2) << "both bodies, every frame";
    EXPECT_TRUE(InWorld(thrown));

    g_physicsManager.runningTime = 0.0f;
    UpdatePhysicsWorld(0.005f);
    EXPECT_EQ(counts.abilitySteps, 4) << "half a step from nothing makes none";
}

TEST_F(ManagerTest, WhilePausedOnlyTheAbilitiesAdvance) {
    const b2CircleDef disc = Circle(5, 1);
    b2Body* moving = AddBody(0, 5000, {&disc});
    moving->m_linearVelocity = {100, 0};
    // 0.025 gives the abilities two steps and leaves 0.005 in the paused time. The world gets a
    // single step of zero length that skips collision, so the moving body stays put.
    UpdatePhysicsWorld(0.025f);
    EXPECT_EQ(counts.abilitySteps, 2);
    EXPECT_EQ(g_stepDt, 0.0f) << "one step with no time";
    EXPECT_EQ(g_stepIterations, kPhysicsIterations);
    EXPECT_TRUE(g_physicsManager.mainWorld->m_skipCollision);
    EXPECT_EQ(counts.entityUpdates, 0);
    EXPECT_EQ(moving->m_position.x, 0.0f);

    // The running time was not touched meanwhile, and the paused rest is only drained.
    g_physicsManager.paused = 0;
    // Were the paused rest of 0.005 added, 0.014 would be enough for a step. 0.009 alone is not.
    UpdatePhysicsWorld(0.009f);
    EXPECT_EQ(counts.abilitySteps, 2);
    EXPECT_EQ(moving->m_position.x, 0.0f);
}

TEST_F(ManagerTest, EveryBodyEntityGetsItsStripsAtTheFirstStep) {
    const b2BoxDef box = Box(30, 30);
    b2Body* body = AddBody(0, 0, {&box});
    EXPECT_EQ(GetBodyEntity(body)->renderMesh, nullptr);
    // Still paused, so the meshes do not wait for the world to run.
    UpdatePhysicsWorld(kPhysicsStep);
    const StripMesh* mesh = GetBodyEntity(body)->renderMesh.get();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->rim.size(), 4u);
    UpdatePhysicsWorld(kPhysicsStep);
    EXPECT_EQ(GetBodyEntity(body)->renderMesh.get(), mesh) << "made once";
}

TEST_F(ManagerTest, QueuingOneBodyOfATreeDestroysTheWholeTreeInOneUpdate) {
    b2Body* root = AddBody(0, 0);
    b2Body* first = AddBody(10, 0);
    b2Body* grandchild = AddBody(20, 0);
    b2Body* second = AddBody(30, 0);
    b2Body* bystander = AddBody(40, 0);
    Adopt(root, first);
    Adopt(first, grandchild);
    Adopt(root, second);
    Join(root, first);
    Join(first, grandchild);
    Join(second, bystander);

    // The queued body is a leaf, so the destruction has to climb to the root before going down all
    // branches. Queuing it twice must leave one entry, or it would be destroyed twice.
    g_physicsManager.DestroyBodyLater(grandchild);
    g_physicsManager.DestroyBodyLater(grandchild);
    EXPECT_TRUE(g_physicsManager.IsBodyQueued(grandchild));
    EXPECT_EQ(g_physicsManager.deferred.size(), 1u);
    // No time passes: the queue is emptied even when no step is due.
    UpdatePhysicsWorld(0.0f);

    // These pointers are stale by now. They serve as addresses to look for in the body list and
    // must not be read.
    for (const b2Body* body : {root, first, grandchild, second}) {
        EXPECT_FALSE(InWorld(body));
    }
    EXPECT_TRUE(InWorld(bystander));
    EXPECT_TRUE(g_physicsManager.deferred.empty());
    EXPECT_EQ(counts.bodyEntitiesDeleted, 4);
    // The third joint ties the tree to the bystander, which survives but loses the joint from its
    // list.
    EXPECT_EQ(counts.jointEntitiesDeleted, 3);
    EXPECT_EQ(bystander->m_jointList, nullptr);
}

TEST_F(ManagerTest, DestroyingAtOnceIgnoresBodiesOutsideTheMainWorld) {
    b2World other({{-100, -100}, {100, 100}}, {0, 0}, true);
    const b2BodyDef def;
    b2Body* stranger = other.CreateBody(&def);
    b2Body* body = AddBody(0, 0);
    g_physicsManager.DestroyBody(stranger);
    g_physicsManager.DestroyBody(nullptr);
    // The stranger and that world's own ground body are both still there.
    EXPECT_EQ(other.m_bodyCount, 2);
    g_physicsManager.DestroyBody(body);
    EXPECT_FALSE(InWorld(body));
    EXPECT_EQ(counts.bodyEntitiesDeleted, 1);
    g_physicsManager.DestroyBody(body);
    EXPECT_EQ(counts.bodyEntitiesDeleted, 1) << "a second call finds it gone";
}

TEST_F(ManagerTest, ClearingKeepsBothGroundsAndForgetsEveryQueuedBody) {
    b2World& world = *g_physicsManager.mainWorld;
    b2Body* levelGround = AddBody(0, -100);
    // The manager's ground can differ from the one the world made for itself. Clearing has to
    // spare both, which is why two bodies remain.
    g_physicsManager.groundBody = levelGround;
    b2Body* a = AddBody(0, 0);
    b2Body* b = AddBody(10, 0);
    Adopt(a, b);
    Join(a, b);
    Join(levelGround, a);
    // b is both queued and cleared. An entry left in the queue would point at freed memory.
    g_physicsManager.DestroyBodyLater(b);
    g_physicsManager.SetProbe(0, a);

    g_physicsManager.ClearWorld();

    EXPECT_EQ(world.m_bodyCount, 2);
    EXPECT_TRUE(InWorld(world.m_groundBody));
    EXPECT_TRUE(InWorld(levelGround));
    EXPECT_EQ(world.m_jointCount, 0);
    EXPECT_EQ(counts.jointEntitiesDeleted, 2);
    EXPECT_EQ(counts.bodyEntitiesDeleted, 2);
    EXPECT_EQ(g_stepDt, 0.0f) << "ends with a step of no time";
    EXPECT_EQ(g_physicsManager.probes[0], nullptr);
    EXPECT_FALSE(g_physicsManager.IsBodyQueued(b));

    // The next level's bodies may take the freed addresses; none of them is destroyed.
    std::vector<b2Body*> next;
    for (int i = 0; i < 4; ++i) {
        next.push_back(AddBody(static_cast<float>(i), 0));
    }
    // An update of no time is enough to act on an entry that had stayed in the queue.
    UpdatePhysicsWorld(0.0f);
    for (const b2Body* body : next) {
        EXPECT_TRUE(InWorld(body));
    }
}

TEST_F(ManagerTest, AJointTheWorldDestroysTakesItsEntityAlong) {
    b2Body* a = AddBody(0, 0);
    b2Body* b = AddBody(10, 0);
    b2Joint* joint = Join(a, b);
    // A broken joint is destroyed inside the world's own step and not by a call to the manager, so
    // its entity goes only if the world reports it.
    joint->m_broken = true;
    g_physicsManager.paused = 0;
    UpdatePhysicsWorld(kPhysicsStep);
    EXPECT_EQ(g_physicsManager.mainWorld->m_jointCount, 0);
    EXPECT_EQ(counts.jointEntitiesDeleted, 1);

    Cb2CustomListener listener;
    EXPECT_EQ(listener.NotifyBoundaryViolated(a), 0) << "frozen, not destroyed";
}

TEST_F(ManagerTest, DeletingTheWorldsDeletesEveryEntity) {
    b2Body* a = AddBody(0, 0);
    b2Body* b = AddBody(10, 0);
    Join(a, b);
    g_physicsManager.SetProbe(1, a);
    // b is queued and also goes with its world, yet its entity may be deleted only once.
    g_physicsManager.DestroyBodyLater(b);
    g_physicsManager.DestroyWorlds(true);
    EXPECT_EQ(counts.bodyEntitiesDeleted, 2);
    EXPECT_EQ(counts.jointEntitiesDeleted, 1);
    EXPECT_EQ(g_physicsManager.groundBody, nullptr);
    EXPECT_EQ(g_physicsManager.probes[1], nullptr);
    EXPECT_TRUE(g_physicsManager.deferred.empty());
}

TEST_F(ManagerTest, BodiesAtAPointComeOnceEachUpToTheLimit) {
    const b2BoxDef box = Box(10, 10);
    // Two identical boxes on one body: the point hits both, but the body may be listed once.
    b2Body* twice = AddBody(0, 0, {&box, &box});
    b2Body* other = AddBody(5, 0, {&box});
    AddBody(100, 0, {&box});
    b2Body* out[4] = {};
    // The point at x 2 lies within -10 to 10 and within -5 to 15, but not within 90 to 110. Which
    // of the two bodies comes first is left open.
    const int all = g_physicsManager.BodiesAtPoint({2, 0}, out, 4);
    ASSERT_EQ(all, 2);
    EXPECT_TRUE((out[0] == twice && out[1] == other) || (out[0] == other && out[1] == twice));
    b2Body* first = out[0];

    b2Body* one[1] = {};
    // The result is the number written, not the number found, so it never exceeds the size passed
    // in.
    EXPECT_EQ(g_physicsManager.BodiesAtPoint({2, 0}, one, 1), 1);
    EXPECT_EQ(one[0], first) << "the first found";
    EXPECT_EQ(g_physicsManager.BodiesAtPoint({50, 50}, out, 4), 0);
}

TEST_F(ManagerTest, KindsFollowTheCollisionCategory) {
    const b2BoxDef box = Box(1, 1);
    b2Body* body = AddBody(0, 0, {&box});
    const struct {
        uint16_t category;
        int kind;
    } cases[] = {{0x0001, 0}, {0x0008, 1}, {0x0004, 2}, {0x0002, 3}, {0x0003, 5}, {0x0010, 5}};
    // The category has to match exactly: 0x0003 combines the bits of kinds 0 and 3 but counts as
    // neither. Values outside the four known ones fall to kind 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        SetBodyCollisionBits(body, c.category, 0x00FF);
        EXPECT_EQ(body->m_shapeList->m_maskBits, 0x00FF);
        EXPECT_EQ(GetShapeKind(body->m_shapeList), c.kind);
        EXPECT_EQ(GetBodyKind(body), c.kind);
    }
    EXPECT_EQ(GetBodyKind(AddBody(0, 0)), 5) << "no shapes";
}

TEST_F(ManagerTest, BodiesAreFoundByNameAndInTheirWorld) {
    b2Body* crate = AddBody(0, 0);
    crate->m_name = "crate";
    b2Body* twin = AddBody(0, 0);
    twin->m_name = "crate";
    // Two bodies share the name and either may be returned. The match is case sensitive.
    EXPECT_NE(FindBodyByName("crate"), nullptr);
    EXPECT_EQ(FindBodyByName("Crate"), nullptr);
    EXPECT_EQ(FindBodyByName(""), nullptr);
    EXPECT_EQ(FindBodyByName(nullptr), nullptr);
    EXPECT_EQ(FindBodyInWorld(crate, false), crate);
    EXPECT_EQ(FindBodyInWorld(crate, true), nullptr) << "no secondary world";
    EXPECT_EQ(FindBodyInWorld(nullptr, false), nullptr);
}

class ProbeTest : public ManagerTest {
protected:
    // Each call adds two new bodies and leaves the earlier ones in the world. They do not disturb
    // the result, as the test looks at the two slots alone.
    bool Touch(const b2ShapeDef& a, b2Vec2 at, const b2ShapeDef& b, bool force = false) {
        g_physicsManager.SetProbe(0, AddBody(0, 0, {&a}));
        g_physicsManager.SetProbe(1, AddBody(at.x, at.y, {&b}));
        return TestProbeContact(force);
    }
};

TEST_F(ProbeTest, TheFirstShapesOfTheTwoProbedBodiesAreCollided) {
    const b2BoxDef box = Box(10, 10);
    const b2CircleDef disc = Circle(10);
    b2BoxDef otherKind = Box(10, 10);
    otherKind.categoryBits = 0x0002;
    const struct {
        const char* name;
        const b2ShapeDef* a;
        b2Vec2 at;
        const b2ShapeDef* b;
        bool force;
        bool touch;
    } cases[] = {
        {"boxes overlapping", &box, {15, 0}, &box, false, true},
        {"boxes apart", &box, {25, 5}, &box, false, false},
        {"box and circle", &box, {15, 0}, &disc, false, true},
        {"circle and box", &disc, {15, 0}, &box, false, true},
        {"circles", &disc, {15, 0}, &disc, false, true},
        {"circles apart", &disc, {21, 0}, &disc, false, false},
        {"other category", &box, {15, 0}, &otherKind, false, false},
        {"other category forced", &box, {15, 0}, &otherKind, true, true},
    };
    // Boxes and discs reach 10 from their centres, so pairs 15 apart overlap, while 25 leaves a
    // gap of 5 and 21 a gap of 1. All the bodies have density 0; the world makes no contact for
    // such static pairs, so the probe has to collide the shapes itself. Forcing skips the category
    // check, not the geometry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Touch(*c.a, c.at, *c.b, c.force), c.touch);
    }
}

TEST_F(ProbeTest, EmptySlotsAndBodiesWithoutShapesNeverTouch) {
    const b2BoxDef box = Box(10, 10);
    g_physicsManager.SetProbe(0, AddBody(0, 0, {&box}));
    // Forced, so that a difference in category cannot be the reason for the false result.
    EXPECT_FALSE(TestProbeContact(true));
    g_physicsManager.SetProbe(1, AddBody(0, 0));
    EXPECT_FALSE(TestProbeContact(true));
    b2Body* kept = g_physicsManager.probes[1];
    // Slots 2 and -1 are out of range, and both calls have to leave the existing slots alone.
    g_physicsManager.SetProbe(2, AddBody(0, 0, {&box}));
    g_physicsManager.SetProbe(-1, nullptr);
    EXPECT_EQ(g_physicsManager.probes[1], kept) << "only slots 0 and 1 exist";
}

TEST_F(ProbeTest, ABodyOverlapsOnlyBodiesWithAPlainShape) {
    const b2BoxDef box = Box(10, 10);
    b2BoxDef sensorLike = Box(10, 10);
    sensorLike.categoryBits = 0x0004;
    b2Body* placed = AddBody(0, 0, {&box});
    b2Body* kindTwo = AddBody(15, 0, {&sensorLike});
    // kindTwo overlaps the placed box, 15 apart with reaches of 10 each, but its category keeps it
    // from counting.
    EXPECT_FALSE(g_physicsManager.TestBodyOverlap(placed));
    AddBody(0, 15, {&box});
    EXPECT_TRUE(g_physicsManager.TestBodyOverlap(placed));
    // The overlap test leaves both probe slots empty, so a probe set earlier does not outlast it.
    EXPECT_EQ(g_physicsManager.probes[0], nullptr);
    EXPECT_EQ(g_physicsManager.probes[1], nullptr);
    EXPECT_FALSE(g_physicsManager.TestBodyOverlap(kindTwo)) << "its first shape is of another category";
}

}  // namespace
