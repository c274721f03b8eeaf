// The input of the group, spend and stretch modes: a click removes a group of one colour, a
// drag chains tiles of one colour, or a drag shifts a whole row or column round the board.
#include <algorithm>
#include <cmath>

#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "services/media/approach.h"

namespace {

// A drag must go further than this before it picks its line.
constexpr float kDragThreshold = 8.0f;
constexpr float kSnapBackSpeed = 4.0f;

}  // namespace

// A limit of zero or less means no limit. Input locks on the click that reaches the limit, but
// callers test the lock before they charge, so that last click still does its work.
void CMatch3::ChargeClick() {
    ++m_currentClicks;
    m_judgedAtRest = false;
    if (m_clickLimit > 0 && m_currentClicks >= m_clickLimit) {
        m_inputLocked = true;
    }
}

// The tiles joined to the cell's tile through side neighbours of its colour; with kinds
// restricted only plain, trap and block cells are entered.
std::vector<int> CMatch3::ConnectedGroup(int start, bool restrictKinds) const {
    // The width test guards the modulo and division below.
    const CMatch3WorldObject* first = TileAt(start);
    if (first == nullptr || m_desc.width <= 0) {
        return {};
    }
    const auto joins = [&](int cell) {
        const CMatch3WorldObject* tile = TileAt(cell);
        const int kind = EffectiveKind(cell);
        return tile != nullptr && tile->m_colour == first->m_colour && m_hidden[cell] == 0 && !IsPinnedTile(tile) &&
               !tile->m_accepted &&
               (!restrictKinds || kind == kPlain || kind == kTrap || kind == kBlock || kind == kHardBlock);
    };
    // The start must pass the same test as its neighbours, so a hidden, pinned or accepted tile
    // under the pointer gives an empty group.
    if (!joins(start)) {
        return {};
    }
    // The vector is both the result and the queue of a breadth-first walk. It is read by index
    // because push_back may move its storage. The start stays at the front, which GroupInput
    // relies on to know the tile its group was built from.
    std::vector<int> group{start};
    std::set<int> seen{start};
    for (size_t i = 0; i < group.size(); ++i) {
        const int x = group[i] % m_desc.width;
        const int y = group[i] / m_desc.width;
        for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            // Neighbours are made from x and y, not by adding to the cell number, so the right end
            // of one row does not join the left end of the next.
            const int next = CellIndex(x + dx, y + dy);
            if (next != -1 && !seen.contains(next) && joins(next)) {
                seen.insert(next);
                group.push_back(next);
            }
        }
    }
    return group;
}

// A tile that no longer has a cell is skipped, since looks are set by cell.
void CMatch3::DropGroup() {
    for (CMatch3WorldObject* tile : m_group) {
        if (const int cell = CellOfTile(tile); cell != -1) {
            SetBaseLook(cell);
        }
    }
    m_group.clear();
}

// The group's tiles make the one run that is removed.
void CMatch3::RemoveGroup(const std::vector<CMatch3WorldObject*>& tiles) {
    Run run;
    for (CMatch3WorldObject* tile : tiles) {
        if (const int cell = CellOfTile(tile); cell != -1) {
            run.emplace_back(tile->m_colour, cell);
        }
    }
    m_runs.assign(1, run);
    RemoveMatches();
}

void CMatch3::GroupInput() {
    // The group is rebuilt when the pointer reaches another tile, even one of the same group,
    // because the hovered tile must be its front. With nothing hovered it is dropped.
    const CMatch3WorldObject* anchor = m_group.empty() ? nullptr : m_group.front();
    if (m_hovered == nullptr || m_hovered != anchor) {
        DropGroup();
        const int cell = CellOfTile(m_hovered);
        for (int member : ConnectedGroup(cell, true)) {
            m_group.push_back(TileAt(member));
        }
        if (ReachesMinimumRun(m_group.size())) {
            for (CMatch3WorldObject* tile : m_group) {
                const int at = CellOfTile(tile);
                if (EffectiveKind(at) != kBlock && EffectiveKind(at) != kWall) {
                    // The lit look is the one for a hit fewer than the cell has left: with 2
                    // remaining it is asked for 1.
                    SetCellTileLook(at, tile, CMatch3WorldObject::kOver, RemainingHits(at) - 1);
                }
            }
        }
    }
    // The click counts on release: the button was down in the last frame and is up in this one.
    if (!m_buttonWasDown || m_buttonDown || m_hovered == nullptr || m_inputLocked) {
        return;
    }
    // Charged before the size is tested, so a click on too small a group costs as well.
    ChargeClick();
    if (ReachesMinimumRun(m_group.size())) {
        ChargeClick();
        // The tiles are taken into a local list first, so m_group is already empty while the
        // removal runs.
        const std::vector<CMatch3WorldObject*> group = std::move(m_group);
        m_group.clear();
        RemoveGroup(group);
    }
}

