/*
 * Turns the level's matrix texts into per-cell arrays and builds the board of tile objects from
 * them. All the arrays share one row-by-row cell index, so BuildMatrices has to fill them before
 * BuildBoard runs. BuildBoard settles a colour for the cells first, as an index into
 * m_desc.random_objects, and only then creates tiles, with separate overlay objects above cells
 * that still need hits. A cell's state is derived on demand from its kind, the hits it requires
 * and the hits done, so changing the done hits is enough to turn a worn block into a plain cell.
 * Look changes pass through SetCellTileLook, which keeps tile and overlay in step.
 */
#include "minigames/match3/match3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/event_dispatcher.h"
#include "core/game_log.h"
#include "core/globals.h"
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "minigames/match3/match3_tile.h"
#include "services/media/animation_manager.h"

const std::array<const char*, 8> MatchAcceptTypes = {"scores",       "clear_cells",          "find_objects",
                                                     "accepted_cells_cnt", "fallen_cells", "pair_cells",
                                                     "find_bonus",   "solve_all_problems"};

namespace {

// The value at position i of a matrix text, read the way atoi reads it from there.
int ValueAt(const std::string& text, size_t i) {
    // A position past the end reads as 0, so a matrix text shorter than the board leaves its last
    // cells without a value instead of failing.
    return i < text.size() ? std::atoi(text.c_str() + i) : 0;
}

// The descriptor flag a special cell kind asks of its object.
bool FitsSpecialKind(const THidingObjectDesc& desc, int kind) {
    switch (kind) {
        case CMatch3::kBlock:
            return desc.blocked;
        case CMatch3::kHardBlock:
            return desc.hard_blocked;
        case CMatch3::kWall:
            return desc.wall;
        case CMatch3::kFallenStart:
            // An object with both flags fits only the artefact start, so the two start kinds never
            // draw from the same objects.
            return desc.fallen_down && !desc.artefact;
        case CMatch3::kArtefactStart:
            return desc.artefact;
        default:
            return false;
    }
}

// These kinds restrict which objects may be dealt to the cell at the start; any other kind takes a
// colour from RandomColours.
bool IsSpecialStartKind(int kind) {
    return kind == CMatch3::kBlock || kind == CMatch3::kHardBlock || kind == CMatch3::kWall ||
           kind == CMatch3::kFallenStart || kind == CMatch3::kArtefactStart;
}

// The tile base look of a cell kind.
int BaseLookOf(int kind) {
    if (kind == CMatch3::kBlock || kind == CMatch3::kWall) {
        return CMatch3WorldObject::kBaseBlock;
    }
    return kind == CMatch3::kHardBlock ? CMatch3WorldObject::kBaseBlockNoImage : CMatch3WorldObject::kBaseDefault;
}

}  // namespace

CMatch3::CMatch3() = default;

// Both bounds of Random_Int are inclusive, hence count - 1. The count must be at least 1, which
// the callers make sure of by testing their list for emptiness first. Without the engine the first
// entry is chosen.
int CMatch3::RandomIndex(int count) {
    return g_hge != nullptr ? g_hge->Random_Int(0, count - 1) : 0;
}

CMatch3::~CMatch3() {
    // Leaving the dispatcher comes first, so that no event is delivered to a board whose tiles and
    // animations are already released.
    g_eventDispatcher.RemoveSubscriber(this);
    ReleaseTiles();
    ReleaseAnimations();
}

// Drops the objects of the board together with each pointer to them kept here. BuildBoard calls it
// too, so it must leave the maps empty and ready for refilling.
void CMatch3::ReleaseTiles() {
    for (auto* map : {&m_tiles, &m_overlays}) {
        for (auto& [cell, tile] : *map) {
            // The manager may no longer know a tile that has left by itself, so each pointer is
            // checked with it before being unregistered.
            if (g_worldObjectManager.IsRegisteredObject(tile)) {
                g_worldObjectManager.UnregisterObject(tile);
            }
        }
        map->clear();
    }
    // PassLookToOverlay moves a departing overlay out of m_overlays into this map, so the loop
    // above doesn't reach it. The keys are tiles and only the values are released here.
    for (auto& [tile, overlay] : m_overlayLinks) {
        if (g_worldObjectManager.IsRegisteredObject(overlay)) {
            g_worldObjectManager.UnregisterObject(overlay);
        }
    }
    m_overlayLinks.clear();
    m_selected = m_hovered = m_swapA = m_swapB = nullptr;
    m_moved.clear();
    m_leaving.clear();
}

