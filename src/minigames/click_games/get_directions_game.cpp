/*
 * Shows a route step by step, then has the player click it from memory. StartStage collects the
 * steps and signs of one stage and requests a demonstration; Update then drives it through
 * PrepareDemonstration, LightRoute, a hold until a new press, FadeRoute and ResumeInput, which
 * opens the input. OnCellAction compares each click with the step at m_step: a right one goes on
 * to OnRightClick, a wrong one requests the demonstration again, after which the walk resumes at
 * m_checkpoint. m_levels and m_delays run parallel to m_route and must keep its length.
 */
#include "minigames/click_games/get_directions_game.h"

#include <algorithm>

#include "core/globals.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "minigames/framework/int_lists.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/approach.h"

namespace {

enum RouteRole { kRoute = 1, kSign = 2, kIndicator3 = 3, kIndicator4 = 4, kFrame = 667 };
// kDirectionReset is the look of a lit step, whether walked by the player or shown in the
// demonstration; the walked steps are recognised by it.
enum DirectionPressState { kDirectionIdle = 0, kDirectionReset = 5 };

constexpr float kDim = 128.0f;
constexpr float kLit = 255.0f;
constexpr float kCellLevelSpeed = 2000.0f;
constexpr float kDemoSpeed = 680.0f;
constexpr float kStepPause = 0.04f;

bool IsCheckpoint(const TSpriteStates* sign) {
    return sign != nullptr && !sign->int_vec_array.empty() && sign->int_vec_array.front().bool_value;
}

void Show(TSpriteStates* cell, bool visible) {
    cell->input_enabled = visible;
}

// The alpha jumps to the level at once, while the target is only stored for the cell's own fade.
void SetLook(TSpriteStates* cell, int state, float level, float target) {
    cell->previous_display_mode = kDirectionIdle;
    cell->display_mode = state;
    cell->alpha = level;
    cell->target_alpha = target;
}

}  // namespace

bool CGetDirectionsGame::Init() {
    CFindWords::Init();
    CFieldMiniGame::Init();
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == kSign) {
            Show(&cell, false);
        }
    }
    static_cast<void>(FindCellByMutex(kFrame, &m_frame));
    // This list spans the route cells of all stages, unlike m_route, which holds the current stage
    // only.
    static_cast<void>(CollectCellsByMutex(kRoute, &m_routeCells));
    for (TSpriteStates* cell : m_routeCells) {
        cell->hit_over_sprite = true;
        cell->own_fade_speed = true;
        cell->fade_speed = kCellLevelSpeed;
        cell->target_alpha = kDim;
        cell->near_hit = true;
    }
    m_stageCount = StageCount();
    // StartStage leaves m_stage and m_checkpoint alone, so values read by Deserialize before this
    // call decide where the game opens.
    StartStage();
    return true;
}

void CGetDirectionsGame::StartStage() {
    m_step = 0;
    m_indicator3 = m_indicator4 = nullptr;
    m_route.clear();
    m_signs.clear();
    for (TSpriteStates& cell : Cells()) {
        const bool ofStage = cell.second_mutex == m_stage;
        TSpriteStates** indicator = cell.mutex == kIndicator3 ? &m_indicator3
                                    : cell.mutex == kIndicator4 ? &m_indicator4
                                                                : nullptr;
        if (indicator != nullptr) {
            cell.manual_render = true;
            // Only the first indicator of each kind in the stage is used; further ones, and those
            // of other stages, are hidden.
            const bool chosen = ofStage && *indicator == nullptr;
            *indicator = chosen ? &cell : *indicator;
            Show(&cell, chosen);
        } else if (cell.mutex == kRoute || cell.mutex == kSign) {
            cell.manual_render = true;
            Show(&cell, cell.mutex == kRoute && ofStage);
            if (ofStage) {
                (cell.mutex == kRoute ? m_route : m_signs).push_back(&cell);
            }
        }
    }
    // third_mutex is the place in the route. The stable sort leaves cells with equal numbers in
    // cell order.
    const auto byOrder = [](const TSpriteStates* a, const TSpriteStates* b) { return a->third_mutex < b->third_mutex; };
    std::ranges::stable_sort(m_route, byOrder);
    std::ranges::stable_sort(m_signs, byOrder);
    // The demonstration indexes both lists by step without a check, so they must be sized anew
    // whenever m_route is rebuilt.
    m_delays.assign(m_route.size(), 0.0f);
    m_levels.assign(m_route.size(), 0.0f);
    m_mode = kDemoRequested;
    for (TSpriteStates* sign : m_signs) {
        Show(sign, true);
    }
}

