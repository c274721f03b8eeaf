// Physics bodies with their shapes, joints and game entities, whole worlds, and the saved
// level state of the physics puzzle mode. Body templates are read from files with the
// root "body"; the level state is only written, with the root "Scene".
#pragma once

#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"
#include "data/records/physics_save_ids.h"
#include "data/records/scene_desc.h"

// The live objects the descriptions convert from and to; the conversions are defined by the
// physics puzzle mode, which owns the live world.
struct b2Body;
struct b2BodyDef;
struct b2CircleDef;
struct b2DistanceJointDef;
struct b2Joint;
struct b2JointDef;
struct b2PolyDef;
struct b2PrismaticJointDef;
struct b2RevoluteJointDef;
struct b2Shape;
struct b2ShapeDef;
class CBaseEntity;

struct TAbility {
    std::string name;  // the ability kind; a name of no kind gives no ability
    float max_radius_effect = 0.0f;
    std::string param1;  // the parameters are parsed by the ability itself
    std::string param2;
    std::string param3;
    std::string param4;
    std::string param5;
    std::string param6;
    std::string param7;
    std::string param8;
    std::string param9;
    std::string param10;
    float DX = 0.0f;  // offset from the body
    float DY = 0.0f;
};

constexpr auto XmlMembers(const TAbility*) {
    using T = TAbility;
    return XmlMemberList{
        XmlRequired("name", &T::name),     XmlOptional("max_radius_effect", &T::max_radius_effect),
        XmlOptional("param1", &T::param1), XmlOptional("param2", &T::param2),
        XmlOptional("param3", &T::param3), XmlOptional("param4", &T::param4),
        XmlOptional("param5", &T::param5), XmlOptional("param6", &T::param6),
        XmlOptional("param7", &T::param7), XmlOptional("param8", &T::param8),
        XmlOptional("param9", &T::param9), XmlOptional("param10", &T::param10),
        XmlOptional("DX", &T::DX),         XmlOptional("DY", &T::DY)};
}
constexpr const char* XmlItemName(const TAbility*) {
    return "ability";
}

struct TBodyEvent {
    int type = 0;  // 0: counts for the level's goal circle; 1: an editor circle around the body
    float dx = 0.0f;
    float dy = 0.0f;
    float radius = 0.0f;
    std::string iniciator_name;
};

constexpr auto XmlMembers(const TBodyEvent*) {
    using T = TBodyEvent;
    return XmlMemberList{XmlRequired("type", &T::type), XmlOptional("dx", &T::dx), XmlOptional("dy", &T::dy),
                         XmlOptional("radius", &T::radius),
                         XmlOptional("iniciator_name", &T::iniciator_name)};
}
constexpr const char* XmlItemName(const TBodyEvent*) {
    return "event";
}

struct TBodyEntityDesc {
    int dummy = 0;
};

constexpr auto XmlMembers(const TBodyEntityDesc*) {
    return XmlMemberList{XmlOptional("dummy", &TBodyEntityDesc::dummy)};
}

struct TJointEntityDesc {
    float prismatic_limits_shift = 0.0f;
};

constexpr auto XmlMembers(const TJointEntityDesc*) {
    return XmlMemberList{XmlOptional("prismatic_limits_shift", &TJointEntityDesc::prismatic_limits_shift)};
}

// The game side of a body or joint. Left out of a written body or joint only when every
// member holds its initial value, so abilities or looks without sprites are kept.
struct TBaseEntityDesc {
    std::string body_sprite;
    std::string shadow_sprite;
    std::string icon_sprite;
    int used_render_blocks = -1;  // index into render_blocks; -1 none
    std::vector<TRenderBlockDesc> render_blocks;
    float setting_radius = 0.0f;
    TBodyEntityDesc body_data;
    TJointEntityDesc joint_data;
    std::vector<TAbility> abilities;
    std::vector<TBodyEvent> body_events;
    std::string explode;  // the body's explosion description
    int render_prior = 0;

    // Empty sprite names are written as "empty"; joint_data only for a joint entity.
    void FromEntity(const CBaseEntity& entity);
    // The radius, state, abilities and events, then the entity's Init; a joint entity also
    // takes its prismatic limit shift.
    void ApplyToEntity(CBaseEntity& entity) const;
    // The sprite names, render blocks, explosion and draw priority; resolved by the next Init.
    void ApplyLooksToEntity(CBaseEntity& entity) const;
};