// Same colour and side by side within one step.
bool CMatch3::ChainsTo(const CMatch3WorldObject* last, const CMatch3WorldObject* next) const {
    const int a = CellOfTile(last);
    const int b = CellOfTile(next);
    if (a == -1 || b == -1 || last->m_colour != next->m_colour) {
        return false;
    }
    // Working in columns and rows keeps line ends apart: with width 8, cells 7 and 8 differ by 7
    // columns and 1 row and do not chain. A diagonal step fails, while a tile chains to itself.
    const int dx = std::abs(a % m_desc.width - b % m_desc.width);
    const int dy = std::abs(a / m_desc.width - b / m_desc.width);
    return (dx == 0 && dy < 2) || (dy == 0 && dx < 2);
}

void CMatch3::DropChain() {
    for (CMatch3WorldObject* tile : m_chain) {
        if (const int cell = CellOfTile(tile); cell != -1) {
            SetBaseLook(cell);
        }
        tile->ClearHover();
    }
    m_chain.clear();
}

void CMatch3::ShowInChain(CMatch3WorldObject* tile) {
    const int cell = CellOfTile(tile);
    if (EffectiveKind(cell) != kBlock) {
        SetCellTileLook(cell, tile, CMatch3WorldObject::kOver, RemainingHits(cell) - 1);
    }
}

void CMatch3::SpendInput() {
    const bool pressed = m_buttonDown && !m_buttonWasDown;
    // Only the press looks at the lock, so a chain begun by the click that reaches the limit can
    // still grow and be released.
    if (pressed && m_hovered != nullptr && !m_inputLocked) {
        ChargeClick();
        if (!m_chain.empty() && !ChainsTo(m_chain.back(), m_hovered)) {
            DropChain();
        }
        // A press on a chain still shorter than a line drops it; only a press with no chain starts
        // one.
        if (static_cast<int>(m_chain.size()) < MinimumRun()) {
            if (m_chain.empty() && EffectiveKind(CellOfTile(m_hovered)) != kWall) {
                m_chain.push_back(m_hovered);
                ShowInChain(m_hovered);
            } else {
                DropChain();
            }
        }
    }
    if (m_hovered != nullptr && !m_chain.empty()) {
        const auto at = std::ranges::find(m_chain, m_hovered);
        if (at == m_chain.end()) {
            if (ChainsTo(m_chain.back(), m_hovered) && EffectiveKind(CellOfTile(m_hovered)) != kWall) {
                m_chain.push_back(m_hovered);
                ShowInChain(m_hovered);
            }
        } else if (at + 1 != m_chain.end()) {
            const bool wasLong = m_chain.size() > 1;
            for (auto cut = at + 1; cut != m_chain.end(); ++cut) {
                SetBaseLook(CellOfTile(*cut));
            }
            m_chain.erase(at + 1, m_chain.end());
            if (wasLong && m_chain.size() == 1) {
                DropChain();
            }
        }
    }
    // In the frame of the release m_buttonWasDown is still set, so the hovered tile can still
    // join; the chain is settled a frame later.
    if (!m_buttonDown && !m_buttonWasDown) {
        ReleaseChain();
    }
}

// A chain as long as a line is removed; a shorter one is dropped.
void CMatch3::ReleaseChain() {
    std::vector<CMatch3WorldObject*> group;
    if (m_chain.size() > 1) {
        // Copied because DropChain empties m_chain; the looks are put back before the tiles are
        // removed.
        group = m_chain;
    }
    DropChain();
    if (ReachesMinimumRun(group.size())) {
        RemoveGroup(group);
    }
}

// Stretch mode.

hgeVector CMatch3::ToBoardAxes(const hgeVector& screen) const {
    const float c = std::cos(-m_angle);
    const float s = std::sin(-m_angle);
    return {screen.x * c - screen.y * s, screen.x * s + screen.y * c};
}

// A drag goes from kNotDragging to kDragging in StartDrag, then on release to kPlacing or
// kSnappingBack, and back to kNotDragging once the tiles have come to rest. New pulls are ignored
// until then.
void CMatch3::StretchInput() {
    if (m_dragState == kPlacing) {
        if (!SettleTiles()) {
            m_dragState = kNotDragging;
        }
        return;
    }
    if (m_dragState == kSnappingBack) {
        const hgeVector zero;
        const bool moving = ApproachPoint(&m_dragOffset, &zero, kSnapBackSpeed);
        // Laid before the state changes, so the last step is also shown and entered in the cells.
        LayDraggedLine();
        if (!moving) {
            m_dragState = kNotDragging;
        }
        return;
    }
    if (!m_buttonDown) {
        if (m_dragState == kNotDragging) {
            m_dragOffset = hgeVector();
            // While the button is up the reference point follows the mouse, so a pull is measured
            // from where the press began.
            m_lastDrag = m_mouse;
        } else if (m_dragState == kDragging) {
            ChargeClick();
            // The choice must come before DropGroup, which empties the group it depends on. The
            // click is charged either way.
            m_dragState = m_group.empty() ? kSnappingBack : kPlacing;
            DropGroup();
        }
        return;
    }
    const hgeVector moved = ToBoardAxes(m_mouse - m_lastDrag);
    if (m_dragState == kNotDragging) {
        StartDrag(moved);
        return;
    }
    m_dragOffset = m_dragOffset + (m_dragAxis == kRowDrag ? hgeVector(moved.x, 0.0f) : hgeVector(0.0f, moved.y));
    // The offset gathers each frame's movement, so the reference point must move on or the same
    // distance would be added again.
    m_lastDrag = m_mouse;
    LayDraggedLine();
    if (FindMatches()) {
        for (const Run& run : m_runs) {
            for (const auto& [colour, cell] : run) {
                CMatch3WorldObject* tile = TileAt(cell);
                // A tile can lie in both a row run and a column run, so it is looked up first and
                // enters the group once.
                if (tile != nullptr && EffectiveKind(cell) != kBlock && std::ranges::find(m_group, tile) == m_group.end()) {
                    SetCellTileLook(cell, tile, CMatch3WorldObject::kOver, RemainingHits(cell) - 1);
                    m_group.push_back(tile);
                }
            }
        }
        m_runs.clear();
    }
}

