// What the match-3 game draws in the game base's slots: the border (match panel), the
// cells' backgrounds, the prompt and trap animations (main), the arrows, the divider and the
// gun (background), the counter gauges and the locked bonus places (objects).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/engine/animation.h"
#include "core/engine/rect.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/globals.h"
#include "gui/mouse_input.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "services/camera.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr float kHiddenCellAlpha = 128.0f;
constexpr float kCellAlphaSpeed = 2.0f;

hgeSprite* Sprite(const std::string& name) {
    return name.empty() ? nullptr : g_worldObjectManager.GetObjectSprite(name.c_str());
}

uint32_t WithAlpha(float alpha) {
    return (static_cast<uint32_t>(std::clamp(alpha, 0.0f, 255.0f)) << 24) | 0xFFFFFFu;
}

}  // namespace

hgeVector CMatch3::OnScreen(const hgeVector& world) {
    return {world.x - g_camera.offsetX, world.y + g_camera.offsetY};
}

void CMatch3::UpdateMatchPanel() {
    const hgeVector origin = m_desc.start_origin;
    if (hgeSprite* border = Sprite(m_desc.dynamic_border_spt)) {
        DrawSpriteAt(border, m_desc.dynamic_border_local_position - origin, m_angle, 1.0f, 1.0f);
    }
    if (hgeSprite* border = Sprite(m_desc.border_spt)) {
        DrawSpriteAt(border, m_desc.border_local_position, m_angle, 1.0f, 1.0f);
    }
}

// The cell background by the hits it has left.
hgeSprite* CMatch3::CellBackground(int cell) const {
    const int hits = RemainingHits(cell);
    const std::string* names[] = {&m_desc.back_counter_spt,        &m_desc.back_counter_check_spt1,
                                  &m_desc.back_counter_check_spt2, &m_desc.back_counter_check_spt3,
                                  &m_desc.back_counter_check_spt4, &m_desc.back_counter_check_spt5};
    return Sprite(hits <= 5 ? *names[hits] : m_desc.back_counter_spt);
}

bool CMatch3::IsPromptCell(int cell) const {
    if (!m_promptShowing || m_desc.width <= 0) {
        return false;
    }
    const int x = cell % m_desc.width;
    const int y = cell / m_desc.width;
    const auto holds = [x, y](const Move& move) {
        return (move[0] == x && move[2] == y) || (move[1] == x && move[3] == y);
    };
    return holds(m_suggested) || std::ranges::any_of(m_promptList, holds);
}

void CMatch3::RenderMain() {
    const bool looking = KeyHeld(HGEK_CTRL);
    hgeSprite* prompt = Sprite("spt_prompt_cell");
    hgeSprite* wall = Sprite(m_desc.wall_spt);
    const float blink = m_promptWink.GetAlpha();
    for (int cell = 0; cell < CellCount(); ++cell) {
        float alpha = m_commonAlpha;
        if (!looking) {
            static_cast<void>(ApproachValue(&m_commonAlpha, 255.0f, kCellAlphaSpeed));
        }
        if (m_popInActive || LevelEndExitRuns()) {
            alpha = m_boardAlpha;
        }
        const hgeVector at = OnScreen(CellCentre(cell));
        const uint32_t colour = WithAlpha(alpha);
        if (m_hidden[cell] != 0 && wall != nullptr) {
            const uint32_t hidden = WithAlpha(looking ? alpha : std::min(alpha, kHiddenCellAlpha));
            DrawSpriteAt(wall, at, m_angle, m_boardScale, m_boardScale, &hidden);
        }
        const int kind = EffectiveKind(cell);
        if (hgeSprite* back = kind > kNoCell && kind != kHole ? CellBackground(cell) : nullptr) {
            DrawSpriteAt(back, at, m_angle, m_boardScale, m_boardScale, &colour);
        }
        if (prompt != nullptr && IsPromptCell(cell)) {
            const uint32_t blinking = WithAlpha(std::min(alpha, blink));
            DrawSpriteAt(prompt, at, m_angle, m_boardScale, m_boardScale, &blinking);
        }
    }
    for (const auto& [cell, handle] : m_specialAnimations) {
        const hgeVector at = OnScreen(CellCentre(cell));
        g_animationManager.Render(handle, at.x, at.y, m_angle, &m_boardScale, nullptr);
    }
    if (m_promptShowing && m_hintAnim != -1) {
        const hgeVector centre = OnScreen(
            BoardToScreen(hgeVector(static_cast<float>(m_desc.width * m_desc.width_segment) / 2.0f,
                                    static_cast<float>(m_desc.height * m_desc.height_segment) / 2.0f)));
        g_animationManager.Render(m_hintAnim, centre.x, centre.y, m_angle, &m_boardScale, nullptr);
    }
}