constexpr auto XmlMembers(const TBaseEntityDesc*) {
    using T = TBaseEntityDesc;
    return XmlMemberList{XmlOptional("body_sprite", &T::body_sprite),
                         XmlOptional("shadow_sprite", &T::shadow_sprite),
                         XmlOptional("icon_sprite", &T::icon_sprite),
                         XmlOptional("used_render_blocks", &T::used_render_blocks),
                         XmlOptional("render_blocks", &T::render_blocks),
                         XmlOptional("setting_radius", &T::setting_radius),
                         XmlOptional("body_data", &T::body_data),
                         XmlOptional("joint_data", &T::joint_data),
                         XmlOptional("abilities", &T::abilities),
                         XmlOptional("body_events", &T::body_events),
                         XmlOptional("explode", &T::explode),
                         XmlOptional("render_prior", &T::render_prior)};
}

// The entity a body or joint description without an entity element has: at its first state.
inline TBaseEntityDesc EntityAtFirstState() {
    TBaseEntityDesc entity;
    entity.used_render_blocks = 0;
    return entity;
}

struct TCircleShapeDesc {
    b2Vec2 local_pos;
    float radius = 0.0f;
};

constexpr auto XmlMembers(const TCircleShapeDesc*) {
    return XmlMemberList{XmlRequired("local_pos", &TCircleShapeDesc::local_pos),
                         XmlRequired("radius", &TCircleShapeDesc::radius)};
}

struct TPolyShapeDesc {
    std::vector<b2Vec2> Vertices;  // in order; the engine takes at most 128
};

constexpr auto XmlMembers(const TPolyShapeDesc*) {
    return XmlMemberList{XmlRequired("Vertices", &TPolyShapeDesc::Vertices)};
}

struct TShapeDesc {
    b2ShapeType type = e_circleShape;  // a template builds circles and polygons only
    b2Vec2 pos;                        // in world coordinates
    b2Mat22 R;
    float friction = 0.0f;
    float restitution = 0.0f;
    float max_radius = 0.0f;
    unsigned short CBits = 0;
    unsigned short MBits = 0;
    short group_index = 0;
    XmlId user_data{};
    TCircleShapeDesc data_circle;
    TPolyShapeDesc data_poly;

    void FromShape(const b2Shape& shape, CPhysicsSaveIds* ids);
    // Fills circleDef or polyDef (local to a body at bodyPos turned by bodyRot) and returns
    // it; null for another type. A massless body's shapes get no density.
    b2ShapeDef* ToShapeDef(b2CircleDef* circleDef, b2PolyDef* polyDef, const b2Vec2& bodyPos, float bodyRot,
                           bool bodyIsMassless) const;
};

constexpr auto XmlMembers(const TShapeDesc*) {
    using T = TShapeDesc;
    return XmlMemberList{XmlAttribute("type", &T::type),
                         XmlRequired("pos", &T::pos),
                         XmlRequired("R", &T::R),
                         XmlRequired("friction", &T::friction),
                         XmlRequired("restitution", &T::restitution),
                         XmlRequired("max_radius", &T::max_radius),
                         XmlRequired("CBits", &T::CBits),
                         XmlRequired("MBits", &T::MBits),
                         XmlRequired("group_index", &T::group_index),
                         XmlRequired("user_data", &T::user_data),
                         XmlOptional("data_circle", &T::data_circle),
                         XmlOptional("data_poly", &T::data_poly)};
}
constexpr const char* XmlItemName(const TShapeDesc*) {
    return "shape";
}

struct TRevoluteJointDesc {
    b2Vec2 loc_anchor1;
    b2Vec2 loc_anchor2;
    bool enable_limit = false;
    float lower_ang = 0.0f;
    float upper_ang = 0.0f;
    bool enable_motor = false;
    float motor_max_torque = 0.0f;
    float motor_speed = 0.0f;
    // The engine's working values: saved, never used to create a joint.
    b2LimitState limit_state = e_inactiveLimit;
    b2Vec2 ptp_impulse;
    float motor_impulse = 0.0f;
    float limit_impulse = 0.0f;
    float limit_pos_impulse = 0.0f;
};

constexpr auto XmlMembers(const TRevoluteJointDesc*) {
    using T = TRevoluteJointDesc;
    return XmlMemberList{XmlRequired("loc_anchor1", &T::loc_anchor1),
                         XmlRequired("loc_anchor2", &T::loc_anchor2),
                         XmlRequired("enable_limit", &T::enable_limit),
                         XmlRequired("lower_ang", &T::lower_ang),
                         XmlRequired("upper_ang", &T::upper_ang),
                         XmlRequired("enable_motor", &T::enable_motor),
                         XmlRequired("motor_max_torque", &T::motor_max_torque),
                         XmlRequired("motor_speed", &T::motor_speed),
                         XmlRequired("limit_state", &T::limit_state),
                         XmlRequired("ptp_impulse", &T::ptp_impulse),
                         XmlRequired("motor_impulse", &T::motor_impulse),
                         XmlRequired("limit_impulse", &T::limit_impulse),
                         XmlRequired("limit_pos_impulse", &T::limit_pos_impulse)};
}