// A pull exists only while the board is at rest. One begun under a fall would lay its line
// back as it stood before the fall, and the fallen tile would stand in two cells.
void CMatch3::StartDrag(const hgeVector& moved) {
    const int cell = CellOfTile(m_hovered);
    if (cell == -1 || m_inputLocked || m_moveState != kIdleState) {
        return;
    }
    // The row is tested first: a pull of (9, 20) takes the row. Below the threshold m_lastDrag
    // stays put, so small movements add up over frames.
    if (std::abs(moved.x) > kDragThreshold) {
        m_dragAxis = kRowDrag;
        m_dragLine = cell / m_desc.width;
    } else if (std::abs(moved.y) > kDragThreshold) {
        m_dragAxis = kColumnDrag;
        m_dragLine = cell % m_desc.width;
    } else {
        return;
    }
    m_dragState = kDragging;
    // Restarting from here with a zero offset leaves the threshold distance out, so the line does
    // not jump when it is picked.
    m_lastDrag = m_mouse;
    m_dragOffset = hgeVector();
    m_dragTiles.clear();
    const int length = m_dragAxis == kRowDrag ? m_desc.width : m_desc.height;
    // The line is kept as it stood at the start, with null for an empty cell. Each later laying
    // works from this order and the whole offset.
    for (int i = 0; i < length; ++i) {
        m_dragTiles.push_back(TileAt(LineCell(i)));
    }
}

int CMatch3::LineCell(int i) const {
    return m_dragAxis == kRowDrag ? CellIndex(i, m_dragLine) : CellIndex(m_dragLine, i);
}

// The line's tiles, shifted by the offset and wrapped round its ends, take the cells they
// stand over.
void CMatch3::LayDraggedLine() {
    const bool row = m_dragAxis == kRowDrag;
    const int length = static_cast<int>(m_dragTiles.size());
    const float segment = static_cast<float>(row ? m_desc.width_segment : m_desc.height_segment);
    const float span = segment * static_cast<float>(length);
    if (length == 0 || segment <= 0.0f) {
        return;
    }
    // All the line's cells are emptied before any is filled; otherwise a tile just laid could be
    // erased, or an old entry could remain where a gap now stands.
    for (int i = 0; i < length; ++i) {
        m_tiles.erase(LineCell(i));
    }
    const float shift = row ? m_dragOffset.x : m_dragOffset.y;
    for (int i = 0; i < length; ++i) {
        CMatch3WorldObject* tile = m_dragTiles[i];
        if (tile == nullptr) {
            continue;
        }
        // fmod keeps the sign, so the span is added and the remainder taken again. With 8 segments
        // of 50 and a shift of -40, tile 0 has its middle at -15, which becomes 385 and slot 7.
        const float along = std::fmod(std::fmod((static_cast<float>(i) + 0.5f) * segment + shift, span) + span, span);
        // The cap keeps a rounded quotient from naming a slot past the end.
        const int slot = std::min(static_cast<int>(along / segment), length - 1);
        const float across = (static_cast<float>(m_dragLine) + 0.5f) *
                             static_cast<float>(row ? m_desc.height_segment : m_desc.width_segment);
        tile->position = BoardToScreen(row ? hgeVector(along, across) : hgeVector(across, along));
        m_tiles[LineCell(slot)] = tile;
        // A tile over an edge is drawn by the game itself, at both ends of the line.
        if (along < segment / 2.0f || along > span - segment / 2.0f) {
            // In that example 385 is over 375, so the second picture stands a span lower, at -15,
            // and shows the part that has left the far end.
            const float wrap = along < segment / 2.0f ? span : -span;
            const hgeVector other = BoardToScreen(row ? hgeVector(along + wrap, across) : hgeVector(across, along + wrap));
            tile->m_hideThisFrame = true;
            m_edgeTiles.emplace_back(tile, other - tile->position);
        }
    }
}
