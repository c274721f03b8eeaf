/*
 * Keeps the stones on the drawn lines and decides when the figure is covered. A frame copies the
 * places from the cell list into m_stones, handles a pick or a slide, then writes the places back
 * and marks the lines that carry a stone. A press picks a stone; from the next frame on, mouse
 * movement becomes steps along the lines until the release. The cells hold the places between
 * frames, so CollectStones must run before the pick or slide and UpdateLines after it.
 */
#include "minigames/drag_games/stone_lines.h"

#include <cmath>
#include <vector>

#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "engine/hge.h"
#include "services/media/geometry.h"

namespace {

// Matched against the cells' mutex. Within one role the order counts: the k-th picture belongs to
// the k-th line, the k-th stone cell to the k-th entry of m_stones.
enum StoneRole { kLinePicture = 0, kStoneCell = 1 };

// The figure: each line runs between two of the fourteen points.
constexpr int kLineEnds[CStoneLines::kLineCount][2] = {{8, 9},  {6, 13}, {0, 13}, {1, 12}, {7, 10},
                                                       {5, 10}, {4, 11}, {2, 13}, {3, 10}};
constexpr float kOnLine = 0.1f;
// Mouse jumps this long on either axis do not move the stone.
constexpr float kMaxStep = 30.0f;
// Above the largest angle acos can return, about 3.14, so the first line with a real angle
// replaces it.
constexpr float kNoAngle = 100.0f;
constexpr float kPickAlpha = 0.1f;

}  // namespace

bool CStoneLines::Init() {
    CFindWords::Init();
    return true;
}

bool CStoneLines::LoadDescription(const char* path) {
    const bool read = CTemplateMiniGame::LoadDescription(path);
    // Points the description does not give stay at the origin and those past the fourteenth are
    // dropped, so the indices in kLineEnds stay in range.
    m_points = {};
    for (size_t i = 0; i < m_wordsDesc.points.size() && i < m_points.size(); ++i) {
        m_points[i] = m_wordsDesc.points[i];
    }
    for (int i = 0; i < kLineCount; ++i) {
        m_lines[i] = {m_points[kLineEnds[i][0]], m_points[kLineEnds[i][1]], false};
    }
    if (!read) {
        return false;
    }
    std::vector<TSpriteStates*> stones;
    static_cast<void>(CollectCellsByMutex(kStoneCell, &stones));
    for (const TSpriteStates* stone : stones) {
        if (stone->mask_spt.empty()) {
            if (g_hge != nullptr) {
                g_hge->System_Log(
                    "Stones on lines: a stone in \"%s\" has no \"mask_spt\"; the game is not loaded", path);
            }
            return false;
        }
    }
    return true;
}

bool CStoneLines::PointOnLine(const hgeVector& point, const Line& line) const {
    const float along = Distance(line.start, line.end);
    return std::fabs(along - Distance(point, line.end) - Distance(point, line.start)) < kOnLine;
}

bool CStoneLines::OnAnyLine(const hgeVector& point) const {
    for (const Line& line : m_lines) {
        if (PointOnLine(point, line)) {
            return true;
        }
    }
    return false;
}

bool CStoneLines::HitsOtherStone(int stone, const hgeVector& point) const {
    for (int i = 0; i < kStoneCount; ++i) {
        const Stone& other = m_stones[static_cast<size_t>(i)];
        // The reach is the other stone's mask height: at a height of 40, centres 40 apart touch
        // and 41 apart do not. An entry without a mask has no size and blocks nothing.
        if (i != stone && other.mask != nullptr &&
            Distance(other.position, point) <= other.mask->GetHeight()) {
            return true;
        }
    }
    return false;
}

void CStoneLines::CollectStones() {
    std::vector<TSpriteStates*> cells;
    static_cast<void>(CollectCellsByMutex(kStoneCell, &cells));
    for (size_t k = 0; k < cells.size() && k < m_stones.size(); ++k) {
        // Only place and mask are refreshed; held must survive from frame to frame, as the cells
        // do not carry it.
        m_stones[k].position = cells[k]->position;
        m_stones[k].mask = cells[k]->mask_sprite;
    }
}

void CStoneLines::UpdateLines() {
    for (Line& line : m_lines) {
        line.occupied = false;
        for (const Stone& stone : m_stones) {
            line.occupied = line.occupied || PointOnLine(stone.position, line);
        }
    }
    std::vector<TSpriteStates*> pictures;
    static_cast<void>(CollectCellsByMutex(kLinePicture, &pictures));
    for (size_t k = 0; k < pictures.size() && k < m_lines.size(); ++k) {
        pictures[k]->input_enabled = m_lines[k].occupied;
    }
    std::vector<TSpriteStates*> stones;
    static_cast<void>(CollectCellsByMutex(kStoneCell, &stones));
    for (size_t k = 0; k < stones.size() && k < m_stones.size(); ++k) {
        stones[k]->position = m_stones[k].position;
    }
}

