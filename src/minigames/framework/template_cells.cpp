// The template's press machine: each frame the mouse is tested against the cells from the
// topmost down, and hover, press, release and lock move each cell's look with a cross-fade.
#include <algorithm>

#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/globals.h"
#include "core/profile_settings.h"
#include "engine/hge.h"
#include "minigames/framework/template_mini_game.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"

namespace {

// Values of display_mode. StepCell leads a cell from idle to hovered to pressed, then back to idle
// or on to locked, which it does not leave. No step here enters kSelected; it shares the pressed
// look and ends on a click if ResetCellOnClick allows it.
enum PressState { kIdle = 0, kHovered = 1, kPressed = 2, kLocked = 3, kSelected = 5 };

constexpr float kFadeSpeed = 1000.0f;
constexpr float kFastFadeSpeed = 100000.0f;
// A mask must be more solid at the tested pixel than a picture. Only HitTestCell makes this
// difference; the picking methods use the picture threshold for masks too.
constexpr float kMaskThreshold = 0.5f;
constexpr float kPictureThreshold = 0.1f;
constexpr float kNearStep = 3.0f;

// The normal picture at the cell's state index; an index past the pictures shows the first.
hgeSprite* NormalPicture(const TSpriteStates& cell) {
    if (cell.state_sprites.empty()) {
        return nullptr;
    }
    const bool inRange = cell.current_state >= 0 && static_cast<size_t>(cell.current_state) < cell.state_sprites.size();
    return cell.state_sprites[inRange ? static_cast<size_t>(cell.current_state) : 0];
}

// Unlike NormalPicture, this gives null for an index out of range, so callers can tell that the
// state has no picture of its own.
hgeSprite* PictureAt(const std::vector<hgeSprite*>& pictures, int index) {
    return index >= 0 && static_cast<size_t>(index) < pictures.size() ? pictures[static_cast<size_t>(index)] : nullptr;
}

hgeVector FlipOffset(const TSpriteStates& cell) {
    return cell.flip_x ? cell.flip_x_vec : hgeVector();
}

float FadeSpeed(const TSpriteStates& cell) {
    if (cell.own_fade_speed) {
        return cell.fade_speed;
    }
    return cell.fast_state_interpolate ? kFastFadeSpeed : kFadeSpeed;
}

// The comparison is exact, so a fade still on its way, however close, holds back the state changes
// that wait for it.
bool FadeDone(const TSpriteStates& cell) {
    return cell.alpha == cell.target_alpha;
}

}  // namespace

// The cast turns a negative index into a huge one, so a single comparison catches both ends: with
// three pictures, -1 and 3 both become 0. An empty list also gives 0, so callers check for that
// first.
void ClampCellState(TSpriteStates* cell) {
    if (static_cast<size_t>(cell->current_state) >= cell->state_sprites.size()) {
        cell->current_state = 0;
    }
}

// A look without a picture for the current state falls back to the normal one: with two states and
// a single hover picture, hovering in state 1 shows normal picture 1.
hgeSprite* LookPicture(const TSpriteStates& cell, int pressState) {
    const std::vector<hgeSprite*>* look = nullptr;
    switch (pressState) {
        case kHovered: look = &cell.over_sprites; break;
        case kPressed:
        case kSelected: look = &cell.press_sprites; break;
        case kLocked: look = &cell.finished_sprites; break;
        default: break;
    }
    if (look != nullptr && cell.current_state >= 0 && static_cast<size_t>(cell.current_state) < look->size()) {
        return (*look)[static_cast<size_t>(cell.current_state)];
    }
    return NormalPicture(cell);
}

bool IsCellSettled(const TSpriteStates& cell) {
    return (cell.position - cell.need_position).Length() <= cell.min_length;
}

// The old mode is kept because drawing fades from its look to the new one. Alpha restarts at zero,
// which also makes FadeDone false until the new look has faded in.
void CTemplateMiniGame::SetPressState(TSpriteStates* cell, int state) {
    cell->previous_display_mode = cell->display_mode;
    cell->display_mode = state;
    cell->alpha = 0.0f;
}

