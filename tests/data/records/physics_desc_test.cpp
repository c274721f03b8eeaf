/*
 * Checks the XML form of the physics descriptions: which members are written and in what order,
 * which may be absent, and what value an absent one leaves behind. The name lists at the top are
 * the expected child elements of each record, and kRequiredBody is the shared minimum from which
 * the body tests build their texts. Later tests write a default or slightly changed record and
 * inspect or reread the result. The last two cover the numbering of saved objects and a whole
 * scene printed and loaded again.
 */
#include "data/records/physics_desc.h"

#include <gtest/gtest.h>

#include <set>

#include "data/binding/document_loader.h"
#include "physics_mode/physics_scene_saver.h"
#include "description_fill.h"

namespace {

// These lists are compared whole, so an added, dropped, renamed or moved member fails the test.
// Names must match letter for letter, save_parrent_id included. The body's id is not listed
// because it is an attribute, not a child element.
const std::vector<std::string> kBodyNames = {"type_name",
                                             "name",
                                             "ang_damping",
                                             "ang_velocity",
                                             "center",
                                             "flags",
                                             "force",
                                             "I",
                                             "invI",
                                             "invMass",
                                             "lin_damping",
                                             "lin_velocity",
                                             "mass",
                                             "pos",
                                             "pos0",
                                             "R",
                                             "rot",
                                             "rot0",
                                             "sleep_time",
                                             "torque",
                                             "material_id",
                                             "category",
                                             "enable",
                                             "save_id",
                                             "save_parrent_id",
                                             "save_linker_body_id",
                                             "body_static",
                                             "entity",
                                             "Shapes",
                                             "speed_calc",
                                             "bodies",
                                             "joints",
                                             "actions",
                                             "mirror"};
const std::vector<std::string> kEntityNames = {
    "body_sprite", "shadow_sprite", "icon_sprite", "used_render_blocks", "render_blocks", "setting_radius",
    "body_data",   "joint_data",    "abilities",   "body_events",        "explode",       "render_prior"};
// The shape type is missing here since it is written as an attribute. Both data_circle and
// data_poly are expected from the one filled shape.
const std::vector<std::string> kShapeNames = {"pos",        "R",           "friction", "restitution",
                                              "max_radius", "CBits",       "MBits",    "group_index",
                                              "user_data",  "data_circle", "data_poly"};
// Here type is a child element, unlike in a shape. The three data blocks are all expected,
// although a joint has a single type.
const std::vector<std::string> kJointNames = {
    "type",   "id_body1",      "id_body2",      "collide_connected", "island_flag",
    "entity", "data_revolute", "data_distance", "data_prismatic"};
const std::vector<std::string> kRevoluteNames = {
    "loc_anchor1",   "loc_anchor2",      "enable_limit",     "lower_ang",   "upper_ang",
    "enable_motor",  "motor_max_torque", "motor_speed",      "limit_state", "ptp_impulse",
    "motor_impulse", "limit_impulse",    "limit_pos_impulse"};
// Several of these may be absent on reading, as the spring test further down shows, but a filled
// joint writes them all.
const std::vector<std::string> kDistanceNames = {"loc_anchor1", "loc_anchor2",    "length",   "stiffness",
                                                 "springWidth", "springSegments", "dmpRatio", "gamma",
                                                 "bias",        "impulse",        "mass"};
const std::vector<std::string> kPrismaticNames = {
    "loc_anchor1",  "loc_anchor2",     "loc_Xaxis1",        "loc_Yaxis2",      "enable_limit",
    "lower_trans",  "upper_trans",     "enable_motor",      "motor_max_force", "motor_speed",
    "limit_state",  "limit_impulse",   "limit_pos_impulse", "linear_mass",     "linear_impulse",
    "angular_mass", "angular_impulse", "motor_mass",        "motor_impulse"};
// Mixed case such as Bodies beside gravity is part of the expected names, as the comparison is
// case-sensitive.
const std::vector<std::string> kWorldNames = {
    "allow_sleep", "gravity",    "worldAABB",  "id_generic_gnd", "id_original_gnd", "Bodies",
    "Joints",      "final_gl_x", "final_gl_y", "final_radius",   "initiator_name"};

TEST(PhysicsRecords, EveryMemberIsWrittenInItsOrder) {
    TBodyDesc body;
    // Filling matters because members at their initial values can be left out: a default body
    // writes 20 elements, while kBodyNames has 34. It also has to put at least one item into
    // Shapes and joints, which are indexed below.
    FillRecord(&body);
    // The type is set to a known joint kind after filling, yet the distance and prismatic blocks
    // are still expected in the output.
    body.joints[0].type = e_revoluteJoint;
    EXPECT_EQ(WrittenNames(body), kBodyNames);
    EXPECT_EQ(WrittenNames(body.entity), kEntityNames);
    EXPECT_EQ(WrittenNames(body.Shapes[0]), kShapeNames);
    EXPECT_EQ(WrittenNames(body.joints[0]), kJointNames);
    EXPECT_EQ(WrittenNames(body.joints[0].data_revolute), kRevoluteNames);
    EXPECT_EQ(WrittenNames(body.joints[0].data_distance), kDistanceNames);
    EXPECT_EQ(WrittenNames(body.joints[0].data_prismatic), kPrismaticNames);

    TWorldDesc world;
    FillRecord(&world);
    EXPECT_EQ(WrittenNames(world), kWorldNames);
}

// Holds only child elements, so each test can supply its own root tag, id and extra members. These
// 19 stand in the order of kBodyNames: type_name goes in front of them, while entity, Shapes and
// the later lists follow. Dropping material_id alone makes a body read fail.
constexpr const char* kRequiredBody =
    R"(<ang_damping>0.5</ang_damping><ang_velocity>0</ang_velocity><center x="0" y="0"/>
    <flags>24</flags><force x="0" y="0"/><I>2</I><invI>0.5</invI><invMass>0.1</invMass>
    <lin_damping>0</lin_damping><lin_velocity x="0" y="0"/><mass>10</mass><pos x="3" y="4"/><pos0 x="3" y="4"/>
    <R><clmn1 x="1" y="0"/><clmn2 x="0" y="1"/></R><rot>0</rot><rot0>0</rot0><sleep_time>0</sleep_time>
    <torque>0</torque><material_id>2</material_id>)";

