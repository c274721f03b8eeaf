// The find game in the dark: a lantern image, enlarged 17 times, is drawn centred on the
// pointer over the whole screen, so that the image decides what the player sees around it.
#pragma once

#include "hidden_object/find_game/find_object.h"

class hgeSprite;

class CFindObjectLantern : public CFindObject {
public:
    bool Init() override;
    void Update(float dt) override;
    void RenderObjects() override;
    // The scene is not kept apart from the game's state.
    bool StoreSceneState(TLocationState* /*record*/) override { return false; }
    [[nodiscard]] int GetObjectsAlpha() override { return m_hintAlpha; }

    hgeSprite* m_lanternSprite = nullptr;  // "spt_lantern" of the global resources
    hgeVector m_lanternPosition{512.0f, 384.0f};
    int m_hintAlpha = 0;  // "hint_alpha"
};
