/*
 * A click passes through the press game's input check and then starts three things on the
 * ingredient: its splash, its clip and, if the well already holds something, a delayed reaction.
 * Each frame advances the fade, the reaction, the splash and the clip before the press game's own
 * state machine. The end of the clip updates the well from the input list, which starts the
 * cross-fade. The ingredient in progress links these steps: it is set by the click and let go once
 * the clip no longer plays.
 */
#include "minigames/press_games/mix_well_game.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr int kUsed = 1;  // an ingredient's state while its clip runs
// Update sets the effect timer back to this each frame, so the press game's countdown does not run
// out and stop the description's particles.
constexpr float kEffectHold = 10.0f;
// A wrong mix reacts this much before its delay is over: with a delay of 2 seconds, after about
// 1.5.
constexpr float kWrongMixDelay = 0.5f;
// From 255 this fade takes about 0.33 seconds; the one for a right mix takes 1.5.
constexpr float kWrongFadeSpeed = 770.0f;
constexpr float kRightFadeSpeed = 170.0f;
constexpr float kMixOpaque = 255.0f;

// The alpha is capped at the window's, not multiplied by it: 200 under a window alpha of 128 gives
// 0x80FFFFFF.
uint32_t MixWhite(float alpha) {
    const float capped = std::clamp(std::round(alpha), 0.0f, std::min(g_subGameWindowAlpha, kMixOpaque));
    return (static_cast<uint32_t>(capped) << 24) | 0x00FFFFFFu;
}

}  // namespace

bool CMixWellGame::Init() {
    CPressButtonsGame::Init();
    // Cleared first, so that a repeated Init cannot keep a well from an earlier cell list.
    m_well = nullptr;
    static_cast<void>(FindCellByMutex(kWell, &m_well));
    static_cast<void>(CollectCellsByMutex(kSplash, &m_splashCells));
    static_cast<void>(CollectCellsByMutex(kOverlay, &m_overlayCells));
    // The game draws these itself, in its own order.
    for (std::vector<TSpriteStates*>* own : {&m_splashCells, &m_overlayCells}) {
        for (TSpriteStates* cell : *own) {
            cell->manual_render = true;
        }
    }
    if (m_well != nullptr) {
        m_well->manual_render = true;
    }
    return true;
}

// Once the order is complete no further ingredient is accepted, even while the clip and the fade
// still delay the solved state.
bool CMixWellGame::IsCellActive(TSpriteStates* cell) {
    return !SequenceMatches() && cell->mutex < kButtonLimit && m_state == kPlayerTurn;
}

void CMixWellGame::OnCellAction(int index) {
    // The press game goes first, since the steps below judge the input as it leaves it: extended,
    // shortened or already emptied.
    CPressButtonsGame::OnCellAction(index);
    if (index < 0 || index >= static_cast<int>(Cells().size())) {
        return;
    }
    TSpriteStates& ingredient = Cells()[static_cast<size_t>(index)];
    m_lastIngredient = &ingredient;
    ShowSplash(ingredient);
    m_splashTimer = ingredient.user_float2;
    m_wrongMix = false;
    // Only a well showing a state above 0 reacts; the first ingredient in an empty well causes no
    // reaction.
    if (m_well != nullptr && m_well->current_state > 0) {
        m_reactionPending = true;
        m_reactionDelay = ingredient.user_float3;
    }
    StartClip(ingredient);
    // The newest entry is compared with its own place in the target and the first entry with the
    // target's first. With a target of 3, 5, 7, an input of 4, 5 has the right last entry but
    // fails on its first. A single ingredient is not judged here.
    if (m_input.size() >= 2) {
        const size_t last = m_input.size() - 1;
        const bool wrongLast = last >= m_target.size() || m_input[last] != m_target[last];
        if (wrongLast || m_target.empty() || m_input.front() != m_target.front()) {
            m_input.clear();
            g_particleManager.Stop(m_wordsDesc.user_particle1_handle, true);
            g_particleManager.Stop(m_wordsDesc.user_particle2_handle, true);
            m_wrongMix = true;
        }
    }
    // After a wrong mix the index stays that of the last accepted ingredient, which UpdateWell
    // still uses for the fade.
    if (!m_input.empty()) {
        m_lastIndex = index;
    }
}

