/*
 * Advances one group of bodies, contacts and joints by a step. Solve feeds forces into velocities,
 * lets contacts and joints correct those velocities over several passes, moves the bodies, and
 * then repairs remaining errors directly in the poses. Bodies with zero inverse mass take part as
 * obstacles but are neither integrated nor synchronized. UpdateSleep is separate and judges the
 * island by the velocities it finds. All arrays come from the shared stack allocator, so their
 * lifetimes must nest.
 */
#include "physics/dynamics/island.h"

#include "physics/common/stack_allocator.h"
#include "physics/contacts/contact_solver.h"
#include "physics/dynamics/body.h"
#include "physics/joints/joint.h"

int32_t b2Island::m_positionIterationCount = 0;

namespace {

template <typename T>
T* AllocateArray(b2StackAllocator* allocator, int32_t count) {
    return static_cast<T*>(allocator->Allocate(count * static_cast<int32_t>(sizeof(T))));
}

}  // namespace

b2Island::b2Island(int32_t bodyCapacity, int32_t contactCapacity, int32_t jointCapacity,
                   b2StackAllocator* allocator)
    : m_allocator(allocator),
      m_bodyCapacity(bodyCapacity),
      m_contactCapacity(contactCapacity),
      m_jointCapacity(jointCapacity) {
    m_bodies = AllocateArray<b2Body*>(allocator, bodyCapacity);
    m_contacts = AllocateArray<b2Contact*>(allocator, contactCapacity);
    m_joints = AllocateArray<b2Joint*>(allocator, jointCapacity);
}

b2Island::~b2Island() {
    // Released in the reverse order of the constructor's allocations, as a stack allocator
    // requires.
    m_allocator->Free(m_joints);
    m_allocator->Free(m_contacts);
    m_allocator->Free(m_bodies);
}

void b2Island::Clear() {
    m_bodyCount = 0;
    m_contactCount = 0;
    m_jointCount = 0;
}

void b2Island::Solve(const b2TimeStep& step, const b2Vec2& gravity) {
    IntegrateVelocities(step, gravity);

    // Built only after forces and gravity are in the velocities, because its constructor samples
    // approach speeds for the bounce. It is destroyed when Solve returns, so its block is freed
    // before the island's arrays.
    b2ContactSolver contactSolver(step, m_contacts, m_contactCount, m_allocator);
    contactSolver.PreSolve();
    for (int32_t i = 0; i < m_jointCount; ++i) {
        m_joints[i]->PrepareVelocitySolver(step);
    }
    for (int32_t i = 0; i < step.iterations; ++i) {
        contactSolver.SolveVelocityConstraints();
        // Joints follow the contacts in every pass, so each later solver works on velocities the
        // earlier ones have already changed.
        for (int32_t j = 0; j < m_jointCount; ++j) {
            m_joints[j]->SolveVelocityConstraints(step);
        }
    }

    IntegratePositions(step);
    for (int32_t i = 0; i < m_jointCount; ++i) {
        m_joints[i]->PreparePositionSolver();
    }
    if (s_enablePositionCorrection) {
        SolvePositions(contactSolver, step);
    }
    contactSolver.PostSolve();
    FinishBodies();
}

// Sound values first: a body's bad pose, velocity or force must not reach its neighbours
// through the solvers. A body the island does not turn may have been turned from outside the
// step (a laser's aim sets only its angle): the solvers see it in that pose from the start.
void b2Island::IntegrateVelocities(const b2TimeStep& step, const b2Vec2& gravity) {
    for (int32_t i = 0; i < m_bodyCount; ++i) {
        b2Body& b = *m_bodies[i];
        if (b.m_invMass == 0.0f) {
            b.m_R.Set(b.m_rotation);
            continue;
        }
        b.Sanitize();
        if (b.m_fixedRotation) {
            b.m_R.Set(b.m_rotation);
        }
        const b2Vec2 g = b.m_ignoreGravity ? b2Vec2{} : gravity;
        // Damping comes after the forces and so also scales what this step added. From rest, with
        // dt 0.1, gravity 10 and a factor of 0.9, the speed becomes 1 and then 0.9.
        b.m_linearVelocity += step.dt * (g + b.m_invMass * b.m_force);
        b.m_angularVelocity += step.dt * b.m_invI * b.m_torque;
        b.m_linearVelocity *= b.m_linearDamping;
        b.m_angularVelocity *= b.m_angularDamping;
        // Saved before anything moves: the swept boxes start from this pose, and Sanitize falls
        // back to it.
        b.m_position0 = b.m_position;
        b.m_rotation0 = b.m_rotation;
        b.m_ignoreGravity = false;
        // Finite velocities and forces can still overflow when combined, so the result is checked
        // again before the solvers spread it.
        if (!b.m_linearVelocity.IsValid() || !b2IsValid(b.m_angularVelocity)) {
            b.Sanitize();
        }
    }
}

