// The find game with a magnifier: the part of the scene around the pointer is shown
// enlarged in a window at the pointer, under the magnifier image "spt_lupa".
#pragma once

#include "hidden_object/find_game/find_object.h"
#include "hidden_object/find_game/scene_lens.h"

class hgeSprite;

class CLupaFinding : public CFindObject {
public:
    bool Init() override;
    void Update(float dt) override;
    void RenderObjects() override;

    hgeSprite* m_lupaSprite = nullptr;
    // The magnification ("scale"); without a value above 0 nothing is shown enlarged.
    float m_magnification = 2.0f;
    CSceneLens m_lens;

private:
    // Not over the HUD buttons, and the window shows.
    [[nodiscard]] bool LensShown(const hgeVector& pointer);
};
