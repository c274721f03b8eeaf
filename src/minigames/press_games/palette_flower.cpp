/*
 * Each stage is turned into a press sequence: the cells whose number equals the stage become the
 * target, and presses are matched against it in order. Completing the target raises the stage and
 * rebuilds the looks and the target, until a stage without cells is reached. The solved query
 * itself makes that step, so it changes state and its place within a press matters. Loading a save
 * sets the stage before Init, which then leaves the restored looks alone.
 */
#include "minigames/press_games/palette_flower.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "data/records/minigame_save.h"
#include "gui/gui_manager.h"
#include "gui/palette.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/particle_manager.h"

namespace {

constexpr int kFlowerIdle = 0;
constexpr int kFlowerPressed = 2;
// The press game's demonstration leaves this display mode unchanged, so a painted part keeps its
// look when it is shown.
constexpr int kPainted = 3;
constexpr float kFlowerEffectSeconds = 2.0f;
// A part of a later stage shows its press picture without being pressed: held so, the press
// machine never releases it and never reports a press of it.
constexpr float kHeld = std::numeric_limits<float>::infinity();

}  // namespace

bool CPaletteFlower::Init() {
    CPressButtonsGame::Init();
    // A restored picture already has its stage; building it again would show its painted parts as
    // unpainted.
    if (!m_restored) {
        BuildStage(-1);
    }
    return true;
}

void CPaletteFlower::Restart() {
    // The base empties the input, which BuildStage does not do; old presses would otherwise count
    // towards the rebuilt target.
    CPressButtonsGame::Restart();
    BuildStage(-1);
}

// The press timer is set each time, but the previous mode and the alpha change only with a new
// look, so asking for the look a cell already has starts nothing over.
void CPaletteFlower::SetLook(TSpriteStates* cell, int pressState) {
    cell->press_timer = pressState == kFlowerPressed ? kHeld : 0.0f;
    if (cell->display_mode != pressState) {
        cell->previous_display_mode = cell->display_mode;
        cell->display_mode = pressState;
        cell->alpha = 0.0f;
    }
}

void CPaletteFlower::ShowPainted(TSpriteStates* cell) {
    SetLook(cell, cell->mutex <= m_stage ? kPainted : kFlowerPressed);
}

// With cell numbers 0, 1, 1, 2 and stage 1, the target becomes cells 1 and 2, cell 0 shows painted
// and cell 3 pressed. Excluding cell 2 leaves only cell 1 in the target.
void CPaletteFlower::BuildStage(int excluded) {
    m_target.clear();
    for (size_t j = 0; j < Cells().size(); ++j) {
        TSpriteStates& cell = Cells()[j];
        if (static_cast<int>(j) == excluded) {
            continue;
        }
        if (cell.mutex == m_stage) {
            SetLook(&cell, kFlowerIdle);
            m_target.push_back(static_cast<int>(j));
        } else {
            SetLook(&cell, cell.mutex < m_stage ? kPainted : kFlowerPressed);
        }
    }
}

// The palette is looked up at each call, so no pointer to it is kept; if it is missing or of
// another type, no part reacts.
bool CPaletteFlower::CanHoverCell(TSpriteStates* cell) {
    const auto* palette = dynamic_cast<CXPalette*>(g_guiManager.FindGui(kHiddenObjectLayer, "main_palette"));
    if (palette == nullptr) {
        return false;
    }
    std::pair<int, int> selection{-1, -1};
    palette->GetSelection(selection);
    return selection == std::pair{cell->brush, cell->paint};
}

// Both effects are stopped first so that they do not overlap. The timer is the one that the press
// game counts down before stopping them.
void CPaletteFlower::RestartEffect(int handle) {
    g_particleManager.Stop(m_wordsDesc.user_particle1_handle, true);
    g_particleManager.Stop(m_wordsDesc.user_particle2_handle, true);
    g_particleManager.Start(handle);
    m_effectTimer = kFlowerEffectSeconds;
}

