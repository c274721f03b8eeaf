/*
 * Slides blocks along their axes by mouse drag or arrow keys. Both ways go through MoveBlock,
 * which shifts the block first and then has TryMove test the new place and cut the move back. The
 * part of a drag that was not applied comes back to Drag, which puts the pointer back by as much,
 * so that the mouse stays with the block. A free move that ends in the exit sets m_escaped, which
 * is what solves the game.
 */
#include "minigames/drag_games/game_box.h"

#include <cmath>
#include <functional>
#include <utility>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "minigames/framework/pointer.h"
#include "services/media/sound_play.h"

namespace {

enum BoxRole { kVertical = 1, kHorizontal = 2, kEscapingVertical = 3, kEscapingHorizontal = 4 };

// Taken off every side of a picture, so two neighbouring pictures may overlap by up to ten pixels
// before they count as meeting.
constexpr float kBlockInset = 5.0f;
constexpr float kNudgeStep = 0.3f;
// Pixels a frame. TryMove tests only the place where a move ends, so a jump longer than the block
// and an obstacle together could pass right over it.
constexpr float kLongestDrag = 50.0f;
constexpr float kSoundHold = 0.09f;

bool IsBlock(const TSpriteStates& cell) {
    return cell.mutex >= kVertical && cell.mutex <= kEscapingHorizontal;
}

bool MovesHorizontally(const TSpriteStates& cell) {
    return cell.mutex == kHorizontal || cell.mutex == kEscapingHorizontal;
}

hgeRect RectOf(const std::vector<hgeVector>& points, size_t first) {
    return points.size() > first + 1 ? hgeRect(points[first].x, points[first].y, points[first + 1].x,
                                               points[first + 1].y)
                                     : hgeRect(0.0f, 0.0f, 0.0f, 0.0f);
}

// Two opposite corners are enough, since the sides of both rectangles run along the axes.
bool CornersIn(const hgeRect& outer, const hgeRect& inner) {
    return outer.TestPoint(inner.x1, inner.y1) && outer.TestPoint(inner.x2, inner.y2);
}

}  // namespace

CGameBox::~CGameBox() {
    StopSoundDesc(m_dragSound, false);
}

bool CGameBox::Init() {
    CFindWords::Init();
    m_previousMouse = MousePosition();
    return true;
}

bool CGameBox::LoadDescription(const char* path) {
    const bool loaded = CTemplateMiniGame::LoadDescription(path);
    const std::vector<hgeVector>& points = m_wordsDesc.points;
    m_box = RectOf(points, 0);
    m_exit = RectOf(points, 2);
    m_wall1 = RectOf(points, 4);
    m_wall2 = RectOf(points, 6);
    return loaded;
}

