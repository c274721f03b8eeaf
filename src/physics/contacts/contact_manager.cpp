/*
 * Turns the pair manager's callbacks into contacts in the world's list and keeps the bodies'
 * contact lists in step with touching. PairAdded creates a contact or returns the shared null
 * contact, PairRemoved destroys it or marks it for CleanContactList, and Collide evaluates the
 * contacts. A contact's nodes are in the body lists exactly while its manifold count is above
 * zero; Collide and DestroyContact both rely on that.
 */
#include "physics/contacts/contact_manager.h"

#include <utility>

#include "physics/common/intrusive_list.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/joints/joint.h"
#include "physics/shapes/collision_filter.h"
#include "physics/shapes/shape.h"

namespace {

// The first joint between the bodies decides whether they may collide.
bool JointForbidsCollision(const b2Body* body1, const b2Body* body2) {
    for (const b2JointNode* node = body2->m_jointList; node != nullptr; node = node->next) {
        if (node->other == body1) {
            return !node->joint->m_collideConnected;
        }
    }
    return false;
}

void LinkNode(b2ContactNode* node, b2ContactNode*& list) {
    b2ListPush(node, list, &b2ContactNode::prev, &b2ContactNode::next);
}

void UnlinkNode(b2ContactNode* node, b2ContactNode*& list) {
    b2ListRemove(node, list, &b2ContactNode::prev, &b2ContactNode::next);
}

// Both nodes are part of the contact itself, so they must be unlinked before its memory is freed.
// Each body's list gets the node that names the other body.
void LinkBodies(b2Contact* contact) {
    b2Body* body1 = contact->m_shape1->m_body;
    b2Body* body2 = contact->m_shape2->m_body;
    contact->m_node1.contact = contact;
    contact->m_node1.other = body2;
    LinkNode(&contact->m_node1, body1->m_contactList);
    contact->m_node2.contact = contact;
    contact->m_node2.other = body1;
    LinkNode(&contact->m_node2, body2->m_contactList);
}

void UnlinkBodies(b2Contact* contact) {
    UnlinkNode(&contact->m_node1, contact->m_shape1->m_body->m_contactList);
    UnlinkNode(&contact->m_node2, contact->m_shape2->m_body->m_contactList);
}

}  // namespace

void* b2ContactManager::PairAdded(void* proxyUserData1, void* proxyUserData2) {
    auto* shape1 = static_cast<b2Shape*>(proxyUserData1);
    auto* shape2 = static_cast<b2Shape*>(proxyUserData2);
    b2Body* body1 = shape1->m_body;
    b2Body* body2 = shape2->m_body;
    if ((body1->IsStatic() && body2->IsStatic()) || body1 == body2 || JointForbidsCollision(body1, body2) ||
        !m_world->m_filter->ShouldCollide(shape1, shape2)) {
        // The pair still gets non-null user data, which PairRemoved recognizes by address and
        // ignores.
        return &m_nullContact;
    }
    // The body that moves becomes body 2 where the table allows.
    if (body2->m_invMass == 0.0f) {
        // b2Contact::Create may turn the shapes round again, as a polygon must come before a
        // circle.
        std::swap(shape1, shape2);
    }
    b2Contact* contact = b2Contact::Create(shape1, shape2, &m_world->m_blockAllocator);
    if (contact == nullptr) {
        return &m_nullContact;
    }
    b2ListPush(contact, m_world->m_contactList, &b2Contact::m_prev, &b2Contact::m_next);
    ++m_world->m_contactCount;
    return contact;
}

void b2ContactManager::PairRemoved(void*, void*, void* pairUserData) {
    auto* contact = static_cast<b2Contact*>(pairUserData);
    if (contact == nullptr || contact == &m_nullContact) {
        return;
    }
    if (m_destroyImmediate) {
        DestroyContact(contact);
    } else {
        // Leaves the contact in the world list until CleanContactList runs, for when removal must
        // wait.
        contact->m_flags |= b2Contact::e_destroyFlag;
    }
}

void b2ContactManager::DestroyContact(b2Contact* contact) {
    b2ListRemove(contact, m_world->m_contactList, &b2Contact::m_prev, &b2Contact::m_next);
    // Unlinking has to precede b2Contact::Destroy, which frees the nodes along with the contact.
    // Contacts without points were never linked or are already unlinked.
    if (contact->GetManifoldCount() > 0) {
        contact->m_shape1->m_body->WakeUp();
        contact->m_shape2->m_body->WakeUp();
        UnlinkBodies(contact);
    }
    b2Contact::Destroy(contact, &m_world->m_blockAllocator);
    --m_world->m_contactCount;
}

void b2ContactManager::CleanContactList() {
    b2Contact* contact = m_world->m_contactList;
    while (contact != nullptr) {
        // Read before the contact may be destroyed, since its links are cleared and its memory
        // released.
        b2Contact* next = contact->m_next;
        if (contact->m_flags & b2Contact::e_destroyFlag) {
            DestroyContact(contact);
        }
        contact = next;
    }
}

void b2ContactManager::Collide() {
    for (b2Contact* contact = m_world->m_contactList; contact != nullptr; contact = contact->m_next) {
        // A pair asleep on both sides keeps its manifold and links from the last evaluation.
        if (contact->m_shape1->m_body->IsSleeping() && contact->m_shape2->m_body->IsSleeping()) {
            continue;
        }
        const int32_t oldCount = contact->GetManifoldCount();
        contact->Evaluate();
        const int32_t newCount = contact->GetManifoldCount();
        // Only a change between touching and apart alters the lists: 0 to 1 links and 1 to 0
        // unlinks. Linking again at 1 to 1 would push nodes that are already in the lists and
        // corrupt them.
        if (oldCount == 0 && newCount > 0) {
            LinkBodies(contact);
        } else if (oldCount > 0 && newCount == 0) {
            UnlinkBodies(contact);
        }
    }
}
