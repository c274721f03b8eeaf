/*
 * Deals a sliding puzzle that can be finished and carries out its moves. BuildFieldLayout takes
 * the picture puzzle's deal and passes it to MakeTagLayoutSolvable, which changes it only when the
 * parity test fails. In play, SwapCells turns a click into an exchange of the clicked piece with
 * the gap, refuses pieces that are not beside it, and leaves the exchange itself to CPuzzleGame.
 */
#include "minigames/tile_puzzles/tag.h"

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "core/profile_settings.h"
#include "services/media/sound_manager.h"

namespace {

// The number of exchanges that sort the layout, modulo 2: cells minus the permutation's cycles.
int PermutationParity(const FieldLayout& layout, const FieldGeometry& geometry) {
    std::map<int, int> pieceAt;
    for (const auto& [key, pieceId] : layout) {
        pieceAt[geometry.IndexOf(key.first, key.second)] = pieceId;
    }
    std::map<int, bool> seen;
    int cycles = 0;
    for (const auto& [start, piece] : pieceAt) {
        if (seen[start]) {
            continue;
        }
        ++cycles;
        // Goes from a cell to the home cell of the piece on it until the cycle closes; an id
        // without a cell ends the walk. With pieces 1, 0, 2 on cells 0, 1, 2 there are two cycles,
        // so 3 - 2 = 1: odd, one exchange.
        for (int at = start; pieceAt.contains(at) && !seen[at]; at = pieceAt[at]) {
            seen[at] = true;
        }
    }
    return (static_cast<int>(pieceAt.size()) - cycles) % 2;
}

}  // namespace

bool TagLayoutSolvable(const FieldLayout& layout, const FieldGeometry& geometry) {
    for (const auto& [key, pieceId] : layout) {
        if (pieceId == CTag::kGapPiece) {
            const GridCell home = geometry.CellOf(CTag::kGapPiece);
            const int distance = std::abs(key.first - home.column) + std::abs(key.second - home.row);
            // One slide from the finished picture gives parity 1 and distance 1, which is
            // solvable. Two ordinary pieces exchanged with the gap at home give parity 1 and
            // distance 0, which is not.
            return PermutationParity(layout, geometry) == distance % 2;
        }
    }
    return true;
}

void MakeTagLayoutSolvable(FieldLayout& layout, const FieldGeometry& geometry) {
    if (TagLayoutSolvable(layout, geometry)) {
        return;
    }
    std::vector<CellKey> cells;
    for (const auto& [key, pieceId] : layout) {
        // The gap stays where it is: exchanging two other pieces flips the parity and keeps the
        // gap's distance, so a single exchange is enough.
        if (pieceId != CTag::kGapPiece) {
            cells.push_back(key);
        }
    }
    for (size_t a = 0; a < cells.size(); ++a) {
        for (size_t b = a + 1; b < cells.size(); ++b) {
            int& first = layout[cells[a]];
            int& second = layout[cells[b]];
            // A pair is passed over if either piece would land in its own cell, since that piece
            // would be dealt already solved.
            if (first != geometry.IndexOf(cells[b].first, cells[b].second) &&
                second != geometry.IndexOf(cells[a].first, cells[a].second)) {
                std::swap(first, second);
                return;
            }
        }
    }
}

FieldLayout CTag::BuildFieldLayout(const TMiniGameField& field) {
    FieldLayout layout = CPuzzleGame::BuildFieldLayout(field);
    MakeTagLayoutSolvable(layout, FieldGeometry::Of(field));
    return layout;
}

int CTag::SwapCells(int id1, int id2, const TMiniGameField& field) {
    g_soundManager.PlaySoundByName("mini_games_operations", false, SoundVolume(), 0);
    CellKey gap;
    CellKey clicked;
    const bool gapFound = FindPieceCell(kGapPiece, &gap) != nullptr;
    const bool clickedFound = FindPieceCell(id2, &clicked) != nullptr;
    // A click on the gap itself moves nothing. The 0 tells ClickPiece to skip the score and the
    // completion check.
    if (clickedFound && m_cells[clicked].pieceId == kGapPiece) {
        return 0;
    }
    if (gapFound && clickedFound) {
        // Equal distances are the gap's own cell (0, 0) or a diagonal such as (1, 1). With those
        // and anything above 1 refused, only (1, 0) and (0, 1) remain.
        const int dc = std::abs(gap.first - clicked.first);
        const int dr = std::abs(gap.second - clicked.second);
        // Only a neighbour in the same row or column slides.
        if (dc == dr || dc > 1 || dr > 1) {
            return 0;
        }
    }
    return CPuzzleGame::SwapCells(gapFound ? kGapPiece : id1, id2, field);
}
