/*
 * Lets the player drag pieces onto a grid and judges each drop by the grid map and by the pieces
 * already lying there. Update runs a small state machine: a press selects a piece, the release
 * leads to JudgeDrop, and a refused piece flies back to a start place before the next can be
 * taken. A piece counts as placed simply by being away from its home_position, so whenever a piece
 * settles on another's start place the two homes must be swapped. Loading repeats those swaps from
 * the positions, as homes are not saved.
 */
#include "minigames/drag_games/squares_game.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/profile_settings.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "minigames/framework/int_lists.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"

namespace {

enum SquaresRole { kMovablePiece = 1, kFixedPiece = 2 };

constexpr float kSnapReach = 0.75f;  // of a spot's width
constexpr float kFlySpeed = 5.0f;    // 1665 pixels per second
constexpr float kHomeDistance = 1.0f;

}  // namespace

// The solved test, the choice of a free start place and the recovery after loading all rest on
// this one test. A distance of exactly 1 already counts as away.
bool IsPieceHome(const TSpriteStates& piece) {
    return (piece.position - piece.home_position).Length() < kHomeDistance;
}

TUniVec CSquaersGame::DescriptionEntry(size_t index) const {
    return index < m_wordsDesc.int_vec_array.size() ? m_wordsDesc.int_vec_array[index] : TUniVec{};
}

bool CSquaersGame::Init() {
    CFindWords::Init();
    // The origin must be known before PlaceFixedPieces, which computes its corners from it.
    m_gridOrigin = DescriptionEntry(0).vec_value;
    static_cast<void>(CollectCellsByMutex(kMovablePiece, &m_movablePieces));
    m_drawnPieces = m_movablePieces;
    std::vector<TSpriteStates*> fixed;
    static_cast<void>(CollectCellsByMutex(kFixedPiece, &fixed));
    // PlaceFixedPieces finds the fixed pieces through this list, so they have to be added before
    // it is called.
    m_drawnPieces.insert(m_drawnPieces.end(), fixed.begin(), fixed.end());
    PlaceFixedPieces();
    for (TSpriteStates* piece : m_drawnPieces) {
        // RenderBackground draws these pieces itself, in its own order.
        piece->manual_render = true;
    }
    ParseIntList(m_wordsDesc.words, &m_gridMap);
    LogGridMapSize();
    return true;
}

// The map is read a digit at a time, one id per spot: a shorter map leaves spots that take no
// piece, a longer one holds an id of two digits, read as two ids.
void CSquaersGame::LogGridMapSize() const {
    // Negative sizes are raised to 0 first; converted to size_t they would become huge spot
    // counts.
    const size_t spots = static_cast<size_t>(std::max(0, m_wordsDesc.width)) * std::max(0, m_wordsDesc.height);
    if (m_gridMap.size() == spots || g_hge == nullptr) {
        return;
    }
    const char* path = m_owner != nullptr ? m_owner->path.c_str() : "";
    if (m_gridMap.size() < spots) {
        g_hge->System_Log("Squares: the grid map of \"%s\" has %d of %d spots; the rest take no piece", path,
                          static_cast<int>(m_gridMap.size()), static_cast<int>(spots));
    } else {
        g_hge->System_Log("Squares: the grid map of \"%s\" has %d ids for %d spots; an id of two digits is read "
                          "as two, one digit each",
                          path, static_cast<int>(m_gridMap.size()), static_cast<int>(spots));
    }
}

void CSquaersGame::PlaceFixedPieces() {
    for (TSpriteStates* piece : m_drawnPieces) {
        if (piece->mutex == kFixedPiece) {
            // For a fixed piece home_position holds a column and a row, not a point. Only position
            // is overwritten, so the step can be repeated. With an origin of (100, 50) and spots
            // of 40 by 40, home (2, 1) becomes (180, 90).
            piece->position = SpotCorner(static_cast<int>(piece->home_position.x), static_cast<int>(piece->home_position.y));
        }
    }
}

