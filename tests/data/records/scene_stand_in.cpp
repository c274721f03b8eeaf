/*
 * Implements two THOScene methods on one shared SceneStandIn: creating stores a copy of the scene,
 * capturing appends the preset fields.
 */
#include "scene_stand_in.h"

SceneStandIn& TheSceneStandIn() {
    static SceneStandIn standIn;
    return standIn;
}

void THOScene::CreateWorldObjects(CBaseGame* game) {
    TheSceneStandIn().created.push_back({game, *this});
}

void THOScene::CaptureWorldObjects(CBaseGame* game) {
    TheSceneStandIn().captured.push_back(game);
    // This local hides the member of the same name, so the insert needs this-> to reach the
    // scene's own list.
    const auto& fields = TheSceneStandIn().fields;
    this->fields.insert(this->fields.end(), fields.begin(), fields.end());
}
