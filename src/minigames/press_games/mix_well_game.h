// The well-mixing game (game type 51): ingredients (buttons, "mutex" below 100) go into the
// well ("mutex" 100) in the order of the press game. Each plays its clip ("movie", at
// "anim_position" from the field), shows the splash cells ("mutex" 2002) for "user_float1"
// seconds (held from "user_float2" on while the clip runs) and, after "user_float3" seconds,
// makes the well react; the well's picture cross-fades to its next state. A wrong order
// empties the mix with the well's wrong-mix effect and the description's "user_sound1".
// Overlay cells ("mutex" 2001) are drawn over everything. No save state.
#pragma once

#include <vector>

#include "minigames/press_games/press_buttons_game.h"
#include "services/media/theora_object.h"

class hgeSprite;

class CMixWellGame : public CPressButtonsGame {
public:
    static constexpr int kWell = 100;
    static constexpr int kOverlay = 2001;
    static constexpr int kSplash = 2002;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    // Empties the mix and lets go of the demonstration's held ingredients; the sequence's
    // state goes on as it was.
    void Restart() override;
    // Never while a clip plays or the well still fades.
    [[nodiscard]] bool IsSolved() override;
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override;
    // The well's effects are cell effects; the description's two are not used.
    [[nodiscard]] bool HasParticles() override { return false; }

    // The well's state from the mix: 0 empty, the ingredient's index for one, input length +
    // target length for more; a change cross-fades its pictures.
    void UpdateWell();

    TSpriteStates* m_lastIngredient = nullptr;
    TSpriteStates* m_well = nullptr;
    int m_lastIndex = 0;
    CTheoraObject m_clip;
    std::vector<TSpriteStates*> m_splashCells;
    std::vector<TSpriteStates*> m_overlayCells;
    float m_splashTimer = 0.0f;
    bool m_reactionPending = false;
    float m_reactionDelay = 0.0f;
    bool m_wrongMix = false;
    hgeSprite* m_fadePicture1 = nullptr;
    hgeSprite* m_fadePicture2 = nullptr;
    float m_fadeAlpha = 0.0f;
    float m_fadeSpeed = 100.0f;

private:
    void StartClip(const TSpriteStates& ingredient);
    void UpdateReaction(float dt);
    void FireReaction();
    void UpdateSplash(float dt);
    void UpdateClip(float dt);
    void ShowSplash(const TSpriteStates& ingredient);
    void RenderWell();
    [[nodiscard]] hgeSprite* WellPicture(int state) const;
};