void CTemplateMiniGame::PlayPressSound(const TSpriteStates* cell) {
    if (!cell->press_sound.empty()) {
        m_soundChannels.push_back(g_soundManager.PlaySoundByName(cell->press_sound, false, SoundVolume(), 1));
    }
}

// Any mode but idle counts, so under ExclusiveSelection a locked or selected cell also keeps the
// others from being hovered.
bool CTemplateMiniGame::OnlyCellActive(const TSpriteStates* cell) {
    return std::none_of(Cells().begin(), Cells().end(), [cell](const TSpriteStates& other) {
        return &other != cell && other.display_mode != kIdle;
    });
}

void CTemplateMiniGame::UpdateEmitters(float dt) {
    for (const CellEmitter& emitter : m_emitters) {
        g_particleManager.Update(dt, emitter.handle);
    }
    std::erase_if(m_emitters, [](const CellEmitter& emitter) { return !g_particleManager.IsPlaying(emitter.handle); });
}

void CTemplateMiniGame::UpdateCells(float dt) {
    const bool pressed = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // True only on the frame the button goes down, so holding it and sliding onto a cell does not
    // press that cell.
    const bool newClick = pressed && !m_cellButtonWasDown;
    const hgeVector mouse = MousePosition();
    UpdateEmitters(dt);
    bool taken = false;
    // Drawing runs from the front of the list, so the last cell lies on top and is asked first.
    for (int index = static_cast<int>(Cells().size()) - 1; index >= 0; --index) {
        TSpriteStates* cell = &Cells()[static_cast<size_t>(index)];
        cell->display_countdown -= dt;
        UpdateCellMove(cell, dt);
        UpdateCellGlow(cell, dt);
        ApproachValue(&cell->alpha, cell->target_alpha, FadeSpeed(*cell));
        // The cell has already moved and faded this frame; only its hit test and its step are left
        // out, once.
        if (cell->skip_once) {
            cell->skip_once = false;
            continue;
        }
        // A cell without pictures is neither drawn nor hit; its mask alone does not make it one.
        if (cell->state_sprites.empty() ||
            (cell->mask_sprite == nullptr && PictureAt(cell->state_sprites, cell->current_state) == nullptr)) {
            continue;
        }
        bool hit = false;
        // Once a hit cell has claimed the cursor, cells below it count as not hit under
        // SingleHover. They are still stepped, so that one hovered earlier can go back to idle.
        if (!taken || !SingleHover()) {
            hit = cell->near_hit ? HitTestCellNear(mouse, cell) : HitTestCell(cell, nullptr, &mouse, false);
        }
        if (hit) {
            if (CellSetsCursor(cell)) {
                taken = true;
                SetCellCursor(cell);
            }
            // Leaving the loop means the cells below do not move, fade or step this frame. The
            // emitter countdown and the saved button state after the loop still run.
            if (StopCellScan(cell)) {
                OnCellScanStopped();
                break;
            }
        }
        StepCell(index, hit, pressed, newClick, dt);
    }
    for (CellEmitter& emitter : m_emitters) {
        emitter.remaining -= dt;
        // The stop comes on the last frame before the time runs out: with 0.05 left and a dt of
        // 0.02, the first frame leaves 0.03 and the second 0.01, which stops it. UpdateEmitters
        // drops the entry once the effect no longer plays.
        if (emitter.remaining <= dt) {
            g_particleManager.Stop(emitter.handle, false);
        }
    }
    m_cellButtonWasDown = pressed;
}

