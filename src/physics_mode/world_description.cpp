// World -> description: plain copies of the live values; references between objects are
// the dump's own sequential ids, since addresses do not fit the saved 32-bit ids.
#include "physics_mode/world_description.h"

#include "data/records/physics_desc.h"
#include "os/os.h"
#include "physics/collision/broad_phase.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/joints/distance_joint.h"
#include "physics/joints/prismatic_joint.h"
#include "physics/joints/revolute_joint.h"
#include "physics/shapes/circle_shape.h"
#include "physics/shapes/poly_shape.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"
#include "services/camera.h"

namespace {

// Returns a reference, so the substitute is static and outlives the call; the name passed in must
// outlive the use of the result as well.
const std::string& SpriteNameOrEmpty(const std::string& name) {
    static const std::string empty = kNoSpriteName;
    return name.empty() ? empty : name;
}

// Besides the settings this copies the impulses the solver has accumulated, so the description
// holds the joint's running state and not just its construction. The distance and prismatic
// versions do the same.
TRevoluteJointDesc DescribeRevolute(const b2RevoluteJoint& joint) {
    TRevoluteJointDesc d;
    d.loc_anchor1 = joint.m_localAnchor1;
    d.loc_anchor2 = joint.m_localAnchor2;
    d.enable_limit = joint.m_enableLimit;
    d.lower_ang = joint.m_lowerAngle;
    d.upper_ang = joint.m_upperAngle;
    d.enable_motor = joint.m_enableMotor;
    d.motor_max_torque = joint.m_maxMotorTorque;
    d.motor_speed = joint.m_motorSpeed;
    d.limit_state = joint.m_limitState;
    d.ptp_impulse = joint.m_ptpImpulse;
    d.motor_impulse = joint.m_motorImpulse;
    d.limit_impulse = joint.m_limitImpulse;
    d.limit_pos_impulse = joint.m_limitPositionImpulse;
    return d;
}

TDistanceJointDesc DescribeDistance(const b2DistanceJoint& joint) {
    TDistanceJointDesc d;
    d.loc_anchor1 = joint.m_localAnchor1;
    d.loc_anchor2 = joint.m_localAnchor2;
    d.length = joint.m_length;
    d.stiffness = joint.m_stiffness;
    d.springWidth = joint.m_springWidth;
    d.springSegments = joint.m_springSegments;
    d.dmpRatio = joint.m_dampingRatio;
    d.gamma = joint.m_gamma;
    d.bias = joint.m_bias;
    d.impulse = joint.m_impulse;
    d.mass = joint.m_mass;
    return d;
}

TPrismaticJointDesc DescribePrismatic(const b2PrismaticJoint& joint) {
    TPrismaticJointDesc d;
    d.loc_anchor1 = joint.m_localAnchor1;
    d.loc_anchor2 = joint.m_localAnchor2;
    d.loc_Xaxis1 = joint.m_localXAxis1;
    // Filled from m_localYAxis1, whatever the 2 in the field's name suggests; code reading the
    // description has to pair the two in the same way.
    d.loc_Yaxis2 = joint.m_localYAxis1;
    d.enable_limit = joint.m_enableLimit;
    d.lower_trans = joint.m_lowerTranslation;
    d.upper_trans = joint.m_upperTranslation;
    d.enable_motor = joint.m_enableMotor;
    d.motor_max_force = joint.m_maxMotorForce;
    d.motor_speed = joint.m_motorSpeed;
    d.limit_state = joint.m_limitState;
    d.limit_impulse = joint.m_limitImpulse;
    d.limit_pos_impulse = joint.m_limitPositionImpulse;
    d.linear_mass = joint.m_linearMass;
    d.linear_impulse = joint.m_linearImpulse;
    d.angular_mass = joint.m_angularMass;
    d.angular_impulse = joint.m_angularImpulse;
    d.motor_mass = joint.m_motorMass;
    d.motor_impulse = joint.m_motorImpulse;
    return d;
}

}  // namespace

