/*
 * Creates and destroys joints by kind and holds the limit arithmetic that several joints share.
 * Create checks the definition, then builds the matching class in memory from the block allocator;
 * Destroy works the size out again from the stored type and returns the block. The two limit
 * functions work as a pair: one picks the state and drops a stale impulse, the other adds impulses
 * within the sign that state permits.
 */
#include "physics/joints/joint.h"

#include <initializer_list>
#include <new>

#include "physics/common/block_allocator.h"
#include "physics/common/settings.h"
#include "physics/joints/distance_joint.h"
#include "physics/joints/gear_joint.h"
#include "physics/joints/mouse_joint.h"
#include "physics/joints/prismatic_joint.h"
#include "physics/joints/pulley_joint.h"
#include "physics/joints/revolute_joint.h"

namespace {

// Def must be the type that def really points to, since the static_cast does no check; Create
// picks it by def->type.
template <typename Joint, typename Def>
b2Joint* Build(const b2JointDef* def, b2BlockAllocator* allocator) {
    void* mem = allocator->Allocate(sizeof(Joint));
    return new (mem) Joint(static_cast<const Def*>(def));
}

// Destroy hands this size to Free, so it must agree with what Build allocated. A new joint type
// needs a case here as well as in Create.
int32_t JointSize(b2JointType type) {
    switch (type) {
        case e_revoluteJoint:
            return sizeof(b2RevoluteJoint);
        case e_prismaticJoint:
            return sizeof(b2PrismaticJoint);
        case e_distanceJoint:
            return sizeof(b2DistanceJoint);
        case e_pulleyJoint:
            return sizeof(b2PulleyJoint);
        case e_mouseJoint:
            return sizeof(b2MouseJoint);
        case e_gearJoint:
            return sizeof(b2GearJoint);
        default:
            return 0;
    }
}

bool GearJointsUsable(const b2GearJointDef& def) {
    for (const b2Joint* joint : {def.joint1, def.joint2}) {
        if (joint == nullptr || (joint->m_type != e_revoluteJoint && joint->m_type != e_prismaticJoint)) {
            b2Log("gear joint refused: it needs two revolute or prismatic joints");
            return false;
        }
    }
    return true;
}

}  // namespace

b2Joint* b2Joint::Create(const b2JointDef* def, b2BlockAllocator* allocator) {
    if (def == nullptr) {
        return nullptr;
    }
    // A gear joint takes its bodies from the two joints it couples.
    if (def->type != e_gearJoint && (def->body1 == nullptr || def->body2 == nullptr)) {
        b2Log("joint refused: it needs two bodies");
        return nullptr;
    }
    switch (def->type) {
        case e_revoluteJoint:
            return Build<b2RevoluteJoint, b2RevoluteJointDef>(def, allocator);
        case e_prismaticJoint:
            return Build<b2PrismaticJoint, b2PrismaticJointDef>(def, allocator);
        case e_distanceJoint:
            return Build<b2DistanceJoint, b2DistanceJointDef>(def, allocator);
        case e_pulleyJoint:
            return Build<b2PulleyJoint, b2PulleyJointDef>(def, allocator);
        case e_mouseJoint:
            return Build<b2MouseJoint, b2MouseJointDef>(def, allocator);
        case e_gearJoint:
            if (!GearJointsUsable(static_cast<const b2GearJointDef&>(*def))) {
                return nullptr;
            }
            return Build<b2GearJoint, b2GearJointDef>(def, allocator);
        default:
            return nullptr;
    }
}

void b2Joint::Destroy(b2Joint* joint, b2BlockAllocator* allocator) {
    // Read first, because m_type is no longer valid once the destructor has run; joint must not be
    // null.
    const int32_t size = JointSize(joint->m_type);
    joint->~b2Joint();
    allocator->Free(joint, size);
}

b2Joint::b2Joint(const b2JointDef* def)
    : m_type(def->type),
      m_body1(def->body1),
      m_body2(def->body2),
      m_collideConnected(def->collideConnected),
      m_userData(def->userData) {}

b2LimitState b2UpdateLimitState(float value, float lower, float upper, float slop, b2LimitState state,
                                float& limitImpulse) {
    if (b2Abs(upper - lower) < 2.0f * slop) {
        return e_equalLimits;
    }
    if (value <= lower || value >= upper) {
        const b2LimitState reached = value <= lower ? e_atLowerLimit : e_atUpperLimit;
        // Staying at the same limit keeps the impulse for warm starting. With limits 0 and 2, a
        // value of 2.1 after e_inactiveLimit clears it; 2.1 again in the next step keeps it.
        if (state != reached) {
            limitImpulse = 0.0f;
        }
        return reached;
    }
    limitImpulse = 0.0f;
    return e_inactiveLimit;
}

// The running total is clamped, not the single impulse, so a later iteration can take back part of
// an earlier one. At the lower limit a total of 3 and an impulse of -5 give 0, and -3 is returned.
float b2AccumulateLimitImpulse(float& accumulated, float impulse, b2LimitState state) {
    const float old = accumulated;
    switch (state) {
        case e_atLowerLimit:
            accumulated = b2Max(old + impulse, 0.0f);
            break;
        case e_atUpperLimit:
            accumulated = b2Min(old + impulse, 0.0f);
            break;
        default:
            accumulated = old + impulse;
            break;
    }
    return accumulated - old;
}
