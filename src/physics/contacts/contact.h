// A contact: one per pair of shapes whose broad-phase boxes overlap and that may collide. It
// holds the pair's manifold and, while that has points, links the two bodies in the island
// graph. Each pair of shape kinds has its own contact kind, found through a table.
#pragma once

#include <cstdint>

#include "physics/collision/manifold.h"
#include "physics/types/shape_type.h"

struct b2Body;
struct b2Contact;
struct b2Shape;
class b2BlockAllocator;

// The link of a contact in one body's contact list.
struct b2ContactNode {
    b2Body* other = nullptr;
    b2Contact* contact = nullptr;
    b2ContactNode* prev = nullptr;
    b2ContactNode* next = nullptr;
};

using b2ContactCreateFcn = b2Contact* (*)(b2Shape* shape1, b2Shape* shape2, b2BlockAllocator* allocator);
using b2ContactDestroyFcn = void (*)(b2Contact* contact, b2BlockAllocator* allocator);

struct b2ContactRegister {
    b2ContactCreateFcn createFcn = nullptr;
    b2ContactDestroyFcn destroyFcn = nullptr;
    bool primary = false;  // false: the kind takes the shapes the other way round
};

struct b2Contact {
    enum : uint32_t {
        e_islandFlag = 0x0001,
        e_destroyFlag = 0x0002,
    };

    // Null when the table has no contact kind for the two shapes.
    static b2Contact* Create(b2Shape* shape1, b2Shape* shape2, b2BlockAllocator* allocator);
    // Wakes both bodies when the contact had points.
    static void Destroy(b2Contact* contact, b2BlockAllocator* allocator);

    virtual b2Manifold* GetManifolds() = 0;
    virtual ~b2Contact() = default;
    virtual void Evaluate() = 0;

    int32_t GetManifoldCount() const { return m_manifoldCount; }

    uint32_t m_flags = 0;
    b2Contact* m_prev = nullptr;  // world contact list
    b2Contact* m_next = nullptr;
    b2ContactNode m_node1;  // in body 1's list; other = body 2
    b2ContactNode m_node2;
    b2Shape* m_shape1 = nullptr;
    b2Shape* m_shape2 = nullptr;
    int32_t m_manifoldCount = 0;
    float m_friction = 0.0f;     // geometric mean of the shapes'
    float m_restitution = 0.0f;  // likewise

protected:
    b2Contact() = default;
    b2Contact(b2Shape* shape1, b2Shape* shape2);
    b2Contact(const b2Contact&) = delete;
    b2Contact& operator=(const b2Contact&) = delete;
};

// The single contact a contact manager returns for pairs that must not collide.
struct b2NullContact : b2Contact {
    b2Manifold* GetManifolds() override { return nullptr; }
    void Evaluate() override {}
};

// A contact kind with one manifold; Kind names the derived class for the table functions.
template <typename Kind>
struct b2SingleManifoldContact : b2Contact {
    static b2Contact* Create(b2Shape* shape1, b2Shape* shape2, b2BlockAllocator* allocator);
    static void Destroy(b2Contact* contact, b2BlockAllocator* allocator);

    b2Manifold* GetManifolds() override { return &m_manifold; }

    b2Manifold m_manifold;

protected:
    b2SingleManifoldContact(b2Shape* shape1, b2Shape* shape2) : b2Contact(shape1, shape2) {}
    void SetManifoldCount() { m_manifoldCount = m_manifold.pointCount > 0 ? 1 : 0; }
};

struct b2CircleContact : b2SingleManifoldContact<b2CircleContact> {
    b2CircleContact(b2Shape* shape1, b2Shape* shape2) : b2SingleManifoldContact(shape1, shape2) {}
    // The impulses stay from the previous step: a circle pair has one feature only.
    void Evaluate() override;
};

struct b2PolyAndCircleContact : b2SingleManifoldContact<b2PolyAndCircleContact> {
    b2PolyAndCircleContact(b2Shape* shape1, b2Shape* shape2) : b2SingleManifoldContact(shape1, shape2) {}
    void Evaluate() override;
};

struct b2PolyContact : b2SingleManifoldContact<b2PolyContact> {
    b2PolyContact(b2Shape* shape1, b2Shape* shape2) : b2SingleManifoldContact(shape1, shape2) {}
    // New points start without impulses and take them over from an old point of the same id.
    void Evaluate() override;
};
