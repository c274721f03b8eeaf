// Loading a physics level's resources and scene. The scene file is a physics scene: the
// level's bodies, goal and stock.
#include <memory>

#include "core/engine/resource_manager.h"
#include "physics/common/settings.h"
#include "physics_mode/physics_scene_file.h"
#include "scenes/physics_level_list.h"

namespace {

hgeSprite* LevelSprite(const std::shared_ptr<hgeResourceManager>& resources, const std::string& name) {
    return resources != nullptr && !name.empty() ? resources->GetSprite(name.c_str()) : nullptr;
}

}  // namespace

void CPhysicsLevel::Load(bool withScene) {
    resources = std::make_shared<hgeResourceManager>(resourceScript.c_str());
    if (withScene && !LoadPhysicsSceneFile(name.c_str())) {
        b2Log("the level scene %s did not load", name.c_str());
    }
    timeLeft = timeLimit;
}

void CPhysicsLevel::Unload() {
    resources.reset();
}

hgeSprite* CPhysicsLevel::HelpPicture() const {
    return LevelSprite(resources, helpPicture);
}

hgeSprite* CPhysicsLevel::Background() const {
    return LevelSprite(resources, background);
}
