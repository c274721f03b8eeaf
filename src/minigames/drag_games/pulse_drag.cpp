/*
 * Drags a chain of blocks by one end, along one axis at a time. Update limits the mouse step and
 * passes it to UpdateDrag, which trims it in ConstrainMove, then either lands the block on a new
 * cell through StepChain or slides it on, with FollowChain pulling the rest. Followers steer by
 * the recorded cells, so recording must come after they have moved. Releasing the button starts
 * settling, which brings blocks to their cells' points before the state is idle again.
 */
#include "minigames/drag_games/pulse_game.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/mouse.h"
#include "engine/hge.h"
#include "minigames/framework/pointer.h"
#include "services/media/approach.h"
#include "services/media/sound_play.h"

namespace {

constexpr float kLongestMouseStep = 13.0f;
constexpr float kAxisChoice = 2.0f;  // pixels of movement that choose the axis
constexpr float kTurnReach = 30.0f;  // a turn needs the block this close to its cell
constexpr float kTurnPause = 0.15f;  // seconds between two turns
constexpr float kSnapSpeed = 200.0f;
constexpr float kBlockSettleSpeed = 1.0f;
constexpr float kSoundLinger = 0.07f;

// Moves the point by at most step toward the target.
void StepToward(hgeVector* point, const hgeVector& target, float step) {
    const hgeVector way = target - *point;
    const float length = way.Length();
    *point = length <= step ? target : *point + way * (step / length);
}

bool Opposes(float last, float move) {
    return (last > 0.0f && move < 0.0f) || (last < 0.0f && move > 0.0f);
}

}  // namespace

// The template advances both effects already: a second step here would run them at twice
// the pace of time.
void CPulseGame::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    m_buttonDown = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    hgeVector mouse;
    GetCursorPosLogical(&mouse.x, &mouse.y);
    switch (m_dragState) {
        case kIdle: UpdateIdle(mouse); break;
        case kDragging: {
            // A jump of the pointer drags the chain no faster than this per frame.
            hgeVector delta = mouse - m_previousMouse;
            // A 26 pixel jump becomes 13, and mouse is shortened with it, so that pointer and
            // delta still agree when the grab offset is taken from mouse.
            if (delta.Length() > kLongestMouseStep) {
                delta = delta * (kLongestMouseStep / delta.Length());
                mouse = m_previousMouse + delta;
            }
            mouse = UpdateDrag(mouse, delta, dt);
            break;
        }
        default: UpdateSettling(); break;
    }
    // After a drag frame this is the point given to PutPointer, so the next delta holds just the
    // new hand movement and not the correction.
    m_previousMouse = mouse;
}

// The pointer picks where it is: the drag's limit on a frame's movement starts with the grab.
void CPulseGame::UpdateIdle(const hgeVector& mouse) {
    m_axis = kNoAxis;
    m_snapX = m_snapY = false;
    m_lastMove = hgeVector();
    m_settleOthers = false;
    if (!m_buttonDown) {
        StopDragSound();
        return;
    }
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        Block& block = m_blocks[i];
        if (PickCell(mouse, block.cell) == nullptr) {
            continue;
        }
        // Only a chain's free end can be pulled.
        if (LinkCount(block) == 1) {
            m_dragState = kDragging;
            m_dragged = static_cast<int>(i);
            m_grabOffset = mouse - block.cell->position;
            m_axisTime = 0.0f;
            m_moveSum = hgeVector();
            RecordChainCells(m_dragged, block.next != -1);
        }
        // Reached for a middle block (two links) or a lone one (none) too: the first block picked
        // ends the search, grabbed or not.
        return;
    }
}

hgeVector CPulseGame::UpdateDrag(const hgeVector& mouse, hgeVector delta, float dt) {
    if (m_dragged == -1) {
        m_dragState = kIdle;
        return mouse;
    }
    Block& dragged = m_blocks[static_cast<size_t>(m_dragged)];
    const bool towardNext = dragged.next != -1;
    const int behind = towardNext ? dragged.next : dragged.previous;
    const bool axisAtStart = m_axis != kNoAxis;
    m_axisTime += dt;
    hgeVector move = ConstrainMove(delta);
    UpdateDragSound(move, dt);
    if (StepChain(&move)) {
        // Followers go first, while recorded still names the cells being left; recording before
        // this would send each one to the cell its leader is entering.
        FollowChain(behind, towardNext, move);
        dragged.cell->position += move;
        RecordChainCells(m_dragged, towardNext);
        move = hgeVector();
    }
    if (m_settleOthers) {
        m_settleOthers = MoveBlocksHome(m_dragged);
    }
    // Until an axis is chosen the block is not dragged, so the grab offset is taken afresh and the
    // pointer moves freely; otherwise PutPointer would pull it back each frame.
    if (!axisAtStart) {
        m_grabOffset = mouse - dragged.cell->position;
    }
    // A chain never backs up along its axis within one drag.
    if (Opposes(m_lastMove.x, move.x) || Opposes(m_lastMove.y, move.y)) {
        move = hgeVector();
    } else if (move.Length() > 0.0f) {
        m_lastMove = move;
    }
    FollowChain(behind, towardNext, move);
    dragged.cell->position += move;
    hgeVector target = dragged.cell->position + m_grabOffset;
    SnapDragged(&target);
    // The pointer stays glued to the block where it was grabbed.
    PutPointer(target);
    // A release with the block's centre off the grid keeps the drag going, since there is no cell
    // to settle into.
    if (!m_buttonDown && CellOf(dragged) != -1) {
        PlayDragSound();
        m_dragState = kSettling;
    }
    return target;
}

