// The routines the template games share: the grid of the description, cell moves (single,
// chained and grouped), turning toward a target angle, the highlight glow, lookups by
// "mutex", cell effects, the press sounds, the cell cursor and dialog, the reset.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/engine/vector.h"
#include "core/profile_settings.h"
#include "dialogs/hint_object_dialog.h"
#include "game/globals.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "minigames/framework/template_mini_game.h"
#include "services/cursor_manager.h"
#include "services/media/alpha_overlap.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"

namespace {

// Serves two units: radians near zero and near a full turn in RotateCellToTarget, and a distance
// in GetCellDrawPosition, so a change here affects both.
constexpr float kAngleSnap = 0.001f;
constexpr float kAngleSettle = 0.002f;
constexpr float kAngleZero = 0.02f;
// Higher than the 0.2 a move settles at, so a cell released by a chain starts fast and slows down.
constexpr float kChainFactor = 0.4f;
constexpr float kMoveFactorTarget = 20.0f;  // x 100: a move speeds up to 0.2
constexpr float kMoveFactorRate = 200.0f;
constexpr float kGroupSpeedRate = 80.0f;
constexpr float kGroupProgressRate = 170.0f;
constexpr float kGlowSpeed = 10000.0f;
constexpr float kRoutineFadeSpeed = 1000.0f;
constexpr float kRoutineFastFadeSpeed = 100000.0f;
constexpr float kRoutinePictureThreshold = 0.1f;
constexpr float kTouchThreshold = 0.2f;

// The normal picture at the state index, with no fallback.
hgeSprite* StatePicture(const TSpriteStates& cell) {
    return cell.current_state >= 0 && static_cast<size_t>(cell.current_state) < cell.state_sprites.size()
               ? cell.state_sprites[static_cast<size_t>(cell.current_state)]
               : nullptr;
}

struct Box {
    float left, top, right, bottom;
};

// The box leaves out the field position: both boxes of a comparison would shift by it equally. The
// picture must not be null.
Box PictureBox(const TSpriteStates& cell, const hgeSprite* picture) {
    const hgeVector hot = HotSpot(picture);
    return {cell.position.x, cell.position.y, cell.position.x + picture->GetWidth() + hot.x,
            cell.position.y + picture->GetHeight() + hot.y};
}

// Whether the mover's rectangle covers the frame's; delta gets the move that would make it.
bool PicturesCover(const TSpriteStates& mover, const hgeSprite* moverPicture, const TSpriteStates& frame,
                   const hgeSprite* framePicture, hgeVector* delta) {
    *delta = hgeVector();
    // The delta is already zero here, so a missing picture asks for no move although the answer is
    // false.
    if (moverPicture == nullptr || framePicture == nullptr) {
        return false;
    }
    const Box m = PictureBox(mover, moverPicture);
    const Box f = PictureBox(frame, framePicture);
    bool covers = true;
    // One side is corrected per axis, the left before the right. A mover spanning 10 to 110 over a
    // frame of 0 to 100 gets delta x = 0 - 10 = -10. A mover narrower than the frame is lined up
    // with one edge and still fails the next test.
    if (m.left > f.left) {
        delta->x = f.left - m.left;
        covers = false;
    } else if (m.right < f.right) {
        delta->x = f.right - m.right;
        covers = false;
    }
    if (m.top > f.top) {
        delta->y = f.top - m.top;
        covers = false;
    } else if (m.bottom < f.bottom) {
        delta->y = f.bottom - m.bottom;
        covers = false;
    }
    return covers;
}

}  // namespace

hgeVector CTemplateMiniGame::GridOrigin() const {
    return m_puzzleDesc.field_data.position + m_wordsDesc.gun_delta_pos_kernel;
}

// Unclamped skips the bounds test, so a column outside the row runs into the neighbouring row:
// with a width of 5, column -1 of row 1 gives index 4, the last cell of row 0. Clamped, the same
// call gives -1.
int CTemplateMiniGame::GridIndex(int column, int row, bool unclamped) const {
    const bool inside = column >= 0 && column < m_wordsDesc.width && row >= 0 && row < m_wordsDesc.height;
    return unclamped || inside ? column + row * m_wordsDesc.width : -1;
}