void TShapeDesc::FromShape(const b2Shape& shape, CPhysicsSaveIds* ids) {
    type = shape.m_type;
    pos = shape.m_position;
    R = shape.m_R;
    friction = shape.m_friction;
    restitution = shape.m_restitution;
    max_radius = shape.m_maxRadius;
    CBits = shape.m_categoryBits;
    MBits = shape.m_maskBits;
    group_index = shape.m_groupIndex;
    user_data = ids->IdOf(shape.m_userData);
    // Both geometry fields are emptied first, so a description that is filled again keeps nothing
    // of its former kind. A shape that is neither circle nor polygon ends with both empty.
    data_poly.Vertices.clear();
    data_circle = {};
    // The type field alone decides the casts below, which are unchecked, so m_type has to agree
    // with the shape's real class.
    if (type == e_circleShape) {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        data_circle = {circle.m_localPosition, circle.m_radius};
    } else if (type == e_polyShape) {
        const auto& polygon = static_cast<const b2PolyShape&>(shape);
        // Copies only the vertices in use: a vertex count of 4 takes elements 0 to 3 of the array.
        data_poly.Vertices.assign(polygon.m_vertices, polygon.m_vertices + polygon.m_vertexCount);
    }
}

void TBaseEntityDesc::FromEntity(const CBaseEntity& entity) {
    setting_radius = entity.settingRadius;
    body_sprite = SpriteNameOrEmpty(entity.bodySpriteName);
    shadow_sprite = SpriteNameOrEmpty(entity.shadowSpriteName);
    icon_sprite = SpriteNameOrEmpty(entity.iconSpriteName);
    used_render_blocks = entity.currentState;
    explode = entity.explode;
    abilities = entity.abilityDescs;
    body_events = entity.bodyEvents;
    render_blocks = entity.renderBlocks;
    render_prior = entity.renderPriority;
    // Kind 1 has to be set on joint entities alone, as the cast is unchecked. For other kinds
    // joint_data is left as it was, which is why the callers reset the whole entity description
    // before calling.
    if (entity.kind == 1) {
        joint_data.prismatic_limits_shift = static_cast<const CJointEntity&>(entity).prismaticLimitShift;
    }
}

// The same ids object has to serve the entire dump: parent, linker and joint references match a
// saved body only if they are numbered by the object that numbered the body itself.
void TBodyDesc::FromBody(const b2Body& body, CPhysicsSaveIds* ids) {
    type_name = body.m_typeName;
    name = body.m_name;
    ang_damping = body.m_angularDamping;
    lin_damping = body.m_linearDamping;
    ang_velocity = body.m_angularVelocity;
    lin_velocity = body.m_linearVelocity;
    center = body.m_center;
    flags = body.m_flags;
    force = body.m_force;
    torque = body.m_torque;
    I = body.m_I;
    invI = body.m_invI;
    invMass = body.m_invMass;
    mass = body.m_mass;
    pos = body.m_position;
    pos0 = body.m_position0;
    R = body.m_R;
    rot = body.m_rotation;
    rot0 = body.m_rotation0;
    sleep_time = body.m_sleepTime;
    actions.clear();
    for (const int32_t key : body.m_actions) {
        // Actions are saved by name, with the key as index into the table. Keys outside it are
        // dropped: with ten names 0 to 9 are kept, -1 and 10 are not. The test for negative keys
        // has to come before the conversion to size_t, which would make them huge.
        if (key >= 0 && key < static_cast<int32_t>(g_editorActionNames.size())) {
            actions.emplace_back(g_editorActionNames[static_cast<size_t>(key)]);
        }
    }
    id = ids->IdOf(&body);
    save_id = id;
    save_parrent_id = ids->IdOf(body.m_parent);
    save_linker_body_id = ids->IdOf(body.m_linker);
    body_static = body.m_bodyStatic;
    enable = body.m_enable;
    mirror = body.m_mirror;
    entity = {};
    if (const CBodyEntity* bodyEntity = GetBodyEntity(&body)) {
        // Written only for a body with an entity; otherwise the description keeps the material it
        // had. FillWorldDesc passes a newly made description each time.
        material_id = bodyEntity->materialId;
        entity.FromEntity(*bodyEntity);
    }
    Shapes.clear();
    // Shapes keep the order of the body's list, unlike bodies and joints, which FillWorldDesc
    // saves in reverse.
    for (const b2Shape* shape = body.m_shapeList; shape != nullptr; shape = shape->m_next) {
        Shapes.emplace_back().FromShape(*shape, ids);
    }
}