void CMatch3::ReleaseAnimations() {
    for (int* handle : {&m_hintAnim, &m_dividerAnim, &m_gunAnim, &m_trapAnim, &m_arrowSpendAnim}) {
        g_animationManager.Release(*handle, false);
    }
    for (auto& [bonus, handle] : m_bonusAnimations) {
        g_animationManager.Release(handle, false);
    }
    m_bonusAnimations.clear();
    for (auto& [cell, handle] : m_specialAnimations) {
        g_animationManager.Release(handle, false);
    }
    m_specialAnimations.clear();
    for (auto& [name, handle] : m_counterAnims) {
        g_animationManager.Release(handle, false);
    }
    m_counterAnims.clear();
}

// Cells and their arrays.

int CMatch3::CellIndex(int x, int y, bool unchecked) const {
    if (!unchecked && (x < 0 || y < 0 || x >= m_desc.width || y >= m_desc.height)) {
        return -1;
    }
    return x + y * m_desc.width;
}

// The kind a cell acts as now, as opposed to m_cellKinds, which keeps the kind it was laid out
// with. The answer changes as soon as the last hit is counted, so code that needs the old kind
// must ask before it raises m_doneHits.
int CMatch3::EffectiveKind(int cell) const {
    if (cell < 0 || cell >= CellCount()) {
        return -1;
    }
    const int kind = m_cellKinds[cell];
    // A kind from kBlock to kWall lasts while it has hits left. The start kinds only choose the
    // first tile and act as plain from the beginning. Both tests depend on the order of the enum
    // values.
    if ((kind >= kBlock && kind <= kWall && RemainingHits(cell) == 0) ||
        (kind >= kFallenStart && kind <= kArtefactStart)) {
        return kPlain;
    }
    return kind;
}

int CMatch3::RemainingHits(int cell) const {
    if (cell < 0 || cell >= CellCount() || m_cellKinds[cell] <= kNoCell || m_cellKinds[cell] == kHole) {
        return 0;
    }
    // While a board is being restored BuildMatrices leaves m_doneHits alone, so its length isn't
    // tied to the new matrices; a cell beyond its end counts as not hit yet.
    const int done = cell < static_cast<int>(m_doneHits.size()) ? m_doneHits[cell] : 0;
    // Hits go on being counted on cells that are already cleared, so the difference can go below
    // zero: 2 required and 3 done still means 0 left.
    return std::max(m_requiredHits[cell] - done, 0);
}

bool CMatch3::IsUsable(int cell) const {
    const int kind = EffectiveKind(cell);
    return kind > kNoCell && kind != kHole;
}

bool CMatch3::IsBlockKind(int cell) const {
    const int kind = EffectiveKind(cell);
    return kind == kBlock || kind == kHardBlock;
}

CMatch3WorldObject* CMatch3::TileAt(int cell) const {
    const auto found = m_tiles.find(cell);
    return found != m_tiles.end() ? found->second : nullptr;
}

int CMatch3::ColourAt(int x, int y) const {
    const CMatch3WorldObject* tile = TileAt(CellIndex(x, y));
    return tile != nullptr ? tile->m_colour : -1;
}

