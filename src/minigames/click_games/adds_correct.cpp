/*
 * Runs a take-and-drop game on two small state machines, one for the click and one for the steam.
 * Update turns button presses into a taken cell and then a drop; the drop is judged on the
 * following frame, which adjusts the run of hits, hands a result to the steam and draws a new
 * target. AttachResources must have created the emitters and the first target before there is
 * anything to match.
 */
#include "minigames/click_games/adds_correct.h"

#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "minigames/framework/field_mini_game.h"
#include "services/media/particle_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr float kPotThreshold = 0.1f;

// An empty name creates nothing and gives -1, the value the handle members also start with.
int StartedEmitter(const std::string& name, bool start) {
    const int handle = name.empty() ? -1 : g_particleManager.CreateEmitter(name.c_str(), nullptr, nullptr);
    if (start) {
        g_particleManager.Start(handle);
    }
    return handle;
}

void PlaceEmitter(int handle, const hgeVector& at) {
    const float position[] = {at.x, at.y};
    g_particleManager.MoveTo(handle, position, true);
}

}  // namespace

CAddsCorrect::~CAddsCorrect() {
    ReleaseEmitters();
}

// Called by the destructor and again at the start of AttachResources, so attaching a second time
// does not leave the earlier emitters behind.
void CAddsCorrect::ReleaseEmitters() {
    for (int* handle : {&m_fireEmitter, &m_idleSteam, &m_rightSteam, &m_wrongSteam}) {
        g_particleManager.ReleaseEmitter(*handle);
    }
}

bool CAddsCorrect::Init() {
    CFieldMiniGame::Init();
    return true;
}

void CAddsCorrect::AttachResources() {
    CTemplateMiniGame::AttachResources();
    ReleaseEmitters();
    m_fireEmitter = StartedEmitter(m_wordsDesc.fire_anim, true);
    m_idleSteam = StartedEmitter(m_wordsDesc.steam_def_anim, true);
    m_rightSteam = StartedEmitter(m_wordsDesc.steam_right_anim, false);
    m_wrongSteam = StartedEmitter(m_wordsDesc.steam_wrong_anim, false);
    m_feedbackTimer = m_wordsDesc.steam_time;
    DrawTarget();
}

// Any cell may be wanted, the last one again too; none without cells.
void CAddsCorrect::DrawTarget() {
    const int count = static_cast<int>(Cells().size());
    m_target = count > 0 ? g_hge->Random_Int(0, count - 1) : -1;
}

// A right or wrong result lasts for one call: it swaps the steam, loads the timer and passes to
// kFeedbackShowing. With a steam_time of 2 that state counts two seconds down, and the next call
// after it brings the idle steam back.
void CAddsCorrect::UpdateFeedback(float dt) {
    switch (m_feedback) {
        case kFeedbackIdle:
            g_particleManager.Start(m_idleSteam);
            g_particleManager.Stop(m_rightSteam, false);
            g_particleManager.Stop(m_wrongSteam, false);
            break;
        case kFeedbackRight:
        case kFeedbackWrong: {
            const bool right = m_feedback == kFeedbackRight;
            g_particleManager.Stop(m_idleSteam, false);
            g_particleManager.Stop(right ? m_wrongSteam : m_rightSteam, false);
            g_particleManager.Start(right ? m_rightSteam : m_wrongSteam);
            m_feedbackTimer = m_wordsDesc.steam_time;
            m_feedback = kFeedbackShowing;
            break;
        }
        default:
            m_feedbackTimer -= dt;
            if (m_feedbackTimer <= 0.0f) {
                m_feedback = kFeedbackIdle;
            }
            break;
    }
}

