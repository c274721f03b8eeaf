/*
 * Creates, evaluates and destroys contacts through a table indexed by the two shape types. Create
 * puts the shapes in the order the contact kind expects, and the kind's own function builds the
 * object in block allocator memory. Evaluate then runs the matching collision function and updates
 * the manifold count, which tells callers whether the shapes touch. Destroy looks up the same kind
 * from the stored shapes and returns the memory.
 */
#include "physics/contacts/contact.h"

#include <cmath>
#include <new>

#include "physics/common/block_allocator.h"
#include "physics/dynamics/body.h"
#include "physics/shapes/circle_shape.h"
#include "physics/shapes/poly_shape.h"

namespace {

struct b2ContactRegisters {
    b2ContactRegisters() {
        Add<b2CircleContact>(e_circleShape, e_circleShape);
        Add<b2PolyAndCircleContact>(e_polyShape, e_circleShape);
        Add<b2PolyContact>(e_polyShape, e_polyShape);
    }

    template <typename Kind>
    void Add(b2ShapeType type1, b2ShapeType type2) {
        // A mixed pair is entered both ways with the same functions; only the order the kind was
        // written for is primary. Pairs never added keep null functions, which Create checks.
        table[type1][type2] = {Kind::Create, Kind::Destroy, true};
        if (type1 != type2) {
            table[type2][type1] = {Kind::Create, Kind::Destroy, false};
        }
    }

    b2ContactRegister table[e_shapeTypeCount][e_shapeTypeCount];
};

const b2ContactRegister& Register(b2ShapeType type1, b2ShapeType type2) {
    // Built on the first call and shared by later ones.
    static const b2ContactRegisters s_registers;
    return s_registers.table[type1][type2];
}

bool KnownType(b2ShapeType type) {
    return type >= 0 && type < e_shapeTypeCount;
}

}  // namespace

// The geometric mean turns frictions 0.4 and 0.9 into 0.6, and a zero on either shape makes the
// result zero.
b2Contact::b2Contact(b2Shape* shape1, b2Shape* shape2)
    : m_shape1(shape1),
      m_shape2(shape2),
      m_friction(std::sqrt(shape1->m_friction * shape2->m_friction)),
      m_restitution(std::sqrt(shape1->m_restitution * shape2->m_restitution)) {}

b2Contact* b2Contact::Create(b2Shape* shape1, b2Shape* shape2, b2BlockAllocator* allocator) {
    if (!KnownType(shape1->m_type) || !KnownType(shape2->m_type)) {
        return nullptr;
    }
    const b2ContactRegister& entry = Register(shape1->m_type, shape2->m_type);
    if (entry.createFcn == nullptr) {
        return nullptr;
    }
    if (entry.primary) {
        return entry.createFcn(shape1, shape2, allocator);
    }
    // The kind casts its shapes to fixed types, so a circle and a polygon are passed as polygon,
    // circle.
    b2Contact* contact = entry.createFcn(shape2, shape1, allocator);
    b2Manifold* manifolds = contact->GetManifolds();
    for (int32_t i = 0; i < contact->GetManifoldCount(); ++i) {
        manifolds[i].normal = -manifolds[i].normal;
    }
    return contact;
}

void b2Contact::Destroy(b2Contact* contact, b2BlockAllocator* allocator) {
    if (contact->GetManifoldCount() > 0) {
        contact->m_shape1->m_body->WakeUp();
        contact->m_shape2->m_body->WakeUp();
    }
    // The stored shapes are already in the kind's order, so this finds the entry whose functions
    // built the contact.
    const b2ContactRegister& entry = Register(contact->m_shape1->m_type, contact->m_shape2->m_type);
    entry.destroyFcn(contact, allocator);
}

template <typename Kind>
b2Contact* b2SingleManifoldContact<Kind>::Create(b2Shape* shape1, b2Shape* shape2,
                                                 b2BlockAllocator* allocator) {
    void* mem = allocator->Allocate(sizeof(Kind));
    return new (mem) Kind(shape1, shape2);
}

template <typename Kind>
void b2SingleManifoldContact<Kind>::Destroy(b2Contact* contact, b2BlockAllocator* allocator) {
    contact->~b2Contact();
    // The size must be the one Create asked for, since it selects the free list; sizeof(Kind)
    // gives both the same value.
    allocator->Free(contact, sizeof(Kind));
}

void b2CircleContact::Evaluate() {
    b2CollideCircle(&m_manifold, static_cast<b2CircleShape*>(m_shape1),
                    static_cast<b2CircleShape*>(m_shape2));
    SetManifoldCount();
}

void b2PolyAndCircleContact::Evaluate() {
    b2CollidePolyAndCircle(&m_manifold, static_cast<b2PolyShape*>(m_shape1),
                           static_cast<b2CircleShape*>(m_shape2));
    SetManifoldCount();
}

void b2PolyContact::Evaluate() {
    // Copied first because the collision call overwrites the points whose impulses are to be
    // carried over.
    const b2Manifold old = m_manifold;
    b2CollidePoly(&m_manifold, static_cast<b2PolyShape*>(m_shape1), static_cast<b2PolyShape*>(m_shape2));
    bool matched[b2_maxManifoldPoints] = {};
    for (int32_t i = 0; i < m_manifold.pointCount; ++i) {
        b2ContactPoint& point = m_manifold.points[i];
        point.normalImpulse = 0.0f;
        point.tangentImpulse = 0.0f;
        for (int32_t j = 0; j < old.pointCount; ++j) {
            // Matching goes by id, not position in the array: if the old ids are A, B and the new
            // ones B, C, the first new point takes B's impulses and the second starts at zero. An
            // old point is used once, so its impulses are not applied twice.
            if (!matched[j] && old.points[j].id.Key() == point.id.Key()) {
                matched[j] = true;
                point.normalImpulse = old.points[j].normalImpulse;
                point.tangentImpulse = old.points[j].tangentImpulse;
                break;
            }
        }
    }
    SetManifoldCount();
}