void b2Island::IntegratePositions(const b2TimeStep& step) {
    for (int32_t i = 0; i < m_bodyCount; ++i) {
        b2Body& b = *m_bodies[i];
        if (b.m_invMass == 0.0f) {
            continue;
        }
        // Uses the velocities the passes have just corrected, so the move already respects
        // contacts and joints.
        b.m_position += step.dt * b.m_linearVelocity;
        if (!b.m_fixedRotation) {
            b.m_rotation += step.dt * b.m_angularVelocity;
            b.m_R.Set(b.m_rotation);
        }
    }
}

void b2Island::SolvePositions(b2ContactSolver& contactSolver, const b2TimeStep& step) {
    // The counter is the static member, not a local, so it holds the current pass number while the
    // joints solve. An early break leaves it at that pass.
    for (m_positionIterationCount = 0; m_positionIterationCount < step.iterations;
         ++m_positionIterationCount) {
        const bool contactsOkay = contactSolver.SolvePositionConstraints(b2_contactBaumgarte);
        bool jointsOkay = true;
        for (int32_t i = 0; i < m_jointCount; ++i) {
            // Called before the results are combined; inside the && a failed joint would keep the
            // remaining ones from being solved in this pass.
            const bool jointOkay = m_joints[i]->SolvePositionConstraints();
            jointsOkay = jointsOkay && jointOkay;
        }
        if (contactsOkay && jointsOkay) {
            break;
        }
    }
}

void b2Island::FinishBodies() {
    for (int32_t i = 0; i < m_bodyCount; ++i) {
        b2Body& b = *m_bodies[i];
        if (b.m_invMass == 0.0f) {
            continue;
        }
        // Comes before the shapes are synchronized, so a broken pose is replaced before they see
        // it.
        b.Sanitize();
        b.m_R.Set(b.m_rotation);
        b.SynchronizeShapes();
        b.m_force.SetZero();
        b.m_torque = 0.0f;
    }
}

void b2Island::UpdateSleep(float dt) {
    float minSleepTime = FLT_MAX;
    const float linTolSqr = b2_linearSleepTolerance * b2_linearSleepTolerance;
    const float angTolSqr = b2_angularSleepTolerance * b2_angularSleepTolerance;
    for (int32_t i = 0; i < m_bodyCount; ++i) {
        b2Body& b = *m_bodies[i];
        if (b.m_invMass == 0.0f) {
            continue;
        }
        if ((b.m_flags & b2Body::e_allowSleepFlag) == 0 ||
            b.m_angularVelocity * b.m_angularVelocity > angTolSqr ||
            b2Dot(b.m_linearVelocity, b.m_linearVelocity) > linTolSqr) {
            b.m_sleepTime = 0.0f;
            minSleepTime = 0.0f;
        } else {
            b.m_sleepTime += dt;
            // The least rested body decides for the whole island: times of 0.6 and 0.2 give 0.2,
            // and a single restless body gives 0.
            minSleepTime = b2Min(minSleepTime, b.m_sleepTime);
        }
    }
    if (minSleepTime >= b2_timeToSleep) {
        for (int32_t i = 0; i < m_bodyCount; ++i) {
            // Immovable bodies in the island are flagged too. An island holding nothing else keeps
            // FLT_MAX as its minimum and passes the test at once.
            m_bodies[i]->m_flags |= b2Body::e_sleepFlag;
        }
    }
}