TEST(BodyTemplate, ReadsShapesJointsAndEntity) {
    // One text covers nesting at several depths: a body with an entity, two shapes, a child body,
    // and a joint that ties the two bodies together by id.
    const std::string text = std::string(R"(<body id="0000A001"><type_name>cart</type_name>)") +
                             kRequiredBody +
                             R"(<entity><body_sprite>cart_spt</body_sprite>
        <abilities size="1"><ability><name>EOA_EngineAbility</name><max_radius_effect>40</max_radius_effect>
            <param1>5</param1><DX>1</DX></ability></abilities>
        <body_events size="1"><event><type>0</type><radius>12</radius></event></body_events></entity>
    <Shapes size="2">
        <shape type="0"><pos x="3" y="4"/><R><clmn1 x="1" y="0"/><clmn2 x="0" y="1"/></R><friction>0.3</friction>
            <restitution>0.1</restitution><max_radius>1</max_radius><CBits>1</CBits><MBits>65535</MBits>
            <group_index>-2</group_index><user_data>0000BEEF</user_data>
            <data_circle><local_pos x="0.5" y="0"/><radius>1</radius></data_circle></shape>
        <shape type="2"><pos x="3" y="4"/><R><clmn1 x="1" y="0"/><clmn2 x="0" y="1"/></R><friction>0</friction>
            <restitution>0</restitution><max_radius>2</max_radius><CBits>1</CBits><MBits>1</MBits>
            <group_index>0</group_index><user_data>0</user_data>
            <data_poly><Vertices size="3"><vertex x="0" y="0"/><vertex x="1" y="0"/><vertex x="0" y="1"/>
            </Vertices></data_poly></shape></Shapes>
    <bodies size="1"><body id="0000A002">)" +
                             kRequiredBody + R"(</body></bodies>
    <joints size="1"><joint id="0000B001"><type>1</type><id_body1>0000A001</id_body1><id_body2>0000A002</id_body2>
        <collide_connected>0</collide_connected><island_flag>0</island_flag>
        <data_revolute><loc_anchor1 x="1" y="0"/><loc_anchor2 x="0" y="0"/><enable_limit>1</enable_limit>
            <lower_ang>-0.5</lower_ang><upper_ang>0.5</upper_ang><enable_motor>0</enable_motor>
            <motor_max_torque>0</motor_max_torque><motor_speed>0</motor_speed><limit_state>0</limit_state>
            <ptp_impulse x="0" y="0"/><motor_impulse>0</motor_impulse><limit_impulse>0</limit_impulse>
            <limit_pos_impulse>0</limit_pos_impulse></data_revolute></joint></joints>
    <actions size="1"><action>roll</action></actions></body>)";
    TBodyDesc body;
    ASSERT_TRUE(LoadXmlText(text.c_str(), "body", &body));
    // Ids are read as hexadecimal, so "0000A001" becomes 0xA001 and not a decimal number.
    EXPECT_EQ(body.id, XmlId{0xA001});
    EXPECT_EQ(body.type_name, "cart");
    EXPECT_EQ(body.flags, 24u);
    EXPECT_EQ(body.mass, 10.0f);
    EXPECT_EQ(body.material_id, 2);
    // The text has no enable element, so this is the initial value, which is true.
    EXPECT_TRUE(body.enable);
    EXPECT_EQ(body.entity.body_sprite, "cart_spt");
    EXPECT_EQ(body.entity.used_render_blocks, -1);  // the element leaves it out: a fresh entity's none
    // Sizes are asserted before indexing, because a plain EXPECT would carry on and read past the
    // end of a short list.
    ASSERT_EQ(body.entity.abilities.size(), 1u);
    EXPECT_EQ(body.entity.abilities[0].name, "EOA_EngineAbility");
    // param1 stays text even when it looks like a number, whereas DX next to it is parsed to a
    // float.
    EXPECT_EQ(body.entity.abilities[0].param1, "5");
    EXPECT_EQ(body.entity.abilities[0].DX, 1.0f);
    ASSERT_EQ(body.entity.body_events.size(), 1u);
    EXPECT_EQ(body.entity.body_events[0].radius, 12.0f);

    ASSERT_EQ(body.Shapes.size(), 2u);
    // The shape's type attribute is the number of the enum value: 0 gives the circle and, below, 2
    // gives the polygon.
    EXPECT_EQ(body.Shapes[0].type, e_circleShape);
    // 65535 has all sixteen low bits set. It must come back positive, so a signed 16-bit field,
    // which would give -1, cannot hold it.
    EXPECT_EQ(body.Shapes[0].MBits, 65535);
    EXPECT_EQ(body.Shapes[0].group_index, -2);
    EXPECT_EQ(body.Shapes[0].user_data, XmlId{0xBEEF});
    EXPECT_EQ(body.Shapes[0].data_circle.local_pos.x, 0.5f);
    EXPECT_EQ(body.Shapes[1].type, e_polyShape);
    ASSERT_EQ(body.Shapes[1].data_poly.Vertices.size(), 3u);
    EXPECT_EQ(body.Shapes[1].data_poly.Vertices[2].y, 1.0f);

    ASSERT_EQ(body.bodies.size(), 1u);
    // Child bodies are read as full body descriptions, which is why the nested one also needs
    // every required member.
    EXPECT_EQ(body.bodies[0].id, XmlId{0xA002});
    ASSERT_EQ(body.joints.size(), 1u);
    const TJointDesc& joint = body.joints[0];
    EXPECT_EQ(joint.type, e_revoluteJoint);
    // References to bodies use the same hexadecimal form as the id attribute, so this one equals
    // the id of the child body above. XmlBodyId is a separate type from XmlId.
    EXPECT_EQ(joint.id_body2, XmlBodyId{0xA002});
    EXPECT_TRUE(joint.data_revolute.enable_limit);
    EXPECT_EQ(joint.data_revolute.lower_ang, -0.5f);
    EXPECT_EQ(body.actions, std::vector<std::string>{"roll"});

    // The content is complete, so only the capital letter in the root name can make this load
    // fail.
    TBodyDesc otherRoot;
    EXPECT_FALSE(
        LoadXmlText(("<Body>" + std::string(kRequiredBody) + "</Body>").c_str(), "body", &otherRoot));
}

