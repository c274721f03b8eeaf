// Description -> world: the definitions a body or joint is created from, and the values
// written into a live body or joint afterwards.
#include <algorithm>
#include <cstdint>

#include "data/records/physics_desc.h"
#include "physics/common/settings.h"
#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics/joints/distance_joint.h"
#include "physics/joints/prismatic_joint.h"
#include "physics/joints/revolute_joint.h"
#include "physics/shapes/shape_def.h"
#include "physics_mode/body_template.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"

namespace {

// Both bits are read from the saved flag word to fill the definition's two booleans; ApplyToBody
// later writes the whole word into the live body.
constexpr uint32_t kAllowSleepBit = 0x10;
constexpr uint32_t kSleepingBit = 0x08;
// Any non-zero value does for a body with mass, since ApplyToBody replaces the resulting mass and
// inertia by the saved ones.
constexpr float kShapeDensity = 100.0f;

// Rotates first, then translates, so it is valid just for the pose the body has at the time of the
// call.
b2Vec2 WorldPoint(const b2Body& body, const b2Vec2& local) {
    return body.m_position + b2Mul(body.m_R, local);
}

// Revolute and prismatic definitions take one anchor, while the description holds one per body. If
// the two no longer coincide in the world, say (10, 0) and (12, 0), the joint is created at (11,
// 0).
b2Vec2 Midpoint(const b2Vec2& a, const b2Vec2& b) {
    return 0.5f * (a + b);
}

// A key is the position of the name in g_editorActionNames, so reordering that list changes what
// the keys mean. Names found at positions 0 and 3 give {0, 3}; an unknown name is dropped, and a
// repeated one counts once.
void ApplyActionNames(const std::vector<std::string>& names, std::set<int32_t>* keys) {
    keys->clear();
    for (const std::string& name : names) {
        const auto found = std::find(g_editorActionNames.begin(), g_editorActionNames.end(), name);
        if (found != g_editorActionNames.end()) {
            keys->insert(static_cast<int32_t>(found - g_editorActionNames.begin()));
        }
    }
}

}  // namespace

// Shape user data is an address within one dump: a restored shape gets none.
b2ShapeDef* TShapeDesc::ToShapeDef(b2CircleDef* circleDef, b2PolyDef* polyDef, const b2Vec2& bodyPos,
                                   float bodyRot, bool bodyIsMassless) const {
    // One of the two definitions passed in is filled and returned, so the result lives as long as
    // the caller's object. Another shape type leaves both untouched and gives null, which
    // ToBodyDef logs and skips.
    b2ShapeDef* def = nullptr;
    if (type == e_circleShape) {
        circleDef->localPosition = data_circle.local_pos;
        circleDef->radius = data_circle.radius;
        def = circleDef;
    } else if (type == e_polyShape) {
        b2Mat22 rotation;
        rotation.Set(bodyRot);
        // The saved polygon position is in world space, so the body's position is taken off and
        // its rotation undone. With the body at (100, 50) turned 90 degrees and the shape at (100,
        // 70), the difference (0, 20) becomes (20, 0). A circle's position is stored locally and
        // needs no such step.
        polyDef->localPosition = b2MulT(rotation, pos - bodyPos);
        // The definition holds 128 vertices: more, copied unchecked, would write past it.
        const size_t count = std::min(data_poly.Vertices.size(), static_cast<size_t>(b2_maxPolyVertices));
        if (count < data_poly.Vertices.size()) {
            b2Log("a polygon of %zu vertices is cut to its first %zu", data_poly.Vertices.size(), count);
        }
        std::copy_n(data_poly.Vertices.begin(), count, polyDef->vertices);
        polyDef->vertexCount = static_cast<int32_t>(count);
        def = polyDef;
    } else {
        return nullptr;
    }
    def->userData = nullptr;
    def->localRotation = 0.0f;
    def->friction = friction;
    def->restitution = restitution;
    def->categoryBits = CBits;
    def->maskBits = MBits;
    def->groupIndex = group_index;
    // Zero density keeps a massless body massless when its mass is computed from its shapes.
    def->density = bodyIsMassless ? 0.0f : kShapeDensity;
    return def;
}

