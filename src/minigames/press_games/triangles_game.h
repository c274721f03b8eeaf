// The ring-rotation game (game type 49): each rotation button ("mutex" 1000) moves the
// pieces lying on its ring ("dep_positions", field-relative, in ring order) one place on.
// Pieces ("mutex" below 100) of one kind (equal "mutex") may take each other's targets
// ("need_position"); "second_mutex" is a piece's group, and a group indicator ("mutex" 100,
// its "second_mutex" the group) glows while its group is in place. The description's
// "pre_press_array" presses buttons at once to scramble, at load and at every reset.
// Solved when every piece is in place. Saved: every cell's position.
#pragma once

#include <string>

#include "minigames/press_games/press_buttons_game.h"

class CTrianglesGame : public CPressButtonsGame {
public:
    static constexpr int kRotationButton = 1000;
    static constexpr int kIndicator = 100;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    void Restart() override;
    [[nodiscard]] bool LoadDescription(const char* path) override;
    // A button turns its ring, unless pieces are still gliding.
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override { return cell->mutex == kRotationButton; }
    [[nodiscard]] std::string Serialize() override;
    bool Deserialize(const std::string& text) override { return DeserializeTemplateState(text); }
    [[nodiscard]] bool IsSolved() override { return m_fieldSolved; }
    [[nodiscard]] bool ChainedMove() override { return true; }
    [[nodiscard]] bool GroupMove() override { return true; }
    // The indicators follow their groups.
    void OnChainStep() override;

    [[nodiscard]] bool PiecePlaced(const TSpriteStates& piece) const;
    [[nodiscard]] bool GroupComplete(int group) const;

    bool m_instant = false;  // rotations place pieces at once instead of gliding

private:
    // The pieces moved by every button of "pre_press_array", at once.
    void Scramble();
};
