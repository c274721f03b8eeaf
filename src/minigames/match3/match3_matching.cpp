// Finding and removing lines, the falls of one gravity pass, the entry of new tiles and the
// settling of every tile onto its cell.
#include <algorithm>
#include <cstdlib>

#include "data/records/world_object_desc.h"
#include "game/world_object_manager.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/media/approach.h"

namespace {

constexpr float kSettleSpeed = 2.0f;
constexpr float kShuffleSettleSpeed = 1.0f;

// Down and right on the board for each quarter turn: tiles fall along down.
struct Direction {
    int dx, dy;
};
// Indexed by m_rotation, which must stay within 0 to 3. At 0 tiles fall toward higher y, at 1
// toward lower x.
constexpr Direction kDown[] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};

// With down (0, 1) this gives (1, 0); with down (-1, 0) it gives (0, 1).
Direction RightOf(Direction down) {
    return {down.dy, -down.dx};
}

// Takes null, so the result of TileAt for an empty cell can be passed straight in.
bool IsFallenObject(const CMatch3WorldObject* tile) {
    const THidingObjectDesc* desc = tile != nullptr ? tile->GetDescriptor() : nullptr;
    return desc != nullptr && desc->fallen_down;
}

// True for a tile already showing a removal look; OfferToFall keeps such a tile where it is. The
// tile must not be null.
bool IsLeaving(const CMatch3WorldObject* tile) {
    const int state = tile->m_currentState;
    return state == CMatch3WorldObject::kAccepted || state == CMatch3WorldObject::kBlockedFree ||
           state == CMatch3WorldObject::kBlockedNoImageFree;
}

}  // namespace

std::pair<int, int> CMatch3::FallDirection() const {
    return {kDown[m_rotation].dx, kDown[m_rotation].dy};
}

// Game mode 0 needs three in a line, mode 1 four. Zero means there is no profile and is not a
// length: callers must rule it out, or every stretch, even an empty one, would count as long
// enough.
int CMatch3::MinimumRun() const {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    return profile != nullptr ? profile->settings.gameMode + 3 : 0;
}

// Without a profile nothing is long enough, as no line is matched.
bool CMatch3::ReachesMinimumRun(size_t count) const {
    const int minimum = MinimumRun();
    return minimum > 0 && static_cast<int>(count) >= minimum;
}

// The range check lets callers pass -1 or a cell beyond the end of m_bonusActive.
bool CMatch3::HasActiveBonus(int cell) const {
    return cell >= 0 && cell < static_cast<int>(m_bonusActive.size()) && m_bonusActive[cell] != 0;
}

// Tells whether a cell ends a stretch. The cell must be on the board, as m_hidden is indexed
// unchecked. A false result also promises a registered tile, which ScanLine relies on when it
// reads the colour.
bool CMatch3::IsBreaker(int cell) const {
    if (m_hidden[cell] != 0 || HasActiveBonus(cell)) {
        return true;
    }
    const CMatch3WorldObject* tile = TileAt(cell);
    if (tile == nullptr || !g_worldObjectManager.IsRegisteredObject(tile)) {
        return true;
    }
    const THidingObjectDesc* desc = tile->GetDescriptor();
    if (desc != nullptr && (desc->fallen_down || desc->artefact || desc->mutex != 0)) {
        return true;
    }
    const int kind = EffectiveKind(cell);
    // A kBlock cell breaks the line only while m_fallSpeed is above 1; otherwise its tile can be
    // matched.
    return kind <= kNoCell || kind == kHole || kind == kWall || (kind == kBlock && m_fallSpeed > 1.0f);
}

// One column (or row) of the board: its stretches of one colour as long as the minimum run.
void CMatch3::ScanLine(bool columns, int line) {
    // With a minimum of 3, colours 1 1 1 2 2 store the first three cells when the 2 arrives, and
    // the last two are dropped at the end.
    const int length = columns ? m_desc.height : m_desc.width;
    const int minimum = MinimumRun();
    Run stretch;
    const auto close = [&] {
        if (static_cast<int>(stretch.size()) >= minimum) {
            m_runs.push_back(stretch);
        }
        stretch.clear();
    };
    for (int i = 0; i < length; ++i) {
        const int cell = columns ? CellIndex(line, i) : CellIndex(i, line);
        if (IsBreaker(cell)) {
            close();
            continue;
        }
        const int colour = TileAt(cell)->m_colour;
        // Colour -1 closes the stretch even after another -1, so colourless tiles do not build a
        // line together.
        if (!stretch.empty() && (colour == -1 || stretch.back().first != colour)) {
            close();
        }
        stretch.emplace_back(colour, cell);
    }
    // Needed for a stretch that reaches the edge of the board.
    close();
}

