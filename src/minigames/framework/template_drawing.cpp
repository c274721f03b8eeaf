// The template's drawing: cells resting at their need_position first, then the others with
// their looks cross-fading, the highlight glow over them, the mask, the effects and the
// over-back picture.
#include <algorithm>
#include <cmath>

#include "core/engine/sprite.h"
#include "game/globals.h"
#include "gui/base_gui.h"
#include "hidden_object/controller/game_frame.h"
#include "hidden_object/controller/globals.h"
#include "minigames/framework/template_mini_game.h"
#include "services/media/particle_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr float kDisplacedEpsilon = 0.001f;
// Keeps the glow weaker than the cell: a cell drawn at 255 glows at 170 at most.
constexpr float kGlowDivisor = 1.5f;
// Colour multiply with alpha add: the glow brightens what it covers.
constexpr int kGlowBlend = 0;
constexpr int kCellOpaque = 255;

// White leaves the picture's colours alone and puts the alpha in the top byte. The window's alpha
// is the ceiling, so drawings fade with the window: 255 in a window at 100 gives 0x64FFFFFF.
uint32_t White(float alpha) {
    const float capped = std::clamp(std::round(alpha), 0.0f, std::min(g_subGameWindowAlpha, 255.0f));
    return (static_cast<uint32_t>(capped) << 24) | 0x00FFFFFFu;
}

// Mirrors the drawing while the cell is drawn.
class MirrorScope {
public:
    // The flag is global and the drawing methods return early in several places, so the destructor
    // puts the former value back on every way out. A copy would restore it a second time, hence no
    // copying.
    explicit MirrorScope(bool mirrored) : saved_(g_mirrorDrawing) { g_mirrorDrawing = mirrored; }
    ~MirrorScope() { g_mirrorDrawing = saved_; }
    MirrorScope(const MirrorScope&) = delete;
    MirrorScope& operator=(const MirrorScope&) = delete;

private:
    bool saved_;
};

}  // namespace

void CTemplateMiniGame::RenderBackground() {
    if (m_checkButton != nullptr) {
        // The button is hidden while the owner's game frame is 0. Otherwise it is shown until the
        // game has just been completed, after which its state is left as it is.
        const bool topView = m_owner != nullptr && GetGameFrame(m_owner->n) == 0;
        if (topView) {
            m_checkButton->SetVisible(false);
            m_checkButton->SetEnabled(false);
        } else if (!IsJustCompleted()) {
            m_checkButton->SetVisible(true);
            m_checkButton->SetEnabled(true);
        }
    }
    // Two passes put loose cells above resting ones. RenderSettled turns away cells that are not
    // settled and RenderCell those that are, so a cell is drawn in one pass only. A
    // priority_render cell skips this pass and is drawn in the second even when settled.
    for (size_t i = 0; i < Cells().size(); ++i) {
        TSpriteStates& cell = Cells()[i];
        if (!cell.priority_render && !cell.manual_render && cell.display_countdown <= 0.0f &&
            IsCellVisible(static_cast<int>(i))) {
            RenderSettled(&cell);
        }
    }
    for (size_t i = 0; i < Cells().size(); ++i) {
        TSpriteStates& cell = Cells()[i];
        if (IsCellVisible(static_cast<int>(i)) && !cell.manual_render && cell.display_countdown <= 0.0f) {
            RenderCell(&cell, false);
        }
    }
    const hgeVector field = m_puzzleDesc.field_data.position;
    if (m_wordsDesc.mask_sprite != nullptr) {
        const uint32_t colour = White(std::min(m_maskAlpha, g_subGameWindowAlpha));
        DrawSpriteAt(m_wordsDesc.mask_sprite, field + m_wordsDesc.mask_position, 0.0f, 1.0f, 1.0f, &colour);
    }
    if (HasParticles()) {
        const int alpha = static_cast<int>(g_subGameWindowAlpha);
        for (const CellEmitter& emitter : m_emitters) {
            g_particleManager.Render(emitter.handle, &alpha, false, nullptr, nullptr);
        }
    }
    if (m_overBackSprite != nullptr) {
        const uint32_t colour = White(g_subGameWindowAlpha);
        DrawSpriteAt(m_overBackSprite, field + m_puzzleDesc.over_back_position, 0.0f, 1.0f, 1.0f, &colour);
    }
}

void CTemplateMiniGame::DrawGlow(TSpriteStates* cell, hgeSprite* picture, const hgeVector& at, int cap) {
    // Without a coefficient the glow jumps straight to its target; otherwise glow_alpha is used as
    // it stands. The target must therefore be set before this call, as both callers do.
    if (cell->super_alpha_coeff == 0.0f) {
        cell->glow_alpha = cell->glow_target;
    }
    cell->glow_alpha = std::min(cell->glow_alpha, cap);
    if (cell->glow_alpha <= 0) {
        return;
    }
    // The blend mode belongs to the sprite, not to this one draw, so it is put back or the
    // picture's next normal drawing would glow as well.
    const int blend = picture->GetBlendMode();
    picture->SetBlendMode(kGlowBlend);
    const uint32_t colour = White(static_cast<float>(cell->glow_alpha));
    DrawSpriteAt(picture, at, cell->current_angle, cell->scale, cell->scale, &colour);
    picture->SetBlendMode(blend);
}

