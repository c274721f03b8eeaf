/*
 * Tests outlines for overlap with the bodies of the main world. Shapes are first turned into
 * world-space polygons by ShapeToPolygon, so a circle takes part as its square. CollectOverlaps
 * then walks the body list, with a filter from the caller that says which bodies to skip. A null
 * hit set is accepted and leaves only the yes or no answer.
 */
#include "physics/physics_overlap.h"

#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/shapes/shape.h"
#include "services/media/polygon.h"

namespace {

b2Body* MainWorldBodies() {
    const b2World* world = g_physicsManager.mainWorld;
    return world == nullptr ? nullptr : world->m_bodyList;
}

void ClearHits(BodySet* hits) {
    if (hits != nullptr) {
        hits->clear();
    }
}

// Every body of the main world that the filter lets through and that has a shape
// overlapping the polygon goes into the set.
template <typename SkipBody>
bool CollectOverlaps(const VMPolygon& polygon, BodySet* hits, SkipBody skip) {
    bool any = false;
    for (b2Body* body = MainWorldBodies(); body != nullptr; body = body->m_next) {
        if (skip(body)) {
            continue;
        }
        for (const b2Shape* shape = body->m_shapeList; shape != nullptr; shape = shape->m_next) {
            hgeVector contact;
            if (ShapeOverlapsPolygon(shape, polygon, &contact, nullptr)) {
                any = true;
                if (hits != nullptr) {
                    hits->insert(body);
                }
                // One overlapping shape settles this body; the outer walk goes on so that the set
                // gets the other hits too.
                break;
            }
        }
    }
    return any;
}

}  // namespace

bool ShapeOverlapsPolygon(const b2Shape* shape, const VMPolygon& polygon, hgeVector* contact,
                          const hgeVector* reference) {
    VMPolygon outline;
    // A shape without an outline counts as no overlap, and PolygonsOverlap is then not called.
    return ShapeToPolygon(outline, shape) && PolygonsOverlap(outline, polygon, contact, true, reference);
}

bool PolygonOverlapsWorld(const VMPolygon& polygon, BodySet* hits) {
    ClearHits(hits);
    return CollectOverlaps(polygon, hits, [](const b2Body*) { return false; });
}

bool ShapeOverlapsWorld(const b2Shape* shape, BodySet* hits) {
    ClearHits(hits);
    VMPolygon outline;
    if (!ShapeToPolygon(outline, shape)) {
        return false;
    }
    const b2Body* own = shape->m_body;
    return CollectOverlaps(outline, hits, [own](const b2Body* body) { return IsBodyInHierarchy(own, body); });
}

bool BodyOverlapsWorld(const b2Body* body, BodySet* hits) {
    ClearHits(hits);
    bool any = false;
    for (const b2Shape* shape = body == nullptr ? nullptr : body->m_shapeList; shape != nullptr;
         shape = shape->m_next) {
        // The call stands left of the || so that later shapes are still tested after a hit.
        any = ShapeOverlapsWorld(shape, hits) || any;
    }
    return any;
}
