// The find game seen through a glass: a window of fixed size follows the pointer and shows
// the scene as it was drawn into the off-screen picture, under the glass image.
#pragma once

#include "hidden_object/find_game/find_object.h"
#include "hidden_object/find_game/scene_lens.h"

class hgeSprite;

class CGlassFinding : public CFindObject {
public:
    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] bool HasSearchList() override { return false; }

    CSceneLens m_lens;
    hgeSprite* m_glassSprite = nullptr;  // the "glass" parameter's, of the global resources
    float m_glassAlpha = 100.0f;
};
