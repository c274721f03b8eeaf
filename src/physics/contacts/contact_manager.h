// The broad phase's pair callback of a world: makes contacts for new pairs, destroys or flags
// them when pairs vanish, and evaluates every contact once a step.
#pragma once

#include "physics/collision/pair_manager.h"
#include "physics/contacts/contact.h"

struct b2World;

class b2ContactManager : public b2PairCallback {
public:
    explicit b2ContactManager(b2World* world) : m_world(world) {}

    // The null contact for pairs that must not collide: two static bodies, one body, bodies
    // joined without collision, or pairs the world's filter refuses.
    void* PairAdded(void* proxyUserData1, void* proxyUserData2) override;
    // Destroys the contact at once while bodies are destroyed, otherwise flags it for the next
    // CleanContactList.
    void PairRemoved(void* proxyUserData1, void* proxyUserData2, void* pairUserData) override;

    void DestroyContact(b2Contact* contact);
    void CleanContactList();
    // Evaluates the contacts of awake bodies and links or unlinks the bodies' contact nodes as
    // manifolds gain or lose their points.
    void Collide();

    b2World* m_world;
    b2NullContact m_nullContact;
    bool m_destroyImmediate = false;  // set while the world destroys bodies
};