// The stage and the checkpoint are kept, so this goes back to the start of the current stage's
// demonstration and not to the first stage. StartStage replaces the mode set here.
void CGetDirectionsGame::Restart() {
    m_mode = kInput;
    StartStage();
}

// Only how many numbers the list holds matters here, not their values.
int CGetDirectionsGame::StageCount() const {
    std::vector<int> stages;
    ParseIntList(m_wordsDesc.words, &stages);
    return static_cast<int>(stages.size());
}

// Counts in Cells() and not in m_route, because Deserialize asks about a stage whose route may not
// have been collected.
int CGetDirectionsGame::RouteLength(int stage) {
    return static_cast<int>(std::ranges::count_if(
        Cells(), [stage](const TSpriteStates& cell) { return cell.mutex == kRoute && cell.second_mutex == stage; }));
}

// A sign belongs to the step with the same third_mutex in the current stage. A step may have none,
// so callers test for null.
TSpriteStates* CGetDirectionsGame::SignOf(const TSpriteStates* step) {
    const auto sign = std::ranges::find(m_signs, step->third_mutex, &TSpriteStates::third_mutex);
    return sign != m_signs.end() ? *sign : nullptr;
}

bool CGetDirectionsGame::IsCellActive(TSpriteStates* cell) {
    if (cell == nullptr) {
        return false;
    }
    if (cell->mutex == kSign) {
        return true;
    }
    // The step last walked lies under the pointer: it must not take the click meant for the
    // next one.
    const hgeVector mouse = MousePosition();
    // Goes back from the current step to the nearest lit one and looks at that one only. With
    // m_step 3 and step 2 lit, a pointer over step 2 makes the route cells inactive, whichever
    // cell was asked about. An empty route starts at -1 and skips the loop.
    for (int i = std::min(m_step, static_cast<int>(m_route.size()) - 1); i >= 0; --i) {
        if (m_route[static_cast<size_t>(i)]->display_mode == kDirectionReset) {
            if (HitTestCellNear(mouse, m_route[static_cast<size_t>(i)])) {
                return false;
            }
            break;
        }
    }
    return cell->mutex == kRoute;
}

bool CGetDirectionsGame::CellSetsCursor(TSpriteStates* cell) {
    return m_mode == kInput && IsCellActive(cell) && cell->display_mode != kDirectionReset && cell->mutex != kSign;
}

// Signs count as active in IsCellActive so that the scan reaches this test and ends at them; a
// click on one is then ignored in OnCellAction.
bool CGetDirectionsGame::StopCellScan(TSpriteStates* cell) {
    return cell != nullptr && cell->mutex == kSign;
}

// A route cell left in some passing look goes dark at once, while lit steps keep their light.
void CGetDirectionsGame::OnCellScanStopped() {
    for (TSpriteStates* cell : m_routeCells) {
        if (cell->display_mode != kDirectionIdle && cell->display_mode != kDirectionReset) {
            cell->display_mode = kDirectionIdle;
            cell->alpha = 0.0f;
        }
    }
}

void CGetDirectionsGame::OnCellAction(int index) {
    if (m_mode != kInput || index < 0 || static_cast<size_t>(index) >= Cells().size()) {
        return;
    }
    TSpriteStates* clicked = &Cells()[static_cast<size_t>(index)];
    if (clicked->mutex == kSign) {
        return;
    }
    SetLook(clicked, kDirectionReset, kLit, kLit);
    PlayCellSound(m_wordsDesc.user_sound1);
    // A stage without a route, or one walked to its end, expects nothing more.
    TSpriteStates* expected =
        m_step >= 0 && static_cast<size_t>(m_step) < m_route.size() ? m_route[static_cast<size_t>(m_step)] : nullptr;
    // Route cells can overlap, so the press point decides as well: if it touches the expected
    // step, the click counts for it even when another cell was reported.
    const bool pressedOnExpected = expected != nullptr && HitTestCellNear(m_lastPressPoint, expected);
    if (pressedOnExpected) {
        // The order matters when both are the same cell: it is darkened first and then lit, and
        // the other way round would leave the right step dark.
        SetLook(clicked, kDirectionIdle, 0.0f, kDim);
        SetLook(expected, kDirectionReset, kLit, kLit);
    }
    if (expected != nullptr && (clicked == expected || pressedOnExpected)) {
        OnRightClick(expected);
    } else {
        // m_step stays as it is for now, because PrepareDemonstration uses it to light the walked
        // steps at once; ResumeInput moves it back afterwards.
        m_mode = kDemoRequested;
        for (TSpriteStates* sign : m_signs) {
            Show(sign, true);
        }
    }
    PlayCellSound(m_wordsDesc.user_sound1);
}