void TJointDesc::FromJoint(const b2Joint& joint, CPhysicsSaveIds* ids) {
    id = ids->IdOf(&joint);
    type = joint.m_type;
    id_body1 = ids->BodyIdOf(joint.m_body1);
    id_body2 = ids->BodyIdOf(joint.m_body2);
    collide_connected = joint.m_collideConnected;
    island_flag = joint.m_islandFlag;
    entity = {};
    if (const CJointEntity* jointEntity = GetJointEntity(&joint)) {
        entity.FromEntity(*jointEntity);
    }
    // All three blocks are reset and at most the one matching the type is filled. A joint of
    // another type is saved with its common fields only.
    data_revolute = {};
    data_distance = {};
    data_prismatic = {};
    if (type == e_revoluteJoint) {
        data_revolute = DescribeRevolute(static_cast<const b2RevoluteJoint&>(joint));
    } else if (type == e_distanceJoint) {
        data_distance = DescribeDistance(static_cast<const b2DistanceJoint&>(joint));
    } else if (type == e_prismaticJoint) {
        data_prismatic = DescribePrismatic(static_cast<const b2PrismaticJoint&>(joint));
    }
}

void FillWorldDesc(TWorldDesc* desc, const b2World& world, CPhysicsSaveIds* ids) {
    desc->allow_sleep = world.m_allowSleep;
    desc->gravity = world.m_gravity;
    desc->final_gl_x = world.m_finalX;
    desc->final_gl_y = world.m_finalY;
    desc->final_radius = world.m_finalRadius;
    desc->initiator_name = world.m_initiatorName;
    // A world without a broad phase gets a default box instead of a read through null.
    desc->worldAABB = world.m_broadPhase != nullptr ? world.m_broadPhase->WorldAABB() : b2AABB{};
    desc->Bodies.clear();
    for (const b2Body* body = world.m_bodyList; body != nullptr; body = body->m_next) {
        if (body->m_saveable) {
            // Inserting at the front reverses the list: bodies linked as C, B, A are saved as A,
            // B, C. Box2D puts a new body at the head of its list, so this is the order of
            // creation, and creating them again in saved order gives back the same list. Joints
            // below are handled alike.
            desc->Bodies.emplace(desc->Bodies.begin())->FromBody(*body, ids);
        }
    }
    desc->Joints.clear();
    for (const b2Joint* joint = world.m_jointList; joint != nullptr; joint = joint->m_next) {
        // With one end left out of the dump the joint would refer to a body that has no record, so
        // both bodies must be saveable. Both pointers are read unchecked and must not be null.
        if (joint->m_body1->m_saveable && joint->m_body2->m_saveable) {
            desc->Joints.emplace(desc->Joints.begin())->FromJoint(*joint, ids);
        }
    }
    desc->id_generic_gnd = ids->IdOf(world.m_groundBody);
    const b2Body* ground = g_physicsManager.groundBody;
    // A missing ground does not stop the save: the user gets a message and the id is written as 0.
    // The same 0 is written when the ground lives in a world other than the one being described.
    if (ground == nullptr) {
        os::ShowMessageBox("Error", "Земля убита! Убить уровень и создать заново!!");
        desc->id_original_gnd = XmlId{0};
    } else {
        desc->id_original_gnd = ground->m_world == &world ? ids->IdOf(ground) : XmlId{0};
    }
}

void TB2Description::FillFromWorld(CPhysicsSaveIds* ids) {
    // There is exactly one world entry afterwards, even without a main world; it then keeps its
    // initial values, and readers can rely on a first element.
    Worlds.assign(1, {});
    if (g_physicsManager.mainWorld != nullptr) {
        FillWorldDesc(&Worlds.front(), *g_physicsManager.mainWorld, ids);
    }
}

void TB2Scene::FillFromWorld() {
    Space.w_width = g_camera.worldWidth;
    Space.w_height = g_camera.worldHeight;
    Space.sky_part = g_camera.groundFraction;
    Space.gnd_part = g_camera.secondFraction;
    Space.scale = g_camera.zoom;
    Space.origin = {g_camera.offsetX, g_camera.offsetY};
    // The scene's own ids object is passed down, so bodies, shapes and joints share one numbering.
    Physics.FillFromWorld(&ids);
    Instruments.clear();
    if (g_physObjectLibrary != nullptr) {
        // By the library's own name: a child template's name is no template's once it is made.
        for (const auto& [name, bodyTemplate] : g_physObjectLibrary->templates) {
            // Each template pointer is read unchecked, so the library must not hold null entries.
            // Without a library the list stays empty.
            Instruments.push_back({name, bodyTemplate->instrumentCount});
        }
    }
}
