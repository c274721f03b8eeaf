/*
 * Picks, turns and flags bodies for code that places or links them. Turning a body ends by
 * choosing its collision bits anew, because a static body's bits depend on whether it overlaps
 * another. The tree walk follows m_children, so it reaches only bodies entered there.
 */
#include "physics_mode/body_tree.h"

#include <array>

#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics/joints/joint.h"

namespace {

constexpr int kMaxBodiesAtPoint = 1024;
constexpr uint16_t kPlainCategory = 0x0001;
constexpr uint16_t kPlainMask = 0x0FFF;
constexpr uint16_t kPlacedCategory = 0x0008;
constexpr uint16_t kPlacedMask = 0x0004;

}  // namespace

b2Body* FirstBodyAtPoint(float x, float y, const b2Body* excluded) {
    std::array<b2Body*, kMaxBodiesAtPoint> bodies{};
    // Bodies past the first 1024 at the point are not looked at.
    const int count = g_physicsManager.BodiesAtPoint({x, y}, bodies.data(), kMaxBodiesAtPoint);
    for (int i = 0; i < count; ++i) {
        if (bodies[static_cast<size_t>(i)] != excluded) {
            return bodies[static_cast<size_t>(i)];
        }
    }
    return nullptr;
}

void TurnBody(b2Body* body, float angle) {
    if (body == nullptr || body == g_physicsManager.groundBody) {
        return;
    }
    body->WakeUp();
    body->SetCenterPosition(body->m_position, body->m_rotation + angle);
    body->m_linearVelocity.SetZero();
    body->m_angularVelocity = 0.0f;
    // The turn may have brought a static body into contact or freed it, so its bits are chosen
    // again.
    RefreshStaticBodyCollision(body);
}

void RefreshStaticBodyCollision(b2Body* body) {
    if (body == nullptr || !body->IsStatic() || body == g_physicsManager.groundBody) {
        return;
    }
    // The plain bits go on before the test, so the result does not depend on what an earlier call
    // left; on an overlap they simply stay.
    SetBodyCollisionBits(body, kPlainCategory, kPlainMask);
    if (!g_physicsManager.TestBodyOverlap(body)) {
        SetBodyCollisionBits(body, kPlacedCategory, kPlacedMask);
    }
}

void SetEnableTree(b2Body* body, bool on) {
    if (body == nullptr) {
        return;
    }
    body->m_enable = on;
    for (b2Body* child : body->m_children) {
        SetEnableTree(child, on);
    }
}

const b2JointNode* FirstRevoluteJoint(const b2Body* body) {
    for (const b2JointNode* node = body == nullptr ? nullptr : body->m_jointList; node != nullptr; node = node->next) {
        if (node->joint->m_type == e_revoluteJoint) {
            return node;
        }
    }
    return nullptr;
}

void FollowBody(b2Body* follower, const b2Body* leader) {
    follower->m_angularVelocity = leader->m_angularVelocity;
    follower->m_linearVelocity = leader->m_linearVelocity;
    follower->SetCenterPosition(follower->m_position, leader->m_rotation);
}