void CPulseGame::SnapDragged(hgeVector* target) {
    hgeVector& position = m_blocks[static_cast<size_t>(m_dragged)].cell->position;
    const hgeVector before = position;
    if (m_snapX && !ApproachValue(&position.x, m_snapTarget.x, kSnapSpeed)) {
        m_snapX = false;
    }
    if (m_snapY && !ApproachValue(&position.y, m_snapTarget.y, kSnapSpeed)) {
        m_snapY = false;
    }
    *target += position - before;
}

void CPulseGame::UpdateSettling() {
    if (m_dragged == -1) {
        StopDragSound();
        m_dragState = kIdle;
        return;
    }
    if (!MoveBlocksHome(-1)) {
        m_dragState = kIdle;
        m_dragged = -1;
        StopDragSound();
    }
}

bool CPulseGame::MoveBlocksHome(int skipped) {
    bool moved = false;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const int cell = CellOf(m_blocks[i]);
        if (static_cast<int>(i) == skipped || cell == -1) {
            continue;
        }
        const hgeVector home = CellPoint(cell);
        // ApproachPoint stands first so that it runs for each block that gets here; with moved in
        // front, the || would skip the rest once one had moved.
        moved = ApproachPoint(&m_blocks[i].cell->position, &home, kBlockSettleSpeed) || moved;
    }
    return moved;
}

void CPulseGame::UpdateDragSound(const hgeVector& move, float dt) {
    if (move.Length() > 0.0f) {
        PlayDragSound();
        m_soundIdle = 0.0f;
        return;
    }
    // Short stops do not cut the loop: at 60 frames a second it ends on the fifth still frame,
    // when the sum passes 0.07.
    m_soundIdle += dt;
    if (m_soundIdle > kSoundLinger) {
        StopDragSound();
    }
}

void CPulseGame::PlayDragSound() {
    if (!IsSoundDescPlaying(m_dragSound)) {
        PlaySoundDesc(m_dragSound);
    }
}

void CPulseGame::StopDragSound() {
    StopSoundDesc(m_dragSound, false);
}

hgeVector CPulseGame::ConstrainMove(const hgeVector& delta) {
    if (m_axis == kNoAxis) {
        m_moveSum += delta;
        // The sum is signed here, so jitter cancels out. A sum of (1.5, -2.5) picks vertical, and
        // a tie such as (2, 2) does as well.
        if (std::max(std::fabs(m_moveSum.x), std::fabs(m_moveSum.y)) >= kAxisChoice) {
            m_axis = std::fabs(m_moveSum.y) < std::fabs(m_moveSum.x) ? kHorizontal : kVertical;
            m_moveSum = hgeVector();
        }
        return {};
    }
    const Block& dragged = m_blocks[static_cast<size_t>(m_dragged)];
    const int cell = CellOf(dragged);
    const hgeVector cellPoint = cell != -1 ? CellPoint(cell) : dragged.cell->position;
    const hgeVector offset = dragged.cell->position - cellPoint;
    // From here on the sum holds distances without sign, for TurnAxis to weigh one axis against
    // the other. It is emptied below after passing the threshold, so old movement does not build
    // up toward a turn.
    m_moveSum += hgeVector(std::fabs(delta.x), std::fabs(delta.y));
    hgeVector move = m_axis == kHorizontal ? hgeVector(delta.x, 0.0f) : hgeVector(0.0f, delta.y);
    if (TurnAxis(m_axis == kHorizontal ? kVertical : kHorizontal, offset, cellPoint)) {
        move = hgeVector();
    }
    if (m_moveSum.x > kAxisChoice || m_moveSum.y > kAxisChoice) {
        m_moveSum = hgeVector();
    }
    const float half = static_cast<float>(m_wordsDesc.width_segment) / 2.0f;
    if (move.Length() > half) {
        move = move * (half / move.Length());
    }
    // BlockAhead divides by the move's length, so a zero move must not reach it.
    return move.Length() > 0.0f ? BlockAhead(move) : move;
}

