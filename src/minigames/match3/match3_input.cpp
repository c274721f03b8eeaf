// The classic swap input with its hover looks and the game's points.
#include <cmath>

#include "core/globals.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/score_keeper.h"

// Undoes the board's turn and scale about its centre, then divides by the segment size. With
// 50-pixel segments on a 4 by 4 board at (100, 100), unturned and at scale 1, the point (170, 130)
// becomes (70, 30): column 1, row 0.
int CMatch3::CellAtPoint(const hgeVector& point) const {
    if (m_desc.width_segment <= 0 || m_desc.height_segment <= 0 || m_boardScale <= 0.0f) {
        return -1;
    }
    const hgeVector half(static_cast<float>(m_desc.width * m_desc.width_segment) / 2.0f,
                         static_cast<float>(m_desc.height * m_desc.height_segment) / 2.0f);
    const hgeVector fromCentre = point - (BoardOrigin() + half);
    const float c = std::cos(-m_angle);
    const float s = std::sin(-m_angle);
    const hgeVector unturned =
        hgeVector(fromCentre.x * c - fromCentre.y * s, fromCentre.x * s + fromCentre.y * c) / m_boardScale + half;
    // Tested before the casts, which round toward zero: -10 / 50 would give 0 and put a point left
    // of the board in column 0.
    if (unturned.x < 0.0f || unturned.y < 0.0f) {
        return -1;
    }
    return CellIndex(static_cast<int>(unturned.x) / m_desc.width_segment,
                     static_cast<int>(unturned.y) / m_desc.height_segment);
}

void CMatch3::UpdateHover() {
    const int cell = CellAtPoint(m_mouse);
    CMatch3WorldObject* hovered = cell != -1 && m_hidden[cell] == 0 ? TileAt(cell) : nullptr;
    // The old tile gets its base look back before m_hovered is overwritten; the selected tile
    // keeps its own look.
    if (m_hovered != nullptr && m_hovered != hovered && m_hovered != m_selected && m_mode != kSpend) {
        SetBaseLook(CellOfTile(m_hovered));
    }
    m_hovered = hovered;
    if (m_mode != kClassic || hovered == nullptr || IsBlockKind(cell) || EffectiveKind(cell) == kWall) {
        return;
    }
    if (hovered == m_selected) {
        SetCellTileLook(cell, hovered, CMatch3WorldObject::kSelected, RemainingHits(cell) - 1);
    } else if (EffectiveKind(cell) != kBlock) {
        SetCellTileLook(cell, hovered, CMatch3WorldObject::kOver, RemainingHits(cell) - 1);
    }
}

// The click step runs from the second frame of a press through the frame of its release.
void CMatch3::ClassicInput() {
    // Equality covers both nothing hovered with nothing selected and a pointer still resting on
    // the tile just selected. Moving onto a neighbour with the button held therefore goes on to
    // the swap.
    if (!m_buttonWasDown || m_inputLocked || m_moveState != kIdleState || m_hovered == m_selected) {
        return;
    }
    const int cell = CellAtPoint(m_mouse);
    if (m_selected == nullptr) {
        if (m_hovered != nullptr && !IsBlockKind(cell) && EffectiveKind(cell) != kWall) {
            m_selected = m_hovered;
            SetCellTileLook(cell, m_selected, CMatch3WorldObject::kSelected, RemainingHits(cell) - 1);
        }
        return;
    }
    const int selectedCell = CellOfTile(m_selected);
    if (m_hovered == nullptr) {
        // An empty neighbour takes the tile directly, without StartSwap.
        if (cell != -1 && AreNeighbours(selectedCell, cell) && IsUsable(selectedCell) && IsUsable(cell)) {
            m_tiles.erase(selectedCell);
            m_tiles[cell] = m_selected;
            m_movedIntoEmpty = true;
        }
        // The cell is looked up afresh, since selectedCell is out of date after a move.
        SetBaseLook(CellOfTile(m_selected));
        m_selected->ClearHover();
        m_selected = nullptr;
        return;
    }
    if (IsBlockKind(cell) || EffectiveKind(cell) == kWall || EffectiveKind(cell) == kHole) {
        return;
    }
    // A distant tile takes over the selection instead of swapping.
    if (!AreNeighbours(selectedCell, cell)) {
        SetBaseLook(selectedCell);
        m_selected = m_hovered;
        SetCellTileLook(cell, m_selected, CMatch3WorldObject::kSelected, RemainingHits(cell) - 1);
        return;
    }
    StartSwap(m_selected, m_hovered);
}

void CMatch3::AddPoints(int points) {
    g_scoreKeeper.AddPoints(points, false);
    m_score += points;
}
