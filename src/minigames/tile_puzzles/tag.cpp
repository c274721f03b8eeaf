#include "minigames/tile_puzzles/tag.h"

#include <cstdlib>

#include "core/profile_settings.h"
#include "services/media/sound_manager.h"

int CTag::SwapCells(int id1, int id2, const TMiniGameField& field) {
    g_soundManager.PlaySoundByName("mini_games_operations", false, SoundVolume(), 0);
    CellKey gap;
    CellKey clicked;
    const bool gapFound = FindPieceCell(kGapPiece, &gap) != nullptr;
    const bool clickedFound = FindPieceCell(id2, &clicked) != nullptr;
    if (clickedFound && m_cells[clicked].pieceId == kGapPiece) {
        return 0;
    }
    if (gapFound && clickedFound) {
        const int dc = std::abs(gap.first - clicked.first);
        const int dr = std::abs(gap.second - clicked.second);
        // Only a neighbour in the same row or column slides.
        if (dc == dr || dc > 1 || dr > 1) {
            return 0;
        }
    }
    return CPuzzleGame::SwapCells(gapFound ? kGapPiece : id1, id2, field);
}
