/*
 * Walks a body tree depth first, drawing each entity between the raising and the lowering of the
 * renderer's tree flag.
 */
#include "physics_mode/entity_tree.h"

#include "physics/dynamics/body.h"
#include "physics/physics_manager.h"
#include "physics/physics_renderer.h"
#include "physics_mode/entity.h"

namespace {

// Children are visited even when their parent has no entity.
void DrawBodyAndDescendants(b2Body* body) {
    if (CBodyEntity* entity = GetBodyEntity(body)) {
        entity->Draw();
    }
    for (b2Body* child : body->m_children) {
        DrawBodyAndDescendants(child);
    }
}

}  // namespace

void DrawEntityTree(CPhysicsRenderer& renderer, b2Body* root) {
    if (root == nullptr) {
        return;
    }
    renderer.treeFlag = 1;
    DrawBodyAndDescendants(root);
    renderer.treeFlag = 0;
}