TEST(BodyDesc, MissingIdAttributeKeepsTheId) {
    TBodyDesc body;
    // An id set beforehand shows that a missing attribute neither fails the read nor resets the
    // field. A record that is reused would therefore keep its former id.
    body.id = XmlId{0x42};
    ASSERT_TRUE(ReadText(("<body>" + std::string(kRequiredBody) + "</body>").c_str(), &body));
    EXPECT_EQ(body.id, XmlId{0x42});

    TBodyDesc noMaterial;
    std::string text = "<body>" + std::string(kRequiredBody) + "</body>";
    // The element is cut out by its exact text, so a new material value in kRequiredBody has to be
    // changed here too. Otherwise find returns npos and erase throws.
    text.erase(text.find("<material_id>"), std::string("<material_id>2</material_id>").size());
    EXPECT_FALSE(ReadText(text.c_str(), &noMaterial));
}

TEST(BodyDesc, DefaultWritesItsIdRequiredMembersAndEnable) {
    // The 19 members of kRequiredBody plus enable. The rest, such as names, entity and lists, are
    // left out while they hold their initial values.
    std::vector<std::string> expected = {
        "ang_damping", "ang_velocity", "center",       "flags",  "force",       "I",     "invI",
        "invMass",     "lin_damping",  "lin_velocity", "mass",   "pos",         "pos0",  "R",
        "rot",         "rot0",         "sleep_time",   "torque", "material_id", "enable"};
    TiXmlElement element("body");
    WriteXml(&element, TBodyDesc{});
    // The id is written even when it is zero, padded to eight digits.
    EXPECT_STREQ(element.Attribute("id"), "00000000");
    EXPECT_EQ(ChildNames(element), expected);
    EXPECT_STREQ(XmlElementText(*element.FirstChildElement("enable")), "1");
}

