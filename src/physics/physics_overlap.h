// Overlap tests of shapes, bodies and polygons over the main physics world.
#pragma once

#include <set>

#include "core/engine/vector.h"

struct b2Body;
struct b2Shape;
class VMPolygon;

using BodySet = std::set<b2Body*>;

// The shape's outline against the polygon, edges included; out gets the contact (the one
// nearest the reference point when one is given).
bool ShapeOverlapsPolygon(const b2Shape* shape, const VMPolygon& polygon, hgeVector* contact,
                          const hgeVector* reference);
// Each of these empties the hit set first, then records every body hit; true when any was.
bool PolygonOverlapsWorld(const VMPolygon& polygon, BodySet* hits);
// Skips the shape's own body and the bodies of its body's tree.
bool ShapeOverlapsWorld(const b2Shape* shape, BodySet* hits);
// One shape test per shape of the body: the set ends holding the hits of its last shape.
bool BodyOverlapsWorld(const b2Body* body, BodySet* hits);
