/*
 * Builds a body from its definition and keeps its pose, velocities and shapes consistent while the
 * solvers and callers move it. Construction runs in a fixed order: values are checked, mass is
 * summed over the usable shapes, and only then are shapes created, because they are placed
 * relative to the centre of mass. From then on m_position means that centre, and whoever changes
 * m_rotation must also rebuild m_R. Forces gather until the island step consumes them, whereas
 * impulses change the velocities at once.
 */
#include "physics/dynamics/body.h"

#include "physics/collision/broad_phase.h"
#include "physics/dynamics/world.h"
#include "physics/shapes/shape.h"

namespace {

// Definitions the shapes can be built from; a refused one adds neither mass nor a shape.
int32_t CheckShapes(const b2BodyDef& def, bool* usable) {
    // The flags keep the definition's own indexes: a refused shape leaves a false in its slot, so
    // the later loops over the same list stay aligned with it.
    int32_t count = 0;
    while (count < b2_maxShapesPerBody && def.shapes[count] != nullptr) {
        usable[count] = def.shapes[count]->IsValid();
        ++count;
    }
    return count;
}

float Finite(float value, const char* name) {
    if (b2IsValid(value)) {
        return value;
    }
    b2Log("body definition: %s is not finite, 0 taken", name);
    return 0.0f;
}

b2Vec2 Finite(const b2Vec2& value, const char* name) {
    return {Finite(value.x, name), Finite(value.y, name)};
}

}  // namespace

b2Body::b2Body(const b2BodyDef* def, b2World* world) : m_world(world) {
    m_position = Finite(def->position, "position");
    m_rotation = Finite(def->rotation, "rotation");
    m_R.Set(m_rotation);
    m_position0 = m_position;
    m_rotation0 = m_rotation;
    // Turns a damping amount into the factor kept per step: 0.1 becomes 0.9, anything from 1 up
    // becomes 0, and a negative amount becomes 1, so damping cannot add speed.
    m_linearDamping = b2Clamp(1.0f - Finite(def->linearDamping, "linear damping"), 0.0f, 1.0f);
    m_angularDamping = b2Clamp(1.0f - Finite(def->angularDamping, "angular damping"), 0.0f, 1.0f);

    bool usable[b2_maxShapesPerBody] = {};
    CheckShapes(*def, usable);
    ComputeMass(*def, usable);
    if (m_mass > 0.0f && !def->preventRotation && m_I > 0.0f) {
        m_invI = 1.0f / m_I;
    } else {
        // Zero inertia and zero inverse together mean that no torque or impulse can turn the body.
        m_I = 0.0f;
        m_invI = 0.0f;
    }

    const float angularVelocity = Finite(def->angularVelocity, "angular velocity");
    m_linearVelocity = Finite(def->linearVelocity, "linear velocity") + b2Cross(angularVelocity, m_center);
    m_angularVelocity = angularVelocity;

    CreateShapes(*def, usable);

    if (def->allowSleep) {
        m_flags |= e_allowSleepFlag;
    }
    if (def->isSleeping) {
        m_flags |= e_sleepFlag;
    }
    // Must follow the sleep flag and the mass. The solvers read the velocities of immovable bodies
    // too, so one left with a velocity would drag whatever touches it.
    if (IsSleeping() || m_invMass == 0.0f) {
        m_linearVelocity.SetZero();
        m_angularVelocity = 0.0f;
    }
    m_userData = def->userData;
}

void b2Body::ComputeMass(const b2BodyDef& def, const bool* usable) {
    b2MassData massData[b2_maxShapesPerBody];
    b2Vec2 centers[b2_maxShapesPerBody];
    int32_t count = 0;
    for (; count < b2_maxShapesPerBody && def.shapes[count] != nullptr; ++count) {
        if (!usable[count]) {
            continue;
        }
        const b2ShapeDef& sd = *def.shapes[count];
        sd.ComputeMass(&massData[count]);
        // Shape centres are weighted by mass. Mass 1 at x = 0 and mass 3 at x = 4 give a sum of 12
        // and, divided by 4, a centre at x = 3.
        centers[count] = sd.localPosition + massData[count].center;
        m_mass += massData[count].mass;
        m_center += massData[count].mass * centers[count];
    }
    if (m_mass > 0.0f) {
        m_center *= 1.0f / m_mass;
        // Moves m_position from the body origin, as the definition gives it, to the centre of
        // mass. A body without mass skips this, so its position stays the origin.
        m_position += b2Mul(m_R, m_center);
        m_invMass = 1.0f / m_mass;
    } else {
        m_flags |= e_staticFlag;
    }
    // A second loop, since the distances need the finished centre. In the example above the
    // offsets add 1 * 9 + 3 * 1 = 12 to the shapes' own inertias.
    for (int32_t i = 0; i < count; ++i) {
        if (usable[i]) {
            const b2Vec2 r = centers[i] - m_center;
            m_I += massData[i].I + massData[i].mass * b2Dot(r, r);
        }
    }
}

