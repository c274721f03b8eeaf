// The match-3 frame in its fixed order: the buttons and counters, the board's turn and
// alpha, the cascade, and the move states (idle, swapping, swapping back, removed, falling).
#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/mouse.h"
#include "core/profile_settings.h"
#include "core/text.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "gui/mouse_input.h"
#include "gui/text.h"
#include "hidden_object/hud/hud_controls.h"
#include "minigames/framework/turns.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "services/camera.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"

namespace {

constexpr float kSwapSpeed = 0.7f;
constexpr float kFallSpeedScale = 1.1f;
constexpr float kSlowFallScale = 0.01f;
constexpr float kBoardTurnSpeed = 10.0f;
constexpr float kTurnTolerance = 0.1f;
constexpr float kLeavingBottom = 1000.0f;

void PlaySound(const char* name) {
    g_soundManager.PlaySoundByName(name, false, SoundVolume(), 0);
}

// The hint splash is up and waits for its button (its bubble alone lets play go on).
bool HintSplashWaits() {
    CBaseGui* splash = HudControl("hint_splash");
    const CBaseGui* button = splash != nullptr ? splash->FindChild("button_ok") : nullptr;
    return splash != nullptr && splash->visible && button != nullptr && button->visible;
}

void ShowControl(CBaseGui* control, bool shown, bool enabled) {
    if (control != nullptr) {
        control->SetVisible(shown);
        control->SetEnabled(enabled);
    }
}

}  // namespace

void CMatch3::Update(float dt) {
    CBaseGame::Update(dt);
    if (m_debugSolve) {
        // The developer's solve key wins the board whatever its goal says.
        m_fieldSolved = true;
    }
    ShowGoalWords();
    PruneTiles();
    OverlaysFollowTiles();
    m_edgeTiles.clear();
    g_animationManager.Update(m_arrowSpendAnim, dt);
    UpdateClickCounters();
    if (UpdatePopIn(dt)) {
        return;
    }
    UpdateLevelEnd(dt);
    if (m_restartPhase != kPlaying) {
        UpdateRestart();
        return;
    }
    m_restartSpeed = 1.0f;
    UpdateTutorials(dt);
    UpdateRestartOffer(dt);
    if (UpdateLevelEndExit(dt)) {
        return;
    }
    if (m_clickLimit > 0 && m_currentClicks >= m_clickLimit) {
        m_inputLocked = true;
    }
    UpdateNormalPlay(dt);
}

void CMatch3::UpdateClickCounters() {
    const bool limited = m_clickLimit > 0;
    if (auto* text = dynamic_cast<CText*>(HudControl("clicks_text"))) {
        text->SetText(FormatTextW(L"%d", std::max(0, m_clickLimit - m_currentClicks)));
    }
    ShowControl(HudControl("clicks_text"), limited, limited);
    ShowControl(HudControl("clicks_text2"), limited, limited);
}

// The mouse in the game's world: tiles stand there and are drawn shifted by the camera offset.
void CMatch3::ReadMouse() {
    float x = 0.0f;
    float y = 0.0f;
    GetMousePos(&x, &y);
    m_screenMouse = hgeVector(x, y);
    m_mouse = hgeVector(x + g_camera.offsetX, y - g_camera.offsetY);
    m_buttonDown = KeyHeld(HGEK_LBUTTON);
}

// The bonus items: true when the frame ends here. Shuffled tiles settle first; while an item
// is dragged, and after a tile moved into an empty cell, play goes on only while lines wait
// or tiles move.
bool CMatch3::UpdateItemStep() {
    if (m_shuffleSettling) {
        if (!SettleTiles()) {
            for (auto& [cell, tile] : m_tiles) {
                g_particleManager.Stop(tile->m_moveEmitter, false);
            }
            m_shuffleSettling = false;
        }
        return true;
    }
    ReadMouse();
    m_itemDragged = UseInventoryBonus();
    if ((!m_itemDragged || m_moveState != kIdleState) && !m_movedIntoEmpty) {
        return false;
    }
    if (FindMatches() || SettleTiles()) {
        return false;
    }
    m_movedIntoEmpty = false;
    return true;
}

