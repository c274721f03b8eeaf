/*
 * Checks that a physics world survives being turned into plain descriptions and back. One
 * direction fills a scene from the live world, optionally through XML text; the other turns the
 * descriptions into Box2D definitions, creates bodies and joints from them and then applies the
 * values that are written onto the live objects. Bodies have to be built before joints, because a
 * joint names its two bodies by the ids of the dump. The last tests convert single shapes without
 * any world.
 */
#include "physics_mode/world_description.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "data/binding/document_loader.h"
#include "data/records/physics_desc.h"
#include "mode_fixture.h"
#include "physics/common/settings.h"
#include "physics/joints/distance_joint.h"
#include "physics/joints/prismatic_joint.h"
#include "physics/joints/revolute_joint.h"
#include "physics/shapes/shape_def.h"
#include "physics_mode/entity.h"

namespace {

// The ground body, saveable like every body, is left out to keep the lists short.
class WorldDescriptionTest : public PhysicsModeTest {
protected:
    void SetUp() override {
        PhysicsModeTest::SetUp();
        g_physicsManager.groundBody->m_saveable = false;
    }
};

// Returns the new bodies under their ids in the dump, which is how BuildJoints finds the two ends
// of a joint.
std::map<uint32_t, b2Body*> BuildBodies(const TWorldDesc& world) {
    std::map<uint32_t, b2Body*> bodies;
    for (const TBodyDesc& desc : world.Bodies) {
        b2BodyDef def;
        // The body definition refers to shape definitions kept in these arrays, so they must live
        // until the body is created. Each has room for the largest number of shapes, as a body may
        // consist of one kind alone.
        std::vector<b2CircleDef> circles(b2_maxShapesPerBody);
        std::vector<b2PolyDef> polygons(b2_maxShapesPerBody);
        desc.ToBodyDef(&def, circles.data(), polygons.data());
        b2Body* body = CreateBodyWithEntity(&def, false);
        desc.ApplyToBody(*body);
        bodies[static_cast<uint32_t>(desc.id)] = body;
    }
    return bodies;
}

// Needs the map from BuildBodies for the same world: an id that is not in it makes at() throw.
void BuildJoints(const TWorldDesc& world, const std::map<uint32_t, b2Body*>& bodies) {
    for (const TJointDesc& desc : world.Joints) {
        // ToJointDef fills the one of the three definitions that fits the joint's type and returns
        // a pointer to it, so all three stay alive until the joint is created.
        b2RevoluteJointDef revolute;
        b2DistanceJointDef distance;
        b2PrismaticJointDef prismatic;
        const b2JointDef* def =
            desc.ToJointDef(&revolute, &distance, &prismatic, bodies.at(static_cast<uint32_t>(desc.id_body1)),
                            bodies.at(static_cast<uint32_t>(desc.id_body2)));
        ASSERT_NE(def, nullptr);
        desc.ApplyToJoint(*CreateJointWithEntity(def));
    }
}

TWorldDesc Dump() {
    TB2Scene scene;
    scene.FillFromWorld();
    EXPECT_EQ(scene.Physics.Worlds.size(), 1u);
    // The description is returned as a copy, since the scene it comes from ends with this
    // function.
    return scene.Physics.Worlds.front();
}

TEST_F(WorldDescriptionTest, AWorldWithJointsIsRebuiltFromItsXml) {
    const b2BoxDef box = Box(10, 5, 1.0f);
    const b2CircleDef wheel = Circle(6, 1.0f);
    b2Body* cart = AddBody(100, 200, {&box});
    b2Body* front = AddBody(120, 190, {&wheel});
    b2Body* back = AddBody(80, 190, {&wheel});
    cart->m_name = "cart";
    cart->m_typeName = "Cart";
    cart->m_actions = {1, 5};
    cart->m_enable = false;
    cart->SetCenterPosition(cart->m_position, 0.3f);
    GetBodyEntity(cart)->settingRadius = 12;
    // This makes the revolute joint, whose anchor is expected at the cart's centre (100, 200)
    // below; the spring to the back wheel is the distance joint.
    Join(cart, front);
    b2DistanceJointDef spring;
    spring.body1 = cart;
    spring.body2 = back;
    spring.anchorPoint1 = cart->m_position;
    spring.anchorPoint2 = back->m_position;
    spring.stiffness = 500;
    CreateJointWithEntity(&spring);

    TB2Scene scene;
    scene.FillFromWorld();
    const char* printed = nullptr;
    ASSERT_TRUE(WriteXmlText("Scene", scene, &printed));
    const std::string text = printed;
    TB2Scene read;
    ASSERT_TRUE(LoadXmlText(text.c_str(), "Scene", &read));
    ASSERT_EQ(read.Physics.Worlds.size(), 1u);
    const TWorldDesc& world = read.Physics.Worlds[0];
    ASSERT_EQ(world.Bodies.size(), 3u);
    ASSERT_EQ(world.Joints.size(), 2u);

    // The old bodies are gone after this, so cart, front and back must not be used again; the
    // checks below compare with literal numbers and look bodies up by id.
    g_physicsManager.ClearWorld();
    const auto bodies = BuildBodies(world);
    BuildJoints(world, bodies);

    // The cart was added first, so it is last in the world's own list, and the dump, which
    // reverses that list, puts it at the front.
    const TBodyDesc& cartDesc = world.Bodies.front();  // the world lists the newest body first
    b2Body* rebuilt = bodies.at(static_cast<uint32_t>(cartDesc.id));
    EXPECT_EQ(rebuilt->m_name, "cart");
    EXPECT_EQ(rebuilt->m_typeName, "Cart");
    EXPECT_EQ(rebuilt->m_actions, (std::set<int32_t>{1, 5}));
    EXPECT_FALSE(rebuilt->m_enable);
    EXPECT_NEAR(rebuilt->m_position.x, 100, 1e-3);
    EXPECT_NEAR(rebuilt->m_position.y, 200, 1e-3);
    EXPECT_NEAR(rebuilt->m_rotation, 0.3f, 1e-6);
    // The box is given by half sizes, so its mass is 20 * 10 * density 1 = 200.
    EXPECT_NEAR(rebuilt->m_mass, 200, 1e-2);
    EXPECT_FLOAT_EQ(GetBodyEntity(rebuilt)->settingRadius, 12);
    ASSERT_NE(rebuilt->m_shapeList, nullptr);
    EXPECT_NEAR(rebuilt->m_shapeList->m_position.x, 100, 1e-3);

    int revolutes = 0;
    // The walk does not depend on the order of the joints. With two joints in the dump, one
    // revolute joint leaves exactly one for the branch that casts to a distance joint.
    for (const b2JointNode* node = rebuilt->m_jointList; node != nullptr; node = node->next) {
        if (node->joint->m_type == e_revoluteJoint) {
            ++revolutes;
            const b2Vec2 anchor = static_cast<b2RevoluteJoint*>(node->joint)->GetAnchor1();
            EXPECT_NEAR(anchor.x, 100, 1e-2);
            EXPECT_NEAR(anchor.y, 200, 1e-2);
        } else {
            EXPECT_NEAR(static_cast<b2DistanceJoint*>(node->joint)->m_stiffness, 500, 1e-3);
            // The spring runs from (100, 200) to (80, 190), so its length is the root of 20 * 20 +
            // 10 * 10 = 500, about 22.3607.
            EXPECT_NEAR(static_cast<b2DistanceJoint*>(node->joint)->m_length, 22.3607f, 1e-2);
        }
    }
    EXPECT_EQ(revolutes, 1);
}

TEST_F(WorldDescriptionTest, DumpsSaveableBodiesInReverseWithTheDumpsOwnIds) {
    b2Body* a = AddBody(1, 0);
    b2Body* hidden = AddBody(2, 0);
    b2Body* c = AddBody(3, 0);
    hidden->m_saveable = false;
    c->m_parent = a;
    Join(a, c);
    // This joint has one end on a body that is not saved, so it must be left out too: of the two
    // joints only the one between a and c is dumped.
    Join(a, hidden);
    GetBodyEntity(a)->iconSpriteName.clear();

    const TWorldDesc world = Dump();
    ASSERT_EQ(world.Bodies.size(), 2u);
    // The world lists the newest body first; the dump turns that round.
    EXPECT_FLOAT_EQ(world.Bodies[0].pos.x, 1);
    EXPECT_FLOAT_EQ(world.Bodies[1].pos.x, 3);
    ASSERT_EQ(world.Joints.size(), 1u);
    const TBodyDesc& first = world.Bodies[0];
    const TBodyDesc& third = world.Bodies[1];
    EXPECT_EQ(first.save_id, first.id);
    EXPECT_EQ(third.save_parrent_id, first.id);
    EXPECT_NE(first.id, third.id);
    const std::set<uint32_t> bodyIds = {static_cast<uint32_t>(first.id), static_cast<uint32_t>(third.id)};
    EXPECT_TRUE(bodyIds.contains(static_cast<uint32_t>(world.Joints[0].id_body1)));
    EXPECT_TRUE(bodyIds.contains(static_cast<uint32_t>(world.Joints[0].id_body2)));
    // The ground gets an id although the fixture keeps its body out of the dump.
    EXPECT_NE(static_cast<uint32_t>(world.id_generic_gnd), 0u);
    EXPECT_EQ(world.id_original_gnd, world.id_generic_gnd);
    // A cleared sprite name is written as the word "empty", not as an empty string.
    EXPECT_EQ(first.entity.icon_sprite, "empty");
    EXPECT_EQ(first.entity.body_sprite, "empty");
    // Every id is small: a dump numbers its objects from 1.
    for (const uint32_t id : bodyIds) {
        EXPECT_LT(id, 100u);
    }

    // With both ends unsaveable the remaining joint has to disappear along with its bodies.
    for (b2Body* body : {a, c}) {
        body->m_saveable = false;
    }
    const TWorldDesc none = Dump();
    EXPECT_TRUE(none.Bodies.empty());
    EXPECT_TRUE(none.Joints.empty());
}

// The definition moves as the dump did; the values written onto a live body leave its own.
TEST_F(WorldDescriptionTest, ABodyMadeFromItsDumpMovesAsItDid) {
    const b2BoxDef box = Box(10, 10, 1.0f);
    b2Body* body = AddBody(0, 0, {&box});
    body->m_linearVelocity = {30, -40};
    body->m_angularVelocity = 2;
    TBodyDesc desc;
    CPhysicsSaveIds ids;
    desc.FromBody(*body, &ids);
    EXPECT_FLOAT_EQ(desc.lin_velocity.x, 30);
    EXPECT_FLOAT_EQ(desc.ang_velocity, 2);

    b2BodyDef def;
    std::vector<b2CircleDef> circles(b2_maxShapesPerBody);
    std::vector<b2PolyDef> polygons(b2_maxShapesPerBody);
    desc.ToBodyDef(&def, circles.data(), polygons.data());
    EXPECT_FLOAT_EQ(def.linearVelocity.x, 30);
    EXPECT_FLOAT_EQ(def.linearVelocity.y, -40);
    EXPECT_FLOAT_EQ(def.angularVelocity, 2);
    b2Body* rebuilt = CreateBodyWithEntity(&def, false);
    desc.ApplyToBody(*rebuilt);
    // The velocity came in through the definition, and ApplyToBody, already called by now, has not
    // disturbed it.
    EXPECT_FLOAT_EQ(rebuilt->m_linearVelocity.y, -40);
    EXPECT_FLOAT_EQ(rebuilt->m_angularVelocity, 2);

    // The velocity is set to zero, unlike the 30 in the description, so a value copied by
    // ApplyToBody would show.
    body->m_linearVelocity.SetZero();
    desc.ApplyToBody(*body);
    EXPECT_FLOAT_EQ(body->m_linearVelocity.x, 0) << "a live body keeps its own velocity";
}

TEST(ShapeDescription, APolygonLiesInItsBodysFrame) {
    TShapeDesc shape;
    shape.type = e_polyShape;
    shape.data_poly.Vertices = {{-1, -1}, {1, -1}, {1, 1}};
    shape.CBits = 8;
    shape.user_data = XmlId{0x1234};
    const struct {
        b2Vec2 pos;
        float rotation;
        b2Vec2 local;
    } cases[] = {{{5, 5}, 0.7f, {0, 0}}, {{6, 5}, std::numbers::pi_v<float> / 2, {0, -1}}};
    // The local position is the offset from the body at (5, 5), turned back by the body's
    // rotation. In the second case the offset (1, 0) turned by minus 90 degrees gives (0, -1); in
    // the first it is zero, so the rotation makes no difference.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        shape.pos = c.pos;
        b2CircleDef circle;
        b2PolyDef polygon;
        const b2ShapeDef* def = shape.ToShapeDef(&circle, &polygon, {5, 5}, c.rotation, false);
        ASSERT_EQ(def, &polygon);
        EXPECT_NEAR(polygon.localPosition.x, c.local.x, 1e-6);
        EXPECT_NEAR(polygon.localPosition.y, c.local.y, 1e-6);
        EXPECT_EQ(polygon.vertexCount, 3);
        EXPECT_EQ(polygon.categoryBits, 8);
        EXPECT_FLOAT_EQ(polygon.density, 100);
        // The id 0x1234 from the description is not turned into a pointer.
        EXPECT_EQ(polygon.userData, nullptr);
    }
    b2CircleDef circle;
    b2PolyDef polygon;
    // With the last argument true the same shape gets density 0 instead of 100.
    EXPECT_FLOAT_EQ(static_cast<b2PolyDef*>(shape.ToShapeDef(&circle, &polygon, {}, 0, true))->density, 0);
    shape.type = e_boxShape;
    // A box type yields no definition at all, so a caller has to expect null.
    EXPECT_EQ(shape.ToShapeDef(&circle, &polygon, {}, 0, false), nullptr);
}

// The definition holds 128 vertices; a longer list is cut, not written past it.
TEST(ShapeDescription, APolygonOfTooManyVerticesIsCutToTheDefinitionsRoom) {
    TShapeDesc shape;
    shape.type = e_polyShape;
    // The vertices are all the same point, which is enough here because only their number is
    // checked.
    shape.data_poly.Vertices.resize(b2_maxPolyVertices + 5, b2Vec2{1, 1});
    b2CircleDef circle;
    b2PolyDef polygon;
    ASSERT_EQ(shape.ToShapeDef(&circle, &polygon, {}, 0, false), &polygon);
    EXPECT_EQ(polygon.vertexCount, b2_maxPolyVertices);
}

}  // namespace