void CMixWellGame::ShowSplash(const TSpriteStates& ingredient) {
    for (TSpriteStates* splash : m_splashCells) {
        splash->display_countdown = ingredient.user_float1;
    }
}

void CMixWellGame::StartClip(const TSpriteStates& ingredient) {
    // Only one clip object exists, so an earlier ingredient's clip is cut off, even when the new
    // one has none.
    m_clip.Stop(true);
    if (ingredient.movie.empty()) {
        return;
    }
    if (m_clip.Open(ingredient.movie)) {
        m_clip.Play();
        return;
    }
    // Without its clip the ingredient still goes in: the well takes it at once.
    if (g_hge != nullptr) {
        g_hge->System_Log("Mixing game: the clip \"%s\" could not be opened; the ingredient goes in without it",
                          ingredient.movie.c_str());
    }
}

void CMixWellGame::Update(float dt) {
    m_effectTimer = kEffectHold;
    // Without a well nothing below runs, the press game's state machine included.
    if (m_well == nullptr) {
        return;
    }
    // The fade runs even where a state has no picture: solving waits for it.
    if (m_fadeAlpha > 0.0f && !ApproachValue(&m_fadeAlpha, 0.0f, m_fadeSpeed)) {
        m_fadePicture1 = m_fadePicture2 = nullptr;
    }
    UpdateReaction(dt);
    // The splash must come before UpdateClip, which may let go of the ingredient that it reads.
    UpdateSplash(dt);
    UpdateClip(dt);
    CPressButtonsGame::Update(dt);
}

void CMixWellGame::UpdateReaction(float dt) {
    if (!m_reactionPending) {
        return;
    }
    m_reactionDelay -= dt;
    if (m_reactionDelay <= 0.0f || (m_wrongMix && m_reactionDelay <= kWrongMixDelay)) {
        m_reactionPending = false;
        FireReaction();
    }
}

// This picks the speed for the fade but does not start it; UpdateWell does that when the state
// changes.
void CMixWellGame::FireReaction() {
    const hgeVector well = m_puzzleDesc.field_data.position + m_well->position;
    if (m_wrongMix) {
        m_fadeSpeed = kWrongFadeSpeed;
        StartCellEffect(well + m_wordsDesc.user_particle_fx_delta, m_well, true, m_wordsDesc.user_particle1_handle);
        PlayCellSound(m_wordsDesc.user_sound1);
    } else {
        m_fadeSpeed = kRightFadeSpeed;
        StartCellEffect(well, m_well, true);
    }
}

void CMixWellGame::UpdateSplash(float dt) {
    m_splashTimer -= dt;
    // While the ingredient is held, its countdown is renewed each frame, so the splash outlasts a
    // long clip and then runs for one more countdown.
    if (m_splashTimer < 0.0f && m_lastIngredient != nullptr) {
        ShowSplash(*m_lastIngredient);
    }
}

void CMixWellGame::UpdateClip(float dt) {
    if (m_clip.IsPlaying()) {
        if (m_lastIngredient != nullptr) {
            m_lastIngredient->input_enabled = false;
            m_lastIngredient->current_state = kUsed;
        }
        m_clip.Update(dt);
        // The clip can end inside its own update; the well then changes in that same frame. The
        // state is still blocked once more and is released on the next frame.
        if (!m_clip.IsPlaying()) {
            UpdateWell();
        }
        m_state = kBlocked;
    } else {
        // Only a blocked state is released, so a pause or a demonstration is not cut short.
        if (m_state == kBlocked) {
            m_state = kPlayerTurn;
        }
        // Every frame without a clip: a reset's empty input empties the well and gives the
        // ingredients back, and an ingredient whose clip never played goes in at once.
        UpdateWell();
    }
    if (m_lastIngredient != nullptr && !m_clip.IsPlaying()) {
        m_lastIngredient->input_enabled = true;
        m_lastIngredient = nullptr;
    }
}