void CTemplateMiniGame::RenderCell(TSpriteStates* cell, bool forced) {
    MirrorScope mirror(cell->flip_x);
    // Forcing lifts only the check for settled cells; a cell without pictures, with its input off
    // or refused by DrawsCellStates is still not drawn.
    if (cell->state_sprites.empty() || (!forced && IsCellSettled(*cell) && !cell->priority_render)) {
        return;
    }
    ClampCellState(cell);
    hgeSprite* picture = LookPicture(*cell, cell->display_mode);
    hgeSprite* previous = LookPicture(*cell, cell->previous_display_mode);
    if (picture == nullptr || !DrawsCellStates(cell) || !cell->input_enabled) {
        return;
    }
    hgeVector at;
    GetCellDrawPosition(cell, &at, false);
    at += cell->draw_offset;
    // With half_fade the new look stops at half strength and the old one takes the rest: at alpha
    // 255 of 255 both are drawn at 127.5, so the old look never fades out fully.
    const float a = cell->half_fade ? cell->alpha / 2.0f : cell->alpha;
    const float b = cell->target_alpha - a;
    float drawn = a;
    // When both looks share one picture there is nothing to fade between, and the cell is drawn
    // once with CellAlpha. Two half-transparent layers of the same picture would let the
    // background through during the fade.
    if (picture == previous) {
        drawn = static_cast<float>(CellAlpha(cell));
        if (cell->half_fade) {
            drawn /= 2.0f;
        }
        const uint32_t colour = White(drawn);
        DrawSpriteAt(picture, at, cell->current_angle, cell->scale, cell->scale, &colour);
    } else {
        const uint32_t colour = White(a);
        DrawSpriteAt(picture, at, cell->current_angle, cell->scale, cell->scale, &colour);
        if (previous != nullptr && b > 0.0f) {
            const uint32_t old = White(b);
            DrawSpriteAt(previous, at, cell->current_angle, cell->scale, cell->scale, &old);
        }
    }
    cell->glow_target = cell->highlight ? static_cast<int>(std::min(drawn / kGlowDivisor, cell->highlight_max)) : 0;
    DrawGlow(cell, picture, at, kCellOpaque);
}

// Differs from RenderCell in that input_enabled is not asked, and the glow lies between the new
// look and the fading old one.
void CTemplateMiniGame::RenderSettled(TSpriteStates* cell) {
    MirrorScope mirror(cell->flip_x);
    if (cell->state_sprites.empty() || !IsCellSettled(*cell)) {
        return;
    }
    ClampCellState(cell);
    hgeSprite* picture = LookPicture(*cell, cell->display_mode);
    hgeSprite* previous = LookPicture(*cell, cell->previous_display_mode);
    if (picture == nullptr || !DrawsCellStates(cell)) {
        return;
    }
    hgeVector at;
    GetCellDrawPosition(cell, &at, false);
    at += cell->draw_offset;
    const float a = cell->alpha;
    // Here half_fade weakens the old look and leaves the new one alone: at alpha 51 of 255 the old
    // look is drawn at 102 instead of 204.
    const float b = cell->half_fade ? (cell->target_alpha - cell->alpha) / 2.0f : cell->target_alpha - cell->alpha;
    const uint32_t colour = White(a);
    DrawSpriteAt(picture, at, cell->current_angle, cell->scale, cell->scale, &colour);
    cell->glow_target = cell->highlight ? static_cast<int>(a / kGlowDivisor) : 0;
    // The highlight limit is applied as the cap here, whereas RenderCell works it into the target.
    DrawGlow(cell, picture, at, static_cast<int>(cell->highlight_max));
    if (previous != nullptr && previous != picture && b > 0.0f) {
        const uint32_t old = White(b);
        DrawSpriteAt(previous, at, cell->current_angle, cell->scale, cell->scale, &old);
    }
}

void CTemplateMiniGame::RenderFieldEffect(int effect, bool jump) {
    RenderEffectAt(effect, m_puzzleDesc.field_data.position + m_wordsDesc.user_particle_fx_delta, jump);
}

void CTemplateMiniGame::RenderEffectAt(int effect, const hgeVector& at, bool jump) {
    // The handle is -1 when the description names no effect, so there is nothing to move or draw.
    if (effect == -1) {
        return;
    }
    const float position[] = {at.x, at.y};
    g_particleManager.MoveTo(effect, position, jump);
    const int alpha = static_cast<int>(g_subGameWindowAlpha);
    g_particleManager.Render(effect, &alpha, false, nullptr, nullptr);
}