// The two arrays run parallel to Shapes and need room for as many entries as are converted, at
// most b2_maxShapesPerBody. The body definition then points into them, so they must stay alive
// until the body has been created.
void TBodyDesc::ToBodyDef(b2BodyDef* bodyDef, b2CircleDef* circleDefs, b2PolyDef* polyDefs) const {
    bodyDef->position = pos;
    bodyDef->rotation = rot;
    bodyDef->linearVelocity = lin_velocity;
    bodyDef->angularVelocity = ang_velocity;
    // The saved damping is not passed through the definition; ApplyToBody writes it straight into
    // the live body.
    bodyDef->linearDamping = 0.0f;
    bodyDef->angularDamping = 0.0f;
    bodyDef->allowSleep = (flags & kAllowSleepBit) != 0;
    bodyDef->isSleeping = (flags & kSleepingBit) != 0;
    // A description with neither inertia nor inverse inertia is taken as a body that may not turn.
    // This also holds for a massless body saved with both at zero.
    bodyDef->preventRotation = I == 0.0f && invI == 0.0f;
    bodyDef->typeName = type_name;
    // Slots past the last shape have to be null, also when the caller reuses a definition.
    std::fill(std::begin(bodyDef->shapes), std::end(bodyDef->shapes), nullptr);
    const size_t count = std::min(Shapes.size(), static_cast<size_t>(b2_maxShapesPerBody));
    size_t slot = 0;
    for (size_t i = 0; i < count; ++i) {
        if (b2ShapeDef* def = Shapes[i].ToShapeDef(&circleDefs[i], &polyDefs[i], pos, rot, mass == 0.0f)) {
            // The slot advances just for converted shapes, so the list has no gaps. With a circle,
            // an unknown type and a polygon, slots 0 and 1 are filled, though the polygon's data
            // sits in polyDefs[2].
            bodyDef->shapes[slot++] = def;
        } else {
            b2Log("a shape of %s is neither a circle nor a polygon; it is left out", type_name.c_str());
        }
    }
    if (Shapes.size() > count) {
        b2Log("%s has more than %d shapes; the others are left out", type_name.c_str(), b2_maxShapesPerBody);
    }
}

// Second half of restoring a body: it runs on the body created from ToBodyDef's definition and
// overwrites what creation derived, such as mass and inertia, with the saved values.
void TBodyDesc::ApplyToBody(b2Body& body) const {
    body.m_typeName = type_name;
    body.m_name = name;
    body.m_angularDamping = ang_damping;
    body.m_linearDamping = lin_damping;
    body.m_center = center;
    body.m_flags = flags;
    body.m_force = force;
    body.m_torque = torque;
    body.m_I = I;
    body.m_invI = invI;
    body.m_invMass = invMass;
    body.m_mass = mass;
    body.m_sleepTime = sleep_time;
    // The rotation matrix follows the angle, and the shapes follow the new pose.
    body.SetCenterPosition(pos, rot);
    // Written after SetCenterPosition, so the saved previous pose is what remains.
    body.m_position0 = pos0;
    body.m_rotation0 = rot0;
    ApplyActionNames(actions, &body.m_actions);
    body.m_saveId = static_cast<int32_t>(save_id);
    body.m_saveParentId = static_cast<int32_t>(save_parrent_id);
    body.m_saveLinkerId = static_cast<int32_t>(save_linker_body_id);
    body.m_bodyStatic = body_static;
    body.m_enable = enable;
    body.m_mirror = mirror;
    CBodyEntity* bodyEntity = GetBodyEntity(&body);
    if (bodyEntity == nullptr) {
        return;
    }
    bodyEntity->materialId = material_id;
    // The template's looks win over the description's: a saved body shows today's sprites.
    if (const CBodyTemplate* looks =
            g_physObjectLibrary != nullptr ? g_physObjectLibrary->FindTemplate(type_name) : nullptr) {
        // The looks go in before ApplyToEntity, so that the Init call at its end already finds the
        // sprite names and render blocks.
        looks->desc.entity.ApplyLooksToEntity(*bodyEntity);
    }
    entity.ApplyToEntity(*bodyEntity);
}

// Kept apart from ApplyToEntity so that appearance can come from a template while state comes from
// the saved description.
void TBaseEntityDesc::ApplyLooksToEntity(CBaseEntity& target) const {
    target.bodySpriteName = body_sprite;
    target.shadowSpriteName = shadow_sprite;
    target.iconSpriteName = icon_sprite;
    target.renderBlocks = render_blocks;
    target.explode = explode;
    target.renderPriority = render_prior;
}

void TBaseEntityDesc::ApplyToEntity(CBaseEntity& target) const {
    target.settingRadius = setting_radius;
    target.currentState = used_render_blocks;
    target.abilityDescs = abilities;
    target.bodyEvents = body_events;
    // Kind 1 marks a joint entity. The cast is unchecked, so this test is what keeps a body entity
    // from being written to as a joint's.
    if (target.kind == 1) {
        static_cast<CJointEntity&>(target).prismaticLimitShift = joint_data.prismatic_limits_shift;
    }
    // Init comes last because it has to see the fields set above.
    target.Init();
}

