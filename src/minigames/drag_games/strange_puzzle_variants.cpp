/*
 * Adds two behaviours to the carry and drop of the base game: one moves a dropped piece to the end
 * of the cell list, the other lays pieces on a grid and turns them with the right button. On the
 * grid the base's drop asks AcceptDrop first, which shifts the piece to a slot and looks for
 * collisions, and only then KeepWhereDropped, which checks the grid's bounds. Both work from the
 * turned picture's footprint, so a change to the footprint affects slot, bounds and collision
 * together.
 */
#include "minigames/drag_games/strange_puzzle_variants.h"

#include <algorithm>
#include <cmath>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/game_desc.h"
#include "engine/hge.h"
#include "minigames/framework/turns.h"

namespace {

constexpr int kVariantLocked = 3;
constexpr int kVariantFixedCell = 666;
constexpr float kSlotReach = 0.75f;
// Grid cells are probed inside a margin, so touching edges are no collision.
constexpr int kProbeMargin = 10;

hgeVector Turned(hgeVector v, float angle) {
    // Turning can make components negative, and a size needs them positive: 100 by 40 after a
    // quarter turn is 40 by 100, and a hot spot at its middle, (50, 20), becomes (20, 50).
    v.Rotate(angle);
    return hgeVector(std::fabs(v.x), std::fabs(v.y));
}

}  // namespace

bool CStrangePuzzleGameTryEdit::CellSetsCursor(TSpriteStates* cell) {
    return cell->display_mode != kVariantLocked;
}

void CStrangePuzzleGameTryEdit::OnDropped(TSpriteStates* piece) {
    const auto at = std::find_if(Cells().begin(), Cells().end(), [piece](const TSpriteStates& c) { return &c == piece; });
    if (at != Cells().end()) {
        // The others keep their order: dropping B in A, B, C, D gives A, C, D, B. Cells move by
        // value, so the caller's pointer to B now points at C and must not be used for B any more.
        std::rotate(at, at + 1, Cells().end());
    }
}

void CStrangePuzzleStaticPosGame::Update(float dt) {
    CStrangePuzzleGame::Update(dt);
    const bool right = g_hge->Input_GetKeyState(HGEK_RBUTTON);
    TSpriteStates* piece = CarriedPiece();
    // Runs after the base's update, so a piece put down in this frame is no longer turned.
    if (right && !m_rightWasDown && piece != nullptr) {
        piece->current_angle += kQuarterTurn;
        if (piece->current_angle >= kFullTurn) {
            // Set to zero, not reduced by a full turn, so rounding does not build up over many
            // turns.
            piece->current_angle = 0.0f;
        }
    }
    m_rightWasDown = right;
}

CStrangePuzzleStaticPosGame::Footprint CStrangePuzzleStaticPosGame::FootprintOf(const TSpriteStates& piece) {
    const hgeSprite* picture = piece.state_sprites.empty() ? nullptr : piece.state_sprites.front();
    if (picture == nullptr) {
        return {};
    }
    hgeVector hot;
    picture->GetHotSpot(&hot.x, &hot.y);
    return {Turned(hot, piece.current_angle), Turned(hgeVector(picture->GetWidth(), picture->GetHeight()), piece.current_angle)};
}

hgeVector CStrangePuzzleStaticPosGame::GridOrigin() const {
    // A game record without the entry has its grid at the field's corner.
    return m_owner != nullptr && !m_owner->uni_struct.empty() ? m_owner->uni_struct.front().vec_value : hgeVector();
}

bool CStrangePuzzleStaticPosGame::GridSlot(const TSpriteStates& piece, hgeVector* slot) const {
    const hgeVector corner = piece.position - FootprintOf(piece).hot;
    const hgeVector origin = GridOrigin();
    const float step = static_cast<float>(m_wordsDesc.width_segment);
    const float rise = static_cast<float>(m_wordsDesc.height_segment);
    for (int column = 0; column < m_wordsDesc.width; ++column) {
        for (int row = 0; row < m_wordsDesc.height; ++row) {
            const hgeVector node = origin + hgeVector(static_cast<float>(column) * step, static_cast<float>(row) * rise);
            // The first node in reach is taken, column by column, not the nearest. The reach comes
            // from the cell width on both axes: a width of 40 gives 30 pixels.
            if ((node - corner).Length() <= kSlotReach * step) {
                *slot = node;
                return true;
            }
        }
    }
    return false;
}

