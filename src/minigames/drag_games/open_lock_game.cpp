/*
 * Runs a puzzle of lifting a piece with one click and dropping it with the next, as three states
 * kept in m_carrying. Each frame Update either locks pieces near slots and waits for a click,
 * moves m_selectedCell with the mouse, or flies it home. Whether a slot is occupied is not stored:
 * it is worked out from piece positions, which share the field's coordinates with final_cells.
 * IsSolved reads those same positions once nothing is carried.
 */
#include "minigames/drag_games/open_lock_game.h"

#include <algorithm>
#include <optional>

#include "core/globals.h"
#include "engine/hge.h"
#include "services/media/approach.h"

namespace {

constexpr int kLockLocked = 3;
constexpr int kLockSelected = 5;
// Landing copies the slot's point into the piece, so this tolerance has to cover float noise, not
// a near miss.
constexpr float kOnSlot = 0.0001f;
// Angles turn at 7.5 radians per second, approached as hundredths.
constexpr float kLockTurnScale = 100.0f;
constexpr float kLockTurnSpeed = 750.0f;
constexpr float kFlightSpeed = 10.0f;

// False once the angle has arrived.
bool TurnToward(TSpriteStates* cell, float angle) {
    float scaled = cell->current_angle * kLockTurnScale;
    const bool turning = ApproachValue(&scaled, angle * kLockTurnScale, kLockTurnSpeed);
    cell->current_angle = scaled / kLockTurnScale;
    return turning;
}

}  // namespace

// The selected piece is left to CarryPiece and FlyHome, which turn it themselves; while carried it
// would otherwise be pulled toward two angles at once.
void COpenLockGame::TurnRestingPieces() {
    for (TSpriteStates& cell : Cells()) {
        if (&cell != m_selectedCell && cell.display_mode != kLockLocked) {
            TurnToward(&cell, cell.rotate);
        }
    }
}

bool COpenLockGame::SlotTaken(int slot) {
    const hgeVector& place = m_wordsDesc.final_cells[static_cast<size_t>(slot)];
    return std::any_of(Cells().begin(), Cells().end(), [&](const TSpriteStates& cell) {
        return &cell != m_selectedCell && Distance(cell.position, place) <= kOnSlot;
    });
}

bool COpenLockGame::OnSomeSlot(const hgeVector& point) const {
    return std::any_of(m_wordsDesc.final_cells.begin(), m_wordsDesc.final_cells.end(),
                       [&point](const hgeVector& slot) { return Distance(point, slot) <= kOnSlot; });
}

int COpenLockGame::NearestSlot(const hgeVector& point) const {
    int nearest = -1;
    float best = 0.0f;
    for (size_t i = 0; i < m_wordsDesc.final_cells.size(); ++i) {
        const float distance = Distance(point, m_wordsDesc.final_cells[i]);
        if (nearest == -1 || distance < best) {
            nearest = static_cast<int>(i);
            best = distance;
        }
    }
    return nearest;
}

// Runs on each idle frame ahead of PickPiece, so a piece lying near a slot is handed to LockCell
// before a click on it is judged. A piece still changing alpha waits until the fade ends, unless
// it is shown as selected.
void COpenLockGame::BeforePick() {
    for (TSpriteStates& cell : Cells()) {
        const bool nearSlot = std::any_of(m_wordsDesc.final_cells.begin(), m_wordsDesc.final_cells.end(),
                                          [&cell](const hgeVector& slot) {
                                              return Distance(cell.position, slot) < cell.min_length;
                                          });
        const bool fading = cell.alpha != cell.target_alpha && cell.display_mode != kLockSelected;
        if (nearSlot && cell.display_mode != kLockLocked && !fading) {
            LockCell(&cell);
        }
    }
}