struct TDistanceJointDesc {
    b2Vec2 loc_anchor1;
    b2Vec2 loc_anchor2;
    float length = 0.0f;  // a created joint measures its length from the anchors
    float stiffness = 0.0f;
    float springWidth = 0.0f;
    int springSegments = 0;
    float dmpRatio = 0.0f;
    // The engine's working values: saved, never used to create a joint.
    float gamma = 0.0f;
    float bias = 0.0f;
    float impulse = 0.0f;
    float mass = 0.0f;
};

constexpr auto XmlMembers(const TDistanceJointDesc*) {
    using T = TDistanceJointDesc;
    return XmlMemberList{XmlRequired("loc_anchor1", &T::loc_anchor1),
                         XmlRequired("loc_anchor2", &T::loc_anchor2),
                         XmlOptional("length", &T::length),
                         XmlOptional("stiffness", &T::stiffness),
                         XmlOptional("springWidth", &T::springWidth),
                         XmlOptional("springSegments", &T::springSegments),
                         XmlOptional("dmpRatio", &T::dmpRatio),
                         XmlOptional("gamma", &T::gamma),
                         XmlOptional("bias", &T::bias),
                         XmlRequired("impulse", &T::impulse),
                         XmlRequired("mass", &T::mass)};
}

struct TPrismaticJointDesc {
    b2Vec2 loc_anchor1;
    b2Vec2 loc_anchor2;
    b2Vec2 loc_Xaxis1;
    b2Vec2 loc_Yaxis2;
    bool enable_limit = false;
    float lower_trans = 0.0f;
    float upper_trans = 0.0f;
    bool enable_motor = false;
    float motor_max_force = 0.0f;
    float motor_speed = 0.0f;
    // The engine's working values: saved, never used to create a joint.
    b2LimitState limit_state = e_inactiveLimit;
    float limit_impulse = 0.0f;
    float limit_pos_impulse = 0.0f;
    float linear_mass = 0.0f;
    float linear_impulse = 0.0f;
    float angular_mass = 0.0f;
    float angular_impulse = 0.0f;
    float motor_mass = 0.0f;
    float motor_impulse = 0.0f;
};

constexpr auto XmlMembers(const TPrismaticJointDesc*) {
    using T = TPrismaticJointDesc;
    return XmlMemberList{XmlRequired("loc_anchor1", &T::loc_anchor1),
                         XmlRequired("loc_anchor2", &T::loc_anchor2),
                         XmlRequired("loc_Xaxis1", &T::loc_Xaxis1),
                         XmlRequired("loc_Yaxis2", &T::loc_Yaxis2),
                         XmlRequired("enable_limit", &T::enable_limit),
                         XmlRequired("lower_trans", &T::lower_trans),
                         XmlRequired("upper_trans", &T::upper_trans),
                         XmlRequired("enable_motor", &T::enable_motor),
                         XmlRequired("motor_max_force", &T::motor_max_force),
                         XmlRequired("motor_speed", &T::motor_speed),
                         XmlRequired("limit_state", &T::limit_state),
                         XmlRequired("limit_impulse", &T::limit_impulse),
                         XmlRequired("limit_pos_impulse", &T::limit_pos_impulse),
                         XmlRequired("linear_mass", &T::linear_mass),
                         XmlRequired("linear_impulse", &T::linear_impulse),
                         XmlRequired("angular_mass", &T::angular_mass),
                         XmlRequired("angular_impulse", &T::angular_impulse),
                         XmlRequired("motor_mass", &T::motor_mass),
                         XmlRequired("motor_impulse", &T::motor_impulse)};
}

struct TJointDesc {
    XmlId id{};
    b2JointType type = e_unknownJoint;  // a template creates revolute, prismatic and distance joints
    XmlBodyId id_body1{};
    XmlBodyId id_body2{};
    bool collide_connected = false;
    bool island_flag = false;
    // At the first state when the description has no entity element; an element read starts
    // from a fresh entity, at none.
    TBaseEntityDesc entity = EntityAtFirstState();
    TRevoluteJointDesc data_revolute;
    TDistanceJointDesc data_distance;
    TPrismaticJointDesc data_prismatic;