// Both bodies are dereferenced and must already stand in their restored pose, because the world
// anchors are computed from it. The result points to whichever of the three definitions matches
// the type, or is null for another type.
b2JointDef* TJointDesc::ToJointDef(b2RevoluteJointDef* revoluteDef, b2DistanceJointDef* distanceDef,
                                   b2PrismaticJointDef* prismaticDef, b2Body* body1, b2Body* body2) const {
    b2JointDef* def = nullptr;
    if (type == e_revoluteJoint) {
        const TRevoluteJointDesc& d = data_revolute;
        revoluteDef->anchorPoint = Midpoint(WorldPoint(*body1, d.loc_anchor1), WorldPoint(*body2, d.loc_anchor2));
        revoluteDef->lowerAngle = d.lower_ang;
        revoluteDef->upperAngle = d.upper_ang;
        revoluteDef->enableLimit = d.enable_limit;
        revoluteDef->enableMotor = d.enable_motor;
        revoluteDef->motorTorque = d.motor_max_torque;
        revoluteDef->motorSpeed = d.motor_speed;
        def = revoluteDef;
    } else if (type == e_distanceJoint) {
        const TDistanceJointDesc& d = data_distance;
        distanceDef->anchorPoint1 = WorldPoint(*body1, d.loc_anchor1);
        distanceDef->anchorPoint2 = WorldPoint(*body2, d.loc_anchor2);
        distanceDef->stiffness = d.stiffness;
        distanceDef->dampingRatio = d.dmpRatio;
        distanceDef->springWidth = d.springWidth;
        distanceDef->springSegments = d.springSegments;
        def = distanceDef;
    } else if (type == e_prismaticJoint) {
        const TPrismaticJointDesc& d = data_prismatic;
        prismaticDef->anchorPoint = Midpoint(WorldPoint(*body1, d.loc_anchor1), WorldPoint(*body2, d.loc_anchor2));
        // An axis is a direction, so it is rotated without adding the position: (1, 0) on a first
        // body turned 90 degrees becomes (0, 1).
        prismaticDef->axis = b2Mul(body1->m_R, d.loc_Xaxis1);
        prismaticDef->lowerTranslation = d.lower_trans;
        prismaticDef->upperTranslation = d.upper_trans;
        prismaticDef->enableLimit = d.enable_limit;
        prismaticDef->enableMotor = d.enable_motor;
        prismaticDef->motorForce = d.motor_max_force;
        prismaticDef->motorSpeed = d.motor_speed;
        def = prismaticDef;
    } else {
        return nullptr;
    }
    def->body1 = body1;
    def->body2 = body2;
    def->collideConnected = collide_connected;
    return def;
}

// Runs after the joint has been created and restores what its definition does not carry, such as
// limit states and accumulated impulses. The branch follows the live joint's own type, which keeps
// the static casts matched to the object.
void TJointDesc::ApplyToJoint(b2Joint& joint) const {
    joint.m_islandFlag = island_flag;
    if (joint.m_type == e_revoluteJoint) {
        auto& j = static_cast<b2RevoluteJoint&>(joint);
        const TRevoluteJointDesc& d = data_revolute;
        // The saved anchors replace those creation derived from the midpoint, so a small
        // separation between the bodies survives a save and load.
        j.m_localAnchor1 = d.loc_anchor1;
        j.m_localAnchor2 = d.loc_anchor2;
        j.m_limitState = d.limit_state;
        j.m_ptpImpulse = d.ptp_impulse;
        j.m_motorImpulse = d.motor_impulse;
        j.m_limitImpulse = d.limit_impulse;
        j.m_limitPositionImpulse = d.limit_pos_impulse;
    } else if (joint.m_type == e_distanceJoint) {
        auto& j = static_cast<b2DistanceJoint&>(joint);
        const TDistanceJointDesc& d = data_distance;
        // A length of zero or less counts as not given, and the joint keeps the length it was
        // created with.
        if (d.length > 0.0f) {
            j.m_length = d.length;
        }
        j.m_gamma = d.gamma;
        j.m_bias = d.bias;
        j.m_impulse = d.impulse;
        j.m_mass = d.mass;
    } else if (joint.m_type == e_prismaticJoint) {
        auto& j = static_cast<b2PrismaticJoint&>(joint);
        const TPrismaticJointDesc& d = data_prismatic;
        j.m_localAnchor1 = d.loc_anchor1;
        j.m_localAnchor2 = d.loc_anchor2;
        j.m_localXAxis1 = d.loc_Xaxis1;
        j.m_localYAxis1 = d.loc_Yaxis2;
        j.m_limitState = d.limit_state;
        j.m_limitImpulse = d.limit_impulse;
        j.m_limitPositionImpulse = d.limit_pos_impulse;
        j.m_linearMass = d.linear_mass;
        j.m_linearImpulse = d.linear_impulse;
        j.m_angularMass = d.angular_mass;
        j.m_angularImpulse = d.angular_impulse;
        j.m_motorMass = d.motor_mass;
        j.m_motorImpulse = d.motor_impulse;
    }
    if (CJointEntity* jointEntity = GetJointEntity(&joint)) {
        entity.ApplyToEntity(*jointEntity);
    }
}
