/*
 * Creates and destroys the bodies and joints of a simulation and advances it in time. Step
 * publishes its timing in globals, frees what was destroyed earlier, updates contacts, then lets
 * SolveIslands grow groups of linked bodies from awake seeds and solve them one by one. Bodies go
 * in two stages: DestroyBody only moves one to a second list, and CleanBodyList frees it with its
 * joints in the next Step. Joints are freed at once, so loops that destroy them save the next link
 * first.
 */
#include "physics/dynamics/world.h"

#include <new>
#include <vector>

#include "physics/collision/broad_phase.h"
#include "physics/common/intrusive_list.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/island.h"
#include "physics/dynamics/world_listener.h"
#include "physics/joints/joint.h"
#include "physics/shapes/collision_filter.h"
#include "physics/shapes/shape.h"

float g_stepDt = 0.0f;
// Step reads the old value before writing the new one. It starts at 0, so the first step gets a
// ratio of 0.
float g_stepInvDt = 0.0f;
int32_t g_stepIterations = 0;
float g_stepDtRatio = 0.0f;

namespace {

// The node is a member of the joint itself, so linking allocates nothing. The list head comes by
// reference because it belongs to whichever body the node hangs on.
void LinkJointNode(b2JointNode* node, b2Joint* joint, b2Body* other, b2JointNode*& list) {
    node->joint = joint;
    node->other = other;
    b2ListPush(node, list, &b2JointNode::prev, &b2JointNode::next);
}

void UnlinkJointNode(b2JointNode* node, b2JointNode*& list) {
    b2ListRemove(node, list, &b2JointNode::prev, &b2JointNode::next);
}

}  // namespace

// The broad phase is built before the ground body, and the ground goes through CreateBody like any
// other, so it sits in m_bodyList and counts in m_bodyCount.
b2World::b2World(const b2AABB& worldAABB, const b2Vec2& gravity, bool doSleep)
    : m_contactManager(this), m_gravity(gravity), m_allowSleep(doSleep), m_filter(&b2_defaultFilter) {
    void* mem = b2Alloc(sizeof(b2BroadPhase));
    m_broadPhase = new (mem) b2BroadPhase(worldAABB, &m_contactManager);
    const b2BodyDef groundDef;
    m_groundBody = CreateBody(&groundDef);
}

b2World::~b2World() {
    // Dropped first because DestroyJoint would otherwise call the listener for each joint below.
    m_listener = nullptr;
    m_contactManager.m_destroyImmediate = true;
    // Joints go while all bodies and the broad phase still exist: DestroyJoint wakes both bodies,
    // edits their joint lists and may reset their proxies.
    while (m_jointList != nullptr) {
        DestroyJoint(m_jointList);
    }
    while (m_bodyList != nullptr) {
        b2Body* body = m_bodyList;
        m_bodyList = body->m_next;
        FreeBody(body);
    }
    while (m_bodyDestroyList != nullptr) {
        b2Body* body = m_bodyDestroyList;
        m_bodyDestroyList = body->m_next;
        FreeBody(body);
    }
    // Built by placement new in memory from b2Alloc, so it needs an explicit destructor call and
    // b2Free rather than delete.
    m_broadPhase->~b2BroadPhase();
    b2Free(m_broadPhase);
}

void b2World::FreeBody(b2Body* body) {
    body->~b2Body();
    m_blockAllocator.Free(body, sizeof(b2Body));
}

b2Body* b2World::CreateBody(const b2BodyDef* def) {
    void* mem = m_blockAllocator.Allocate(sizeof(b2Body));
    auto* body = new (mem) b2Body(def, this);
    b2ListPush(body, m_bodyList, &b2Body::m_prev, &b2Body::m_next);
    ++m_bodyCount;
    return body;
}

void b2World::DestroyBody(b2Body* body) {
    // A second call for the same body does nothing; without this test it would be unlinked from a
    // list it has already left.
    if (body->m_flags & b2Body::e_destroyFlag) {
        return;
    }
    b2ListRemove(body, m_bodyList, &b2Body::m_prev, &b2Body::m_next);
    body->m_flags |= b2Body::e_destroyFlag;
    --m_bodyCount;
    // The destroy list reuses m_next and is linked one way only. The body's joints stay attached
    // until CleanBodyList.
    body->m_next = m_bodyDestroyList;
    m_bodyDestroyList = body;
}

void b2World::CleanBodyList() {
    m_contactManager.m_destroyImmediate = true;
    while (m_bodyDestroyList != nullptr) {
        b2Body* body = m_bodyDestroyList;
        m_bodyDestroyList = body->m_next;
        b2JointNode* node = body->m_jointList;
        while (node != nullptr) {
            // Saved first, since the node lies inside the joint that DestroyJoint frees. A joint
            // between two destroyed bodies is unlinked from both, so the second body no longer
            // meets it.
            b2JointNode* next = node->next;
            if (m_listener != nullptr) {
                m_listener->NotifyJointDestroyed(node->joint);
            }
            DestroyJoint(node->joint);
            node = next;
        }
        FreeBody(body);
    }
    m_contactManager.m_destroyImmediate = false;
}