bool CStoneLines::AllLinesCovered() const {
    for (const Stone& stone : m_stones) {
        if (stone.held) {
            return false;
        }
    }
    for (const Line& line : m_lines) {
        if (!line.occupied) {
            return false;
        }
    }
    return true;
}

void CStoneLines::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    CollectStones();
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    const hgeVector delta = mouse - m_previousMouse;
    if (m_dragState == 0 && g_hge->Input_KeyDown(HGEK_LBUTTON)) {
        PickStone(mouse);
    } else if (m_dragState == 1 && m_selectedStone >= 0) {
        Stone& stone = m_stones[static_cast<size_t>(m_selectedStone)];
        SlideStone(&stone, delta);
        // The locked place also becomes m_previousMouse below, so moving the pointer back to the
        // stone is not read as a mouse movement in the next frame.
        mouse = LockPointer(stone);
        if (g_hge->Input_KeyUp(HGEK_LBUTTON)) {
            // Cleared before AllLinesCovered is asked, which refuses while a stone is held.
            stone.held = false;
            m_selectedStone = -1;
            m_dragState = 0;
        }
        if (m_selectedStone < 0) {
            m_completed = AllLinesCovered();
        }
    }
    UpdateLines();
    m_previousMouse = mouse;
}

void CStoneLines::PickStone(const hgeVector& mouse) {
    for (int i = 0; i < kStoneCount; ++i) {
        Stone& stone = m_stones[static_cast<size_t>(i)];
        if (stone.mask == nullptr) {
            continue;
        }
        hgeVector hotSpot;
        stone.mask->GetHotSpot(&hotSpot.x, &hotSpot.y);
        // The mouse relative to the picture's top left corner: field (100, 50), stone (200, 150)
        // and hot spot (20, 20) put the corner at (280, 180), so a mouse at (290, 195) gives (10,
        // 15).
        const hgeVector local = mouse - (FieldPosition() + stone.position - hotSpot);
        if (HitTestSpritePixel(stone.mask, local, 0.0f, kPickAlpha, false, false, 0, false, false)) {
            stone.held = true;
            m_selectedStone = i;
            m_grabOffset = (mouse - FieldPosition()) - stone.position;
            m_dragState = 1;
            return;
        }
    }
}

hgeVector CStoneLines::ClosestDirection(const Stone& stone, const hgeVector& delta) const {
    const float length = delta.Length();
    float best = kNoAngle;
    hgeVector direction;
    for (const Line& line : m_lines) {
        if (!PointOnLine(stone.position, line)) {
            continue;
        }
        const hgeVector toStart = line.start - stone.position;
        const hgeVector toEnd = line.end - stone.position;
        // The cosine of the angle between the movement and the way to the start. A stone exactly
        // on the start gives 0 / 0, not a number, and is sent toward the end. The movement must
        // not be zero, which SlideStone checks first.
        const float c = toStart.Dot(delta) / (toStart.Length() * length);
        // Toward the start while the movement does not lead away from it, else toward the end.
        const bool towardStart = !std::isnan(c) && c >= 0.0f;
        const float angle =
            towardStart ? std::acos(c) : std::acos(toEnd.Dot(delta) / (toEnd.Length() * length));
        // A stone on the end that is pushed outward has no angle there, the comparison fails and
        // the line is passed over. For a movement of (-3, 4), a way to the left has cosine 0.6 and
        // a way straight down 0.8, so the way down wins.
        if (angle < best) {
            best = angle;
            direction = towardStart ? toStart : toEnd;
        }
    }
    VecNormalize(&direction);
    return direction;
}

void CStoneLines::SlideStone(Stone* stone, const hgeVector& delta) {
    const bool moved = delta.x != 0.0f || delta.y != 0.0f;
    if (!moved || std::fabs(delta.x) >= kMaxStep || std::fabs(delta.y) >= kMaxStep) {
        return;
    }
    const hgeVector candidate = stone->position + ClosestDirection(*stone, delta) * delta.Length();
    // A refused step is dropped whole, not shortened: 3 pixels before a free end, a step of 5
    // would land 2 past it and the stone stays where it is.
    if (OnAnyLine(candidate) && !HitsOtherStone(m_selectedStone, candidate)) {
        stone->position = candidate;
    }
}

hgeVector CStoneLines::LockPointer(const Stone& stone) {
    const hgeVector at = FieldPosition() + stone.position + m_grabOffset;
    m_pointerPoint = hgeVector(std::trunc(at.x) + 2.0f, std::trunc(at.y));
    // SetMousePos takes pointers, so it gets a copy and m_pointerPoint keeps the computed place.
    hgeVector pointer = m_pointerPoint;
    SetMousePos(&pointer.x, &pointer.y);
    return m_pointerPoint;
}

void CStoneLines::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
}