void CMatch3::BuildMatrices(const std::string& words, const std::string& iterations, const std::string& bonus,
                            const std::string& alpha, const std::string& special, const std::string& fill) {
    for (auto* array :
         {&m_cellKinds, &m_requiredHits, &m_bonus, &m_hidden, &m_specialObjects, &m_fill, &m_bonusActive}) {
        array->clear();
    }
    // A board being restored keeps its done hits and bonus states, which is also why the loop
    // below doesn't append to these two arrays then.
    if (!m_restoring) {
        m_doneHits.clear();
        m_bonusState.clear();
    }
    bool fillKept = true;
    // Each character of words that isn't a space makes one cell, so entries must be one character
    // wide and parted by spaces. The other texts are read at the same character position, not by
    // counting entries: in "1 0 2" the third cell is at position 4, and its hits, bonus and the
    // rest are read from position 4 of their own texts.
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == ' ') {
            continue;
        }
        m_cellKinds.push_back(ValueAt(words, i));
        m_requiredHits.push_back(ValueAt(iterations, i));
        m_hidden.push_back(ValueAt(alpha, i));
        m_specialObjects.push_back(ValueAt(special, i));
        // Once one position is missing the flag stays false, and the values gathered so far are
        // thrown away after the loop.
        fillKept = fillKept && i < fill.size();
        if (fillKept) {
            m_fill.push_back(ValueAt(fill, i));
        }
        if (!m_restoring) {
            m_doneHits.push_back(0);
        }
        m_bonus.push_back(ValueAt(bonus, i));
        m_bonusActive.push_back(0);
        if (!m_restoring) {
            m_bonusState.push_back(0);
        }
    }
    // A fill text shorter than the board fills nothing.
    if (!fillKept) {
        m_fill.clear();
    }
}

// The board.

std::vector<int> CMatch3::RandomColours() const {
    // The result holds positions in random_objects, not a renumbered list, so skipping an entry
    // doesn't shift the others: if the second of four is a wall, the colours are 0, 2 and 3. Names
    // without a descriptor are skipped as well, while objects that are merely blocked stay in.
    std::vector<int> colours;
    for (size_t i = 0; i < m_desc.random_objects.size(); ++i) {
        const std::string& name = m_desc.random_objects[i];
        const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDesc(name.c_str());
        if (desc == nullptr || desc->artefact || desc->fallen_down || desc->wall || desc->hard_blocked ||
            m_specialCounterTypes.contains(name)) {
            continue;
        }
        colours.push_back(static_cast<int>(i));
    }
    return colours;
}

// Works on the caller's copies and leaves m_cellKinds as it is. A cell that is skipped or has no
// fitting object keeps -1, which FillFreeColours then takes as free.
void CMatch3::AssignInitialColours(std::vector<int>& colours, std::vector<int>& kinds) const {
    const std::vector<int> randomColours = RandomColours();
    for (int cell = 0; cell < CellCount(); ++cell) {
        const int kind = kinds[cell];
        if (kind <= kNoCell || kind == kHole || HasActiveBonus(cell)) {
            continue;
        }
        std::vector<int> candidates;
        if (!IsSpecialStartKind(kind)) {
            candidates = randomColours;
        } else {
            for (size_t i = 0; i < m_desc.random_objects.size(); ++i) {
                const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDesc(m_desc.random_objects[i].c_str());
                if (desc != nullptr && FitsSpecialKind(*desc, kind)) {
                    candidates.push_back(static_cast<int>(i));
                }
            }
        }
        if (!candidates.empty()) {
            colours[cell] = candidates[RandomIndex(static_cast<int>(candidates.size()))];
        }
        // A block worn down before the board was restored becomes plain in the copy, so
        // PlaceInitialTile doesn't put it in the hard-block set again.
        if (kind >= kBlock && kind <= kWall && kind != kTrap && RemainingHits(cell) == 0) {
            kinds[cell] = kPlain;
        }
    }
    // Runs last so that a special counter's object wins over the colour drawn for its cell. Random
    // counters are placed here too; SpawnTile later holds only the fixed ones to their cell.
    for (const TSpecialCounter& counter : m_desc.special_counters_pos) {
        const int cell = CellIndex(counter.x, counter.y);
        const auto name = std::ranges::find(m_desc.random_objects, counter.type_name);
        if (cell != -1 && name != m_desc.random_objects.end()) {
            colours[cell] = static_cast<int>(name - m_desc.random_objects.begin());
        }
    }
}