b2Joint* b2World::CreateJoint(const b2JointDef* def) {
    b2Joint* joint = b2Joint::Create(def, &m_blockAllocator);
    if (joint == nullptr) {
        return nullptr;
    }
    b2ListPush(joint, m_jointList, &b2Joint::m_prev, &b2Joint::m_next);
    ++m_jointCount;
    // Each node hangs on one body and names the opposite one, which lets BuildIsland cross the
    // joint from either end. The bodies are read from the joint, not from the definition, because
    // a gear joint replaces them in its constructor.
    LinkJointNode(&joint->m_node1, joint, joint->m_body2, joint->m_body1->m_jointList);
    LinkJointNode(&joint->m_node2, joint, joint->m_body1, joint->m_body2->m_jointList);
    if (!def->collideConnected) {
        ResetProxies(joint->m_body1, joint->m_body2);
    }
    return joint;
}

void b2World::DestroyJoint(b2Joint* joint) {
    if (m_listener != nullptr) {
        m_listener->OnJointDestroyed(joint);
    }
    // This flag and the two body pointers are copied out because they are still needed after the
    // joint is freed.
    const bool collideConnected = joint->m_collideConnected;
    b2ListRemove(joint, m_jointList, &b2Joint::m_prev, &b2Joint::m_next);
    b2Body* body1 = joint->m_body1;
    b2Body* body2 = joint->m_body2;
    body1->WakeUp();
    body2->WakeUp();
    UnlinkJointNode(&joint->m_node1, body1->m_jointList);
    UnlinkJointNode(&joint->m_node2, body2->m_jointList);
    b2Joint::Destroy(joint, &m_blockAllocator);
    --m_jointCount;
    if (!collideConnected) {
        ResetProxies(body1, body2);
    }
}

void b2World::ResetProxies(b2Body* body1, b2Body* body2) {
    // A pair has one shape on each body, so resetting either side reaches every pair between them.
    // The body with fewer shapes is cheaper: with 1 and 5 shapes, one proxy is reset instead of
    // five.
    b2Body* body = body1->m_shapeCount < body2->m_shapeCount ? body1 : body2;
    for (b2Shape* shape = body->m_shapeList; shape != nullptr; shape = shape->m_next) {
        shape->ResetProxy(m_broadPhase);
    }
}

int32_t b2World::Query(const b2AABB& aabb, b2Shape** shapes, int32_t maxCount) {
    if (maxCount <= 0) {
        return 0;
    }
    // The broad phase fills an array of untyped pointers, so the results land in scratch memory
    // and are cast one by one into the caller's array.
    void** results =
        static_cast<void**>(m_stackAllocator.Allocate(maxCount * static_cast<int32_t>(sizeof(void*))));
    const int32_t count = m_broadPhase->Query(aabb, results, maxCount);
    for (int32_t i = 0; i < count; ++i) {
        shapes[i] = static_cast<b2Shape*>(results[i]);
    }
    m_stackAllocator.Free(results);
    return count;
}

void b2World::DestroyBrokenJoints() {
    b2Joint* joint = m_jointList;
    while (joint != nullptr) {
        b2Joint* next = joint->m_next;
        if (joint->m_broken) {
            DestroyJoint(joint);
        }
        joint = next;
    }
}

void b2World::Step(float dt, int32_t iterations) {
    const float oldInvDt = g_stepInvDt;
    b2TimeStep step;
    step.dt = dt;
    step.iterations = iterations;
    step.inv_dt = dt > 0.0f ? 1.0f / dt : 0.0f;
    g_stepDt = dt;
    g_stepIterations = iterations;
    g_stepInvDt = step.inv_dt;
    // Scales impulses kept from the previous step. A step of 0.02 after one of 0.01 gives 0.02 x
    // 100 = 2; after a paused step the old inverse is 0, and so is the ratio.
    g_stepDtRatio = dt * oldInvDt;

    m_positionIterationCount = 0;
    m_contactManager.CleanContactList();
    // Must come before the islands are built: until its joints are gone, a destroyed body can
    // still be reached from its neighbours.
    CleanBodyList();
    if (!m_skipCollision) {
        m_contactManager.Collide();
    }
    SolveIslands(step);
}