bool CMatch3::FindMatches() {
    m_runs.clear();
    if (g_profileManager.GetCurrentProfile() == nullptr || CellCount() != m_desc.width * m_desc.height) {
        return false;
    }
    // A cell where a column run and a row run cross is stored in both, so RemoveMatches meets it
    // twice.
    for (int x = 0; x < m_desc.width; ++x) {
        ScanLine(true, x);
    }
    for (int y = 0; y < m_desc.height; ++y) {
        ScanLine(false, y);
    }
    return !m_runs.empty();
}

// Works in passes: count and reward the tiles, then erase them or break a block's layer, then
// raise the hit counts. Tiles stay in m_tiles through the first pass because crossing runs still
// need to find them. With no runs or during a drag nothing changes, not even m_moveState.
void CMatch3::RemoveMatches() {
    if (m_runs.empty() || m_dragState != kNotDragging) {
        return;
    }
    std::vector<int> hitCells;
    std::vector<RunElement> withTiles;
    std::vector<int> acceptedCells;
    int removed = 0;
    for (const Run& run : m_runs) {
        for (const auto& [colour, cell] : run) {
            auto tile = m_tiles.find(cell);
            // An entry whose object is no longer registered is dropped before anything reads
            // through its pointer.
            if (tile != m_tiles.end() && !g_worldObjectManager.IsRegisteredObject(tile->second)) {
                m_tiles.erase(tile);
                tile = m_tiles.end();
            }
            if (cell == -1 || tile == m_tiles.end()) {
                continue;
            }
            withTiles.emplace_back(colour, cell);
            if (!(m_cellKinds[cell] == kTrapAnim && RemainingHits(cell) > 0)) {
                hitCells.push_back(cell);
            }
            if (!IsBlockKind(cell) && EffectiveKind(cell) != kWall) {
                CountTile(tile->second);
                RewardArmedTile(*tile->second);
                AcceptTile(cell, tile->second, RemainingHits(cell) - 1);
                acceptedCells.push_back(cell);
                ++removed;
            }
        }
    }
    if (removed > 0) {
        // Each removal past the third adds the bonus coefficient: five removed at 10 points with a
        // coefficient of 5 give 50 + 10 = 60.
        AddPoints(removed * m_oneCounterScore + (removed > 3 ? (removed - 3) * m_bonusScoreCoeff : 0));
    }
    for (const auto& [colour, cell] : withTiles) {
        CMatch3WorldObject* tile = TileAt(cell);
        // The second visit to a crossing cell finds its tile already erased.
        if (tile == nullptr) {
            continue;
        }
        if (!IsBlockKind(cell) && EffectiveKind(cell) != kWall) {
            m_tiles.erase(cell);
        } else {
            HitRemovedBlock(cell, tile);
        }
    }
    // Hits are counted after the looks are set; those already allow for this hit by passing
    // RemainingHits(cell) - 1.
    for (int cell : hitCells) {
        ++m_doneHits[cell];
    }
    m_fallPlan.clear();
    m_fallTargets.clear();
    m_moved.clear();
    for (int cell : acceptedCells) {
        CheckBonusCell(cell);
    }
    m_runs.clear();
    m_moveState = m_mode == kGun && m_gunStrings <= 0 ? kIdleState : kRemoved;
}

