/*
 * Holds three puzzles built on the same cycle: a press picks a cell and sets m_state to 1, the
 * following frames drag it, and a release settles it and returns to 0. What a cell is depends on
 * its mutex number, and each class reads those numbers its own way. LoadDescription stores
 * pointers into Cells(), so the cells must stay where they are while a puzzle runs. The goal
 * figures come from the description's points. Cell positions are relative to FieldOrigin(),
 * pointer positions are on the screen, so every comparison has to convert one of them.
 */
#include "minigames/template_puzzles/dragging_games.h"

#include <cmath>
#include <numbers>

#include "core/engine/sprite.h"
#include "core/mouse.h"
#include "gui/mouse_input.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr int kFirstSlot = 10;
constexpr int kGear = 0;
constexpr int kPeg = 1;
constexpr float kFarAway = 1000.0f;
constexpr int kTrack = 0;
constexpr int kBlockRole = 1;
constexpr int kTrap = 2;
constexpr int kResetButton = 3;
constexpr double kEighth = std::numbers::pi / 4.0;

// Half the width serves as a gear's or peg's radius; a cell without pictures counts as a mere
// point.
float HalfWidth(const TSpriteStates& cell) {
    return cell.state_sprites.empty() ? 0.0f : cell.state_sprites.front()->GetWidth() / 2.0f;
}

// The way the block goes for the pointer's angle around it; the last band that holds the
// angle wins at a shared border.
hgeVector SteeringDirection(double angle) {
    // The four bands leave no gap, so some direction is always chosen. Angle 0 is right and a
    // quarter turn is down, as y grows downward. At exactly 45 degrees both down and right match,
    // and right wins because it is tested last.
    hgeVector direction;
    if (angle >= kEighth && angle <= 3.0 * kEighth) {
        direction = hgeVector(0.0f, 1.0f);
    }
    if (angle >= 3.0 * kEighth && angle <= 5.0 * kEighth) {
        direction = hgeVector(-1.0f, 0.0f);
    }
    if (angle >= 5.0 * kEighth && angle <= 7.0 * kEighth) {
        direction = hgeVector(0.0f, -1.0f);
    }
    if (angle >= 7.0 * kEighth || angle <= kEighth) {
        direction = hgeVector(1.0f, 0.0f);
    }
    return direction;
}

}  // namespace

// --- CDoorGarden ------------------------------------------------------------------------

bool CDoorGarden::LoadDescription(const char* path) {
    if (!CTemplatePuzzleGame::LoadDescription(path)) {
        return false;
    }
    for (TSpriteStates*& picture : m_kindPictures) {
        picture = nullptr;
    }
    for (TSpriteStates& cell : Cells()) {
        // For this puzzle input_enabled means that an item is in play. Only kind 0 starts so;
        // items of the other kinds wait hidden until a drop turns something into them.
        cell.input_enabled = cell.mutex == 0;
        // The first cell of each kind lends its picture for dragging. The range check also keeps
        // slot numbers, 10 and up, from indexing past the array.
        if (cell.mutex >= 0 && cell.mutex < kKinds && m_kindPictures[cell.mutex] == nullptr) {
            m_kindPictures[cell.mutex] = &cell;
        }
    }
    return true;
}

int CDoorGarden::SlotKindAt(const hgeVector& point) {
    for (TSpriteStates& cell : Cells()) {
        // A slot past the five kinds would name a kind without a picture: it is no slot.
        if (cell.mutex < kFirstSlot || cell.mutex >= kFirstSlot + kKinds) {
            continue;
        }
        hgeSprite* picture = FirstPicture(cell);
        hgeVector hot;
        if (picture != nullptr) {
            picture->GetHotSpot(&hot.x, &hot.y);
        }
        if (OpaqueAt(picture, hgeVector() - hot, point)) {
            return cell.mutex - kFirstSlot;
        }
    }
    return -1;
}

