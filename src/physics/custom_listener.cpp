/*
 * Only a joint with an entity causes work here: the entity goes through the mode's hook first,
 * then the joint's user pointer is cleared.
 */
#include "physics/custom_listener.h"

#include "physics/joints/joint.h"
#include "physics/physics_manager.h"
#include "physics/physics_mode_hooks.h"

void Cb2CustomListener::NotifyJointDestroyed(b2Joint*) {}

void Cb2CustomListener::OnJointDestroyed(b2Joint* joint) {
    if (CJointEntity* entity = GetJointEntity(joint)) {
        g_physicsModeHooks.deleteJointEntity(entity);
        joint->m_userData = nullptr;
    }
}

int32_t Cb2CustomListener::NotifyBoundaryViolated(b2Body*) {
    return 0;
}
