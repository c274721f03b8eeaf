/*
 * Clicks change the state index of template cells, and the puzzle is solved when each index equals
 * the wanted one. The safe advances the clicked dial directly in its update, then runs the effects
 * of dials that came right. The door replaces that update: cell actions select two tiles, later
 * updates glide them across, and only at the end are their states swapped. Both detect a new click
 * through m_buttonWasDown, which must be overwritten after the click test.
 */
#include "minigames/dials_and_locks/open_safe_game.h"

#include <utility>

#include "core/globals.h"
#include "core/mouse.h"
#include "core/profile_settings.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "gui/base_gui.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"

namespace {

constexpr float kDialEffectSeconds = 2.0f;
constexpr float kExchangeSpeed = 1.0f;  // x 333 pixels per second

}  // namespace

bool COpenSafeGame::Init() {
    AttachPendingResources();
    CFieldMiniGame::Init();
    return true;
}

bool COpenSafeGame::LoadDescription(const char* path) {
    const bool loaded = CTemplateMiniGame::LoadDescription(path);
    // The states are reset whether or not the load succeeded; the result is only passed on.
    for (TSpriteStates& cell : Cells()) {
        cell.current_state = cell.first_state;
    }
    return loaded;
}

bool COpenSafeGame::IsSolved() {
    // With no cells at all, this answers solved.
    for (const TSpriteStates& cell : Cells()) {
        if (cell.current_state != cell.need_state) {
            return false;
        }
    }
    return true;
}

void COpenSafeGame::TurnClickedDial(bool pressed) {
    float x = 0.0f;
    float y = 0.0f;
    GetMousePos(&x, &y);
    TSpriteStates* cell = PickCell(hgeVector(x, y), nullptr);
    // The null test comes first because the later conditions read the cell. A dial with
    // accept_good_state set is locked once it shows its wanted state; others can be turned past
    // it.
    if (cell == nullptr || m_fieldSolved || !pressed || m_buttonWasDown || !IsCellActive(cell) ||
        (cell->accept_good_state && cell->current_state == cell->need_state)) {
        return;
    }
    const int names = static_cast<int>(cell->States.size());
    // Compared before the step: a saved index may be the largest int.
    cell->current_state = cell->current_state >= names - 1 ? 0 : cell->current_state + 1;
    const bool good = cell->current_state == cell->need_state;
    const std::string& sound = good ? cell->user_sound2 : cell->user_sound1;
    if (!sound.empty()) {
        g_soundManager.PlaySoundByName(sound, false, SoundVolume(), 1);
    }
    if (good && !cell->particle_fx.empty()) {
        // The emitter is created the first time the dial comes right, and its handle is kept for
        // later times. A handle of -1 means there is none, and a failed creation is tried again
        // next time.
        if (cell->particle_handle == -1) {
            cell->particle_handle = g_particleManager.CreateEmitter(cell->particle_fx.c_str(), nullptr, nullptr);
        }
        if (cell->particle_handle != -1) {
            g_particleManager.Start(cell->particle_handle);
        }
        cell->effect_timer = kDialEffectSeconds;
    }
}

void COpenSafeGame::UpdateDialEffects(float dt) {
    for (TSpriteStates& cell : Cells()) {
        if (cell.particle_handle == -1) {
            continue;
        }
        g_particleManager.Update(dt, cell.particle_handle);
        // The emitter is placed in screen coordinates, so the field's origin is added to the
        // cell's position and the effect's offset.
        const hgeVector at = m_puzzleDesc.field_data.position + cell.position + cell.particle_fx_delta;
        const float position[] = {at.x, at.y};
        g_particleManager.MoveTo(cell.particle_handle, position, false);
        cell.effect_timer -= dt;
        if (cell.effect_timer < 0.0f) {
            g_particleManager.Stop(cell.particle_handle, false);
        }
    }
}

