/*
 * A state machine shows an order of cells, then compares the player's presses with it. It goes
 * from the pause to the demonstration and on to the player's turn; a wrong entry or a further
 * phrase leads through a flash back to the demonstration, and the last phrase may lead to a replay
 * of everything. Demonstrated presses come back through the same handler as real ones, so a set of
 * pending cells tells them apart. The target, the input and the step index are shared by all
 * phases and must be reset when one is entered.
 */
#include "minigames/press_games/press_buttons_game.h"

#include <algorithm>

#include "core/globals.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "minigames/framework/int_lists.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"

namespace {

constexpr int kButtonPressed = 2;
constexpr int kButtonLocked = 3;
// The mask takes about 0.51 seconds each way, so a whole flash lasts about one second.
constexpr float kFlashSpeed = 500.0f;  // mask alpha per second
constexpr float kButtonEffectSeconds = 2.0f;
constexpr float kReplayStep = 0.1f;

}  // namespace

bool CPressButtonsGame::Init() {
    AttachPendingResources();
    CFieldMiniGame::Init();
    if (m_wordsDesc.super_light) {
        for (TSpriteStates& cell : Cells()) {
            // The option only adds highlights; a cell that already has one keeps it.
            cell.highlight = cell.highlight || cell.mutex < kButtonLimit;
        }
    }
    return true;
}

bool CPressButtonsGame::LoadDescription(const char* path) {
    const bool loaded = CTemplateMiniGame::LoadDescription(path);
    m_phraseIndex = 0;
    // The phrase list takes precedence; the single text is used only when the list is empty.
    LoadSequence(m_wordsDesc.words_array.empty() ? m_wordsDesc.words : m_wordsDesc.words_array.front(), true);
    m_state = kPause;
    m_stepIndex = 0;
    // Without a demonstration the pause is zero, but the states are still passed through: one
    // update leaves the pause and the next gives the player the turn.
    m_pauseTimer = m_wordsDesc.type_no_demo ? 0.0f : m_wordsDesc.pause_time;
    return loaded;
}

// Without clearing, the text is added to the target, which is how StartReplay joins the phrases.
// Indices are not checked against the cells here; PressDemoCell does that.
void CPressButtonsGame::LoadSequence(const std::string& text, bool clear) {
    if (clear) {
        m_target.clear();
        m_input.clear();
    }
    if (text.empty()) {
        return;
    }
    std::vector<int> indices;
    ParseIntListByWords(text, &indices);
    m_target.insert(m_target.end(), indices.begin(), indices.end());
}

void CPressButtonsGame::Update(float dt) {
    UpdateState(dt);
    CTemplateMiniGame::Update(dt);
}

// At most one change of phase happens per call. The player's turn, the blocked state and the
// finished state have no case, since they wait for something other than time.
void CPressButtonsGame::UpdateState(float dt) {
    m_effectTimer -= dt;
    if (m_effectTimer <= 0.0f) {
        g_particleManager.Stop(m_wordsDesc.user_particle1_handle, false);
        g_particleManager.Stop(m_wordsDesc.user_particle2_handle, false);
    }
    switch (m_state) {
        case kPause:
            m_pauseTimer -= dt;
            if (m_pauseTimer <= 0.0f) {
                m_state = kDemonstrating;
            }
            break;
        case kDemonstrating: UpdateDemonstration(dt); break;
        case kFlash: UpdateFlash(); break;
        case kReplay: UpdateReplay(dt); break;
        default: break;
    }
}

void CPressButtonsGame::UpdateDemonstration(float dt) {
    // The wrong-entry effect plays out before the order is shown again.
    if (g_particleManager.IsPlaying(m_wordsDesc.user_particle1_handle)) {
        return;
    }
    if (m_wordsDesc.type_no_demo) {
        m_state = kPlayerTurn;
        return;
    }
    // The wait also follows the last press: three cells with a step of 0.5 seconds are pressed at
    // about 0, 0.5 and 1.0, and the turn passes at 1.5.
    m_stepTimer -= dt;
    if (m_stepTimer > 0.0f) {
        return;
    }
    if (m_stepIndex < static_cast<int>(m_target.size())) {
        m_stepTimer = m_wordsDesc.wait_demo_step;
        PressDemoCell(m_stepIndex++);
    } else {
        m_state = kPlayerTurn;
        m_stepIndex = 0;
    }
}

void CPressButtonsGame::UpdateFlash() {
    if (m_wordsDesc.type_no_demo) {
        m_state = kPlayerTurn;
        return;
    }
    // Phase 0 raises the mask to full and phase 1 lowers it to nothing; only then does the
    // demonstration begin.
    const float target = m_flashPhase == 0 ? 255.0f : 0.0f;
    if (ApproachValue(&m_maskAlpha, target, kFlashSpeed)) {
        return;
    }
    if (m_flashPhase == 0) {
        m_flashPhase = 1;
    } else {
        m_flashPhase = 0;
        m_state = kDemonstrating;
    }
}

void CPressButtonsGame::UpdateReplay(float dt) {
    m_stepTimer -= dt;
    if (m_stepTimer > 0.0f) {
        return;
    }
    if (m_stepIndex < static_cast<int>(m_target.size())) {
        m_stepTimer = kReplayStep;
        PressDemoCell(m_stepIndex++);
        return;
    }
    // This state counts as solved by itself, as the player's input is empty after a replay. The
    // effect is played here because OnSequenceSolved skips it when a replay follows.
    m_state = kDone;
    m_stepIndex = 0;
    PlayEffect(m_wordsDesc.user_particle2_handle);
}

void CPressButtonsGame::PlayEffect(int handle) {
    g_particleManager.Stop(m_wordsDesc.user_particle1_handle, true);
    g_particleManager.Stop(m_wordsDesc.user_particle2_handle, true);
    g_particleManager.Start(handle);
    m_effectTimer = kButtonEffectSeconds;
}

