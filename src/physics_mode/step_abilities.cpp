#include "physics_mode/step_abilities.h"

#include <memory>

#include "physics/body_strips.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics_mode/entity.h"

void StepAbilities(float /*dt*/, int /*iterations*/) {
    const b2World* world = g_physicsManager.mainWorld;
    for (b2Body* body = world == nullptr ? nullptr : world->m_bodyList; body != nullptr;
         body = body->m_next) {
        CBodyEntity* entity = GetBodyEntity(body);
        if (entity != nullptr && entity->renderMesh == nullptr) {
            entity->renderMesh = std::make_unique<StripMesh>();
            BuildBodyStrips(*entity->renderMesh, *body);
        }
    }
}