namespace {

void ClearIslandFlags(b2World& world) {
    for (b2Body* b = world.m_bodyList; b != nullptr; b = b->m_next) {
        b->m_flags &= ~b2Body::e_islandFlag;
    }
    for (b2Contact* c = world.m_contactList; c != nullptr; c = c->m_next) {
        c->m_flags &= ~b2Contact::e_islandFlag;
    }
    for (b2Joint* j = world.m_jointList; j != nullptr; j = j->m_next) {
        j->m_islandFlag = false;
    }
}

// A sleeping body cannot start an island but can be pulled into one by an awake neighbour, and
// BuildIsland then clears its sleep flag.
bool IsSeed(const b2Body* body) {
    constexpr uint32_t excluded =
        b2Body::e_staticFlag | b2Body::e_frozenFlag | b2Body::e_islandFlag | b2Body::e_sleepFlag;
    return (body->m_flags & excluded) == 0;
}

// The flag is set on pushing, not on popping, so a body reached by several paths is stacked once
// and the stack never needs more than m_bodyCount slots.
void Visit(b2Body* other, b2Body** stack, int32_t& stackCount) {
    if ((other->m_flags & b2Body::e_islandFlag) == 0) {
        stack[stackCount++] = other;
        other->m_flags |= b2Body::e_islandFlag;
    }
}

// Depth-first over contacts with points and joints from the seed; static bodies end a path.
void BuildIsland(b2Island& island, b2Body* seed, b2Body** stack, bool skipCollision) {
    island.Clear();
    int32_t stackCount = 0;
    stack[stackCount++] = seed;
    seed->m_flags |= b2Body::e_islandFlag;
    while (stackCount > 0) {
        b2Body* b = stack[--stackCount];
        island.Add(b);
        b->m_flags &= ~b2Body::e_sleepFlag;
        // The static body is in the island, but its own links are not followed. With boxes A and B
        // both on ground G, the islands are {A, G} and {B, G}; following G's links would merge
        // them and let one restless box keep the other awake.
        if (b->IsStatic()) {
            continue;
        }
        for (b2ContactNode* cn = b->m_contactList; cn != nullptr; cn = cn->next) {
            if ((cn->contact->m_flags & b2Contact::e_islandFlag) || skipCollision) {
                continue;
            }
            island.Add(cn->contact);
            cn->contact->m_flags |= b2Contact::e_islandFlag;
            Visit(cn->other, stack, stackCount);
        }
        for (b2JointNode* jn = b->m_jointList; jn != nullptr; jn = jn->next) {
            if (jn->joint->m_islandFlag) {
                continue;
            }
            island.Add(jn->joint);
            jn->joint->m_islandFlag = true;
            Visit(jn->other, stack, stackCount);
        }
    }
}

}  // namespace

// Static bodies may join further islands; frozen ones are offered to the listener, which may
// have them destroyed. Those leave the body list once the walk over it is done, not at once:
// DestroyBody points a body's next link into the destroy list, so a doomed seed would lead the
// walk on through bodies already destroyed. Their island flag keeps them out of the islands
// still to come.
void b2World::FinishIsland(b2Island& island, std::vector<b2Body*>& doomed) {
    for (int32_t i = 0; i < island.m_bodyCount; ++i) {
        b2Body* b = island.m_bodies[i];
        if (b->IsStatic()) {
            b->m_flags &= ~b2Body::e_islandFlag;
        }
        if (b->IsFrozen() && m_listener != nullptr && m_listener->NotifyBoundaryViolated(b) == 1) {
            doomed.push_back(b);
            island.m_bodies[i] = nullptr;
        }
    }
}

void b2World::SolveIslands(const b2TimeStep& step) {
    // Sized before broken joints are removed, which is enough because that removal only lowers the
    // joint count.
    b2Island island(m_bodyCount, m_contactCount, m_jointCount, &m_stackAllocator);
    ClearIslandFlags(*this);
    DestroyBrokenJoints();

    auto** stack =
        static_cast<b2Body**>(m_stackAllocator.Allocate(m_bodyCount * static_cast<int32_t>(sizeof(b2Body*))));
    std::vector<b2Body*> doomed;
    for (b2Body* seed = m_bodyList; seed != nullptr; seed = seed->m_next) {
        if (!IsSeed(seed)) {
            continue;
        }
        BuildIsland(island, seed, stack, m_skipCollision);
        island.Solve(step, m_gravity);
        m_positionIterationCount = b2Max(m_positionIterationCount, b2Island::m_positionIterationCount);
        if (m_allowSleep) {
            island.UpdateSleep(step.dt);
        }
        // Comes after Solve and UpdateSleep because it puts null in the island's body array for
        // each doomed body.
        FinishIsland(island, doomed);
    }
    for (b2Body* body : doomed) {
        // A frozen static body can be doomed by more than one island; DestroyBody ignores the
        // repeats.
        DestroyBody(body);
    }
    m_stackAllocator.Free(stack);
    m_broadPhase->Commit();
}
