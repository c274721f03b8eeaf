// The pairs game (game type 15) on a hidden-object scene: the player clicks two objects that
// share a pair id (their "hide_mutex_secret"); a matching pair vanishes for 50 points. Done
// once no object of the game's own fields is left that is not decor. The game is always
// resumed from its stored scene, so the pairs taken stay taken.
#pragma once

#include "hidden_object/find_game/find_object.h"

class CFindPairMiniGame : public CFindObject {
public:
    CFindPairMiniGame() = default;
    ~CFindPairMiniGame() override = default;

    // The find game's set-up; the HUD's search list is hidden.
    bool Init() override;
    void Update(float dt) override;
    [[nodiscard]] bool IsCompleted() override;
    [[nodiscard]] bool IsJustCompleted() override { return m_completed; }
    // The scene text goes into the stored state text only.
    bool StoreState(TLocationState* record) override;
    // The scene from the stored state text; false when there is none or it is damaged.
    bool Activate(TLocationState* record, bool flag) override;
    [[nodiscard]] bool HasSearchList() override { return false; }
    [[nodiscard]] bool IsMiniGame() override { return true; }

    CWorldObject* m_hovered = nullptr;
    CWorldObject* m_firstPick = nullptr;
    bool m_previousLeft = false;

private:
    void HideSearchList();
    // Two different objects: a pair leaves play and scores; either way both picks clear.
    void Judge(CWorldObject* second);
    void SetHighlight(CWorldObject* object, bool on);
};