// Tells whether this colour would make three in a row here, as either end or the middle of the
// line. With 4 4 to the left of x, colour 4 completes a line. Places off the board read as -1,
// which no real colour equals, so edges need no special case.
bool CMatch3::CompletesLine(const std::vector<int>& colours, int x, int y, int colour) const {
    const auto at = [&](int cx, int cy) {
        const int cell = CellIndex(cx, cy);
        return cell != -1 ? colours[cell] : -1;
    };
    const auto same = [&](int cx, int cy) { return at(cx, cy) == colour; };
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        if ((same(x - dx, y - dy) && same(x - 2 * dx, y - 2 * dy)) || (same(x + dx, y + dy) && same(x + 2 * dx, y + 2 * dy)) ||
            (same(x - dx, y - dy) && same(x + dx, y + dy))) {
            return true;
        }
    }
    return false;
}

// Goes row by row, and each colour set counts in the test of the cells after it. If every colour
// would complete a line the cell stays at -1, and PlaceInitialTile creates no tile for it.
void CMatch3::FillFreeColours(std::vector<int>& colours, const std::vector<int>& kinds) const {
    const std::vector<int> randomColours = RandomColours();
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (colours[cell] != -1 || kinds[cell] <= kNoCell || kinds[cell] == kHole) {
            continue;
        }
        const int x = cell % m_desc.width;
        const int y = cell / m_desc.width;
        std::vector<int> candidates;
        std::ranges::copy_if(randomColours, std::back_inserter(candidates),
                             [&](int colour) { return !CompletesLine(colours, x, y, colour); });
        if (!candidates.empty()) {
            colours[cell] = candidates[RandomIndex(static_cast<int>(candidates.size()))];
        }
    }
}

void CMatch3::BuildBoard() {
    TWorldField area;
    area.rect = {0, 0, 1024, 768};
    m_tileField = g_worldObjectManager.AddField(area, this);
    ReleaseTiles();
    m_hardBlocks.clear();
    // Stops before anything is indexed when the matrices don't match the size of the board; later
    // steps also divide by the width.
    if (m_desc.width <= 0 || CellCount() != m_desc.width * m_desc.height) {
        return;
    }
    std::vector<int> colours(CellCount(), -1);
    std::vector<int> kinds(m_cellKinds.begin(), m_cellKinds.end());
    AssignInitialColours(colours, kinds);
    if (m_restored) {
        m_desc.gun_default_strings = 0;
    }
    // The saved colours replace all those assigned above, the special counters included, so a
    // restored board isn't dealt anew.
    if (m_restoring && !m_saved.objects_matrix.empty()) {
        for (int cell = 0; cell < CellCount(); ++cell) {
            colours[cell] = SavedColour(cell);
        }
    } else {
        FillFreeColours(colours, kinds);
    }
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (m_cellKinds[cell] > kNoCell && m_cellKinds[cell] != kHole) {
            PlaceInitialTile(cell, colours[cell], kinds[cell]);
        }
    }
}

void CMatch3::PlaceInitialTile(int cell, int colour, int kind) {
    // A restored board stands as it was left, whatever the fill: a cell the player cleared on
    // a board that takes no new tiles would otherwise be dealt a random tile again.
    const bool restored = m_restoring && !m_saved.objects_matrix.empty();
    // The gun fills a new board by its shots; a restored one keeps what it held. The overlays
    // and the hard-block set stand on a gun board all the same: a hard block left out of the
    // set would never be worn down, and a board that must be cleared could never be won.
    const bool gunFills = m_mode == kGun && (!restored || colour == -1);
    if (kind == kHardBlock) {
        m_hardBlocks.insert(cell);
    }
    // m_fill can be empty, since BuildMatrices clears it when its text is too short. A new board
    // then starts without tiles, whereas a restored one doesn't look at the fill.
    const bool filled = restored || (cell < static_cast<int>(m_fill.size()) && m_fill[cell] != 0);
    if (!gunFills && filled && colour != -1) {
        CreateTile(cell, colour);
    }
    // Stands outside the condition above because a cell without a tile may still need its overlay.
    PlaceOverlay(cell);
}