    void FromJoint(const b2Joint& joint, CPhysicsSaveIds* ids);
    // The definition of the type, between the two bodies; null for another type.
    b2JointDef* ToJointDef(b2RevoluteJointDef* revoluteDef, b2DistanceJointDef* distanceDef,
                           b2PrismaticJointDef* prismaticDef, b2Body* body1, b2Body* body2) const;
    // The solver's working values and the entity of a joint made from ToJointDef.
    void ApplyToJoint(b2Joint& joint) const;
};

constexpr auto XmlMembers(const TJointDesc*) {
    using T = TJointDesc;
    return XmlMemberList{XmlAttribute("id", &T::id),
                         XmlRequired("type", &T::type),
                         XmlRequired("id_body1", &T::id_body1),
                         XmlRequired("id_body2", &T::id_body2),
                         XmlRequired("collide_connected", &T::collide_connected),
                         XmlRequired("island_flag", &T::island_flag),
                         XmlOptional("entity", &T::entity),
                         XmlOptional("data_revolute", &T::data_revolute),
                         XmlOptional("data_distance", &T::data_distance),
                         XmlOptional("data_prismatic", &T::data_prismatic)};
}
constexpr const char* XmlItemName(const TJointDesc*) {
    return "joint";
}

// One body, or a body template with its child bodies and joints.
struct TBodyDesc {
    XmlId id{};             // what joints and child bodies refer to
    std::string type_name;  // the template's name
    std::string name;
    float ang_damping = 0.0f;
    float ang_velocity = 0.0f;
    b2Vec2 center;       // centre of mass in body coordinates
    unsigned flags = 0;  // 1 static, 2 frozen, 4 island, 8 sleeping, 0x10 may sleep, 0x20 to be destroyed
    b2Vec2 force;
    float I = 0.0f;  // I and invI both 0: the body does not rotate
    float invI = 0.0f;
    float invMass = 0.0f;
    float lin_damping = 0.0f;
    b2Vec2 lin_velocity;
    float mass = 0.0f;
    b2Vec2 pos;
    b2Vec2 pos0;
    b2Mat22 R;
    float rot = 0.0f;
    float rot0 = 0.0f;
    float sleep_time = 0.0f;
    float torque = 0.0f;
    int material_id = 0;
    int category = 0;
    bool enable = true;
    XmlId save_id{};
    XmlId save_parrent_id{};
    XmlId save_linker_body_id{};
    bool body_static = false;
    // At the first state when the description has no entity element, so a plain body writes
    // none; an element read starts from a fresh entity, at none.
    TBaseEntityDesc entity = EntityAtFirstState();
    std::vector<TShapeDesc> Shapes;
    bool speed_calc = false;
    std::vector<TBodyDesc> bodies;
    std::vector<TJointDesc> joints;
    std::vector<std::string> actions;
    bool mirror = false;

    void FromBody(const b2Body& body, CPhysicsSaveIds* ids);
    // The definition at pos and rot, its shape slots pointing into the two arrays (at least
    // b2_maxShapesPerBody each). Velocities are never restored.
    void ToBodyDef(b2BodyDef* bodyDef, b2CircleDef* circleDefs, b2PolyDef* polyDefs) const;
    // Writes the restorable values into a live body, and the entity data of the object
    // library's template of type_name into its entity.
    void ApplyToBody(b2Body& body) const;
};

constexpr auto XmlMembers(const TBodyDesc*) {
    using T = TBodyDesc;
    return XmlMemberList{XmlAttribute("id", &T::id),
                         XmlOptional("type_name", &T::type_name),
                         XmlOptional("name", &T::name),
                         XmlRequired("ang_damping", &T::ang_damping),
                         XmlRequired("ang_velocity", &T::ang_velocity),
                         XmlRequired("center", &T::center),
                         XmlRequired("flags", &T::flags),
                         XmlRequired("force", &T::force),
                         XmlRequired("I", &T::I),
                         XmlRequired("invI", &T::invI),
                         XmlRequired("invMass", &T::invMass),
                         XmlRequired("lin_damping", &T::lin_damping),
                         XmlRequired("lin_velocity", &T::lin_velocity),
                         XmlRequired("mass", &T::mass),
                         XmlRequired("pos", &T::pos),
                         XmlRequired("pos0", &T::pos0),
                         XmlRequired("R", &T::R),
                         XmlRequired("rot", &T::rot),
                         XmlRequired("rot0", &T::rot0),
                         XmlRequired("sleep_time", &T::sleep_time),
                         XmlRequired("torque", &T::torque),
                         XmlRequired("material_id", &T::material_id),
                         XmlOptional("category", &T::category),
                         XmlOptional("enable", &T::enable),
                         XmlOptional("save_id", &T::save_id),
                         XmlOptional("save_parrent_id", &T::save_parrent_id),
                         XmlOptional("save_linker_body_id", &T::save_linker_body_id),
                         XmlOptional("body_static", &T::body_static),
                         XmlOptional("entity", &T::entity),
                         XmlOptional("Shapes", &T::Shapes),
                         XmlOptional("speed_calc", &T::speed_calc),
                         XmlOptional("bodies", &T::bodies),
                         XmlOptional("joints", &T::joints),
                         XmlOptional("actions", &T::actions),
                         XmlOptional("mirror", &T::mirror)};
}
constexpr const char* XmlItemName(const TBodyDesc*) {
    return "body";
}