void COpenSafeGame::Update(float dt) {
    const bool pressed = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // This compares the button with its state in the previous update, so it has to run before
    // m_buttonWasDown is stored; a held button then turns a dial only once.
    TurnClickedDial(pressed);
    UpdateDialEffects(dt);
    if (m_fieldSolved && m_checkButton != nullptr) {
        m_checkButton->SetVisible(false);
        m_checkButton->SetEnabled(false);
    }
    m_buttonWasDown = pressed;
    CTemplateMiniGame::Update(dt);
}

void COpenSafeGame::RenderBackground() {
    // The effects are drawn after the cells so that they appear on top, faded with the window's
    // alpha.
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
    const int alpha = static_cast<int>(g_subGameWindowAlpha);
    for (const TSpriteStates& cell : Cells()) {
        if (cell.particle_handle != -1) {
            g_particleManager.Render(cell.particle_handle, &alpha, false, nullptr, nullptr);
        }
    }
}

void COpenDoorGame::OnCellAction(int index) {
    if (index < 0 || static_cast<size_t>(index) >= Cells().size()) {
        return;
    }
    TSpriteStates* cell = &Cells()[static_cast<size_t>(index)];
    // While two tiles glide, an action on a cell only resets its display and leaves the selection
    // and the pair alone, since StepExchange still needs them.
    if (Exchanging()) {
        const bool fading = cell->alpha != cell->target_alpha;
        if (cell->display_mode == 3 || (cell->display_mode != 5 && fading)) {
            return;
        }
        if (cell->display_mode != 0) {
            cell->previous_display_mode = cell->display_mode;
        }
        cell->display_mode = 0;
        cell->alpha = 0.0f;
        return;
    }
    cell->display_mode = 5;
    // There are three cases: the selected tile again clears the selection, a different tile starts
    // an exchange, and with nothing selected the tile becomes the selection.
    if (cell == m_selectedCell) {
        cell->previous_display_mode = 5;
        cell->alpha = 0.0f;
        cell->display_mode = 0;
        m_selectedCell = nullptr;
    } else if (m_selectedCell != nullptr) {
        // Setting both pointers is what makes Exchanging true. The start positions are kept
        // because each is the other tile's goal and also the place its own tile returns to.
        m_firstCell = m_selectedCell;
        m_secondCell = cell;
        m_firstStart = m_firstCell->position;
        m_secondStart = m_secondCell->position;
    } else {
        m_selectedCell = cell;
    }
}

void COpenDoorGame::StepExchange() {
    // Both results are stored before the test, so the second tile moves even while the first is
    // still under way.
    const bool firstMoving = ApproachPoint(&m_firstCell->position, &m_secondStart, kExchangeSpeed);
    const bool secondMoving = ApproachPoint(&m_secondCell->position, &m_firstStart, kExchangeSpeed);
    if (firstMoving || secondMoving) {
        return;
    }
    // Cells keep their places and wanted states; only the pictures change hands. A at x 100 with
    // state 2 and B at x 300 with state 5 glide across in about 0.6 seconds, then jump back with
    // states 5 and 2, so the view does not change.
    std::swap(m_secondCell->current_state, m_firstCell->current_state);
    m_firstCell->display_mode = m_secondCell->display_mode = 0;
    m_firstCell->position = m_firstStart;
    m_secondCell->position = m_secondStart;
    m_selectedCell = m_firstCell = m_secondCell = nullptr;
}

// The press machine puts a selected tile back on any click but leaves the selection, so a
// click on the selected tile itself is taken here as the deselection it shows.
void COpenDoorGame::DeselectOnClick() {
    const bool pressed = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    if (!Exchanging() && m_selectedCell != nullptr && pressed && !m_buttonWasDown &&
        HitTestCell(m_selectedCell, nullptr, nullptr, false)) {
        // The cell's index is recovered from its address, which works because the selection points
        // into the cell array.
        OnCellAction(static_cast<int>(m_selectedCell - Cells().data()));
    }
    m_buttonWasDown = pressed;
}

void COpenDoorGame::Update(float dt) {
    if (Exchanging()) {
        StepExchange();
    }
    DeselectOnClick();
    // The template's update is called directly, skipping the safe's, which would turn the clicked
    // tile to its next state.
    CTemplateMiniGame::Update(dt);
}