// A block in a removed line keeps its tile and shows a broken layer.
void CMatch3::HitRemovedBlock(int cell, CMatch3WorldObject* tile) {
    const int kind = EffectiveKind(cell);
    if (kind == kHardBlock) {
        SetCellTileLook(cell, tile, CMatch3WorldObject::kAccepted, 0);
        // Cancels the increment RemoveMatches makes for this cell afterwards, so a hard block is
        // not worn down by matches.
        --m_doneHits[cell];
    } else if (kind == kWall && RemainingHits(cell) - 1 <= 0) {
        SetCellTileLook(cell, tile, CMatch3WorldObject::kBlockedFree, 0);
        tile->m_baseKind = 13;
    } else {
        const int freedLook = kind == kWall || kind == kBlock ? CMatch3WorldObject::kBlockedFree
                                                              : CMatch3WorldObject::kAccepted;
        SetCellTileLook(cell, tile, freedLook, RemainingHits(cell) - 1);
    }
    AddPoints(kBlockedCellPoints);
}

// Gravity.

bool CMatch3::IsNormalCell(int x, int y) const {
    const int cell = CellIndex(x, y);
    return IsUsable(cell) && !HasActiveBonus(cell) && !IsBlockKind(cell) && EffectiveKind(cell) != kWall;
}

// Plans a move without touching m_tiles. An occupied target is accepted if its own tile is already
// planned to move, so a stack can shift together; m_fallTargets keeps two tiles from claiming one
// cell.
bool CMatch3::TryFall(int from, int x, int y) {
    const int target = CellIndex(x, y);
    if (!IsNormalCell(x, y) || m_fallTargets.contains(target)) {
        return false;
    }
    if (TileAt(target) != nullptr && !m_fallPlan.contains(target)) {
        return false;
    }
    m_fallPlan[from] = target;
    m_fallTargets.insert(target);
    return true;
}

// Plans at most one step for the tile: straight down first, then diagonally. Before that it lets a
// fallen object just below leave the board.
void CMatch3::OfferToFall(int x, int y) {
    const int cell = CellIndex(x, y);
    CMatch3WorldObject* tile = TileAt(cell);
    if (m_fallPlan.contains(cell) || tile == nullptr) {
        return;
    }
    const Direction down = kDown[m_rotation];
    const Direction right = RightOf(down);
    const auto rawKind = [this](int cx, int cy) {
        const int at = CellIndex(cx, cy);
        return at == -1 ? kNoCell : m_cellKinds[at];
    };
    // A fallen object one step down with nothing but the edge below it leaves the board.
    const int belowCell = CellIndex(x + down.dx, y + down.dy);
    if (rawKind(x + 2 * down.dx, y + 2 * down.dy) == kNoCell && IsFallenObject(TileAt(belowCell))) {
        bool edgeOnly = true;
        // Step 2 is already known to be kNoCell, so the walk starts at 3. One real cell further
        // down keeps the object on the board.
        for (int step = 3; CellIndex(x + step * down.dx, y + step * down.dy) != -1; ++step) {
            edgeOnly = edgeOnly && rawKind(x + step * down.dx, y + step * down.dy) == kNoCell;
        }
        if (edgeOnly) {
            // The object leaves m_tiles here, so m_leaving and m_moved carry it on. Its emptied
            // cell can take the tile above in this same pass.
            m_leaving.insert(TileAt(belowCell));
            m_moved.insert(TileAt(belowCell));
            m_tiles.erase(belowCell);
        }
    }
    // Comes after the exit check, so even a block or wall that cannot fall itself lets the object
    // beneath it go.
    if (IsBlockKind(cell) || EffectiveKind(cell) == kWall || IsLeaving(tile)) {
        return;
    }
    const int bx = x + down.dx;
    const int by = y + down.dy;
    if (TryFall(cell, bx, by)) {
        return;
    }
    // A tile slides diagonally only on a side where the cell beside it is not normal; next to a
    // normal cell, the space below is left to a straight fall. Right is tried before left.
    const bool leftNormal = IsNormalCell(x - right.dx, y - right.dy);
    if (IsNormalCell(x + right.dx, y + right.dy)) {
        if (!leftNormal) {
            static_cast<void>(TryFall(cell, bx - right.dx, by - right.dy));
        }
    } else if (!TryFall(cell, bx + right.dx, by + right.dy) && !leftNormal) {
        static_cast<void>(TryFall(cell, bx - right.dx, by - right.dy));
    }
}