// The turn buttons, the pairs or the gun, the spawn timer, the board's turn and the prompt.
void CMatch3::UpdateBoardControls(float dt) {
    const bool turnable = m_mode != kGun && !m_noSpawn;
    for (const char* name : {"left_rotate_btn", "right_rotate_btn"}) {
        ShowControl(HudControl(name), turnable, turnable && !m_rotationDisabled);
    }
    if (m_mode == kGun) {
        GunRise();
    } else {
        CheckPairs();
    }
    m_spawnTimer -= dt;
    if (m_spawnTimer <= 0.0f && !m_shotFlying && !m_gunRising) {
        m_gunStrings = 1;
        m_spawnTimer = m_desc.time_spawn_period;
    }
    MoveLeavingTiles();
    UpdateBoardScale();
    if (m_mode == kGun) {
        UpdateGun(dt);
    } else {
        // Enabled while tiles move too, so a hovered button keeps its look; RotateField takes
        // the press only at rest.
        const bool turned = std::abs(m_targetAngle - m_angle) <= kTurnTolerance;
        for (const char* name : {"left_rotate_btn", "right_rotate_btn"}) {
            if (CBaseGui* button = HudControl(name)) {
                button->SetEnabled(turnable && turned && !m_rotationDisabled);
            }
        }
    }
    m_promptWink.Update(dt);
    hgeVector angle(m_angle * 1000.0f, 0.0f);
    const hgeVector target(m_targetAngle * 1000.0f, 0.0f);
    static_cast<void>(ApproachPoint(&angle, &target, kBoardTurnSpeed));
    m_angle = angle.x / 1000.0f;
    UpdatePrompt(dt);
}

void CMatch3::UpdateNormalPlay(float dt) {
    if (UpdateItemStep()) {
        m_buttonWasDown = m_buttonDown;
        return;
    }
    if (HintSplashWaits()) {
        SettleTiles();
        return;
    }
    UpdateBoardControls(dt);
    for (auto& [bonus, handle] : m_bonusAnimations) {
        g_animationManager.Update(handle, dt);
    }
    for (auto& [cell, handle] : m_specialAnimations) {
        g_animationManager.Update(handle, dt);
    }
    for (int handle : {m_trapAnim, m_dividerAnim, m_hintAnim}) {
        g_animationManager.Update(handle, dt);
    }
    UpdateDivider(dt);
    m_buttonDown = KeyHeld(HGEK_LBUTTON);
    // In stretch mode a line waits while the button is held: a press may become a pull.
    const bool linesGo = m_mode == kClassic || (m_mode == kStretch && !m_buttonDown);
    if (linesGo && m_moveState == kIdleState && FindMatches()) {
        RemoveMatches();
    }
    for (auto& [cell, tile] : m_tiles) {
        tile->drawScale = m_boardScale;
    }
    UpdateAlphas(dt);
    // While tiles move a pull cannot begin: the mouse's way there is no drag.
    if (m_moveState != kIdleState) {
        m_lastDrag = m_mouse;
    }
    if (m_targetAngle != m_angle) {
        UpdateIdle(true);
        m_moveState = kIdleState;
    } else {
        RunMoveState(dt);
    }
    RemoveStrayObjects();
    m_buttonWasDown = m_buttonDown;
}

void CMatch3::RunMoveState(float dt) {
    switch (m_moveState) {
        case kIdleState:
            UpdateIdle(true);
            break;
        case kSwapping:
        case kSwappingBack:
            SwapStep();
            break;
        case kRemoved:
            UpdateIdle(false);
            if (!ApplyGravity()) {
                m_moveState = kIdleState;
                m_moved.clear();
            } else {
                m_moveState = kFalling;
            }
            break;
        case kFalling:
            // A pull would lay the tiles anew under a fall planned before it.
            if (!StretchDragRunning()) {
                UpdateIdle(false);
            }
            FallStep(dt);
            break;
        default:
            break;
    }
}

// A tile whose object left play without the game noticing is dropped when met.
void CMatch3::PruneTiles() {
    std::erase_if(m_tiles, [](const auto& entry) { return !g_worldObjectManager.IsRegisteredObject(entry.second); });
    std::erase_if(m_overlays, [](const auto& entry) { return !g_worldObjectManager.IsRegisteredObject(entry.second); });
    std::erase_if(m_leaving, [](CMatch3WorldObject* tile) { return !g_worldObjectManager.IsRegisteredObject(tile); });
    std::erase_if(m_overlayLinks,
                  [](const auto& link) { return !g_worldObjectManager.IsRegisteredObject(link.first); });
    for (CMatch3WorldObject** held : {&m_selected, &m_hovered, &m_swapA, &m_swapB}) {
        if (*held != nullptr && !g_worldObjectManager.IsRegisteredObject(*held)) {
            *held = nullptr;
        }
    }
}

// An overlay stands where its tile stands and is seen as much as its tile.
void CMatch3::OverlaysFollowTiles() {
    for (auto& [cell, overlay] : m_overlays) {
        if (const CMatch3WorldObject* tile = TileAt(cell)) {
            overlay->position = tile->position;
            overlay->alpha = tile->alpha;
            overlay->drawScale = tile->drawScale;
        }
    }
}

