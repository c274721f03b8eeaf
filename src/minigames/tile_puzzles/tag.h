// The sliding "15" puzzle (game type 10): the piece with id 15 is the gap, and a click on a
// piece beside it (same row or column, one cell away) slides that piece into it. Moves score
// nothing; the time bonus is paid as in the picture puzzle. The deal is not tested for being
// solvable.
#pragma once

#include "minigames/tile_puzzles/puzzle_game.h"

class CTag : public CPuzzleGame {
public:
    static constexpr int kGapPiece = 15;

    int SwapCells(int id1, int id2, const TMiniGameField& field) override;
    [[nodiscard]] bool CellsDiffer(int /*homeIndex*/, int /*pieceId*/) override { return true; }
    [[nodiscard]] bool HasOtherSelection(int /*pieceId*/) override { return true; }
    [[nodiscard]] bool ScoresSwaps() override { return false; }
};