void COpenLockGame::Update(float dt) {
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    const bool click = down && !m_leftWasDown;
    const hgeVector mouse = MousePosition();
    TurnRestingPieces();
    if (m_carrying == kIdle) {
        BeforePick();
        if (click) {
            PickPiece(mouse);
        }
    } else if (m_selectedCell == nullptr) {
        EndCarry();
    } else if (m_carrying == kCarrying) {
        CarryPiece(mouse, click);
    } else {
        FlyHome();
    }
    CountDownHint(dt);
    CTemplateMiniGame::Update(dt);
    // Saved last, because click compares this frame's button with the previous one: a held button
    // gives one click, and the press that lifts a piece does not also drop it.
    m_leftWasDown = down;
}

void COpenLockGame::PickPiece(const hgeVector& mouse) {
    TSpriteStates* piece = PickCell(mouse, nullptr);
    if (piece == nullptr) {
        return;
    }
    if (piece->display_mode == kLockLocked) {
        m_selectedCell = piece;
        m_carrying = kFlyingHome;
        return;
    }
    if (Distance(piece->position, piece->need_position) < piece->min_length) {
        return;
    }
    m_selectedCell = piece;
    m_carrying = kCarrying;
    m_dragAnchor = mouse;
}

void COpenLockGame::CarryPiece(const hgeVector& mouse, bool click) {
    TSpriteStates* piece = m_selectedCell;
    piece->position += mouse - m_dragAnchor;
    m_dragAnchor = mouse;
    TurnToward(piece, 0.0f);
    if (!click) {
        return;
    }
    // The pointer, not the piece, decides: a piece held by its edge still snaps.
    const hgeVector field = m_puzzleDesc.field_data.position;
    const int slot = NearestSlot(mouse - field);
    // The reach is strict: with min_length 20 a pointer 19 away can snap, while one exactly 20
    // away sends the piece home. The test for -1 comes first because the index is used right after
    // it.
    if (slot == -1 || !(piece->min_length > Distance(mouse - field, m_wordsDesc.final_cells[static_cast<size_t>(slot)])) ||
        SlotTaken(slot)) {
        m_carrying = kFlyingHome;
        return;
    }
    piece->position = m_wordsDesc.final_cells[static_cast<size_t>(slot)];
    LockCell(piece);
    StartCellEffect(field + piece->position, piece, false);
    PlayCellSound(piece->user_sound1);
    EndCarry();
}

void COpenLockGame::FlyHome() {
    TSpriteStates* piece = m_selectedCell;
    // Both approaches run before the test, so turn and flight advance together; calling them
    // inside the || would hold the flight back until the turn was over.
    const bool turning = TurnToward(piece, piece->rotate);
    const bool flying = ApproachPoint(&piece->position, &piece->home_position, kFlightSpeed);
    if (turning || flying) {
        return;
    }
    // Clears the locked mode; left set, the piece would be skipped by TurnRestingPieces and its
    // next click would send it home instead of lifting it.
    piece->display_mode = 0;
    EndCarry();
}

// An empty slot gives false. Pieces with need_state 0, or whose need_position is no slot, are
// passed over. The kind outlives the call: if the first slot holds mutex 2, a later slot holding
// mutex 3 fails.
bool COpenLockGame::SlotHoldsKind(const hgeVector& slot, std::optional<int>* kind) {
    bool right = false;
    for (const TSpriteStates& cell : Cells()) {
        if (cell.need_state == 0 || Distance(cell.position, slot) > kOnSlot || !OnSomeSlot(cell.need_position)) {
            continue;
        }
        if (!kind->has_value()) {
            *kind = cell.mutex;
        }
        right = cell.mutex == *kind;
    }
    return right;
}

bool COpenLockGame::IsSolved() {
    if (m_carrying != kIdle) {
        return false;
    }
    // A lock without slots asks for nothing: it is open as soon as nothing is carried.
    std::optional<int> kind;
    return std::all_of(m_wordsDesc.final_cells.begin(), m_wordsDesc.final_cells.end(),
                       [&](const hgeVector& slot) { return SlotHoldsKind(slot, &kind); });
}