bool CTemplateMiniGame::IndexToGrid(int index, int* column, int* row, const std::vector<TSpriteStates>& list,
                                    bool unclamped) const {
    // The width test comes first and holds for unclamped calls too, since the width is the divisor
    // below. With a width of 5, index 7 gives row 1 and column 2.
    if (m_wordsDesc.width <= 0 || (!unclamped && (index < 0 || static_cast<size_t>(index) >= list.size()))) {
        return false;
    }
    *row = index / m_wordsDesc.width;
    *column = index - *row * m_wordsDesc.width;
    return true;
}

// Gives the top left corner of the grid cell, not its centre. Index 7 in a grid 5 wide with 40 x
// 30 segments lies at the origin plus (80, 30). On failure the point is left untouched.
bool CTemplateMiniGame::CellIndexToPoint(int index, hgeVector* point, const std::vector<TSpriteStates>& list,
                                         bool unclamped) const {
    int column = 0;
    int row = 0;
    if (!IndexToGrid(index, &column, &row, list, unclamped)) {
        return false;
    }
    *point = hgeVector(static_cast<float>(m_wordsDesc.width_segment * column),
                       static_cast<float>(m_wordsDesc.height_segment * row)) +
             GridOrigin();
    return true;
}

bool CTemplateMiniGame::PointToGrid(float x, float y, int* column, int* row, bool unclamped) const {
    const float step = static_cast<float>(m_wordsDesc.width_segment);
    const float rise = static_cast<float>(m_wordsDesc.height_segment);
    if (step <= 0.0f || rise <= 0.0f) {
        return false;
    }
    const hgeVector origin = GridOrigin();
    // The right and bottom edges count as inside, so a point exactly on them gives a column equal
    // to the width or a row equal to the height. GridIndex turns such a pair down when clamped, so
    // PointToCellIndex answers -1 there.
    if (!unclamped && (x < origin.x || y < origin.y || x > origin.x + step * static_cast<float>(m_wordsDesc.width) ||
                       y > origin.y + rise * static_cast<float>(m_wordsDesc.height))) {
        return false;
    }
    float h = x - origin.x;
    float v = y - origin.y;
    // The cast below cuts toward zero, which would put a point just left of the grid into column
    // 0. The extra step prevents that: with a step of 40, -10 becomes -50, and -50 / 40 cuts to
    // column -1. The row works the same way.
    if (h < 0.0f) {
        h -= step;
    }
    if (v < 0.0f) {
        v -= rise;
    }
    *column = static_cast<int>(h / step);
    *row = static_cast<int>(v / rise);
    return unclamped || (*column >= 0 && *column <= m_wordsDesc.width && *row >= 0 && *row <= m_wordsDesc.height);
}

int CTemplateMiniGame::PointToCellIndex(float x, float y, bool unclamped) const {
    int column = 0;
    int row = 0;
    // An unclamped call goes on even when PointToGrid fails; with a segment size of zero, column
    // and row keep their 0 and the index is 0.
    if (!PointToGrid(x, y, &column, &row, unclamped) && !unclamped) {
        return -1;
    }
    return GridIndex(column, row, unclamped);
}

// Adds the field position, so the result is in the mouse's coordinates, unlike the cell's own
// places. The home position wins over the displaced one, and the displaced one counts only when
// the game draws displaced cells and the distance is more than a rounding difference.
void CTemplateMiniGame::GetCellDrawPosition(const TSpriteStates* cell, hgeVector* point, bool useHome) {
    hgeVector place = cell->position;
    if (DrawsDisplaced() && (cell->work_position - cell->position).Length() > kAngleSnap) {
        place = cell->work_position;
    }
    if (useHome) {
        place = cell->home_position;
    }
    *point = place + m_puzzleDesc.field_data.position + (cell->flip_x ? cell->flip_x_vec : hgeVector());
}