bool CMatch3::ApplyGravity() {
    m_fallPlan.clear();
    m_fallTargets.clear();
    const int w = m_desc.width;
    const int h = m_desc.height;
    switch (m_rotation) {
        case 0:
        case 2:
            // At rotation 0 the bottom row has nowhere to fall and is skipped. Going upward, with
            // tiles at rows 1 and 2 and row 3 empty, 2 to 3 is planned first, which then permits 1
            // to 2.
            for (int y = m_rotation == 0 ? h - 2 : h - 1; y >= 0; --y) {
                for (int x = 0; x < w; ++x) {
                    OfferToFall(x, y);
                }
            }
            break;
        default:
            for (int x = m_rotation == 1 ? w - 1 : w - 2; x >= 0; --x) {
                for (int y = 0; y < h; ++y) {
                    OfferToFall(x, y);
                }
            }
            break;
    }
    // Reports planned falls only; a departing object alone does not make this true.
    return !m_fallPlan.empty();
}

// Walks each line from the edge tiles fall from to its first usable cell without an active bonus,
// and fills that if empty. The break follows either way, so a line gains at most one tile per
// call.
void CMatch3::SpawnTop() {
    if (m_noSpawn) {
        return;
    }
    const Direction down = kDown[m_rotation];
    const bool alongColumns = down.dx == 0;
    const int lines = alongColumns ? m_desc.width : m_desc.height;
    const int length = alongColumns ? m_desc.height : m_desc.width;
    // Falling toward higher indices means entering at index 0; at rotation 1 the entry is at the
    // last column.
    const bool fromLow = (alongColumns ? down.dy : down.dx) > 0;
    for (int line = 0; line < lines; ++line) {
        for (int step = 0; step < length; ++step) {
            const int along = fromLow ? step : length - 1 - step;
            const int cell = alongColumns ? CellIndex(line, along) : CellIndex(along, line);
            if (!IsUsable(cell) || HasActiveBonus(cell)) {
                continue;
            }
            if (TileAt(cell) == nullptr) {
                SpawnTile(cell);
            }
            break;
        }
    }
    --m_desc.gun_default_strings;
}

// A row pulled or snapping back is laid by the pull alone.
bool CMatch3::SettleTiles() {
    if (m_mode == kStretch && (m_dragState == kDragging || m_dragState == kSnappingBack)) {
        return false;
    }
    bool moving = false;
    for (auto& [cell, tile] : m_tiles) {
        const hgeVector target = CellCentre(cell);
        // Shuffled tiles fly to their new cells at half the speed.
        const float speed = (m_shuffleSettling ? kShuffleSettleSpeed : kSettleSpeed) * m_restartSpeed;
        // ApproachPoint must stay on the left of the ||: on the right it would be skipped once one
        // tile was moving, and the others would stand still.
        moving = ApproachPoint(&tile->position, &target, speed) || moving;
    }
    m_tilesMoving = moving;
    return moving;
}

// Compares pointers without reading the tile; -1 means it is not on the board.
int CMatch3::CellOfTile(const CMatch3WorldObject* tile) const {
    const auto found = std::ranges::find_if(m_tiles, [tile](const auto& entry) { return entry.second == tile; });
    return found != m_tiles.end() ? found->first : -1;
}

bool CMatch3::AreNeighbours(int cellA, int cellB) const {
    if (cellA < 0 || cellB < 0 || m_desc.width <= 0) {
        return false;
    }
    const int ax = cellA % m_desc.width;
    const int ay = cellA / m_desc.width;
    const int bx = cellB % m_desc.width;
    const int by = cellB / m_desc.width;
    if (std::abs(ax - bx) + std::abs(ay - by) == 1) {
        return true;
    }
    // Beyond adjacent cells, a pair counts only in the same row or column and while the divider is
    // visible.
    if (m_dividerAlpha <= 0.01f || (ax != bx && ay != by)) {
        return false;
    }
    // Across holes only: every cell between the two is of kind 6.
    const int dx = (bx > ax) - (bx < ax);
    // The signs give a unit step along the shared line. On a board 5 wide, cells 5 and 8 step by
    // (1, 0), so 6 and 7 must both be holes.
    const int dy = (by > ay) - (by < ay);
    for (int x = ax + dx, y = ay + dy; x != bx || y != by; x += dx, y += dy) {
        if (m_cellKinds[CellIndex(x, y)] != kHole) {
            return false;
        }
    }
    return true;
}
