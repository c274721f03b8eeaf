// The swap game (game type 20): the drag-to-target puzzle played by clicks. A click chooses
// a piece, a click on another exchanges their places and both glide there at 333 pixels a
// second; a click on empty space or on the chosen piece again cancels the choice. Clicks
// are not read while a swap glides. The description, the solved test and the save text are
// the drag game's.
#pragma once

#include "minigames/drag_games/strange_puzzle_game.h"

class CCollectRightGame : public CStrangePuzzleGame {
public:
    CCollectRightGame() = default;
    ~CCollectRightGame() override = default;

    bool Init() override;
    void Update(float dt) override;
    [[nodiscard]] bool IsSolved() override;
    // Pieces are drawn where they glide, their places already exchanged.
    [[nodiscard]] bool DrawsDisplaced() override { return true; }

    bool m_previousLeft = false;
    int m_swapState = 0;  // 0 nothing chosen, 1 a piece chosen, 2 a swap glides
    TSpriteStates* m_swapA = nullptr;
    TSpriteStates* m_swapB = nullptr;

private:
    void Choose(const hgeVector& mouse);
    void Exchange(const hgeVector& mouse);
    void Glide();
};
