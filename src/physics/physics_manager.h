// The owner of the physics worlds: the main world's life cycle and fixed-step update, the
// creation of bodies and joints with their entities, their destruction (at once or at the
// start of the next frame), and the look-ups over bodies and shapes.
#pragma once

#include <cstdint>
#include <set>

struct b2Body;
struct b2BodyDef;
struct b2Joint;
struct b2JointDef;
struct b2Shape;
struct b2Vec2;
struct b2World;
class CBodyEntity;
class CJointEntity;
class VMPolygon;

// The fixed step of the main world: every frame's time is spent in steps of this length.
inline constexpr float kPhysicsStep = 0.01f;
inline constexpr int kPhysicsIterations = 12;

class CPhysicsManager {
public:
    CPhysicsManager() = default;
    // Deletes the worlds still held, with their entities.
    ~CPhysicsManager();
    CPhysicsManager(const CPhysicsManager&) = delete;
    CPhysicsManager& operator=(const CPhysicsManager&) = delete;

    // Deletes the main world unless it is the secondary one (and that too with the flag),
    // with every entity its bodies and joints carry; forgets the ground body, the probes
    // and the bodies waiting for destruction.
    void DestroyWorlds(bool alsoSecondary);
    // Destroys every joint and every body but the two ground bodies and the display bodies
    // of the object library (with the joints among them), then steps once with no time so
    // the world frees them.
    void ClearWorld();

    // Frees the joint's entity, then the joint.
    void DestroyJoint(b2Joint* joint);
    // Frees the body's entity and joints and queues its children and its parent, so a whole
    // body tree goes by the end of the next deferred destruction. Nothing for a body that is
    // not in the main world.
    void DestroyBody(b2Body* body);
    void DestroyBodyLater(b2Body* body) { deferred.insert(body); }
    [[nodiscard]] bool IsBodyQueued(b2Body* body) const { return deferred.contains(body); }
    // Destroys the queued bodies and those their destruction queues, until none is left.
    void DestroyQueuedBodies();

    // The bodies (each once, at most max) with a shape containing the point.
    [[nodiscard]] int BodiesAtPoint(const b2Vec2& point, b2Body** out, int max);

    // Slot 0 or 1; other slot numbers change nothing.
    void SetProbe(int slot, b2Body* body);
    // True when the body's first shape touches the first shape of another body whose shapes
    // include the plain category 0x0001. The probes are empty afterwards.
    [[nodiscard]] bool TestBodyOverlap(b2Body* body);

    b2World* mainWorld = nullptr;       // stepped, drawn and queried; owned
    b2World* secondaryWorld = nullptr;  // the first world handed over; kept when the main one is replaced
    b2Body* groundBody = nullptr;       // the level's ground: ClearWorld keeps it
    uint8_t paused = 1;                 // the world then steps with no time and no collision
    std::set<b2Body*> deferred;         // destroyed at the start of the next update
    // The frame time not yet spent in whole steps, paused and running apart.
    float pausedTime = 0.0f;
    float runningTime = 0.0f;
    b2Body* probes[2] = {};
};

// Makes a new main world (null) in the camera's world box with the game's gravity, or adopts
// the given one; either way with the game's listener. The previous main world stays alive:
// callers that replace it call DestroyWorlds first.
void CreatePhysicsWorld(b2World* world);
// Once per frame: the queued destructions, then whole fixed steps of the main world with the
// abilities after each, then every body entity's update; while paused only the abilities
// advance.
void UpdatePhysicsWorld(float dt);

// In the secondary world with the flag when there is one, else in the main world.
b2Body* CreateBodyWithEntity(const b2BodyDef* def, bool secondary);
// Null when the main world refuses the definition.
b2Joint* CreateJointWithEntity(const b2JointDef* def);
void SetBodyCollisionBits(b2Body* body, uint16_t category, uint16_t mask);

// The entities the physics puzzle mode keeps in the user data; null for null.
[[nodiscard]] CBodyEntity* GetBodyEntity(const b2Body* body);
[[nodiscard]] CJointEntity* GetJointEntity(const b2Joint* joint);
// Compares addresses only, so a body already freed may be asked about.
[[nodiscard]] bool IsInBodyList(const b2World* world, const b2Body* body);
// The body when it is in the main (or with the flag the secondary) world's body list.
[[nodiscard]] b2Body* FindBodyInWorld(b2Body* body, bool secondary);
// The first body of the main world with exactly this name; null for a null or empty name.
[[nodiscard]] b2Body* FindBodyByName(const char* name);
// The object kind of a collision category: 0x0001 -> 0, 0x0008 -> 1, 0x0004 -> 2,
// 0x0002 -> 3, anything else 5.
[[nodiscard]] int GetShapeKind(const b2Shape* shape);
// The kind of the body's first shape; 5 without shapes.
[[nodiscard]] int GetBodyKind(const b2Body* body);
// True when b is a or, through the child lists, one of a's descendants.
[[nodiscard]] bool IsBodyInHierarchy(const b2Body* a, const b2Body* b);
// Appends the shape's outline in world coordinates: a circle as the four corners of the
// square of its largest radius around its body, a polygon as its vertices.
bool ShapeToPolygon(VMPolygon& polygon, const b2Shape* shape);
// Whether the first shapes of the two probed bodies touch; shapes of different categories
// never do unless forced.
[[nodiscard]] bool TestProbeContact(bool force);
