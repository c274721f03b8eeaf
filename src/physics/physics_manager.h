// The owner of the physics worlds and its look-ups over bodies and shapes.
#pragma once

struct b2Body;
struct b2Shape;
struct b2World;
class CBodyEntity;
class VMPolygon;

// Not built yet: no world is created, stepped or destroyed; the worlds are whatever their
// owners set here.
class CPhysicsManager {
public:
    b2World* mainWorld = nullptr;       // stepped, drawn and queried
    b2World* secondaryWorld = nullptr;  // kept when the main world is replaced
};

// The entity the physics puzzle mode keeps in the body's user data; null for a null body.
CBodyEntity* GetBodyEntity(const b2Body* body);
// True when b is a or, through the child lists, one of a's descendants.
bool IsBodyInHierarchy(const b2Body* a, const b2Body* b);
// Appends the shape's outline in world coordinates: a circle as the four corners of the
// square of its largest radius around its body, a polygon as its vertices.
bool ShapeToPolygon(VMPolygon& polygon, const b2Shape* shape);