void CDoorGarden::TakeItem(const hgeVector& mouse) {
    TSpriteStates* item = PickCell(mouse, nullptr);
    if (item == nullptr || !item->input_enabled || item->mutex < 0 || item->mutex >= kKinds) {
        return;
    }
    m_heldItem = item;
    // Taking the field origin off as well makes mouse minus offset the item's screen place. With
    // the pointer at x = 250, the origin at 100 and the item at 120 the offset is 30; moving the
    // pointer to 300 draws the item at 270.
    m_grabOffset = mouse - FieldOrigin() - item->position;
    m_state = 1;
    m_dragKind = item->mutex;
    // The taken item's own picture replaces the first one found for its kind, so the player sees
    // the very piece that was picked up.
    m_kindPictures[item->mutex] = item;
    item->input_enabled = false;
}

void CDoorGarden::DropItem(const hgeVector& mouse) {
    const int kind = SlotKindAt(mouse);
    if (kind == m_heldItem->mutex) {
        m_heldItem->input_enabled = true;
    } else if (kind >= 0) {
        // The conversion swaps cells and leaves their mutex alone: one waiting item of the slot's
        // kind comes into play, and the held one stays hidden at its home place, ready to be
        // brought back by a later drop. The break keeps it at one for one.
        for (TSpriteStates& cell : Cells()) {
            if (cell.mutex == kind && !cell.input_enabled) {
                cell.input_enabled = true;
                break;
            }
        }
        m_heldItem->position = m_heldItem->home_position;
    }
    m_state = 0;
    m_dragKind = -1;
    m_grabOffset = hgeVector();
    m_heldItem = nullptr;
}

bool CDoorGarden::CountsMet() {
    for (size_t kind = 0; kind < PointCount(); ++kind) {
        int shown = 0;
        for (const TSpriteStates& cell : Cells()) {
            // The point's index is the kind and its y the number wanted. A held item is not in
            // play, so it is missing from its kind's count until it is dropped. Without any points
            // the goal counts as met.
            shown += cell.input_enabled && cell.mutex == static_cast<int>(kind) ? 1 : 0;
        }
        if (static_cast<float>(shown) != PointAt(kind).y) {
            return false;
        }
    }
    return true;
}

void CDoorGarden::Update(float dt) {
    CTemplatePuzzleGame::Update(dt);
    const hgeVector mouse = MousePosition();
    if (m_state == 0) {
        if (Held() && m_heldItem == nullptr) {
            TakeItem(mouse);
        }
    } else if (m_heldItem != nullptr) {
        const int kind = SlotKindAt(mouse);
        // Off the slots the last kind stays, so the picture changes on entering another slot and
        // not on leaving one. This is only what is shown; DropItem looks up the slot again.
        if (kind >= 0 && kind != m_dragKind) {
            m_dragKind = kind;
        }
        if (Released()) {
            DropItem(mouse);
        }
    }
    m_fieldSolved = CountsMet();
}

void CDoorGarden::RenderBackground() {
    CTemplatePuzzleGame::RenderBackground();
    if (m_dragKind < 0 || m_dragKind >= kKinds || m_kindPictures[m_dragKind] == nullptr) {
        return;
    }
    if (hgeSprite* picture = FirstPicture(*m_kindPictures[m_dragKind])) {
        DrawSpriteAt(picture, MousePosition() - m_grabOffset, 0.0f, 1.0f, 1.0f);
    }
}

// --- CGears -----------------------------------------------------------------------------

bool CGears::LoadDescription(const char* path) {
    if (!CTemplatePuzzleGame::LoadDescription(path)) {
        return false;
    }
    // Filled once, so loading again does not list a peg twice. The order of the cells matters: the
    // first and last pegs found are the ends the chain must join.
    if (m_pegs.empty()) {
        for (TSpriteStates& cell : Cells()) {
            if (cell.mutex == kPeg) {
                m_pegs.push_back(&cell);
            }
        }
    }
    return true;
}

float CGears::MeshDepth(const TSpriteStates& a, const TSpriteStates& b) {
    // Widths of 80 and 60 at a distance of 65 give 40 + 30 - 65 = 5; at a distance of 75 the
    // result is -5, a gap.
    return HalfWidth(a) + HalfWidth(b) - Distance(a.position, b.position);
}

TSpriteStates* CGears::GearOn(const TSpriteStates& peg) {
    for (TSpriteStates& cell : Cells()) {
        // Exact equality works because Mount copies the peg's position to the gear unchanged.
        if (cell.mutex == kGear && cell.position == peg.position) {
            return &cell;
        }
    }
    return nullptr;
}