void CPressButtonsGame::PressDemoCell(int step) {
    if (step < 0 || step >= static_cast<int>(m_target.size())) {
        return;
    }
    const int index = m_target[static_cast<size_t>(step)];
    if (index < 0 || index >= static_cast<int>(Cells().size())) {
        return;
    }
    TSpriteStates& cell = Cells()[static_cast<size_t>(index)];
    PlayCellSound(cell.press_sound);
    if (cell.display_mode != kButtonLocked) {
        // A cell that is still pressed keeps its earlier previous mode; storing it again would
        // record the pressed look as the one before.
        if (cell.display_mode != kButtonPressed) {
            cell.previous_display_mode = cell.display_mode;
        }
        cell.display_mode = kButtonPressed;
        cell.alpha = 0.0f;
    }
    cell.press_timer = m_wordsDesc.wait_press_demo;
    // The cell's press will be reported to OnCellAction, which takes it off this set instead of
    // counting it as the player's entry.
    m_demoPending.insert(index);
}

void CPressButtonsGame::Restart() {
    m_input.clear();
    m_state = kDemonstrating;
    ForgetReleasedDemoPresses();
}

// Cells that are still pressed stay in the set, because their report is yet to come and would
// otherwise count as an entry. The indices need no check, as PressDemoCell tests them before
// inserting.
void CPressButtonsGame::ForgetReleasedDemoPresses() {
    std::erase_if(m_demoPending, [this](int index) {
        return Cells()[static_cast<size_t>(index)].display_mode != kButtonPressed;
    });
}

bool CPressButtonsGame::SequenceMatches() const {
    // An empty order asks for nothing, so it is entered before any press.
    return m_input.size() >= m_target.size() && std::equal(m_target.begin(), m_target.end(), m_input.begin());
}

// The field's flag is only ever raised here; OnSequenceSolved takes it back when a phrase or a
// replay is still to come.
bool CPressButtonsGame::IsSolved() {
    const bool solved = m_state == kDone || SequenceMatches();
    if (solved) {
        m_fieldSolved = true;
    }
    return solved;
}

bool CPressButtonsGame::IsCellActive(TSpriteStates* cell) {
    return cell->mutex < kButtonLimit && m_state == kPlayerTurn;
}

void CPressButtonsGame::OnCellAction(int index) {
    if (m_demoPending.erase(index) != 0) {
        return;
    }
    m_input.push_back(index);
    bool wrong = false;
    // An input that is too long loses its oldest entry. In a game without demonstration, where
    // mistakes do not clear it, a target of 1, 2, 3 is thus met by 5, 1, 2, 3.
    if (m_input.size() > m_target.size()) {
        m_input.erase(m_input.begin());
    } else if (m_input.size() < m_target.size() && m_input.back() != m_target[m_input.size() - 1]) {
        wrong = true;
    }
    // The check must come before OnSequenceSolved, which relies on the flag raised by it. An input
    // of full length that does not match is treated as wrong below.
    if (IsSolved()) {
        OnSequenceSolved();
    } else if ((wrong || m_input.size() == m_target.size()) && !m_wordsDesc.type_no_demo) {
        OnWrongSequence();
    }
}

bool CPressButtonsGame::ReplayWanted() const {
    return !m_wordsDesc.int_vec_array.empty() && m_wordsDesc.int_vec_array.front().bool_value;
}

void CPressButtonsGame::OnSequenceSolved() {
    ++m_phraseIndex;
    // With three phrases, the first two successes load the next one and the third falls through to
    // the ending.
    if (static_cast<int>(m_wordsDesc.words_array.size()) > m_phraseIndex) {
        m_fieldSolved = false;
        LoadSequence(m_wordsDesc.words_array[static_cast<size_t>(m_phraseIndex)], true);
        m_state = kFlash;
        m_flashPhase = 0;
        m_stepIndex = 0;
        return;
    }
    if (ReplayWanted()) {
        StartReplay();
        // The flag stays down during the replay; the solved check raises it again once the replay
        // has ended.
        m_fieldSolved = false;
    }
    if (m_fieldSolved) {
        PlayEffect(m_wordsDesc.user_particle2_handle);
    }
}

void CPressButtonsGame::StartReplay() {
    if (m_state == kReplay) {
        return;
    }
    // The input is emptied with the target, so the joined order is not taken as already entered.
    m_target.clear();
    m_input.clear();
    for (const std::string& phrase : m_wordsDesc.words_array) {
        LoadSequence(phrase, false);
    }
    m_stepTimer = m_wordsDesc.wait_demo_step;
    m_phraseIndex = 0;
    m_stepIndex = 0;
    m_state = kReplay;
}

void CPressButtonsGame::OnWrongSequence() {
    m_input.clear();
    m_state = kFlash;
    m_flashPhase = 0;
    m_stepIndex = 0;
    // The effect has two seconds before it is stopped, and the flash takes about one, so the
    // demonstration may still have to wait for it.
    PlayEffect(m_wordsDesc.user_particle1_handle);
    m_phraseIndex = 0;
    // A mistake in a later phrase sends the player back to the first. With the single text there
    // is nothing to reload, and the target stays as it is.
    if (!m_wordsDesc.words_array.empty()) {
        LoadSequence(m_wordsDesc.words_array.front(), true);
    }
}

void CPressButtonsGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
    // A derived game that draws its own effects returns false from HasParticles to keep these two
    // from being drawn.
    if (!HasParticles()) {
        return;
    }
    for (int handle : {m_wordsDesc.user_particle1_handle, m_wordsDesc.user_particle2_handle}) {
        RenderFieldEffect(handle, true);
    }
}
