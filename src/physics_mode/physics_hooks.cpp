#include "physics_mode/physics_hooks.h"

#include <memory>
#include <new>

#include "gui/gui_factory.h"
#include "physics/physics_mode_hooks.h"
#include "physics_mode/body_dialog.h"
#include "physics_mode/base_game_scene.h"
#include "physics_mode/entity.h"
#include "physics_mode/entity_tree.h"
#include "physics_mode/globals.h"
#include "physics_mode/level_scoring.h"
#include "physics_mode/step_abilities.h"
#include "scenes/progress_hooks.h"
#include "scenes/scene_manager.h"

void InstallPhysicsModeHooks() {
    PhysicsModeHooks& hooks = g_physicsModeHooks;
    hooks.createBodyEntity = [](b2Body* owner) -> CBodyEntity* {
        return new (std::nothrow) CBodyEntity(owner);
    };
    hooks.createJointEntity = [](b2Joint* owner) -> CJointEntity* {
        return new (std::nothrow) CJointEntity(owner);
    };
    hooks.deleteBodyEntity = [](CBodyEntity* entity) { delete entity; };
    hooks.deleteJointEntity = [](CJointEntity* entity) { delete entity; };
    hooks.updateBodyEntity = [](CBodyEntity* entity, float dt) { entity->Update(dt); };
    hooks.drawBodyEntity = [](CBodyEntity* entity) { entity->Draw(); };
    hooks.drawEntityTree = DrawEntityTree;
    hooks.stepAbilities = StepAbilities;
    g_progressHooks.resetPhysicsLevelProgress = [] { g_levelProgress.Reset(); };
    constexpr int kPhysicsLevelScene = 2;
    RegisterSceneKind(kPhysicsLevelScene, []() -> std::unique_ptr<CBaseScene> { return std::make_unique<CBaseGameScene>(); });
    RegisterGuiClass("CBodyDialog", []() -> CBaseGui* { return new CBodyDialog(); });
}