struct TWorldDesc {
    bool allow_sleep = false;
    b2Vec2 gravity;
    b2AABB worldAABB;         // all zero for a world without a broad phase
    XmlId id_generic_gnd{};   // the world's own ground body
    XmlId id_original_gnd{};  // the physics manager's ground body when it is in this world
    std::vector<TBodyDesc> Bodies;
    std::vector<TJointDesc> Joints;
    float final_gl_x = 0.0f;  // centre and radius of the world's final circle
    float final_gl_y = 0.0f;
    float final_radius = 0.0f;
    std::string initiator_name;
};

constexpr auto XmlMembers(const TWorldDesc*) {
    using T = TWorldDesc;
    return XmlMemberList{XmlRequired("allow_sleep", &T::allow_sleep),
                         XmlRequired("gravity", &T::gravity),
                         XmlRequired("worldAABB", &T::worldAABB),
                         XmlRequired("id_generic_gnd", &T::id_generic_gnd),
                         XmlRequired("id_original_gnd", &T::id_original_gnd),
                         XmlRequired("Bodies", &T::Bodies),
                         XmlRequired("Joints", &T::Joints),
                         XmlOptional("final_gl_x", &T::final_gl_x),
                         XmlOptional("final_gl_y", &T::final_gl_y),
                         XmlOptional("final_radius", &T::final_radius),
                         XmlOptional("initiator_name", &T::initiator_name)};
}
constexpr const char* XmlItemName(const TWorldDesc*) {
    return "world";
}

struct TB2Description {
    std::vector<TWorldDesc> Worlds;

    // Exactly one world: the physics manager's main world.
    void FillFromWorld(CPhysicsSaveIds* ids);
};

constexpr auto XmlMembers(const TB2Description*) {
    return XmlMemberList{XmlRequired("Worlds", &TB2Description::Worlds)};
}

// How the physics space maps onto the screen.
struct TSpaceDesc {
    float w_width = 0.0f;
    float w_height = 0.0f;
    float sky_part = 1.0f;
    float gnd_part = 0.0f;
    float scale = 1.0f;  // screen units per physics unit
    b2Vec2 origin;       // screen position of the physics origin
};

constexpr auto XmlMembers(const TSpaceDesc*) {
    using T = TSpaceDesc;
    return XmlMemberList{XmlRequired("w_width", &T::w_width),   XmlRequired("w_height", &T::w_height),
                         XmlRequired("sky_part", &T::sky_part), XmlRequired("gnd_part", &T::gnd_part),
                         XmlRequired("scale", &T::scale),       XmlRequired("origin", &T::origin)};
}

struct TInstrumentDef2 {
    std::string Name;  // a body template of the object library
    int Count = 0;     // how many of it the player has
};

constexpr auto XmlMembers(const TInstrumentDef2*) {
    return XmlMemberList{XmlRequired("Name", &TInstrumentDef2::Name),
                         XmlRequired("Count", &TInstrumentDef2::Count)};
}
constexpr const char* XmlItemName(const TInstrumentDef2*) {
    return "instrument";
}

// The saved level state of the physics puzzle mode.
struct TB2Scene {
    TSpaceDesc Space;
    TB2Description Physics;
    b2Vec2 Quest_Pos;
    std::vector<TInstrumentDef2> Instruments;

    // Numbers the live bodies and joints while the scene is filled; never in files.
    CPhysicsSaveIds ids;

    // Fills the scene from the camera, the live main world and the object library's
    // instrument counts. Defined by the physics puzzle mode.
    void FillFromWorld();
};

constexpr auto XmlMembers(const TB2Scene*) {
    using T = TB2Scene;
    return XmlMemberList{XmlRequired("Space", &T::Space), XmlRequired("Physics", &T::Physics),
                         XmlRequired("Quest_Pos", &T::Quest_Pos),
                         XmlOptional("Instruments", &T::Instruments)};
}