// Runs in two modes. Alone, a cell eases to its target with its own move_factor. In a group move,
// a call for one moving cell advances the shared progress and places every moving cell, so the
// pace depends on how many such calls a frame makes.
void CTemplateMiniGame::UpdateCellMove(TSpriteStates* cell, float /*dt*/) {
    if (!cell->moving) {
        cell->move_started = false;
        return;
    }
    if (!GroupMove()) {
        // The factor is scaled by 100 to share the scale of kMoveFactorTarget: it climbs from 0 to
        // 20, which is 0.2, and so a move starts gently.
        float factor = cell->move_factor * 100.0f;
        ApproachValue(&factor, kMoveFactorTarget, kMoveFactorRate);
        cell->move_factor = factor / 100.0f;
        // Measured before the step, so a cell that already stood on its target ends its move
        // without an OnCellArrived call.
        const float distance = (cell->move_target - cell->position).Length();
        const float speed = cell->move_factor > 0.0f ? cell->move_factor : 1.0f;
        if (ApproachPoint(&cell->position, &cell->move_target, speed)) {
            return;
        }
        if (distance > 0.0f) {
            OnCellArrived(cell);
        }
        // Cleared after OnCellArrived has run: a game that starts a new move for this same cell
        // inside that call loses it here.
        cell->moving = false;
        cell->move_started = false;
        cell->move_factor = 0.0f;
        if (ChainedMove()) {
            // One arrival releases every cell still waiting. Setting move_started means later
            // arrivals don't push the same cell's factor back up to 0.4 in the middle of its move.
            for (TSpriteStates& waiting : Cells()) {
                if (waiting.moving && !waiting.move_started) {
                    waiting.move_factor = kChainFactor;
                    waiting.move_started = true;
                }
            }
            OnChainStep();
        }
        return;
    }
    // Cells marked as moving stay where they are until StartGroupMove raises this flag.
    if (m_groupMoveRunning == 0.0f) {
        return;
    }
    // The shared speed falls from 1.0 toward 0.2, so the progress rate drops from 170 toward 34:
    // the group starts fast and slows down.
    float speed = m_groupSpeed * 100.0f;
    ApproachValue(&speed, kMoveFactorTarget, kGroupSpeedRate);
    m_groupSpeed = speed / 100.0f;
    if (!ApproachValue(&m_groupProgress, 100.0f, m_groupSpeed * kGroupProgressRate)) {
        // The speed goes back to 1.0 for the next group, as StartGroupMove doesn't set it. The
        // cleared flag also tells the loop below that this is the last step.
        m_groupSpeed = 1.0f;
        m_groupMoveRunning = 0.0f;
    }
    for (TSpriteStates& moving : Cells()) {
        if (!moving.moving) {
            continue;
        }
        // All cells share one progress, so they arrive together whatever their distances: at 50, a
        // cell going from x 10 to 30 stands at 20.
        moving.position = moving.move_start + (moving.move_target - moving.move_start) * (m_groupProgress / 100.0f);
        if (m_groupMoveRunning == 0.0f) {
            // The last step takes the target itself, free of rounding. The group path calls
            // neither OnCellArrived nor OnChainStep.
            moving.position = moving.move_target;
            moving.moving = false;
        }
    }
}

void CTemplateMiniGame::UpdateCellGlow(TSpriteStates* cell, float /*dt*/) {
    float glow = static_cast<float>(cell->glow_alpha);
    // A coefficient of zero means the cell names no glow speed of its own, and the default
    // applies.
    const float speed = cell->super_alpha_coeff != 0.0f ? cell->super_alpha_coeff : kGlowSpeed;
    const bool arrived = !ApproachValue(&glow, static_cast<float>(cell->glow_target), speed);
    cell->glow_alpha = static_cast<int>(glow);
    // In a chained game, the first glow to arrive brings all the others to their targets at once.
    if (arrived && ChainedMove()) {
        for (TSpriteStates& other : Cells()) {
            other.glow_alpha = other.glow_target;
        }
    }
}

// The caller must have set moving, move_start and move_target on the cells of the group, since the
// progress is applied between those two points.
void CTemplateMiniGame::StartGroupMove() {
    m_groupProgress = 0.0f;
    m_groupMoveRunning = 1.0f;
}

// Puts moving cells on their targets at once, without OnCellArrived or OnChainStep. The group's
// progress and running flag stay as they are; StartGroupMove sets both anew.
void CTemplateMiniGame::FinishMoves() {
    for (TSpriteStates& cell : Cells()) {
        if (cell.moving) {
            cell.position = cell.move_target;
            cell.move_factor = 0.0f;
            cell.moving = false;
        }
    }
}

bool CTemplateMiniGame::AnyCellMoving() {
    return std::any_of(Cells().begin(), Cells().end(), [](const TSpriteStates& cell) { return cell.moving; });
}