void CMatch3::MoveLeavingTiles() {
    for (auto it = m_leaving.begin(); it != m_leaving.end();) {
        CMatch3WorldObject* tile = *it;
        const hgeVector target(tile->position.x, kLeavingBottom);
        if (!ApproachPoint(&tile->position, &target, 1.0f)) {
            g_worldObjectManager.RemoveObject(tile, false);
            it = m_leaving.erase(it);
        } else {
            ++it;
        }
    }
}

// The board shrinks to half its size halfway through a quarter turn.
void CMatch3::UpdateBoardScale() {
    if (m_popInActive) {
        return;
    }
    if (m_turnTotal == 0.0f) {
        m_boardScale = 1.0f;
        return;
    }
    float part = 100.0f * std::abs(m_targetAngle - m_angle) / m_turnTotal;
    if (part < 50.0f) {
        part = 100.0f - part;
    }
    m_boardScale = part / 100.0f;
}

// Ctrl held lets the player look under the tiles, unless the game's settings forbid it.
void CMatch3::UpdateAlphas(float dt) {
    static_cast<void>(dt);
    if (KeyHeld(HGEK_CTRL) && !g_gameParams.skip_ctrl_match3) {
        static_cast<void>(ApproachValue(&m_commonAlpha, 0.0f, 200.0f));
        m_boardAlpha = m_commonAlpha;
        for (auto& [cell, tile] : m_tiles) {
            tile->alpha = m_commonAlpha;
        }
        return;
    }
    if (StretchDragRunning()) {
        return;
    }
    static_cast<void>(ApproachValue(&m_commonAlpha, 255.0f, 100.0f));
    if (!m_popInActive) {
        m_boardAlpha = m_commonAlpha;
    }
    for (auto& [cell, tile] : m_tiles) {
        static_cast<void>(ApproachValue(&tile->alpha, 255.0f, 480.0f));
    }
}

void CMatch3::UpdateDivider(float dt) {
    if (m_dividerAnim == -1) {
        return;
    }
    if (m_dividerVisible) {
        m_dividerLife -= dt;
        if (m_dividerLife <= 0.0f) {
            m_dividerVisible = false;
            m_dividerTimer = g_hge->Random_Float(m_desc.divide_min_lim, m_desc.divide_max_lim);
        }
    } else {
        m_dividerTimer -= dt;
        if (m_dividerTimer <= 0.0f) {
            m_dividerVisible = true;
            m_dividerLife = m_desc.divide_life_Time;
        }
    }
    static_cast<void>(ApproachValue(&m_dividerAlpha, m_dividerVisible ? 255.0f : 0.0f, 100.0f));
}

bool CMatch3::StretchDragRunning() const {
    return m_mode == kStretch && m_dragState != kNotDragging;
}

void CMatch3::UpdateIdle(bool settle) {
    ReadMouse();
    const bool settling = settle && SettleTiles();
    if (!StretchDragRunning()) {
        CheckTrapArtefacts();
    }
    UpdateHover();
    OverlaysFollowTiles();
    if (!m_itemDragged) {
        ModeInput();
    }
    SpawnEntering();
    // In gun mode tiles rise instead of falling: a pass at rest would pull down each tile the
    // gun's rise has just lifted, and the two would trade it back and forth every frame.
    if (m_moveState == kIdleState && !settling && settle && !StretchDragRunning()) {
        if (m_mode == kGun || !ApplyGravity()) {
            m_fallSpeed = 1.0f;
        } else {
            m_moveState = kFalling;
        }
    }
    UpdateHardBlocks();
    CheckGoal();
}

// In gun mode a new string comes in only when the spawn timer gives one.
void CMatch3::SpawnEntering() {
    if (m_mode != kGun) {
        SpawnTop();
    } else if (m_gunStrings > 0) {
        SpawnTop();
        m_gunStrings = 0;
    }
}

// A found bonus under the mouse is collected first; otherwise the mode takes the input.
void CMatch3::ModeInput() {
    if (m_buttonWasDown && RevealBonus(CellAtPoint(m_mouse))) {
        return;
    }
    switch (m_mode) {
        case kClassic:
            ClassicInput();
            break;
        case kGroup:
            GroupInput();
            break;
        case kSpend:
            SpendInput();
            break;
        case kStretch:
            StretchInput();
            break;
        default:
            break;
    }
}

void CMatch3::StartSwap(CMatch3WorldObject* a, CMatch3WorldObject* b) {
    if (m_moveState == kSwapping || m_moveState == kSwappingBack || a == nullptr || b == nullptr) {
        return;
    }
    m_moveState = kSwapping;
    PlaySound("swap_counter");
    m_swapA = a;
    m_swapB = b;
    m_swapTargetA = b->position;
    m_swapTargetB = a->position;
    m_cascade = 0;
    SetBaseLook(CellOfTile(a));
    SetBaseLook(CellOfTile(b));
    m_swapSlowDown = 1.0f;
}