hgeVector CSquaersGame::SpotCorner(int column, int row) const {
    return m_gridOrigin + hgeVector(static_cast<float>(column * m_wordsDesc.width_segment),
                                    static_cast<float>(row * m_wordsDesc.height_segment));
}

int CSquaersGame::AllowedId(int column, int row) const {
    const int index = GridIndex(column, row, false);
    // A negative index and one past the end of a short map both give -1, so callers need no range
    // check of their own.
    return index >= 0 && static_cast<size_t>(index) < m_gridMap.size() ? m_gridMap[static_cast<size_t>(index)] : -1;
}

bool CSquaersGame::IsCellActive(TSpriteStates* cell) {
    return cell != nullptr && cell->mutex == kMovablePiece;
}

// The template advances "user_particle1" already; a second step here would play the
// conflict signs at twice the pace of time.
void CSquaersGame::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    const hgeVector mouse = MousePosition();
    const bool pressed = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    switch (m_dragState) {
        case kIdle:
            PickPiece(pressed);
            break;
        case kDragging:
            DragPiece(mouse, pressed);
            break;
        case kFlyingBack:
            // The target is the home chosen by TakeNearestFreeHome. Once ApproachPoint reports no
            // more movement the piece is released; until then no other piece can be picked.
            if (m_selectedPiece == nullptr ||
                !ApproachPoint(&m_selectedPiece->position, &m_selectedPiece->home_position, kFlySpeed)) {
                m_selectedPiece = nullptr;
                m_dragState = kIdle;
            }
            break;
        default:
            break;
    }
    // Stored after the state step, which needs the last update's mouse and button to find the
    // movement and a fresh press.
    m_previousMouse = mouse;
    m_buttonWasDown = pressed;
}

void CSquaersGame::PickPiece(bool pressed) {
    // Only a fresh press picks. The flag starts out true, so a button already held down at the
    // first update takes no piece.
    if (!pressed || m_buttonWasDown) {
        return;
    }
    for (TSpriteStates* piece : m_movablePieces) {
        if (HitTestCell(piece, nullptr, nullptr, false)) {
            m_selectedPiece = piece;
            m_dragState = kDragging;
            return;
        }
    }
}

void CSquaersGame::DragPiece(const hgeVector& mouse, bool pressed) {
    if (m_selectedPiece == nullptr) {
        m_dragState = kIdle;
        return;
    }
    // The release is seen one update late, so the piece follows the mouse once more.
    if (pressed || m_buttonWasDown) {
        // Moving by the mouse's step instead of setting the position keeps the point where the
        // piece was grabbed under the cursor.
        m_selectedPiece->position += mouse - m_previousMouse;
        g_cursorVisible = false;
        return;
    }
    JudgeDrop();
}

void CSquaersGame::JudgeDrop() {
    // The signs of the last refusal stay visible until the next drop is judged, and SpotBlocked
    // only adds to the list.
    m_conflictSigns.clear();
    int column = 0;
    int row = 0;
    // The order matters: FindSnapSpot fills in the column and row that SpotBlocked then tests. A
    // drop away from the grid is refused without any sign.
    if (FindSnapSpot(*m_selectedPiece, &column, &row) && !SpotBlocked(column, row, m_selectedPiece)) {
        m_selectedPiece->position = SpotCorner(column, row);
        m_selectedPiece = nullptr;
        m_dragState = kIdle;
        if (!m_wordsDesc.user_sound1.empty()) {
            g_soundManager.PlaySoundByName(m_wordsDesc.user_sound1, false, SoundVolume(), 0);
        }
        return;
    }
    // The selection is kept, as the flight in Update moves m_selectedPiece.
    m_dragState = kFlyingBack;
    if (const int effect = m_wordsDesc.user_particle1_handle; effect != -1) {
        // Stopped first so that the effect begins anew when it is still running from an earlier
        // refusal.
        g_particleManager.Stop(effect, true);
        g_particleManager.Start(effect);
    }
    // The home is chosen while the piece still lies where it was dropped, since the distance is
    // measured from there.
    TakeNearestFreeHome(m_selectedPiece);
}