void CGetDirectionsGame::OnRightClick(const TSpriteStates* expected) {
    TSpriteStates* sign = SignOf(expected);
    if (sign != nullptr) {
        Show(sign, true);
        if (IsCheckpoint(sign)) {
            // The checkpoint is a count of steps kept, not an index: a checkpoint sign on step 2
            // gives 3, so steps 0 to 2 stay walked after a mistake.
            m_checkpoint = m_step + 1;
        }
    }
    ++m_step;
    if (static_cast<size_t>(m_step) < m_route.size()) {
        return;
    }
    ++m_stage;
    if (m_stage < m_stageCount) {
        // StartStage does not clear the checkpoint, so without this the new stage would begin with
        // steps already given away.
        m_checkpoint = 0;
        for (TSpriteStates* stageSign : m_signs) {
            Show(stageSign, false);
        }
        StartStage();
    } else {
        m_solved = true;
    }
}

void CGetDirectionsGame::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    if (m_mode == kDemoRequested) {
        PrepareDemonstration();
    } else if (m_mode == kDemoRunning && !m_firstHalfDone) {
        LightRoute(dt);
    } else if (m_mode == kDemoRunning) {
        // Only a press that begins now ends the hold; a button still down from the wrong click
        // does not.
        FadeRoute(down && !m_leftWasDown, dt);
    }
    m_leftWasDown = down;
}

// The walked steps light at once, the others one after another, kStepPause apart beyond
// the checkpoint.
void CGetDirectionsGame::PrepareDemonstration() {
    // With five steps and both m_step and the checkpoint 0, the delays come out as 0, 0, 0.04,
    // 0.08 and 0.12.
    float delay = 0.0f;
    for (size_t i = 0; i < m_route.size(); ++i) {
        const bool walked = static_cast<int>(i) < m_step;
        m_levels[i] = walked ? kLit : 0.0f;
        m_delays[i] = walked ? 0.0f : delay;
        if (m_checkpoint < static_cast<int>(i)) {
            delay += kStepPause;
        }
    }
    for (TSpriteStates* cell : m_route) {
        // During the demonstration m_levels does the dimming through the scene's alpha, so the
        // cells' own alpha aims at full.
        cell->target_alpha = kLit;
    }
    m_mode = kDemoRunning;
    m_firstHalfDone = false;
}

void CGetDirectionsGame::LightRoute(float dt) {
    bool lit = true;
    for (size_t i = 0; i < m_route.size(); ++i) {
        m_route[i]->display_mode = kDirectionReset;
        m_delays[i] -= dt;
        if (m_delays[i] <= 0.0f) {
            ApproachValue(&m_levels[i], kLit, kDemoSpeed);
        }
        // The exact comparison needs ApproachValue to stop right on kLit. An empty route counts as
        // lit at once.
        lit = lit && m_levels[i] == kLit && m_delays[i] <= 0.0f;
    }
    if (!lit) {
        return;
    }
    m_firstHalfDone = true;
    m_holding = true;
    // The fade runs from the last step back to the checkpoint.
    float delay = 0.0f;
    // With five steps and checkpoint 2, step 4 fades first, step 3 after 0.04 and step 2 after
    // 0.08. The kept steps 0 and 1 are not touched by FadeRoute, which begins at the checkpoint.
    for (size_t i = m_route.size(); i-- > 0;) {
        m_levels[i] = kLit;
        const bool kept = static_cast<int>(i) < m_checkpoint;
        m_delays[i] = kept ? 0.0f : delay;
        if (static_cast<int>(i) > m_checkpoint) {
            delay += kStepPause;
        }
    }
}

void CGetDirectionsGame::FadeRoute(bool newClick, float dt) {
    if (newClick) {
        m_holding = false;
    }
    if (m_holding) {
        return;
    }
    bool faded = true;
    for (size_t i = static_cast<size_t>(std::max(m_checkpoint, 0)); i < m_route.size(); ++i) {
        m_route[i]->display_mode = kDirectionReset;
        m_delays[i] -= dt;
        if (m_delays[i] <= 0.0f) {
            ApproachValue(&m_levels[i], 0.0f, kDemoSpeed);
        }
        faded = faded && m_levels[i] == 0.0f;
    }
    if (faded) {
        ResumeInput();
    }
}