bool CGears::Fits(const TSpriteStates& gear, const TSpriteStates& peg) {
    for (const TSpriteStates& other : Cells()) {
        if (&other == &gear || &other == &peg) {
            continue;
        }
        // A gear may not cover any peg but its own, while it may reach into another gear as far as
        // the first point's y. Without points gears do not limit each other.
        if (other.mutex == kPeg && MeshDepth(gear, other) > 0.0f) {
            return false;
        }
        if (other.mutex == kGear && PointCount() > 0 && MeshDepth(gear, other) > PointAt(0).y) {
            return false;
        }
    }
    return true;
}

bool CGears::Mount(TSpriteStates* gear, const hgeVector& drop) {
    const hgeVector before = gear->position;
    float best = kFarAway;
    const TSpriteStates* chosen = nullptr;
    for (TSpriteStates* peg : m_pegs) {
        const float distance = Distance(peg->position, drop);
        // The gear still stands at its old place here, so the peg it came from counts as taken and
        // is not a candidate. Of two pegs equally far away the first one stays, and none at a
        // distance of 1000 or more is considered.
        if (GearOn(*peg) != nullptr || distance >= best) {
            continue;
        }
        // Fits measures from the gear's own position, so the gear is placed on the peg for the
        // test and put back afterwards. Left there, it would make GearOn report that peg as
        // occupied.
        gear->position = peg->position;
        if (Fits(*gear, *peg)) {
            best = distance;
            chosen = peg;
        }
        gear->position = before;
    }
    if (chosen != nullptr) {
        gear->position = chosen->position;
    }
    return chosen != nullptr;
}

bool CGears::ReachesLastPeg(size_t from, size_t cameFrom, std::vector<bool>* onPath) {
    // The last peg needs no check of its own: the caller has already found a gear on it, or
    // ChainComplete has when it is the only peg.
    if (from + 1 == m_pegs.size()) {
        return true;
    }
    (*onPath)[from] = true;
    const TSpriteStates* gear = GearOn(*m_pegs[from]);
    for (size_t next = 0; next < m_pegs.size(); ++next) {
        const TSpriteStates* neighbour = GearOn(*m_pegs[next]);
        // Pegs already on the path are skipped, so a ring of meshing gears cannot recurse forever.
        // The mark is taken off when a branch fails, leaving the peg free for another route.
        if (next == from || next == cameFrom || (*onPath)[next] || neighbour == nullptr) {
            continue;
        }
        const float depth = MeshDepth(*gear, *neighbour);
        // The first point holds the least and the greatest depth that counts as meshing. With (2,
        // 8) a depth of 5 passes the motion on, while gears at 1 barely touch and do not.
        if (depth >= PointAt(0).x && depth <= PointAt(0).y && ReachesLastPeg(next, from, onPath)) {
            return true;
        }
    }
    (*onPath)[from] = false;
    return false;
}

bool CGears::ChainComplete() {
    if (PointCount() == 0 || m_pegs.empty() || GearOn(*m_pegs.front()) == nullptr) {
        return false;
    }
    std::vector<bool> onPath(m_pegs.size(), false);
    // The peg count is no valid index, so it stands for having come from nowhere.
    return ReachesLastPeg(0, m_pegs.size(), &onPath);
}

void CGears::Update(float dt) {
    CTemplatePuzzleGame::Update(dt);
    const hgeVector mouse = MousePosition();
    if (m_state == 0) {
        TSpriteStates* gear = Held() && m_held == nullptr ? PickCell(mouse, nullptr) : nullptr;
        if (gear != nullptr && gear->mutex == kGear) {
            m_held = gear;
            m_state = 1;
            m_grabOffset = mouse - gear->position - FieldOrigin();
            m_savedPosition = gear->position;
            gear->input_enabled = false;
        }
    } else if (Released() && m_held != nullptr) {
        // The drop point is where the gear's position would be, not the pointer, so it does not
        // matter where the gear was gripped. It is turned into field coordinates because the pegs
        // are kept in those.
        if (!Mount(m_held, mouse - m_grabOffset - FieldOrigin())) {
            m_held->position = m_savedPosition;
        }
        m_held->input_enabled = true;
        m_state = 0;
        m_held = nullptr;
        // Judged only after a drop, once the gear has its final place; a drop that breaks the
        // chain sets it back to false.
        m_fieldSolved = ChainComplete();
    }
    m_previousMouse = mouse;
}