// Makes at most one change of press state per call, so a cell passes through the hovered look
// before it can be pressed.
void CTemplateMiniGame::StepCell(int index, bool hit, bool pressed, bool newClick, float dt) {
    TSpriteStates* cell = &Cells()[static_cast<size_t>(index)];
    switch (cell->display_mode) {
        case kIdle: {
            const bool allowed = !ExclusiveSelection() || OnlyCellActive(cell);
            if (!(cell->input_enabled && IsCellActive(cell) && hit && allowed && FadeDone(*cell))) {
                return;
            }
            // A cell that may not be hovered stays idle; it only shows its cursor and answers a
            // new click with its dialog.
            if (CanHoverCell(cell)) {
                SetPressState(cell, kHovered);
                return;
            }
            SetCellCursor(cell);
            if (newClick) {
                ShowCellDialog(cell);
            }
            return;
        }
        case kHovered:
            if (!hit) {
                // Leaving waits for the hover fade to end, so a quick pass of the mouse does not
                // cut the look short. A press, below, does not wait.
                if (FadeDone(*cell)) {
                    SetPressState(cell, kIdle);
                }
                return;
            }
            if (!newClick) {
                return;
            }
            m_lastPressPoint = MousePosition();
            cell->target_alpha = 255.0f;
            // Here the action runs on the press itself and the cell stays hovered. Otherwise the
            // cell turns pressed and the action follows from the kPressed case.
            if (ActOnPress()) {
                if (CellActionsEnabled()) {
                    PlayPressSound(cell);
                    OnCellAction(index);
                }
            } else if (IsCellActive(cell)) {
                SetPressState(cell, kPressed);
                PlayPressSound(cell);
            }
            return;
        case kPressed: {
            cell->press_timer -= dt;
            // Three things must be over: the press timer, the fade and, while cell actions are
            // enabled, the holding of the button. With actions disabled the cell springs back even
            // under a held button.
            if (cell->press_timer > 0.0f || !FadeDone(*cell) || (pressed && CellActionsEnabled())) {
                return;
            }
            // The new mode is set before OnCellAction, so the handler finds the cell already
            // locked or idle.
            if (LockCellAfterPress(index)) {
                SetPressState(cell, kLocked);
                StartCellEffect(m_puzzleDesc.field_data.position + cell->position, cell, false);
            } else {
                SetPressState(cell, kIdle);
            }
            if (CellActionsEnabled()) {
                OnCellAction(index);
            }
            return;
        }
        case kSelected:
            if (newClick && ResetCellOnClick()) {
                SetPressState(cell, kIdle);
            }
            return;
        default:
            return;
    }
}

bool CTemplateMiniGame::HitTestCell(TSpriteStates* cell, hgeVector* out, const hgeVector* point, bool ignoreMask) {
    if (cell == nullptr) {
        return false;
    }
    const bool useMask = !cell->state_sprites.empty() && cell->mask_sprite != nullptr && !ignoreMask;
    // The mask decides alone when there is one. Otherwise the picture of the current state is
    // tested, taken from the hover pictures if hit_over_sprite is set.
    hgeSprite* picture = useMask                 ? cell->mask_sprite
                         : cell->hit_over_sprite ? PictureAt(cell->over_sprites, cell->current_state)
                                                 : PictureAt(cell->state_sprites, cell->current_state);
    if (picture == nullptr) {
        return false;
    }
    const hgeVector at = point != nullptr ? *point : MousePosition();
    hgeVector hot = HotSpot(picture);
    hot.Rotate(cell->current_angle);
    // Undoes the drawing: the point is taken relative to the picture's turned corner and then
    // turned back, giving unrotated picture coordinates. Without rotation or flip, a cell at (100,
    // 50) with hot spot (20, 20) in a field at (10, 10) has its origin at (90, 40), so a point at
    // (95, 45) tests pixel (5, 5).
    const hgeVector origin = cell->position - hot + m_puzzleDesc.field_data.position + FlipOffset(*cell);
    hgeVector local = at - origin;
    local.Rotate(-cell->current_angle);
    if (out != nullptr) {
        *out = local + origin - hot;
    }
    return HitTestSpritePixel(picture, local, 0.0f, useMask ? kMaskThreshold : kPictureThreshold, false, false, 0,
                              cell->flip_x, false);
}