// Turns in radians and keeps the current angle between 0 and a full turn. Whenever the angle is
// wrapped or snapped, the target is shifted by the same amount, so the turn that remains, and its
// direction, don't change.
bool CTemplateMiniGame::RotateCellToTarget(TSpriteStates* cell, float speed, float* overshoot) {
    float tenfold = cell->current_angle * 10.0f;
    const bool turning = ApproachValue(&tenfold, cell->target_angle * 10.0f, speed / 100.0f, overshoot);
    const float a = tenfold / 10.0f;
    cell->current_angle = a;
    // For example, an angle of 6.30 with a target of 6.50 becomes about 0.017 with a target of
    // about 0.217; 0.2 is still left to turn.
    if (a >= kTwoPi) {
        cell->target_angle -= kTwoPi;
        cell->current_angle = a - kTwoPi;
    } else if (a < 0.0f) {
        cell->target_angle += kTwoPi;
        cell->current_angle = a + kTwoPi;
    } else if (std::fabs(a - kTwoPi) < kAngleSnap) {
        cell->target_angle += kTwoPi - a;
        cell->current_angle = kTwoPi;
    } else if (a > 0.0f && a < kAngleSnap) {
        cell->target_angle -= a;
        cell->current_angle = 0.0f;
    }
    const float current = cell->current_angle;
    // A cell at rest near zero or near a full turn gets exactly 0 for both angles, so that
    // finished turns don't pile up small errors and a full circle ends as an upright cell.
    if (std::fabs(current - cell->target_angle) <= kAngleSettle &&
        (std::fabs(current) <= kAngleZero || std::fabs(current - kTwoPi) <= kAngleZero)) {
        cell->current_angle = cell->target_angle = 0.0f;
    }
    return turning;
}

bool CTemplateMiniGame::ApproachCellValue(TSpriteStates* cell, float speed) {
    return ApproachValue(&cell->dial_value, cell->dial_target, speed);
}

// The pointers lead into the cell list itself and hold only as long as that list isn't resized.
// The old contents of out are dropped even when nothing matches.
bool CTemplateMiniGame::CollectCellsByMutex(int value, std::vector<TSpriteStates*>* out) {
    out->clear();
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == value) {
            out->push_back(&cell);
        }
    }
    return !out->empty();
}

// With several cells of the same mutex, the first in list order is taken; without a match, out
// becomes null.
bool CTemplateMiniGame::FindCellByMutex(int value, TSpriteStates** out) {
    const auto found = std::find_if(Cells().begin(), Cells().end(),
                                    [value](const TSpriteStates& cell) { return cell.mutex == value; });
    *out = found != Cells().end() ? &*found : nullptr;
    return *out != nullptr;
}

hgeSprite* CTemplateMiniGame::GetCellSprite(const TSpriteStates* cell) {
    return cell->mask_sprite != nullptr ? cell->mask_sprite : StatePicture(*cell);
}

// Searches from the end of the list, so the later of two overlapping cells wins. It also has a
// side effect: every cell visited has its alpha moved toward target_alpha, so extra calls speed up
// the fades, and cells before the one that was hit get no step.
int CTemplateMiniGame::CellIndexUnderMouse() {
    const hgeVector mouse = MousePosition();
    for (int index = static_cast<int>(Cells().size()) - 1; index >= 0; --index) {
        TSpriteStates& cell = Cells()[static_cast<size_t>(index)];
        ApproachValue(&cell.alpha, cell.target_alpha, cell.fast_state_interpolate ? kRoutineFastFadeSpeed : kRoutineFadeSpeed);
        hgeSprite* picture = GetCellSprite(&cell);
        if (picture == nullptr) {
            continue;
        }
        // Takes the mouse into the picture's own frame, where the hot spot makes up for the
        // picture's drawing offset. The cell's angle plays no part.
        const hgeVector local = mouse - (cell.position + m_puzzleDesc.field_data.position - HotSpot(picture));
        if (HitTestSpritePixel(picture, local, 0.0f, kRoutinePictureThreshold, false, false, 0, false, false)) {
            return index;
        }
    }
    return -1;
}

bool CTemplateMiniGame::KeepCover(const TSpriteStates* mover, const TSpriteStates* frame, hgeVector* delta) {
    return PicturesCover(*mover, GetCellSprite(mover), *frame, GetCellSprite(frame), delta);
}

bool CTemplateMiniGame::KeepPictureCover(const TSpriteStates* mover, const TSpriteStates* frame, hgeVector* delta) {
    return PicturesCover(*mover, StatePicture(*mover), *frame, StatePicture(*frame), delta);
}

bool CTemplateMiniGame::CellsTouch(const TSpriteStates* a, const TSpriteStates* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    hgeSprite* pa = StatePicture(*a);
    hgeSprite* pb = StatePicture(*b);
    if (pa == nullptr || pb == nullptr) {
        return false;
    }
    // Field position is left out on both sides, as only the places relative to each other matter.
    const hgeVector at = a->position - HotSpot(pa);
    const hgeVector bt = b->position - HotSpot(pb);
    return BuildAlphaPolygon(pa, at.x, at.y, pb, bt.x, bt.y, 0.0f, kTouchThreshold);
}