void CGears::RenderBackground() {
    CTemplatePuzzleGame::RenderBackground();
    if (m_held != nullptr) {
        if (hgeSprite* picture = FirstPicture(*m_held)) {
            DrawSpriteAt(picture, MousePosition() - m_grabOffset, 0.0f, 1.0f, 1.0f);
        }
    }
    // Drawn after the held gear, so the pegs stay visible on top of it.
    for (const TSpriteStates* peg : m_pegs) {
        if (hgeSprite* picture = FirstPicture(*peg)) {
            DrawSpriteAt(picture, FieldOrigin() + peg->position, 0.0f, 1.0f, 1.0f);
        }
    }
}

// --- CTable -----------------------------------------------------------------------------

bool CTable::LoadDescription(const char* path) {
    if (!CTemplatePuzzleGame::LoadDescription(path)) {
        return false;
    }
    for (TSpriteStates& cell : Cells()) {
        // If several cells share a role, the last one is kept.
        if (cell.mutex == kTrack) {
            m_track = &cell;
        } else if (cell.mutex == kBlockRole) {
            m_block = &cell;
        }
    }
    if (m_track != nullptr) {
        m_track->input_enabled = true;
    }
    return true;
}

bool CTable::TouchesKind(int kind, const hgeVector& point) {
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == kind && PickCell(point, &cell) != nullptr) {
            return true;
        }
    }
    return false;
}

void CTable::Press() {
    TSpriteStates* cell = PickCell(m_mouse, nullptr);
    if (cell == nullptr) {
        return;
    }
    if (cell == m_block) {
        m_state = 1;
    } else if (cell->mutex == kResetButton && m_block != nullptr) {
        m_block->position = m_block->home_position;
    }
}

void CTable::Steer(const hgeVector& motion) {
    const hgeVector blockAt = FieldOrigin() + m_block->position;
    const hgeVector direction = SteeringDirection(ScreenAngle(blockAt, m_mouse));
    // A fast flick is cut to 20 pixels, which keeps the block from leaping over a gap in the
    // track: a motion of (30, 40) is 50 long and gives 20, while (3, 4) gives 5. Only the length
    // comes from the motion; the direction is that of the pointer seen from the block.
    const float step = std::fmin(motion.Length(), kLongestStep);
    const hgeVector target = blockAt + direction * step;
    if (m_track != nullptr && PickCell(target, m_track) != nullptr) {
        m_block->position = target - FieldOrigin();
    }
    // Whole pixels only, with the fraction cut toward zero. This happens even when the track
    // refused the step.
    m_block->position = hgeVector(std::trunc(m_block->position.x), std::trunc(m_block->position.y));
    // The pointer stays on the block, so the next motion is measured from it.
    hgeVector pointer = FieldOrigin() + m_block->position;
    m_mouse = pointer;
    SetMousePos(&pointer.x, &pointer.y);
    // Tested after the pointer has been put on the block, so m_mouse is the block's place. A trap
    // sends the block home but does not end the drag.
    if (TouchesKind(kTrap, m_mouse)) {
        m_block->position = m_block->home_position;
    }
}

void CTable::Update(float dt) {
    CTemplatePuzzleGame::Update(dt);
    m_mouse = MousePosition();
    const hgeVector motion = m_mouse - m_previousMouse;
    if (m_state == 0) {
        if (Held()) {
            Press();
        }
    } else {
        if (m_block != nullptr && motion != hgeVector()) {
            Steer(motion);
        }
        if (Released()) {
            m_state = 0;
            // Checked only on release, and both coordinates must be strictly past the goal: for
            // (400, 300) a block at (401, 301) solves it and one at (400, 350) does not.
            m_fieldSolved = PointCount() > 0 && m_block != nullptr && PointAt(0).x < m_block->position.x &&
                            PointAt(0).y < m_block->position.y;
        }
    }
    // Steer may have moved m_mouse onto the block, and storing that value keeps the pointer's jump
    // from counting as motion in the next frame.
    m_previousMouse = m_mouse;
}