void CMatch3::SwapStep() {
    if (m_swapA == nullptr || m_swapB == nullptr) {
        m_moveState = kIdleState;
        return;
    }
    const hgeVector way = m_swapA->position - m_swapTargetA;
    if (std::sqrt(way.Dot(way)) < static_cast<float>(m_desc.width_segment) / 2.0f) {
        float slowDown = m_swapSlowDown * 1000.0f;
        static_cast<void>(ApproachValue(&slowDown, 300.0f, 5040.0f));
        m_swapSlowDown = slowDown / 1000.0f;
    }
    const float speed = kSwapSpeed * m_fallSpeed * m_swapSlowDown;
    const bool aMoving = ApproachPoint(&m_swapA->position, &m_swapTargetA, speed);
    const bool bMoving = ApproachPoint(&m_swapB->position, &m_swapTargetB, speed);
    if (!aMoving && !bMoving) {
        FinishSwap();
    }
}

void CMatch3::FinishSwap() {
    const int cellA = CellOfTile(m_swapA);
    const int cellB = CellOfTile(m_swapB);
    if (cellA == -1 || cellB == -1) {
        m_moveState = kIdleState;
        m_selected = m_swapA = m_swapB = nullptr;
        return;
    }
    const bool first = m_moveState == kSwapping;
    if (first) {
        std::swap(m_tiles[cellA], m_tiles[cellB]);
        ChargeClick();
    }
    const bool line = FindMatches();
    if (first && line) {
        RemoveMatches();
        if (m_cascade != 0) {
            AddPoints(m_retryScoreCoeff * m_cascade);
        }
        ++m_cascade;
    } else if (first && m_clickLimit <= 0) {
        std::swap(m_tiles[cellA], m_tiles[cellB]);
        std::swap(m_swapTargetA, m_swapTargetB);
        m_cascade = 0;
        m_moveState = kSwappingBack;
        PlaySound("swap_counter");
        m_swapSlowDown = 1.0f;
        return;
    } else if (!first) {
        SetBaseLook(cellA);
        SetBaseLook(cellB);
    }
    if (m_moveState != kRemoved) {
        m_moveState = kIdleState;
    }
    m_selected = nullptr;
    m_swapA = m_swapB = nullptr;
}

void CMatch3::FallStep(float dt) {
    static_cast<void>(dt);
    const float speed = m_fallSpeed * (KeyHeld(HGEK_Z) ? kSlowFallScale : kFallSpeedScale);
    bool moving = false;
    for (const auto& [from, to] : m_fallPlan) {
        if (CMatch3WorldObject* tile = TileAt(from)) {
            const hgeVector target = CellCentre(to);
            moving = ApproachPoint(&tile->position, &target, speed) || moving;
        }
    }
    if (moving) {
        m_moved.clear();
        return;
    }
    CommitFalls();
    SpawnTop();
    --m_gunStrings;
    if (m_gunStrings < 1 && m_mode == kGun) {
        m_moveState = kIdleState;
        m_moved.clear();
    } else {
        m_moveState = kRemoved;
    }
}

void CMatch3::CommitFalls() {
    std::map<int, CMatch3WorldObject*> arriving;
    for (const auto& [from, to] : m_fallPlan) {
        if (CMatch3WorldObject* tile = TileAt(from)) {
            arriving[to] = tile;
        }
    }
    for (const auto& [from, to] : m_fallPlan) {
        if (!arriving.contains(from)) {
            m_tiles.erase(from);
        }
    }
    const auto [downX, downY] = FallDirection();
    for (const auto& [cell, tile] : arriving) {
        m_tiles[cell] = tile;
        m_moved.insert(tile);
    }
    for (const auto& [cell, tile] : arriving) {
        const int belowX = cell % m_desc.width + downX;
        const int belowY = cell / m_desc.width + downY;
        if (IsNormalCell(belowX, belowY) && TileAt(CellIndex(belowX, belowY)) == nullptr) {
            SetCellTileLook(cell, tile, CMatch3WorldObject::kFall, RemainingHits(cell) - 1);
        } else {
            SetBaseLook(cell);
        }
    }
    m_fallPlan.clear();
    m_fallTargets.clear();
}

// The turn buttons take a press only while the board is at rest.
void CMatch3::RotateField(bool left) {
    if (m_moveState != kIdleState) {
        return;
    }
    PlaySound("rotate_field");
    m_targetAngle += left ? -kQuarterTurn : kQuarterTurn;
    m_rotation = (m_rotation + (left ? 1 : 3)) % 4;
    m_turnTotal = std::abs(m_targetAngle - m_angle);
}