// A body or joint description without an entity element is at the first state; an entity
// element starts from a fresh entity, at none, and keeps a state it names.
TEST(BaseEntityDesc, AnEntityElementStartsFromAFreshEntity) {
    // Left without its closing tag so that each case can append its own entity element, or none.
    const std::string body = "<body>" + std::string(kRequiredBody);
    TBodyDesc plain;
    ASSERT_TRUE(ReadText((body + "</body>").c_str(), &plain));
    EXPECT_EQ(plain.entity.used_render_blocks, 0);
    TBodyDesc stateless;
    ASSERT_TRUE(ReadText((body + "<entity><setting_radius>2</setting_radius></entity></body>").c_str(), &stateless));
    // The element names only setting_radius, yet used_render_blocks moves from the body's 0 to -1:
    // the read replaces the body's initial entity before it applies the members it finds.
    EXPECT_EQ(stateless.entity.used_render_blocks, -1);
    EXPECT_EQ(stateless.entity.setting_radius, 2.0f);
    TBodyDesc stated;
    ASSERT_TRUE(ReadText((body + "<entity><used_render_blocks>0</used_render_blocks></entity></body>").c_str(), &stated));
    // The same 0 as in the plain body, but reached by another way: the entity starts at -1 and the
    // element sets it to 0.
    EXPECT_EQ(stated.entity.used_render_blocks, 0);
    EXPECT_EQ(TJointDesc{}.entity.used_render_blocks, 0);
    // This difference from the line above is what the writer must respect: an entity inside a body
    // or joint starts at 0, a standalone one at -1.
    EXPECT_EQ(TBaseEntityDesc{}.used_render_blocks, -1);
}