namespace {

// A part of a tile over the board's edge, its frames cut at the edge. Only the main frame's
// box is measured: the second layer is cut by the same share.
void RenderInsideBoard(CMatch3WorldObject* tile, const hgeRect& board) {
    const hgeAnimation* frame = g_animationManager.GetInstanceFrameSprite(tile->mainAnim, nullptr);
    const float scale = tile->GetDrawScale();
    if (frame == nullptr || frame->GetWidth() <= 0.0f || frame->GetHeight() <= 0.0f || scale <= 0.0f) {
        return;
    }
    const hgeVector hotSpot = HotSpot(frame);
    const float width = frame->GetWidth() * scale;
    const float height = frame->GetHeight() * scale;
    const float left = tile->position.x + tile->drawOffset.x - g_camera.offsetX - hotSpot.x * scale;
    const float top = tile->position.y + tile->drawOffset.y + g_camera.offsetY - hotSpot.y * scale;
    const float overLeft = std::max(board.x1 - left, 0.0f);
    const float overRight = std::max(left + width - board.x2, 0.0f);
    const float overTop = std::max(board.y1 - top, 0.0f);
    const float overBottom = std::max(top + height - board.y2, 0.0f);
    const float percentX = std::max(overLeft, overRight) / width * 100.0f;
    const float percentY = std::max(overTop, overBottom) / height * 100.0f;
    if (percentX >= 100.0f || percentY >= 100.0f) {
        return;
    }
    // The clipped draw cuts the left for a direction to the right and the bottom for one down.
    const hgeVector direction(overLeft > 0.0f || overRight > 0.0f ? (overLeft >= overRight ? 1.0f : -1.0f) : 0.0f,
                              overTop > 0.0f || overBottom > 0.0f ? (overBottom >= overTop ? 1.0f : -1.0f) : 0.0f);
    tile->RenderClipped(percentX, percentY, direction);
}

}  // namespace

// Each part of a tile over a board edge, at both ends of its line, cut at the board's edge in
// its own frames: the engine's clipping rectangle, which cut them before, is in the drawing
// surface's pixels and misses the board's edge on a scaled screen. The tile's sparkles go with
// the part that holds its middle, the one at its own position.
void CMatch3::RenderEdgeTiles() {
    if (m_edgeTiles.empty()) {
        return;
    }
    const hgeVector a = OnScreen(BoardToScreen(hgeVector()));
    const hgeVector b = OnScreen(BoardToScreen(hgeVector(static_cast<float>(m_desc.width * m_desc.width_segment),
                                                         static_cast<float>(m_desc.height * m_desc.height_segment))));
    const hgeRect board(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    for (const auto& [tile, toCopy] : m_edgeTiles) {
        if (!g_worldObjectManager.IsRegisteredObject(tile)) {
            continue;
        }
        const hgeVector home = tile->position;
        tile->m_forceDraw = true;
        RenderInsideBoard(tile, board);
        tile->position = home + toCopy;
        tile->m_framesOnly = true;
        RenderInsideBoard(tile, board);
        tile->m_framesOnly = false;
        tile->position = home;
        tile->m_forceDraw = false;
    }
}

void CMatch3::RenderBackground() {
    RenderEdgeTiles();
    for (int cell = 0; cell < CellCount() && !m_popInActive && m_trapAnim != -1; ++cell) {
        if (m_cellKinds[cell] == kTrapAnim && RemainingHits(cell) > 0) {
            const hgeVector at = OnScreen(CellCentre(cell));
            g_animationManager.Render(m_trapAnim, at.x, at.y, m_angle, &m_boardScale, nullptr);
        }
    }
    for (size_t i = 0; i + 1 < m_chain.size() && m_arrowSpendAnim != -1; ++i) {
        const hgeVector from = m_chain[i]->position;
        const hgeVector to = m_chain[i + 1]->position;
        const hgeVector middle = OnScreen((from + to) * 0.5f);
        const float direction = std::atan2(to.y - from.y, to.x - from.x);
        g_animationManager.Render(m_arrowSpendAnim, middle.x, middle.y, direction + m_angle, nullptr, nullptr);
    }
    if (m_dividerAnim != -1 && m_dividerAlpha > 0.0f) {
        const hgeVector at = OnScreen(m_desc.arroy_pos);
        const int alpha = static_cast<int>(m_dividerAlpha);
        g_animationManager.Render(m_dividerAnim, at.x, at.y, m_desc.arroy_rotation, nullptr, &alpha);
    }
    if (m_mode == kGun && m_gunAnim != -1) {
        const hgeVector at = OnScreen(GunPosition());
        g_animationManager.Render(m_gunAnim, at.x, at.y, 0.0f, nullptr, nullptr);
    }
}

void CMatch3::RenderObjects() {
    CPuzzleGame::RenderObjects();
    // The gauges come in with the board and leave with its tiles: left standing, they showed
    // through the result's dialog. In a mini window they fade with it, as the tiles do.
    if (m_exitStage == kExitWaiting) {
        const float alpha = m_popInActive ? m_boardAlpha : 255.0f;
        const bool inWindow = g_currentGame != this;
        RenderGauges(WithAlpha(inWindow ? std::min(alpha, g_subGameWindowAlpha) : alpha));
    }
    const std::vector<hgeVector>& places = g_gameParams.inventory_elements_shift;
    for (const TBonusesSpecArray& entry : m_desc.bonus_special_array) {
        hgeSprite* locked = Sprite(entry.no_active_cell_spt);
        if (locked != nullptr && entry.no_active_cell_index >= 0 &&
            entry.no_active_cell_index < static_cast<int>(places.size())) {
            locked->Render(places[entry.no_active_cell_index].x, places[entry.no_active_cell_index].y);
        }
    }
}