bool CTemplateMiniGame::HitTestCellNear(const hgeVector& point, TSpriteStates* cell) {
    // The point itself and four diagonal neighbours are tried until one hits, which makes thin or
    // small pictures easier to catch.
    const hgeVector offsets[] = {{0.0f, 0.0f},
                                 {kNearStep, -kNearStep},
                                 {kNearStep, kNearStep},
                                 {-kNearStep, kNearStep},
                                 {-kNearStep, -kNearStep}};
    return std::any_of(std::begin(offsets), std::end(offsets), [&](const hgeVector& offset) {
        const hgeVector at = point + offset;
        return HitTestCell(cell, nullptr, &at, false);
    });
}

namespace {

// Whether the picture, drawn at the cell's place turned by its "rotate", is opaque at the point.
bool PictureOpaqueAt(const TSpriteStates& cell, hgeSprite* picture, const hgeVector& point,
                     const hgeVector& fieldPosition, bool mirrored) {
    if (picture == nullptr) {
        return false;
    }
    const hgeVector local = point - (cell.position + fieldPosition - HotSpot(picture) + FlipOffset(cell));
    return HitTestSpritePixel(picture, local, cell.rotate, kPictureThreshold, false, false, 0, mirrored && cell.flip_x,
                              false);
}

}  // namespace

TSpriteStates* CTemplateMiniGame::PickFirstPass(const hgeVector& point) {
    for (auto cell = Cells().rbegin(); cell != Cells().rend(); ++cell) {
        // Cells resting at their need_position are passed over unless PickSettledCells says
        // otherwise, so a loose cell wins over a settled one even when it lies lower in the list.
        if (cell->state_sprites.empty() || (IsCellSettled(*cell) && !PickSettledCells())) {
            continue;
        }
        // The index is repaired in the cell itself, because the picture below is taken from the
        // list without a range check.
        if (cell->current_state < 0 || static_cast<size_t>(cell->current_state) >= cell->state_sprites.size()) {
            cell->current_state = 0;
        }
        hgeSprite* picture = cell->mask_sprite;
        if (picture == nullptr) {
            picture = cell->display_mode == kLocked && !cell->finished_sprites.empty()
                          ? cell->finished_sprites.front()
                          : cell->state_sprites[static_cast<size_t>(cell->current_state)];
        }
        // Stored for each cell tested, so the point is remembered even when the pick finds
        // nothing.
        m_lastPickPoint = point;
        if (PictureOpaqueAt(*cell, picture, point, m_puzzleDesc.field_data.position, true)) {
            return &*cell;
        }
    }
    return nullptr;
}

TSpriteStates* CTemplateMiniGame::PickSettled(const hgeVector& point) {
    for (auto cell = Cells().rbegin(); cell != Cells().rend(); ++cell) {
        if (cell->state_sprites.empty() || !IsCellSettled(*cell)) {
            continue;
        }
        hgeSprite* picture = cell->mask_sprite != nullptr ? cell->mask_sprite : NormalPicture(*cell);
        if (PictureOpaqueAt(*cell, picture, point, m_puzzleDesc.field_data.position, false)) {
            return &*cell;
        }
    }
    return nullptr;
}

// Given a cell, answers for that cell alone, settled or not. Given null, it searches the loose
// cells first and falls back to the settled ones.
TSpriteStates* CTemplateMiniGame::PickCell(const hgeVector& point, TSpriteStates* cell) {
    if (cell != nullptr) {
        hgeSprite* picture = cell->mask_sprite != nullptr ? cell->mask_sprite : NormalPicture(*cell);
        return PictureOpaqueAt(*cell, picture, point, m_puzzleDesc.field_data.position, true) ? cell : nullptr;
    }
    if (TSpriteStates* first = PickFirstPass(point)) {
        return first;
    }
    return PickSettled(point);
}