// An entity is left out of a written body or joint only when all of it is at its initial
// values: abilities, looks or a radius without sprites are kept.
TEST(BaseEntityDesc, EntityWithoutSpritesIsStillWritten) {
    // Each row changes a single member of an otherwise initial entity, so a writer that overlooks
    // that member drops the whole element and the comparison fails. The lambdas capture nothing,
    // which lets them convert to plain function pointers.
    const struct {
        const char* name;
        void (*change)(TBaseEntityDesc*);
    } cases[] = {
        {"ability", [](TBaseEntityDesc* e) { e->abilities.emplace_back().name = "EOA_MagnetAbility"; }},
        {"render block",
         [](TBaseEntityDesc* e) { e->render_blocks.emplace_back().active_body_sprite = "on"; }},
        {"no render block in use", [](TBaseEntityDesc* e) { e->used_render_blocks = -1; }},
        {"event", [](TBaseEntityDesc* e) { e->body_events.emplace_back().type = 1; }},
        {"explode", [](TBaseEntityDesc* e) { e->explode = "glass"; }},
        {"radius", [](TBaseEntityDesc* e) { e->setting_radius = 2.0f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBodyDesc body;
        c.change(&body.entity);
        // Reading into a new body means that a dropped entity shows up as initial values and
        // cannot be hidden by leftovers.
        TBodyDesc bodyRead;
        ASSERT_TRUE(ReadText(PrintedText("body", body).c_str(), &bodyRead));
        EXPECT_TRUE(XmlEqual(bodyRead.entity, body.entity));

        // The same change is run through a joint, since its entity has to follow the same rule for
        // being left out.
        TJointDesc joint;
        c.change(&joint.entity);
        TJointDesc jointRead;
        ASSERT_TRUE(ReadText(PrintedText("joint", joint).c_str(), &jointRead));
        EXPECT_TRUE(XmlEqual(jointRead.entity, joint.entity));
    }
}

TEST(ShapeDesc, UnbuiltTypeIsReadAndWrittenLikeAnyOther) {
    TShapeDesc shape;
    shape.type = e_boxShape;
    shape.friction = 0.25f;
    TiXmlElement element("shape");
    WriteXml(&element, shape);
    // The box type is written as its enum number, 1, and read back from the same element without
    // passing through text.
    EXPECT_STREQ(element.Attribute("type"), "1");
    TShapeDesc read;
    ASSERT_TRUE(ReadXml(&element, &read));
    EXPECT_EQ(read.type, e_boxShape);
    EXPECT_EQ(read.friction, 0.25f);
}

TEST(WorldDesc, WorldWithoutBroadPhaseWritesAZeroBox) {
    TiXmlElement element("world");
    WriteXml(&element, TWorldDesc{});
    const TiXmlElement* box = element.FirstChildElement("worldAABB");
    // The box has to be present even for a default world. The assert also guards the pointer,
    // which the loop dereferences.
    ASSERT_NE(box, nullptr);
    for (const char* corner : {"min", "max"}) {
        SCOPED_TRACE(corner);
        // Checked with ASSERT because the next two lines call through the returned pointer. Both
        // corners must exist, each with x and y written out as "0".
        ASSERT_NE(box->FirstChildElement(corner), nullptr);
        EXPECT_STREQ(box->FirstChildElement(corner)->Attribute("x"), "0");
        EXPECT_STREQ(box->FirstChildElement(corner)->Attribute("y"), "0");
    }
}

TEST(DistanceJointDesc, OptionalSpringMembersMayBeAbsent) {
    TDistanceJointDesc joint;
    // Left out are length, stiffness, springWidth, dmpRatio, gamma and bias. The members after
    // each gap must still be found, so springSegments reads 8 and mass 1.5, while length keeps its
    // 0.
    ASSERT_TRUE(ReadText(R"(<data_distance><loc_anchor1 x="1" y="2"/><loc_anchor2 x="3" y="4"/>
        <springSegments>8</springSegments><impulse>0</impulse><mass>1.5</mass></data_distance>)",
                         &joint));
    EXPECT_EQ(joint.springSegments, 8);
    EXPECT_EQ(joint.length, 0.0f);
    EXPECT_EQ(joint.mass, 1.5f);
}

TEST(PhysicsSaveIds, EachObjectKeepsItsOwnSmallId) {
    CPhysicsSaveIds ids;
    // The values do not matter; the vector just supplies three distinct addresses. It must not be
    // resized during the test, because the ids belong to the addresses.
    std::vector<int> objects(3);
    std::set<uint32_t> seen;
    for (const int& object : objects) {
        seen.insert(static_cast<uint32_t>(ids.IdOf(&object)));
    }
    // Numbering starts at 1 and has no gaps, which leaves 0 free to stand for a null pointer.
    EXPECT_EQ(seen, (std::set<uint32_t>{1, 2, 3}));
    // Asking again returns the earlier number and takes no new one. As a set forgets order, this
    // line also shows that numbers follow the order of first request.
    EXPECT_EQ(ids.IdOf(&objects[1]), XmlId{2});
    // BodyIdOf shares the numbering with IdOf: the third object keeps 3 and only the id type
    // differs.
    EXPECT_EQ(ids.BodyIdOf(&objects[2]), XmlBodyId{3});
    EXPECT_EQ(ids.IdOf(nullptr), XmlId{0});
}

TEST(PhysicsSceneSaver, PrintsTheFilledScene) {
    // Without a place to put the text the saver reports failure, so callers may pass null and get
    // false.
    EXPECT_FALSE(SavePhysicsSceneText(nullptr));
    const char* text = nullptr;
    ASSERT_TRUE(SavePhysicsSceneText(&text));
    // Copied into a string of its own, so the checks and the load below do not depend on the
    // returned pointer.
    const std::string copy = text;
    EXPECT_EQ(copy.rfind("<?xml version=\"1.0\" ?>", 0), 0u) << copy;

    TB2Scene read;
    ASSERT_TRUE(LoadXmlText(copy.c_str(), "Scene", &read));
    EXPECT_EQ(read.Space.sky_part, 1.0f);
    // The count is asserted first because the reference below would otherwise be bound to an item
    // that does not exist.
    ASSERT_EQ(read.Physics.Worlds.size(), 1u);
    const TWorldDesc& world = read.Physics.Worlds[0];
    EXPECT_TRUE(world.allow_sleep);
    // The ground has 1 and the single body 2, in line with the small consecutive numbers that
    // CPhysicsSaveIds hands out. These are save ids, not addresses.
    EXPECT_EQ(world.id_generic_gnd, XmlId{1});
    ASSERT_EQ(world.Bodies.size(), 1u);
    EXPECT_EQ(world.Bodies[0].id, XmlId{2});
    EXPECT_EQ(world.Bodies[0].name, "wheel");
    ASSERT_EQ(read.Instruments.size(), 1u);
    EXPECT_EQ(read.Instruments[0].Count, 2);
}

}  // namespace
