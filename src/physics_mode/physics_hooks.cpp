/*
 * Joins the physics engine, the tutorial and the progress code to the puzzle mode through tables
 * of callbacks, so they can work on the mode's entities without its classes.
 * InstallPhysicsModeHooks fills the tables and registers two factories, one for a scene kind and
 * one for a dialog class. The two helpers before it read the live world when they are called, not
 * when they are installed.
 */
#include "physics_mode/physics_hooks.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/hint_hooks.h"
#include "gui/gui_factory.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/physics_mode_hooks.h"
#include "physics_mode/body_dialog.h"
#include "physics_mode/base_game_scene.h"
#include "physics_mode/entity.h"
#include "physics_mode/entity_tree.h"
#include "physics_mode/globals.h"
#include "physics_mode/level_scoring.h"
#include "physics_mode/physics_scene_saver.h"
#include "physics_mode/step_abilities.h"
#include "scenes/progress_hooks.h"
#include "scenes/scene_manager.h"

namespace {

// The tutorial's view of the main world; the object library's display bodies are no bodies
// of the level, so it does not count them.
void CollectHintBodies(std::vector<HintBody>& out) {
    // Bodies are appended to whatever out already holds; without a main world out stays as it was.
    const b2World* world = g_physicsManager.mainWorld;
    if (world == nullptr) {
        return;
    }
    for (const b2Body* body = world->m_bodyList; body != nullptr; body = body->m_next) {
        out.push_back({body->m_name, hgeVector(body->m_position.x, body->m_position.y), body->m_prototype});
    }
}

// The printer owns the text until its next print: the copy is the caller's.
std::optional<std::string> PhysicsSceneText() {
    const char* text = nullptr;
    if (!SavePhysicsSceneText(&text) || text == nullptr) {
        return std::nullopt;
    }
    return std::string(text);
}

}  // namespace

void InstallPhysicsModeHooks() {
    PhysicsModeHooks& hooks = g_physicsModeHooks;
    // With nothrow new, a lack of memory for the object gives a null entity instead of an
    // exception.
    hooks.createBodyEntity = [](b2Body* owner) -> CBodyEntity* {
        return new (std::nothrow) CBodyEntity(owner);
    };
    hooks.createJointEntity = [](b2Joint* owner) -> CJointEntity* {
        return new (std::nothrow) CJointEntity(owner);
    };
    // The entities come from new above, so they must go through delete here. Deleting null does
    // nothing, but the update and draw callbacks below need a real entity.
    hooks.deleteBodyEntity = [](CBodyEntity* entity) { delete entity; };
    hooks.deleteJointEntity = [](CJointEntity* entity) { delete entity; };
    hooks.updateBodyEntity = [](CBodyEntity* entity, float dt) { entity->Update(dt); };
    hooks.drawBodyEntity = [](CBodyEntity* entity) { entity->Draw(); };
    hooks.drawEntityTree = DrawEntityTree;
    hooks.stepAbilities = StepAbilities;
    g_progressHooks.resetPhysicsLevelProgress = [] { g_levelProgress.Reset(); };
    g_progressHooks.physicsSceneText = PhysicsSceneText;
    g_hintHooks.physicsBodies = CollectHintBodies;
    constexpr int kPhysicsLevelScene = 2;
    RegisterSceneKind(kPhysicsLevelScene, []() -> std::unique_ptr<CBaseScene> { return std::make_unique<CBaseGameScene>(); });
    RegisterGuiClass("CBodyDialog", []() -> CBaseGui* { return new CBodyDialog(); });
}