// Without a mask sprite no point counts as the pot, so a taken cell can only be put back.
bool CAddsCorrect::OverPot(const hgeVector& mouse) const {
    hgeSprite* pot = m_wordsDesc.mask_boiler_sprite;
    if (pot == nullptr) {
        return false;
    }
    float hx = 0.0f;
    float hy = 0.0f;
    pot->GetHotSpot(&hx, &hy);
    // Turns the mouse into a point within the sprite: field at (100, 50), hot spot (10, 10) and
    // mouse (130, 90) give (40, 50).
    const hgeVector local = mouse - FieldOrigin() + hgeVector(hx, hy);
    return HitTestSpritePixel(pot, local, 0.0f, kPotThreshold, false, false, 0, false, false);
}

void CAddsCorrect::Judge() {
    m_click = kNothingTaken;
    // The index is tested first, since -1 must not reach the cell list. The comparison is by
    // address, so it has to come before DrawTarget picks another cell.
    const bool right = m_target >= 0 && m_selectedCell == &Cells()[static_cast<size_t>(m_target)];
    if (m_selectedCell != nullptr) {
        PlayCellSound(right ? m_selectedCell->user_sound1 : m_selectedCell->user_sound2);
    }
    m_feedback = right ? kFeedbackRight : kFeedbackWrong;
    // One wrong drop loses the whole run: after three hits it goes back to 0.
    m_hits = right ? m_hits + 1 : 0;
    DrawTarget();
    m_selectedCell = nullptr;
}

void CAddsCorrect::Update(float dt) {
    AttachPendingResources();
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    const hgeVector mouse = MousePosition();
    for (int handle : {m_fireEmitter, m_idleSteam, m_rightSteam, m_wrongSteam}) {
        g_particleManager.Update(dt, handle);
    }
    UpdateFeedback(dt);
    // A press that arrives on the judging frame is swallowed: this branch skips the click code,
    // yet the button is still remembered as down.
    if (m_click == kDropped) {
        Judge();
    } else if (down && !m_leftWasDown) {
        if (m_click == kNothingTaken) {
            m_selectedCell = PickCell(mouse, nullptr);
            m_click = m_selectedCell != nullptr ? kTaken : kNothingTaken;
        } else {
            // Any second click ends the carrying; off the pot the cell is let go without being
            // judged.
            m_click = OverPot(mouse) ? kDropped : kNothingTaken;
            if (m_click == kNothingTaken) {
                m_selectedCell = nullptr;
            }
        }
    }
    // Set ahead of the base update, so that whatever runs there finds this frame's result.
    m_fieldSolved = IsSolved();
    m_leftWasDown = down;
    CTemplateMiniGame::Update(dt);
}

void CAddsCorrect::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    const uint32_t colour = SceneDrawColour();
    if (m_target >= 0 && static_cast<size_t>(m_target) < Cells().size()) {
        const TSpriteStates& wanted = Cells()[static_cast<size_t>(m_target)];
        if (wanted.icon_sprite != nullptr) {
            DrawSpriteAt(wanted.icon_sprite, FieldOrigin() + wanted.icon_position, 0.0f, 1.0f, 1.0f, &colour);
        }
    }
    // Placed anew on each draw, so the fire and steam stay with the field if its origin changes.
    PlaceEmitter(m_fireEmitter, FieldOrigin() + m_wordsDesc.fire_position);
    const int alpha = static_cast<int>(g_subGameWindowAlpha);
    for (int steam : {m_idleSteam, m_rightSteam, m_wrongSteam}) {
        PlaceEmitter(steam, FieldOrigin() + m_wordsDesc.steam_position);
    }
    for (int handle : {m_fireEmitter, m_idleSteam, m_rightSteam, m_wrongSteam}) {
        g_particleManager.Render(handle, &alpha, false, nullptr, nullptr);
    }
    CTemplateMiniGame::RenderBackground();
    // Drawn last, so the carried ingredient lies over the pot, the steam and the cells.
    if (m_selectedCell != nullptr && m_selectedCell->drop_sprite != nullptr) {
        DrawSpriteAt(m_selectedCell->drop_sprite, MousePosition(), 0.0f, 1.0f, 1.0f, &colour);
    }
}