void CGetDirectionsGame::ResumeInput() {
    m_mode = kInput;
    for (TSpriteStates* cell : m_routeCells) {
        cell->target_alpha = kDim;
    }
    // The whole stage is darkened and its signs hidden before the kept steps are lit again below;
    // in the other order the kept steps would be lost.
    for (TSpriteStates* cell : m_route) {
        SetLook(cell, kDirectionIdle, 0.0f, kDim);
        Show(cell, true);
    }
    for (TSpriteStates* sign : m_signs) {
        Show(sign, false);
    }
    const size_t kept = std::min(static_cast<size_t>(std::max(m_checkpoint, 0)), m_route.size());
    for (size_t i = 0; i < kept; ++i) {
        // The loop above has just set this alpha to 0, so the kept steps fade in from dark.
        SetLook(m_route[i], kDirectionReset, m_route[i]->alpha, kLit);
        if (TSpriteStates* sign = SignOf(m_route[i]); sign != nullptr) {
            Show(sign, true);
        }
    }
    // Steps walked past the checkpoint are lost: after a mistake at step 6 with checkpoint 4 the
    // player goes on from step 4.
    m_step = m_checkpoint;
}

void CGetDirectionsGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
    if (m_mode != kInput) {
        RenderDemonstration();
    } else {
        RenderInput();
    }
    for (TSpriteStates* indicator : {m_indicator3, m_indicator4}) {
        if (indicator != nullptr) {
            RenderCellAlways(indicator);
        }
    }
}

void CGetDirectionsGame::RenderDemonstration() {
    const float sceneAlpha = g_subGameWindowAlpha;
    for (size_t i = 0; i < m_route.size(); ++i) {
        // The scene's global alpha is borrowed to dim a single step. The smaller value wins, so a
        // window that is itself fading to 60 does not show a step at 100. It must be put back
        // before the frame is drawn, or the frame would be dimmed too.
        g_subGameWindowAlpha = std::min(sceneAlpha, m_levels[i]);
        RenderCellAlways(m_route[i]);
    }
    g_subGameWindowAlpha = sceneAlpha;
    if (m_frame != nullptr) {
        RenderCellAlways(m_frame);
    }
    for (size_t i = 0; i < m_route.size(); ++i) {
        TSpriteStates* sign = SignOf(m_route[i]);
        if (sign != nullptr) {
            // Checkpoint signs ignore the step's level and stay visible throughout the
            // demonstration.
            g_subGameWindowAlpha = IsCheckpoint(sign) ? sceneAlpha : std::min(sceneAlpha, m_levels[i]);
            RenderCellAlways(sign);
        }
    }
    g_subGameWindowAlpha = sceneAlpha;
}

void CGetDirectionsGame::RenderInput() {
    for (TSpriteStates* cell : m_route) {
        RenderCellAlways(cell);
    }
    if (m_frame != nullptr) {
        RenderCellAlways(m_frame);
    }
    for (TSpriteStates* sign : m_signs) {
        if (IsCheckpoint(sign)) {
            // ResumeInput hides the signs, so checkpoint signs are switched on again here and can
            // be seen before the player reaches them.
            Show(sign, true);
        }
        RenderCellAlways(sign);
    }
}

std::string CGetDirectionsGame::Serialize() {
    TSerializeIntArray record;
    // Deserialize reads these by position, so the order is part of the save format.
    record.int_array = {m_stage, m_checkpoint, m_step};
    return WriteSaveRecordWith(record, WriteSerializeIntArray);
}

bool CGetDirectionsGame::Deserialize(const std::string& text) {
    TSerializeIntArray record;
    if (!ReadSaveRecordWith(text, &record, ReadSerializeIntArray)) {
        return false;
    }
    // Values past the three are ignored; fewer cannot say where the walk stands.
    if (record.int_array.size() < 3) {
        LogRefusedSave("it does not hold stage, checkpoint and step", std::to_string(record.int_array.size()).c_str());
        return false;
    }
    const int stage = record.int_array[0];
    const int checkpoint = record.int_array[1];
    const int step = record.int_array[2];
    // A route of 6 steps accepts steps 0 to 5, since walking the last one moves on to the next
    // stage. The lower limit of 1 lets step 0 pass for a stage without a route.
    const bool fits = stage >= 0 && stage < StageCount() && step >= 0 && step < std::max(1, RouteLength(stage)) &&
                      checkpoint >= 0 && checkpoint <= step;
    if (!fits) {
        LogRefusedSave("the route has no such step", text.c_str());
        return false;
    }
    // The members change only after every check has passed, so a refused save leaves the current
    // walk as it was.
    m_stage = stage;
    m_checkpoint = checkpoint;
    m_step = step;
    return true;
}
