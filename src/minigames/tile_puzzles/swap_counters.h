// The swap puzzle (game type 24): a click on one piece and then on another makes the two
// glide to each other's places, each trailed by sparks. Pieces are not carried: the cells'
// press machine reports the clicks. Solved when every piece lies within its tolerance of its
// target.
#pragma once

#include <string>

#include "core/engine/vector.h"
#include "minigames/drag_games/strange_puzzle_game.h"

class CSwapCounters : public CStrangePuzzleGame {
public:
    CSwapCounters() = default;
    ~CSwapCounters() override;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    void OnCellAction(int index) override;
    // A running swap is finished first; then the positions in cell order.
    [[nodiscard]] std::string Serialize() override;
    bool Deserialize(const std::string& text) override;
    [[nodiscard]] bool ExclusiveSelection() override { return false; }
    // Every piece locked at once, fully shown.
    void ShowSolved();

    int m_swapping = 0;  // 1 while two pieces glide
    hgeVector m_placeA;  // where the first piece was when the swap began
    hgeVector m_placeB;  // where the second piece was
    int m_first = -1;    // the selected piece
    int m_second = -1;   // its partner during a swap
    int m_trails[2] = {-1, -1};

private:
    [[nodiscard]] TSpriteStates* CellAt(int index);
    void Glide();
    // The trail's emitter to the piece's place plus the description's offset.
    void PlaceTrail(int trail, const TSpriteStates& piece, bool jump);
};