void b2Body::CreateShapes(const b2BodyDef& def, const bool* usable) {
    for (int32_t i = 0; i < b2_maxShapesPerBody && def.shapes[i] != nullptr; ++i) {
        if (!usable[i]) {
            continue;
        }
        b2Shape* shape = b2Shape::Create(def.shapes[i], this, m_center);
        if (shape == nullptr) {
            continue;
        }
        // Each shape goes to the front, so the list runs in the reverse order of the definition.
        shape->m_next = m_shapeList;
        m_shapeList = shape;
        ++m_shapeCount;
    }
}

b2Body::~b2Body() {
    b2Shape* shape = m_shapeList;
    while (shape != nullptr) {
        // Read before the shape is destroyed, as its link goes with it.
        b2Shape* next = shape->m_next;
        b2Shape::Destroy(shape);
        shape = next;
    }
    m_shapeList = nullptr;
}

void b2Body::SetCenterPosition(const b2Vec2& position, float rotation) {
    if (IsFrozen()) {
        return;
    }
    if (!position.IsValid() || !b2IsValid(rotation)) {
        b2Log("a body's centre is not moved to a position or rotation that is not finite");
        return;
    }
    m_rotation = rotation;
    m_R.Set(m_rotation);
    m_position = position;
    m_position0 = m_position;
    m_rotation0 = m_rotation;
    for (b2Shape* shape = m_shapeList; shape != nullptr; shape = shape->m_next) {
        // The same pose is passed as start and end, so the jump is not treated as a sweep over
        // everything in between.
        shape->Synchronize(m_position, m_R, m_position, m_R);
    }
    m_world->m_broadPhase->Commit();
}

void b2Body::ApplyForce(const b2Vec2& force, const b2Vec2& point) {
    if (IsSleeping()) {
        return;
    }
    if (!force.IsValid() || !point.IsValid()) {
        b2Log("a force or its point that is not finite is not applied");
        return;
    }
    m_force += force;
    // The point is in world coordinates, and its lever is taken from the centre of mass: a force
    // through the centre adds no torque.
    m_torque += b2Cross(point - m_position, force);
}

void b2Body::ApplyImpulse(const b2Vec2& impulse, const b2Vec2& point) {
    if (IsSleeping()) {
        return;
    }
    if (!impulse.IsValid() || !point.IsValid()) {
        b2Log("an impulse or its point that is not finite is not applied");
        return;
    }
    m_linearVelocity += m_invMass * impulse;
    m_angularVelocity += m_invI * b2Cross(point - m_position, impulse);
}

void b2Body::WakeUp() {
    m_flags &= ~e_sleepFlag;
    // Without this reset the island could put the body back to sleep at its next check.
    m_sleepTime = 0.0f;
}

void b2Body::Freeze() {
    m_flags |= e_frozenFlag;
    m_linearVelocity.SetZero();
    m_angularVelocity = 0.0f;
    for (b2Shape* shape = m_shapeList; shape != nullptr; shape = shape->m_next) {
        shape->DestroyProxy();
    }
}

void b2Body::SynchronizeShapes() {
    b2Mat22 R0;
    // Only the angle of the starting pose is stored, so its matrix is rebuilt here.
    R0.Set(m_rotation0);
    for (b2Shape* shape = m_shapeList; shape != nullptr; shape = shape->m_next) {
        shape->Synchronize(m_position0, R0, m_position, m_R);
    }
}

bool b2Body::Sanitize() {
    bool sound = true;
    if (!m_position.IsValid() || !b2IsValid(m_rotation)) {
        b2Log("body \"%s\": pose not finite, set back to the start of the step", m_name.c_str());
        // The saved pose may be unusable as well; the body then goes to the world origin with
        // angle 0.
        const bool startSound = m_position0.IsValid() && b2IsValid(m_rotation0);
        m_position = startSound ? m_position0 : b2Vec2{};
        m_rotation = startSound ? m_rotation0 : 0.0f;
        m_R.Set(m_rotation);
        sound = false;
    }
    if (!m_linearVelocity.IsValid() || !b2IsValid(m_angularVelocity)) {
        b2Log("body \"%s\": velocity not finite, stopped", m_name.c_str());
        m_linearVelocity.SetZero();
        m_angularVelocity = 0.0f;
        sound = false;
    }
    if (!m_force.IsValid() || !b2IsValid(m_torque)) {
        b2Log("body \"%s\": force not finite, cleared", m_name.c_str());
        m_force.SetZero();
        m_torque = 0.0f;
        sound = false;
    }
    return sound;
}

void b2ApplyPositionImpulse(b2Body& body1, b2Body& body2, const b2Vec2& r1, const b2Vec2& r2,
                            const b2Vec2& P) {
    body1.m_position -= body1.m_invMass * P;
    body1.m_rotation -= body1.m_invI * b2Cross(r1, P);
    // Rebuilt at once, because the next contact point turns its anchors with this matrix within
    // the same pass.
    body1.m_R.Set(body1.m_rotation);
    body2.m_position += body2.m_invMass * P;
    body2.m_rotation += body2.m_invI * b2Cross(r2, P);
    body2.m_R.Set(body2.m_rotation);
}
