// A rigid body: the pose of its centre of mass, velocities, accumulated force and torque, mass
// from its shape definitions, its shapes, and the lists that tie it to joints and contacts.
// It also carries the members of the physics puzzle mode, which the engine only initialises
// and releases (apart from the ignore-gravity and fixed-rotation flags the island reads).
// Created and destroyed only through its world.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "physics/common/settings.h"
#include "physics/types/math.h"

struct b2ContactNode;
struct b2JointNode;
struct b2Shape;
struct b2ShapeDef;
struct b2World;

struct b2BodyDef {
    void* userData = nullptr;
    b2ShapeDef* shapes[b2_maxShapesPerBody] = {};  // the list ends at the first null
    b2Vec2 position;                               // of the body origin
    float rotation = 0.0f;
    b2Vec2 linearVelocity;
    float angularVelocity = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool allowSleep = true;
    bool isSleeping = false;
    bool preventRotation = false;
    std::string typeName;  // carried for the definition's users; the body does not read it
};

struct b2Body {
    enum : uint32_t {
        e_staticFlag = 0x0001,
        e_frozenFlag = 0x0002,
        e_islandFlag = 0x0004,
        e_sleepFlag = 0x0008,
        e_allowSleepFlag = 0x0010,
        e_destroyFlag = 0x0020,
    };

    b2Body(const b2BodyDef* def, b2World* world);
    ~b2Body();
    b2Body(const b2Body&) = delete;
    b2Body& operator=(const b2Body&) = delete;

    // Teleports the centre of mass; the new and vanished pairs are reported at once. Ignored
    // for a frozen body and for a pose that is not finite.
    void SetCenterPosition(const b2Vec2& position, float rotation);
    // Both do nothing while the body sleeps and do not wake it; forces and impulses that are
    // not finite are refused.
    void ApplyForce(const b2Vec2& force, const b2Vec2& point);
    void ApplyImpulse(const b2Vec2& impulse, const b2Vec2& point);
    void WakeUp();
    // Out of collision and solving, with zero velocities; the shapes stay.
    void Freeze();
    void SynchronizeShapes();
    // Sets a pose or velocity that is not finite back to the last sound one, with a log line.
    // True when the body was sound.
    bool Sanitize();

    bool IsStatic() const { return (m_flags & e_staticFlag) != 0; }
    bool IsFrozen() const { return (m_flags & e_frozenFlag) != 0; }
    bool IsSleeping() const { return (m_flags & e_sleepFlag) != 0; }
    // Where the game draws the body.
    b2Vec2 GetOriginPosition() const { return m_position - b2Mul(m_R, m_center); }

    uint32_t m_flags = 0;
    b2Vec2 m_position;  // world position of the centre of mass
    float m_rotation = 0.0f;
    b2Mat22 m_R;
    b2Vec2 m_position0;  // pose at the start of the step, for the swept boxes
    float m_rotation0 = 0.0f;
    b2Vec2 m_linearVelocity;  // of the centre of mass
    float m_angularVelocity = 0.0f;
    b2Vec2 m_force;  // accumulated until the end of the step
    float m_torque = 0.0f;
    b2Vec2 m_center;  // centre of mass in the body frame, from the body origin
    b2World* m_world;
    b2Body* m_prev = nullptr;  // world body list
    b2Body* m_next = nullptr;  // world body list or destroy list
    b2Shape* m_shapeList = nullptr;
    int32_t m_shapeCount = 0;
    b2JointNode* m_jointList = nullptr;
    b2ContactNode* m_contactList = nullptr;
    float m_mass = 0.0f;
    float m_invMass = 0.0f;
    float m_I = 0.0f;  // about the centre of mass
    float m_invI = 0.0f;
    float m_linearDamping = 1.0f;  // velocity factor per step
    float m_angularDamping = 1.0f;
    std::string m_typeName;  // the body's type in the object library
    float m_sleepTime = 0.0f;
    void* m_userData = nullptr;  // the physics puzzle mode keeps the body's entity here
    b2Body* m_parent = nullptr;  // saved as the parent id
    b2Body* m_linker = nullptr;  // saved as the linker id
    int32_t m_saveId = 0;
    int32_t m_saveParentId = 0;
    int32_t m_saveLinkerId = 0;
    bool m_fixedRotation = false;     // the island leaves the angle alone
    std::vector<b2Body*> m_children;  // bodies created with this one
    bool m_bodyStatic = false;
    bool m_enable = true;
    std::string m_name;
    std::set<int32_t> m_actions;   // indexes into the game's action names
    bool m_saveable = true;        // written when the world is saved
    bool m_ignoreGravity = false;  // the next island solve leaves gravity out, then clears it
    bool m_mirror = false;
    bool m_prototype = false;  // a display body of the object library: its abilities never step
    bool m_animate = false;    // its entity's animations run even while it is disabled

private:
    void ComputeMass(const b2BodyDef& def, const bool* usable);
    void CreateShapes(const b2BodyDef& def, const bool* usable);
};

// The impulse P at the anchors r1 and r2 (from each centre of mass): body 1 takes -P, body 2
// takes P. The velocity form changes velocities; the position form moves and turns the bodies.
// The velocity form is inline: the contact solver applies it for every point of every pass.
inline void b2ApplyVelocityImpulse(b2Body& body1, b2Body& body2, const b2Vec2& r1, const b2Vec2& r2,
                                   const b2Vec2& P) {
    body1.m_linearVelocity -= body1.m_invMass * P;
    body1.m_angularVelocity -= body1.m_invI * b2Cross(r1, P);
    body2.m_linearVelocity += body2.m_invMass * P;
    body2.m_angularVelocity += body2.m_invI * b2Cross(r2, P);
}
void b2ApplyPositionImpulse(b2Body& body1, b2Body& body2, const b2Vec2& r1, const b2Vec2& r2,
                            const b2Vec2& P);
