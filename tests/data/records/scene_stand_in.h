// A recording stand-in for the world objects that scenes create and capture.
#pragma once

#include <vector>

#include "data/records/scene_desc.h"

struct SceneCall {
    CBaseGame* game;
    THOScene scene;
};

struct SceneStandIn {
    std::vector<SceneCall> created;  // one per CreateWorldObjects, with the scene it was given
    std::vector<CBaseGame*> captured;
    std::vector<TWorldField> fields;  // what a capture appends
};

// Reset before each test that looks at it.
SceneStandIn& TheSceneStandIn();