bool CStrangePuzzleStaticPosGame::KeepWhereDropped() {
    TSpriteStates* piece = CarriedPiece();
    if (piece == nullptr) {
        return false;
    }
    PlayCellSound(m_wordsDesc.user_sound1);
    // The limit lies one cell beyond width times the cell size: 5 columns of 40 put it 240 from
    // the origin, so a piece 80 wide still fits on the last node at 160.
    const hgeVector far = GridOrigin() + hgeVector(static_cast<float>((m_wordsDesc.width + 1) * m_wordsDesc.width_segment),
                                                   static_cast<float>((m_wordsDesc.height + 1) * m_wordsDesc.height_segment));
    const Footprint footprint = FootprintOf(*piece);
    hgeVector slot;
    const bool fits = GridSlot(*piece, &slot) && slot.x + footprint.size.x <= far.x && slot.y + footprint.size.y <= far.y;
    piece->position = fits ? slot + footprint.hot : piece->home_position;
    return fits;
}

bool CStrangePuzzleStaticPosGame::Covers(TSpriteStates* piece, TSpriteStates* other, const hgeVector& cellCorner) {
    const hgeVector field = m_puzzleDesc.field_data.position;
    // A cell of 40 is probed from 10 to 29 on that axis. A cell of 20 or less has no probe points
    // and reports no collision.
    for (int x = kProbeMargin; x < m_wordsDesc.width_segment - kProbeMargin; ++x) {
        for (int y = kProbeMargin; y < m_wordsDesc.height_segment - kProbeMargin; ++y) {
            const hgeVector point = field + cellCorner + hgeVector(static_cast<float>(x), static_cast<float>(y));
            // Both pictures must be hit at the same point, so shapes may interlock within one cell
            // as long as they do not overlap there.
            if (HitTestCell(other, nullptr, &point, false) && HitTestCell(piece, nullptr, &point, false)) {
                return true;
            }
        }
    }
    return false;
}

bool CStrangePuzzleStaticPosGame::AcceptDrop(TSpriteStates* piece) {
    if (piece == nullptr) {
        return true;
    }
    hgeVector slot;
    if (!GridSlot(*piece, &slot)) {
        return false;
    }
    const Footprint footprint = FootprintOf(*piece);
    // Moved before the probes, as Covers tests the piece where it stands. The move remains when
    // false is returned, and KeepWhereDropped starts from it.
    piece->position = slot + footprint.hot;
    const int step = m_wordsDesc.width_segment;
    const int rise = m_wordsDesc.height_segment;
    if (step <= 0 || rise <= 0) {
        return false;
    }
    // Whole cells only: a footprint of 80 by 40 on cells of 40 gives 2 columns and 1 row, probed
    // at the slot and 40 to its right.
    const int columns = static_cast<int>(footprint.size.x / static_cast<float>(step));
    const int rows = static_cast<int>(footprint.size.y / static_cast<float>(rise));
    for (TSpriteStates& other : Cells()) {
        // A piece still at home is not on the grid and cannot be in the way. Fixed cells are
        // obstacles even at home.
        if (&other == piece || (other.position == other.home_position && other.mutex != kVariantFixedCell)) {
            continue;
        }
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < rows; ++row) {
                const hgeVector corner = slot + hgeVector(static_cast<float>(column * step), static_cast<float>(row * rise));
                if (Covers(piece, &other, corner)) {
                    // True means a collision here: the base ends the drop without the miss sound,
                    // and KeepWhereDropped is not asked.
                    return true;
                }
            }
        }
    }
    return false;
}
