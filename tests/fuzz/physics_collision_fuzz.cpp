// Random circles, boxes and polygons at random poses through the broad phase and the narrow
// phase: every manifold is sound, and every pair of shapes that touch has its contact (the
// broad phase misses no overlap), after creation and after every teleport.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "physics/collision/manifold.h"
#include "physics/contacts/contact.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/shapes/circle_shape.h"
#include "physics/shapes/poly_shape.h"

namespace {

// Turns the input into a world of bodies and then into a series of teleports, comparing two
// answers after each change. Reader supplies the numbers, ReadShape the shape definitions.
// CheckPairs collides every pair of shapes from different bodies directly and looks for each
// touching pair in the world's contact list. The world is never stepped, so the contacts must come
// from CreateBody and SetCenterPosition alone. A mismatch or an unsound manifold aborts.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return offset_ >= size_; }
    // Past the end it gives 0 without advancing, so a body or teleport cut short is completed with
    // zeros.
    uint8_t Byte() { return offset_ < size_ ? data_[offset_++] : 0; }
    // -range..range in steps of range / 32768; now and then a value that is not finite.
    float Float(float range) {
        int16_t raw = 0;
        raw = static_cast<int16_t>(Byte() | (Byte() << 8));
        if (raw == INT16_MIN) {
            return NAN;
        }
        // With -32768 taken out above, the result stays strictly inside the range: raw 16384 with
        // range 400 gives 200.
        return static_cast<float>(raw) * range / 32768.0f;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};

// Sizes are passed on unfiltered: a radius or extent may be negative, zero or NaN, and a polygon
// may have fewer than three vertices.
std::unique_ptr<b2ShapeDef> ReadShape(Reader& in) {
    std::unique_ptr<b2ShapeDef> def;
    switch (in.Byte() % 3) {
        case 0: {
            auto circle = std::make_unique<b2CircleDef>();
            circle->radius = in.Float(20);
            def = std::move(circle);
            break;
        }
        case 1: {
            auto box = std::make_unique<b2BoxDef>();
            box->extents = {in.Float(20), in.Float(20)};
            def = std::move(box);
            break;
        }
        default: {
            auto poly = std::make_unique<b2PolyDef>();
            poly->vertexCount = in.Byte() % 10;
            for (int32_t i = 0; i < poly->vertexCount; ++i) {
                poly->vertices[i] = {in.Float(20), in.Float(20)};
            }
            def = std::move(poly);
            break;
        }
    }
    def->localPosition = {in.Float(10), in.Float(10)};
    def->localRotation = in.Float(4);
    // Box2D treats a body without mass as static and makes no contact between two static bodies,
    // while CheckPairs expects one for every touching pair.
    def->density = 1.0f;
    return def;
}

void CheckManifold(const b2Manifold& manifold) {
    // The count is checked before the loop uses it as an index bound.
    if (manifold.pointCount < 0 || manifold.pointCount > b2_maxManifoldPoints) {
        abort();
    }
    for (int32_t i = 0; i < manifold.pointCount; ++i) {
        if (!manifold.points[i].position.IsValid() || !b2IsValid(manifold.points[i].separation)) {
            abort();
        }
    }
}

b2Manifold Collide(const b2Shape* a, const b2Shape* b) {
    b2Manifold manifold;
    if (a->m_type == e_circleShape && b->m_type == e_circleShape) {
        b2CollideCircle(&manifold, static_cast<const b2CircleShape*>(a),
                        static_cast<const b2CircleShape*>(b));
    } else if (a->m_type == e_polyShape && b->m_type == e_circleShape) {
        b2CollidePolyAndCircle(&manifold, static_cast<const b2PolyShape*>(a),
                               static_cast<const b2CircleShape*>(b));
    } else if (a->m_type == e_circleShape) {
        // The routine takes the polygon first, so a circle followed by a polygon is passed
        // swapped.
        b2CollidePolyAndCircle(&manifold, static_cast<const b2PolyShape*>(b),
                               static_cast<const b2CircleShape*>(a));
    } else {
        b2CollidePoly(&manifold, static_cast<const b2PolyShape*>(a), static_cast<const b2PolyShape*>(b));
    }
    CheckManifold(manifold);
    return manifold;
}

bool HasContact(const b2World& world, const b2Shape* a, const b2Shape* b) {
    for (const b2Contact* c = world.m_contactList; c != nullptr; c = c->m_next) {
        // A contact marked for destruction can still be in the list but counts as gone. The two
        // shapes may be stored in either order.
        if ((c->m_flags & b2Contact::e_destroyFlag) == 0 &&
            ((c->m_shape1 == a && c->m_shape2 == b) || (c->m_shape1 == b && c->m_shape2 == a))) {
            return true;
        }
    }
    return false;
}

void CheckPairs(const b2World& world, const std::vector<b2Body*>& bodies) {
    std::vector<const b2Shape*> shapes;
    for (const b2Body* body : bodies) {
        for (const b2Shape* s = body->m_shapeList; s != nullptr; s = s->m_next) {
            // 0xFFFF marks a shape with no broad-phase proxy, which can have no contact to look
            // for.
            if (s->m_proxyId != 0xFFFF) {
                shapes.push_back(s);
            }
        }
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        for (size_t j = i + 1; j < shapes.size(); ++j) {
            if (shapes[i]->m_body == shapes[j]->m_body) {
                continue;
            }
            // The check runs one way only: a contact without touching points is fine, since the
            // broad phase pairs bounding boxes. Collide still checks the manifold of every pair.
            if (Collide(shapes[i], shapes[j]).pointCount > 0 && !HasContact(world, shapes[i], shapes[j])) {
                abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    // Positions stay within 400 of the origin, which leaves room for the shapes' own offsets and
    // sizes before the world's edge at 500.
    b2World world({{-500, -500}, {500, 500}}, {0, 0}, true);
    std::vector<std::unique_ptr<b2ShapeDef>> defs;
    std::vector<b2Body*> bodies;
    const int bodyCount = 1 + in.Byte() % 12;
    for (int i = 0; i < bodyCount && !in.Empty(); ++i) {
        b2BodyDef def;
        def.position = {in.Float(400), in.Float(400)};
        def.rotation = in.Float(4);
        const int shapeCount = 1 + in.Byte() % 3;
        for (int k = 0; k < shapeCount; ++k) {
            defs.push_back(ReadShape(in));
            // The body definition only borrows the pointer; defs owns the shape definition, which
            // stays in place when the vector grows.
            def.shapes[k] = defs.back().get();
        }
        bodies.push_back(world.CreateBody(&def));
    }
    CheckPairs(world, bodies);
    while (!in.Empty()) {
        // Bytes left here mean the loop above made at least one body, so the modulo never divides
        // by zero. Each round uses up at least one byte, so the loop ends.
        b2Body* body = bodies[in.Byte() % bodies.size()];
        body->SetCenterPosition({in.Float(400), in.Float(400)}, in.Float(4));
        CheckPairs(world, bodies);
    }
    return 0;
}
