// The step between two locations: the profile's progress keeps only what lasts the whole
// game and is written, the loading clip starts, and the hidden-object scene is requested.
#pragma once

#include "scenes/base_scene.h"
#include "services/media/black_blender.h"

class CNextLocationScene : public CBaseScene, public CBlackBlender {
public:
    bool Init(const char* resourceScript) override;
    void Update(float dt) override;
    // The fader's black.
    void RenderMiddle() override;

    float countdown = 0.0f;
};