void CMatch3::PlaceOverlay(int cell) {
    // Cleared cells get no overlay, which on a restored board leaves out the blocks already worn
    // down.
    if (RemainingHits(cell) <= 0 || m_specialObjects[cell] == 0) {
        return;
    }
    const auto entry = std::ranges::find(m_desc.special_objects_up, m_specialObjects[cell], &TSpecialObjectUp::index);
    if (entry == m_desc.special_objects_up.end()) {
        return;
    }
    CWorldObject* object = g_worldObjectManager.CreateObject(entry->name.c_str(), CWorldObject::kMatch3Tile,
                                                             m_tileField, 0, 1);
    if (auto* overlay = dynamic_cast<CMatch3WorldObject*>(object)) {
        overlay->position = CellCentre(cell);
        overlay->alpha = 0.0f;
        // The counter passed with a look is one less than the hits left: a block that needs 3 more
        // hits is shown with 2.
        overlay->SetTileState(BaseLookOf(m_cellKinds[cell]), RemainingHits(cell) - 1, false, false);
        m_overlays[cell] = overlay;
    }
}

// Returns nullptr when there is no field, the colour is out of range or the object can't be made,
// so callers may pass -1 for no colour. A tile already listed for the cell is replaced in the map
// but not removed from the field.
CMatch3WorldObject* CMatch3::CreateTile(int cell, int colour) {
    if (m_tileField == nullptr || colour < 0 || colour >= static_cast<int>(m_desc.random_objects.size())) {
        return nullptr;
    }
    const std::string& name = m_desc.random_objects[colour];
    auto* tile = dynamic_cast<CMatch3WorldObject*>(
        g_worldObjectManager.CreateObject(name.c_str(), CWorldObject::kMatch3Tile, m_tileField, 0, 1));
    if (tile == nullptr) {
        GameLog("Match-3: the tile \"%s\" could not be made", name.c_str());
        return nullptr;
    }
    tile->m_colour = colour;
    tile->m_idleDelayMin = m_desc.min_time_limit;
    tile->m_idleDelayMax = m_desc.max_time_limit;
    tile->alpha = 0.0f;
    tile->position = CellCentre(cell);
    tile->PickRandomDelay();
    if (!m_desc.accept_particle.empty()) {
        tile->CreateEmitter(m_desc.accept_particle.c_str());
    }
    ArmNewTile(tile);
    // The tile must be in the map before SetBaseLook is called, because that finds it through
    // TileAt.
    m_tiles[cell] = tile;
    SetBaseLook(cell);
    return tile;
}

// Refills one cell. A cell with a fixed special counter gets that counter's object each time, and
// other cells get any random colour, without the line test of the first deal. If the counter's
// name isn't among the random objects the colour stays -1 and no tile appears.
void CMatch3::SpawnTile(int cell) {
    const auto fixed = std::ranges::find_if(m_desc.special_counters_pos, [this, cell](const TSpecialCounter& counter) {
        return !counter.random && CellIndex(counter.x, counter.y) == cell;
    });
    int colour = -1;
    if (fixed != m_desc.special_counters_pos.end()) {
        const auto name = std::ranges::find(m_desc.random_objects, fixed->type_name);
        colour = name != m_desc.random_objects.end() ? static_cast<int>(name - m_desc.random_objects.begin()) : -1;
    } else if (const std::vector<int> colours = RandomColours(); !colours.empty()) {
        colour = colours[RandomIndex(static_cast<int>(colours.size()))];
    }
    static_cast<void>(CreateTile(cell, colour));
}