bool CSquaersGame::FindSnapSpot(const TSpriteStates& piece, int* column, int* row) const {
    // The spot's width sets the reach in both directions: with spots 40 wide a corner up to 30
    // away is accepted.
    const float reach = kSnapReach * static_cast<float>(m_wordsDesc.width_segment);
    for (int i = 0; i < m_wordsDesc.width; ++i) {
        for (int j = 0; j < m_wordsDesc.height; ++j) {
            if ((piece.position - SpotCorner(i, j)).Length() <= reach) {
                *column = i;
                *row = j;
                return true;
            }
        }
    }
    return false;
}

bool CSquaersGame::SpotCovered(int column, int row, const TSpriteStates* except, const int* kind) {
    // HitTestCell is given a point that includes the field's position, while SpotCorner is
    // relative to the field. The centre is tested so that a piece merely touching the spot's edge
    // does not count.
    const hgeVector centre = m_puzzleDesc.field_data.position + SpotCorner(column, row) +
                             hgeVector(static_cast<float>(m_wordsDesc.width_segment) / 2.0f,
                                       static_cast<float>(m_wordsDesc.height_segment) / 2.0f);
    return std::any_of(m_drawnPieces.begin(), m_drawnPieces.end(), [&](TSpriteStates* other) {
        // The dropped piece itself is left out, as it lies over the spot and would always block
        // it.
        return other != except && (kind == nullptr || other->third_mutex == *kind) &&
               HitTestCell(other, nullptr, &centre, false);
    });
}

// Both judges the drop and records the signs. For a piece dropped on (1, 2) with others of its
// kind on (3, 2) and (1, 0), it returns true and leaves signs on those two spots, not on (1, 2).
bool CSquaersGame::SpotBlocked(int column, int row, const TSpriteStates* piece) {
    bool blocked = false;
    const auto test = [&](int c, int r, bool conflict) {
        if (conflict) {
            m_conflictSigns.push_back(SpotCorner(c, r));
            blocked = true;
        }
    };
    // On the target spot a piece of any kind is in the way; along the row and column only the same
    // kind counts.
    test(column, row, AllowedId(column, row) != piece->second_mutex || SpotCovered(column, row, piece, nullptr));
    for (int i = 0; i < m_wordsDesc.width; ++i) {
        // The target spot has had its test already; a second one could give it two signs.
        if (i != column) {
            test(i, row, SpotCovered(i, row, piece, &piece->third_mutex));
        }
    }
    for (int j = 0; j < m_wordsDesc.height; ++j) {
        if (j != row) {
            test(column, j, SpotCovered(column, j, piece, &piece->third_mutex));
        }
    }
    return blocked;
}

void CSquaersGame::TakeNearestFreeHome(TSpriteStates* piece) {
    TSpriteStates* nearest = nullptr;
    float best = 0.0f;
    for (TSpriteStates* other : m_movablePieces) {
        const float distance = (other->home_position - piece->position).Length();
        // A piece still at home occupies its start place, so only the homes of pieces that have
        // moved away are on offer. The dropped piece's own home is among them once it has been
        // moved.
        if (!IsPieceHome(*other) && (nearest == nullptr || distance < best)) {
            nearest = other;
            best = distance;
        }
    }
    if (nearest != nullptr) {
        // Swapping keeps each start place with exactly one piece. If A with home (0, 0) is dropped
        // nearest to B's empty home (280, 0), A flies there and B takes over (0, 0). Without the
        // swap A would rest away from its home and count as placed.
        std::swap(piece->home_position, nearest->home_position);
    }
}

bool CSquaersGame::IsSolved() {
    if (m_movablePieces.empty() || m_dragState != kIdle) {
        return false;
    }
    // Being away from home is enough, since a refused piece is always sent back to a home. The
    // idle test above keeps a piece in hand or in flight from counting.
    return std::none_of(m_movablePieces.begin(), m_movablePieces.end(),
                        [](const TSpriteStates* piece) { return IsPieceHome(*piece); });
}

void CSquaersGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
    if (const int effect = m_wordsDesc.user_particle1_handle; effect != -1) {
        const int alpha = static_cast<int>(g_subGameWindowAlpha);
        // One effect serves all signs: it is moved to each spot and drawn there before going on to
        // the next. The signs are drawn ahead of the pieces and so lie beneath them.
        for (const hgeVector& sign : m_conflictSigns) {
            const hgeVector at = m_puzzleDesc.field_data.position + sign + m_wordsDesc.user_particle_fx_delta;
            const float position[] = {at.x, at.y};
            g_particleManager.MoveTo(effect, position, true);
            g_particleManager.Render(effect, &alpha, false, nullptr, nullptr);
        }
    }
    for (TSpriteStates* piece : m_drawnPieces) {
        // The selected piece is held back and drawn last, so it passes over the others while
        // dragged or flying.
        if (piece != m_selectedPiece) {
            RenderCellAlways(piece);
        }
    }
    if (m_selectedPiece != nullptr) {
        RenderCellAlways(m_selectedPiece);
    }
}

bool CSquaersGame::Activate(TLocationState* record, bool /*flag*/) {
    return ActivateWithoutResult(record);
}

void CSquaersGame::Restart() {
    m_dragState = kIdle;
    m_selectedPiece = nullptr;
    // Works out the corners again from the column and row kept in home_position.
    PlaceFixedPieces();
}

std::string CSquaersGame::Serialize() {
    TSerializeOnlyHgeVectorArray record;
    // The reader matches positions to cells by index, so the order of the cells must stay the same
    // between saving and loading.
    for (const TSpriteStates& cell : Cells()) {
        record.hge_vec_array.push_back(cell.position);
    }
    return WriteSaveRecordWith(record, WriteSerializeOnlyHgeVectorArray);
}

bool CSquaersGame::Deserialize(const std::string& text) {
    TSerializeOnlyHgeVectorArray record;
    if (!ReadSaveRecordWith(text, &record, ReadSerializeOnlyHgeVectorArray)) {
        return false;
    }
    const size_t count = std::min(Cells().size(), record.hge_vec_array.size());
    // All positions are checked before the first is written, so a refused save changes nothing.
    for (size_t j = 0; j < count; ++j) {
        const hgeVector& place = record.hge_vec_array[j];
        if (!SavedFloatFits(place.x, kMaxSavedCoordinate) || !SavedFloatFits(place.y, kMaxSavedCoordinate)) {
            LogRefusedSave("a piece's position is off the field", std::to_string(j).c_str());
            return false;
        }
    }
    for (size_t j = 0; j < count; ++j) {
        Cells()[j].position = record.hge_vec_array[j];
    }
    // Must follow the writing of the positions, as it compares them with the homes.
    RecoverSwappedHomes();
    return true;
}

void CSquaersGame::RecoverSwappedHomes() {
    // Homes are not saved, yet a refused piece may rest on a start place another piece left.
    std::vector<TSpriteStates*> pieces;
    // Collected afresh, so this does not depend on Init having filled m_movablePieces.
    static_cast<void>(CollectCellsByMutex(kMovablePiece, &pieces));
    for (TSpriteStates* piece : pieces) {
        if (IsPieceHome(*piece)) {
            continue;
        }
        for (TSpriteStates* owner : pieces) {
            // An owner still at home keeps its place. Swaps also resolve chains: with A on B's
            // start place, B on C's and C on the grid, A trades with B, then B with C. A and B end
            // up at home and C holds A's old place.
            if (owner != piece && !IsPieceHome(*owner) &&
                (piece->position - owner->home_position).Length() < kHomeDistance) {
                std::swap(piece->home_position, owner->home_position);
                break;
            }
        }
    }
}