void CPaletteFlower::OnCellAction(int index) {
    if (index < 0 || index >= static_cast<int>(Cells().size())) {
        return;
    }
    m_input.push_back(index);
    // On a finished picture the target is empty, so the new press is dropped again at once.
    if (m_input.size() > m_target.size()) {
        m_input.erase(m_input.begin());
    }
    // This must be asked once per press: on success it has already emptied the input and built the
    // next stage, so the painting below is skipped.
    if (IsSolved()) {
        RestartEffect(m_wordsDesc.user_particle2_handle);
    } else if (m_input.size() == m_target.size() && !m_wordsDesc.type_no_demo) {
        m_input.clear();
        m_state = kFlash;
        m_flashPhase = 0;
        m_stepIndex = 0;
        RestartEffect(m_wordsDesc.user_particle1_handle);
    }
    TSpriteStates* part = &Cells()[static_cast<size_t>(index)];
    if (!m_input.empty()) {
        ShowPainted(part);
        const size_t at = m_input.size() - 1;
        // With a target of 1, 2, 3, pressing 2 first keeps 2 painted and leaves 1, 3 as the
        // target. If 3 is then pressed early, 2 goes back to unpainted and the target becomes 1,
        // 2, as only the latest early part is kept.
        if (at < m_target.size() && m_input.back() != m_target[at]) {
            // Painted out of order: it stays painted, the stage's others start again.
            for (TSpriteStates& cell : Cells()) {
                if (cell.mutex == m_stage) {
                    SetLook(&cell, kFlowerIdle);
                }
            }
            ShowPainted(part);
            m_input.clear();
            BuildStage(index);
        }
    }
    PlayCellSound(part->press_sound);
}

bool CPaletteFlower::IsSolved() {
    // The stage past the last one has no parts: the picture is done and stays so. Before
    // the first stage is built the target is empty too, and nothing is done yet.
    if (m_target.empty()) {
        const bool done = m_stage >= FinalStage();
        m_fieldSolved = m_fieldSolved || done;
        return done;
    }
    // The length is tested first because std::equal reads as many inputs as the target has.
    if (m_input.size() < m_target.size() || !std::equal(m_target.begin(), m_target.end(), m_input.begin())) {
        return false;
    }
    // True is returned for each finished stage, but the field's flag stays set only if the next
    // stage has no parts. With stages 0 and 1, finishing 0 returns true with the flag off, and
    // finishing 1 leaves it on.
    ++m_stage;
    m_fieldSolved = true;
    m_input.clear();
    BuildStage(-1);
    if (!m_target.empty()) {
        m_fieldSolved = false;
    }
    return true;
}

std::string CPaletteFlower::Serialize() {
    TSerializePaletteFlower record;
    record.current = m_stage;
    for (size_t j = 0; j < Cells().size(); ++j) {
        // Painted parts of earlier stages are not listed, because the stage number alone restores
        // them.
        if (Cells()[j].mutex == m_stage && Cells()[j].display_mode == kPainted) {
            record.disabled.int_array.push_back(static_cast<int>(j));
        }
    }
    return WriteSaveRecord(record);
}

// Counting stops at the first gap: cell numbers 0, 1, 1, 3 give 2.
int CPaletteFlower::FinalStage() const {
    int stage = 0;
    while (std::any_of(m_wordsDesc.Sprites_Desc_States.begin(), m_wordsDesc.Sprites_Desc_States.end(),
                       [stage](const TSpriteStates& cell) { return cell.mutex == stage; })) {
        ++stage;
    }
    return stage;
}

bool CPaletteFlower::Deserialize(const std::string& text) {
    TSerializePaletteFlower record;
    if (!ReadSaveRecord(text, &record)) {
        return false;
    }
    // A stage past the last is the finished picture, but one below the first has no parts to
    // paint and would never end.
    if (record.current < 0) {
        LogRefusedSave("the stage is below the picture's first", std::to_string(record.current).c_str());
        return false;
    }
    m_stage = record.current;
    m_input.clear();
    // The stage must be built before the saved parts are marked, since building shows all of its
    // parts unpainted.
    BuildStage(-1);
    const int cells = static_cast<int>(Cells().size());
    for (const int index : record.disabled.int_array) {
        if (index < 0 || index >= cells) {
            LogSkippedSaveEntry("a painted cell is not one of the picture's", std::to_string(index).c_str());
            // A bad index costs only its own entry; the rest of the save is still used.
            continue;
        }
        SetLook(&Cells()[static_cast<size_t>(index)], kPainted);
    }
    m_restored = true;
    return true;
}