hgeVector CMatch3::CellCentre(int cell) const {
    // Keeps the modulo and the division below from dividing by zero when the board has no width.
    const int width = std::max(m_desc.width, 1);
    const float segmentW = static_cast<float>(m_desc.width_segment);
    const float segmentH = static_cast<float>(m_desc.height_segment);
    // With a width of 8 and segments of 60 by 60, cell 19 is column 3 of row 2, and its centre on
    // the board is at 210, 150.
    return BoardToScreen(hgeVector(static_cast<float>(cell % width) * segmentW + segmentW / 2.0f,
                                   static_cast<float>(cell / width) * segmentH + segmentH / 2.0f));
}

hgeVector CMatch3::BoardToScreen(const hgeVector& local) const {
    // Scaling and turning happen about the middle of the board, so that point stays in place at
    // any scale or angle. On a board of 480 by 480 at scale 0.5 without a turn, the local point
    // 210, 150 lies -30, -90 from the middle, shrinks to -15, -45 and ends at the origin plus 225,
    // 195.
    const hgeVector half(static_cast<float>(m_desc.width * m_desc.width_segment) / 2.0f,
                         static_cast<float>(m_desc.height * m_desc.height_segment) / 2.0f);
    const hgeVector fromCentre = (local - half) * m_boardScale;
    const float c = std::cos(m_angle);
    const float s = std::sin(m_angle);
    const hgeVector rotated(fromCentre.x * c - fromCentre.y * s, fromCentre.x * s + fromCentre.y * c);
    return BoardOrigin() + half + rotated;
}

// A hard block's tile that is accepted leaves, and a new tile takes its cell at once.
void CMatch3::SetCellTileLook(int cell, CMatch3WorldObject* tile, int tileKind, int counter) {
    if (tile != nullptr) {
        tile->SetTileState(tileKind, counter, false, false);
    }
    // The overlay is handled even when the cell has no tile, and before a new tile is spawned,
    // whose base look then becomes the overlay's latest.
    PassLookToOverlay(cell, tile, tileKind, counter);
    // The tile must still be the one listed for the cell, or a replacement already there would be
    // replaced again. SpawnTile comes back to this method through SetBaseLook, but with a base
    // look, so it goes no deeper.
    if (tile != nullptr && tileKind == CMatch3WorldObject::kAccepted && EffectiveKind(cell) == kHardBlock &&
        TileAt(cell) == tile) {
        SpawnTile(cell);
    }
}

// The cell's overlay follows the tile's look, but not its hover looks; when the block is
// freed for the last time the overlay leaves with the accepted look, linked to the tile.
void CMatch3::PassLookToOverlay(int cell, CMatch3WorldObject* tile, int tileKind, int counter) {
    const auto overlay = m_overlays.find(cell);
    if (overlay == m_overlays.end() || overlay->second == nullptr || tileKind == CMatch3WorldObject::kOver ||
        tileKind == CMatch3WorldObject::kOverArtefact) {
        return;
    }
    const bool lastFree =
        (tileKind == CMatch3WorldObject::kBlockedFree || tileKind == CMatch3WorldObject::kBlockedNoImageFree) &&
        counter == 0;
    if (!lastFree) {
        overlay->second->SetTileState(tileKind, counter, false, false);
        return;
    }
    overlay->second->SetTileState(CMatch3WorldObject::kAccepted, 0, false, false);
    if (tile != nullptr) {
        // The link keeps the departing overlay known: RemoveStrayObjects spares it,
        // UpdateHardBlocks leaves its tile alone meanwhile, and ReleaseTiles can still release it.
        m_overlayLinks[tile] = overlay->second;
    }
    // Comes last because the iterator, through which the overlay is read above, is invalid once
    // erased.
    m_overlays.erase(overlay);
}

void CMatch3::SetBaseLook(int cell) {
    if (cell < 0 || cell >= CellCount()) {
        return;
    }
    // Uses the effective kind, so a worn block gets the default look. A cell with no hits left
    // passes -1 as its counter.
    SetCellTileLook(cell, TileAt(cell), BaseLookOf(EffectiveKind(cell)), RemainingHits(cell) - 1);
}
