/*
 * Walks the main world's body list once to build missing strip meshes and collect the entities to
 * step, then runs their abilities from the last collected to the first; without a main world it
 * does nothing.
 */
#include "physics_mode/step_abilities.h"

#include <memory>
#include <vector>

#include "physics/body_strips.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics_mode/entity.h"

void StepAbilities(float dt, int /*iterations*/) {
    const b2World* world = g_physicsManager.mainWorld;
    // Plain pointers: each entity has to stay alive until the update loop below has finished.
    std::vector<CBodyEntity*> stepped;
    for (b2Body* body = world == nullptr ? nullptr : world->m_bodyList; body != nullptr; body = body->m_next) {
        CBodyEntity* entity = GetBodyEntity(body);
        if (entity == nullptr) {
            continue;
        }
        if (entity->renderMesh == nullptr) {
            entity->renderMesh = std::make_unique<StripMesh>();
            BuildBodyStrips(*entity->renderMesh, *body);
        }
        if (!body->m_prototype) {
            stepped.push_back(entity);
        }
    }
    // In the reverse order of the world's body list.
    for (auto entity = stepped.rbegin(); entity != stepped.rend(); ++entity) {
        for (const auto& ability : (*entity)->abilities) {
            ability->Update(dt);
        }
    }
}