// Near a grid line, a while after the last turn, toward an open neighbour and clearly along
// the new axis, the drag turns: the block slides onto the line and the others settle.
bool CPulseGame::TurnAxis(int axis, const hgeVector& offset, const hgeVector& cellPoint) {
    const bool toVertical = axis == kVertical;
    const float across = toVertical ? offset.x : offset.y;
    const float along = toVertical ? m_moveSum.x : m_moveSum.y;
    const float wanted = toVertical ? m_moveSum.y : m_moveSum.x;
    // The two sums must differ by more than 2 pixels. Dragging horizontally with a sum of (1, 4),
    // along is 1, wanted is 4 and the gap 3, so the movement is clear enough for a vertical turn.
    const bool undecided = std::fabs(m_moveSum.x - m_moveSum.y) <= kAxisChoice;
    if (std::fabs(across) >= kTurnReach || m_axisTime <= kTurnPause || !CanTurn(axis) || undecided ||
        std::fabs(along) >= std::fabs(wanted) || std::fabs(wanted) < kAxisChoice) {
        return false;
    }
    m_axis = axis;
    m_moveSum = hgeVector();
    (toVertical ? m_snapX : m_snapY) = true;
    m_snapTarget = cellPoint;
    m_settleOthers = true;
    m_axisTime = 0.0f;
    return true;
}

// A block may go on into an open, free cell; toward any other it only comes to rest on its
// own cell's centre.
hgeVector CPulseGame::BlockAhead(const hgeVector& move) const {
    const Block& dragged = m_blocks[static_cast<size_t>(m_dragged)];
    const hgeVector centre = Centre(dragged);
    const hgeVector direction = move * (1.0f / move.Length());
    const float width = static_cast<float>(m_wordsDesc.width_segment);
    const hgeVector probe = centre + direction * width;
    const int ahead = CellUnder(probe);
    if (ahead == -1 || !IsOpen(ahead) || OccupantOf(ahead) != -1) {
        const int landing = CellUnder(centre + move);
        if (landing == -1) {
            return {};
        }
        const hgeVector landingCentre =
            CellPoint(landing) + hgeVector(width, static_cast<float>(m_wordsDesc.height_segment)) * 0.5f;
        // The block may close the gap to the cell's centre but not pass it. With a width of 64 and
        // the block 10 pixels short, the probe is 54 from the cell's centre and 64 from the
        // block's, so a move of 13 is cut to 10 below; on the centre both are 64 and the move is
        // dropped.
        if ((probe - landingCentre).Length() >= (probe - centre).Length()) {
            return {};
        }
        const hgeVector rest = landingCentre - centre;
        return move.Length() > rest.Length() ? rest : move;
    }
    const int near = CellUnder(centre + direction * (width / 2.0f));
    const int neighbour = near != -1 ? OccupantOf(near) : -1;
    if (neighbour != -1 && m_blocks[static_cast<size_t>(neighbour)].cell->mutex == dragged.cell->mutex) {
        return {};
    }
    return move;
}

bool CPulseGame::StepChain(hgeVector* move) {
    const Block& dragged = m_blocks[static_cast<size_t>(m_dragged)];
    const int from = dragged.recorded;
    const hgeVector moved = dragged.cell->position + *move;
    const int to = CellUnder(moved + (Centre(dragged) - dragged.cell->position));
    if (from == -1 || to == -1 || to == from) {
        return false;
    }
    const hgeVector fromPoint = CellPoint(from);
    // The centre enters the next cell halfway, but the step waits for the full distance. With
    // cells 64 apart, 40 pixels out returns false, while 66 returns true with the move shortened
    // to end at 64.
    if ((moved - fromPoint).Length() < (CellPoint(to) - fromPoint).Length()) {
        return false;
    }
    *move = CellPoint(to) - dragged.cell->position;
    return true;
}

void CPulseGame::FollowChain(int block, bool towardNext, const hgeVector& move) {
    const float step = move.Length();
    if (step <= 0.0f) {
        return;
    }
    for (int i = block; i != -1;) {
        Block& follower = m_blocks[static_cast<size_t>(i)];
        // The walk leads away from the dragged block, so the leader is the neighbour on the side
        // it came from. StepToward stops a follower at its leader's recorded cell, and a leader
        // recorded off the grid (-1) leaves it where it is.
        const int leader = towardNext ? follower.previous : follower.next;
        const int leaderCell = leader != -1 ? m_blocks[static_cast<size_t>(leader)].recorded : -1;
        if (leaderCell != -1) {
            StepToward(&follower.cell->position, CellPoint(leaderCell), step);
        }
        i = towardNext ? follower.next : follower.previous;
    }
}

void CPulseGame::RecordChainCells(int block, bool towardNext) {
    for (int i = block; i != -1;) {
        Block& member = m_blocks[static_cast<size_t>(i)];
        member.recorded = CellOf(member);
        i = towardNext ? member.next : member.previous;
    }
}