hgeSprite* CMixWellGame::WellPicture(int state) const {
    if (m_well == nullptr || state < 0 || static_cast<size_t>(state) >= m_well->state_sprites.size()) {
        return nullptr;
    }
    return m_well->state_sprites[static_cast<size_t>(state)];
}

// With a target of four, two ingredients give state 6, three give 7 and four give 8, while a
// single one gives its own cell index. The button cells are reset even when there is no well.
void CMixWellGame::UpdateWell() {
    if (m_input.empty()) {
        for (TSpriteStates& cell : Cells()) {
            if (cell.mutex < kButtonLimit) {
                cell.current_state = 0;
            }
        }
    }
    if (m_well == nullptr) {
        return;
    }
    int state = 0;
    if (m_input.size() == 1) {
        state = m_lastIndex;
    } else if (m_input.size() >= 2) {
        state = static_cast<int>(m_input.size() + m_target.size());
    }
    const int old = m_well->current_state;
    m_well->current_state = state;
    // Leaving state 0 changes the picture at once. Otherwise the old picture and that of the last
    // ingredient fade out together: from state 2, adding cell 3 to a target of four fades pictures
    // 2 and 3 while picture 6 comes in.
    if (state != old && old != 0) {
        m_fadePicture1 = WellPicture(old);
        m_fadePicture2 = WellPicture(m_lastIndex);
        m_fadeAlpha = kMixOpaque;
    }
}

bool CMixWellGame::IsSolved() {
    // The press game's check also marks the field as solved, so it must not be reached before the
    // clip and the fade are over.
    if (m_clip.IsPlaying() || m_fadeAlpha > 0.0f) {
        return false;
    }
    return CPressButtonsGame::IsSolved();
}

void CMixWellGame::Restart() {
    // Dropping the ingredient also ends the renewing of its splash and the drawing of its clip.
    m_lastIngredient = nullptr;
    m_clip.Stop(true);
    m_input.clear();
    m_reactionPending = false;
    ForgetReleasedDemoPresses();
}

// The drawing order is the stacking order: clip, splash, well, well effects and overlays on top.
// The effects are drawn here because HasParticles turns off the press game's own drawing of
// particles.
void CMixWellGame::RenderBackground() {
    CPressButtonsGame::RenderBackground();
    const hgeVector field = m_puzzleDesc.field_data.position;
    if (m_lastIngredient != nullptr) {
        const hgeVector at = field + m_lastIngredient->anim_position;
        m_clip.x = at.x;
        m_clip.y = at.y;
        m_clip.Render();
    }
    for (TSpriteStates* splash : m_splashCells) {
        if (splash->display_countdown > 0.0f) {
            RenderCellAlways(splash);
        }
    }
    RenderWell();
    const int alpha = static_cast<int>(g_subGameWindowAlpha);
    for (const CellEmitter& emitter : m_emitters) {
        g_particleManager.Render(emitter.handle, &alpha, false, nullptr, nullptr);
    }
    for (TSpriteStates* overlay : m_overlayCells) {
        RenderCellAlways(overlay);
    }
}

void CMixWellGame::RenderWell() {
    if (m_well == nullptr) {
        return;
    }
    hgeVector at;
    GetCellDrawPosition(m_well, &at, false);
    const float angle = m_well->current_angle;
    // The two alphas add up to 255 before the window's cap: at a fade of 100 the outgoing pictures
    // get 100 and the current one 155. After the fade the current picture is drawn at full
    // strength.
    for (hgeSprite* fading : {m_fadePicture1, m_fadePicture2}) {
        if (fading != nullptr) {
            const uint32_t colour = MixWhite(m_fadeAlpha);
            DrawSpriteAt(fading, at, angle, 1.0f, 1.0f, &colour);
        }
    }
    if (hgeSprite* picture = WellPicture(m_well->current_state)) {
        const uint32_t colour = MixWhite(kMixOpaque - m_fadeAlpha);
        DrawSpriteAt(picture, at, angle, 1.0f, 1.0f, &colour);
    }
}
