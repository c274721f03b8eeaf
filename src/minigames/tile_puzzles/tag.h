// The sliding "15" puzzle (game type 10): the piece with id 15 is the gap, and a click on a
// piece beside it (same row or column, one cell away) slides that piece into it. Moves score
// nothing; the time bonus is paid as in the picture puzzle. Only layouts the slides can bring
// home are dealt: half of all deals could never be finished.
#pragma once

#include "minigames/tile_puzzles/puzzle_game.h"

class CTag : public CPuzzleGame {
public:
    static constexpr int kGapPiece = 15;

    int SwapCells(int id1, int id2, const TMiniGameField& field) override;
    [[nodiscard]] bool CellsDiffer(int /*homeIndex*/, int /*pieceId*/) override { return true; }
    [[nodiscard]] bool HasOtherSelection(int /*pieceId*/) override { return true; }
    [[nodiscard]] bool ScoresSwaps() override { return false; }
    [[nodiscard]] FieldLayout BuildFieldLayout(const TMiniGameField& field) override;
};

// Whether slides can bring the layout home: each slide is one exchange of the gap with a
// neighbour, so the parity of the pieces' permutation must equal the parity of the gap's
// distance from its home cell. A layout without the gap is always solvable.
[[nodiscard]] bool TagLayoutSolvable(const FieldLayout& layout, const FieldGeometry& geometry);
// An unsolvable layout made solvable by exchanging two pieces other than the gap, neither of
// which then lies in its own cell.
void MakeTagLayoutSolvable(FieldLayout& layout, const FieldGeometry& geometry);