void CTemplateMiniGame::StartCellEffect(const hgeVector& point, TSpriteStates* cell, bool restart, int emitter) {
    // The emitter is made on first use and its handle kept in the cell, so later calls use it
    // again.
    if (cell->particle_handle == -1 && !cell->particle_fx.empty()) {
        cell->particle_handle = g_particleManager.CreateEmitter(cell->particle_fx.c_str(), nullptr, nullptr);
    }
    // An emitter given by the caller takes the place of the cell's own; -1 stands for none.
    const int handle = emitter != -1 ? emitter : cell->particle_handle;
    if (handle == -1) {
        return;
    }
    // Running is judged by this game's own list of emitters, not by asking the particle manager.
    const bool running = std::any_of(m_emitters.begin(), m_emitters.end(),
                                     [handle](const CellEmitter& e) { return e.handle == handle; });
    if (running && !restart) {
        return;
    }
    if (running) {
        g_particleManager.Stop(handle, true);
    }
    g_particleManager.Start(handle);
    m_effectTime = m_wordsDesc.particle_effect_time;
    const hgeVector at = point + cell->particle_fx_delta;
    const float position[] = {at.x, at.y};
    g_particleManager.MoveTo(handle, position, true);
    // A restarted emitter is already listed, so each handle started here has a single entry.
    if (!running) {
        m_emitters.push_back({handle, m_effectTime});
    }
}

// Only takes the channel off the list, without stopping it; StopSounds will then leave that
// channel alone.
void CTemplateMiniGame::ForgetSound(int channel) {
    std::erase(m_soundChannels, channel);
}

void CTemplateMiniGame::PlayCellSound(const std::string& name) {
    if (!name.empty()) {
        m_soundChannels.push_back(g_soundManager.PlaySoundByName(name, false, SoundVolume(), 1));
    }
}

void CTemplateMiniGame::StopSounds() {
    for (int channel : m_soundChannels) {
        // The list keeps channels whose sound has ended by itself, so each is asked before it is
        // stopped.
        if (g_soundManager.IsChannelPlaying(channel)) {
            g_soundManager.StopSound(channel);
        }
    }
    m_soundChannels.clear();
}

void CTemplateMiniGame::SetCellCursor(const TSpriteStates* cell) {
    if (cell == nullptr || cell->cursor.empty()) {
        return;
    }
    const int kind = CCursorManager::FindCursorKind(cell->cursor.c_str());
    if (g_currentGame != nullptr) {
        // The kind is stored in the current game as well as in this one, then handed to the cursor
        // manager, so that all three agree.
        g_currentGame->m_cursorKind = kind;
    }
    m_cursorKind = kind;
    g_cursorManager.SetCursorKind(kind);
}

CXDialog* CTemplateMiniGame::ShowCellDialog(const TSpriteStates* cell) {
    if (cell->dialog.empty()) {
        return nullptr;
    }
    auto* dialog = dynamic_cast<CHintObjectDialog*>(g_guiManager.FindGui(kHiddenObjectLayer, "hint_obj_dialog"));
    if (dialog == nullptr) {
        return nullptr;
    }
    // The dialog is returned even when its description fails to load and it isn't shown, so a
    // result other than null doesn't prove that it is on screen.
    if (dialog->LoadDesc(cell->dialog.c_str())) {
        dialog->Show();
    }
    return dialog;
}

// Current and target values are set together for the angle and the dial, so nothing starts turning
// after the reset. Restart comes last so that the game can lay its own starting arrangement over
// these defaults.
void CTemplateMiniGame::ResetToStart() {
    for (TSpriteStates& cell : Cells()) {
        cell.current_angle = cell.target_angle = cell.rotate;
        cell.position = cell.home_position;
        cell.dial_value = cell.dial_target = 0.0f;
        cell.display_mode = 0;
        cell.first_state = cell.current_state = cell.initial_state;
        cell.input_enabled = true;
    }
    StopSounds();
    Restart();
}

// Follows the window's alpha, so by default the cells fade together with the mini-game window.
int CTemplateMiniGame::CellAlpha(TSpriteStates* /*cell*/) {
    return static_cast<int>(g_subGameWindowAlpha);
}