hgeRect CGameBox::BlockRect(const TSpriteStates& block) const {
    const hgeSprite* picture = block.state_sprites.empty() ? nullptr : block.state_sprites.front();
    if (picture == nullptr) {
        return hgeRect(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // The hot spot is the point of the picture that lies on the cell's position. With position
    // (100, 50), hot spot (20, 20), field at (10, 0) and a picture of 40 by 40, the corner is (90,
    // 30) and the result runs from (95, 35) to (125, 65).
    float hotX = 0.0f;
    float hotY = 0.0f;
    picture->GetHotSpot(&hotX, &hotY);
    const hgeVector corner = block.position - hgeVector(hotX, hotY) + m_puzzleDesc.field_data.position;
    return hgeRect(corner.x + kBlockInset, corner.y + kBlockInset, corner.x + picture->GetWidth() - kBlockInset,
                   corner.y + picture->GetHeight() - kBlockInset);
}

hgeVector CGameBox::TryMove(TSpriteStates* block, float motion, bool horizontal) {
    float& coordinate = horizontal ? block->position.x : block->position.y;
    const float before = coordinate - motion;
    const float direction = motion < 0.0f ? -1.0f : 1.0f;
    const hgeRect moved = BlockRect(*block);
    // The farthest whole-pixel step toward the motion whose place passes the test; at the
    // place before the move, with nothing left over, when none does.
    const auto cutBack = [&](const std::function<bool(const hgeRect&)>& clear) {
        // For a motion of -7.6 from 100 the places 93, 94, 95 and so on are tried; if 96 is the
        // first clear one, -3.6 is left over. A motion shorter than a pixel, such as an arrow
        // key's 0.3, has only the starting place to fall back on.
        for (int s = static_cast<int>(std::floor(std::fabs(motion))); s >= 0; --s) {
            coordinate = before + direction * static_cast<float>(s);
            if (clear(BlockRect(*block))) {
                const float rest = motion - direction * static_cast<float>(s);
                return horizontal ? hgeVector(rest, 0.0f) : hgeVector(0.0f, rest);
            }
        }
        coordinate = before;
        return hgeVector();
    };
    if (!CornersIn(m_box, moved)) {
        return cutBack([this](const hgeRect& r) { return CornersIn(m_box, r); });
    }
    if (moved.Intersect(m_wall1) || moved.Intersect(m_wall2)) {
        return cutBack([this](const hgeRect& r) { return !r.Intersect(m_wall1) && !r.Intersect(m_wall2); });
    }
    for (const TSpriteStates& other : Cells()) {
        if (&other == block || !IsBlock(other)) {
            continue;
        }
        const hgeRect obstacle = BlockRect(other);
        if (moved.Intersect(obstacle)) {
            return cutBack([&obstacle](const hgeRect& r) { return !r.Intersect(obstacle); });
        }
    }
    // Reached only by a move that met nothing. The box test comes first, so the exit has to lie
    // where a block is still inside the box.
    if ((block->mutex == kEscapingVertical || block->mutex == kEscapingHorizontal) && CornersIn(m_exit, moved)) {
        m_escaped = true;
    }
    return hgeVector();
}

hgeVector CGameBox::MoveBlock(TSpriteStates* block, const hgeVector& motion) {
    if (!IsBlock(*block)) {
        return hgeVector();
    }
    const bool horizontal = MovesHorizontally(*block);
    // The motion across the axis is dropped and not reported as left over; Drag holds the pointer
    // on the block's line itself.
    const float step = horizontal ? motion.x : motion.y;
    (horizontal ? block->position.x : block->position.y) += step;
    return TryMove(block, step, horizontal);
}

// The arrow keys move a block as a drag does, along its axis and stopped by what it meets: a
// block nudged into a wall or another block would overlap it and could be dragged no further.
void CGameBox::NudgeHovered(TSpriteStates* hovered) {
    const std::pair<int, hgeVector> arrows[] = {{HGEK_LEFT, {-kNudgeStep, 0.0f}},
                                                {HGEK_RIGHT, {kNudgeStep, 0.0f}},
                                                {HGEK_UP, {0.0f, -kNudgeStep}},
                                                {HGEK_DOWN, {0.0f, kNudgeStep}}};
    for (const auto& [key, step] : arrows) {
        if (g_hge->Input_GetKeyState(key)) {
            static_cast<void>(MoveBlock(hovered, step));
        }
    }
}

hgeVector CGameBox::Drag(const hgeVector& mouse, const hgeVector& delta) {
    hgeVector motion = delta;
    hgeVector excess;
    const float length = delta.Length();
    if (length > kLongestDrag) {
        motion = delta * (kLongestDrag / length);
        excess = delta - motion;
    }
    hgeVector pointer = mouse;
    if (IsBlock(*m_dragged)) {
        if (MovesHorizontally(*m_dragged)) {
            pointer.y = m_pressPoint.y;
        } else {
            pointer.x = m_pressPoint.x;
        }
    }
    // If the mouse jumps 80 pixels to the right, 50 are tried and 30 are excess. When a wall stops
    // the block after 20, another 30 come back, and the pointer ends 20 pixels from where it was,
    // just as the block does.
    pointer = pointer - MoveBlock(m_dragged, motion) - excess;
    PutPointer(pointer);
    m_moving = pointer != m_previousMouse;
    return pointer;
}

void CGameBox::UpdateDragSound(bool wasMoving, float dt) {
    // The hold bridges short pauses of the mouse. At 60 frames a second the sound is stopped on
    // the sixth still frame.
    m_soundStop -= dt;
    if (m_moving) {
        m_soundStop = kSoundHold;
        if (!wasMoving) {
            m_dragSound.name = m_wordsDesc.user_sound1;
            m_dragSound.loop = true;
            PlaySoundDesc(m_dragSound);
        }
    } else if (m_soundStop <= 0.0f) {
        StopSoundDesc(m_dragSound, false);
    }
}

void CGameBox::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    hgeVector mouse = MousePosition();
    const bool left = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    TSpriteStates* hovered = PickCell(mouse, nullptr);
    const hgeVector delta = mouse - m_previousMouse;
    SetCellCursor(hovered);
    if (hovered != nullptr) {
        NudgeHovered(hovered);
        if (hovered->mutex > 0 && g_hge->Input_KeyDown(HGEK_LBUTTON)) {
            m_dragged = hovered;
            m_pressPoint = mouse;
        }
    }
    const bool wasMoving = m_moving;
    m_moving = false;
    if (m_dragged != nullptr && left && (delta.x != 0.0f || delta.y != 0.0f)) {
        mouse = Drag(mouse, delta);
    }
    UpdateDragSound(wasMoving, dt);
    if (m_dragged != nullptr && g_hge->Input_KeyUp(HGEK_LBUTTON)) {
        m_dragged = nullptr;
    }
    m_fieldSolved = m_escaped;
    // The pointer as Drag put it back is kept, not the place first read, or the correction itself
    // would count as motion in the next frame.
    m_previousMouse = mouse;
}

void CGameBox::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
}
