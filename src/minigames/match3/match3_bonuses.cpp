// What the board holds beyond plain tiles: bonus cells, tiles that carry a reward, the
// objects flagged fallen, artefact, paired or hard-blocked, traps, overlays and stray objects.
#include <algorithm>
#include <cstdlib>

#include "core/globals.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/flight.h"
#include "game/world_object_manager.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/particle_manager.h"

namespace {

// Higher than any real hit count is expected to be, so taking the minimum with a neighbour's hits
// replaces it. A hard block with no plain or trap cell around it is therefore not held back in
// UpdateHardBlocks.
constexpr int kNoNeighbourHits = 10000;
constexpr int kBonusPoints = 0;
constexpr int kBonusObject = 1;

// Tiles that an ordinary hit must not remove: fallen objects, artefacts and members of a pair.
// They leave only when DestroyTileAt is called with force.
bool IsPinned(const CMatch3WorldObject* tile) {
    const THidingObjectDesc* desc = tile != nullptr ? tile->GetDescriptor() : nullptr;
    return desc != nullptr && (desc->fallen_down || desc->artefact || desc->mutex != 0);
}

// The pair id is the descriptor's mutex; 0 stands for a tile without a partner, also when there is
// no tile or descriptor.
int PairId(const CMatch3WorldObject* tile) {
    const THidingObjectDesc* desc = tile != nullptr ? tile->GetDescriptor() : nullptr;
    return desc != nullptr ? desc->mutex : 0;
}

bool IsArtefact(const CMatch3WorldObject* tile) {
    const THidingObjectDesc* desc = tile != nullptr ? tile->GetDescriptor() : nullptr;
    return desc != nullptr && desc->artefact;
}

}  // namespace

// Must be asked before the hit is counted: after a hard block's last hit its effective kind is
// plain, and the wrong freed look would be returned.
int CMatch3::FreedLook(int cell) const {
    return EffectiveKind(cell) == kHardBlock ? CMatch3WorldObject::kBlockedNoImageFree
                                             : CMatch3WorldObject::kBlockedFree;
}

bool CMatch3::IsPinnedTile(const CMatch3WorldObject* tile) {
    return IsPinned(tile);
}

// Takes one hit on the cell. A block or wall keeps its tile and loses a hit, while elsewhere the
// tile is accepted and leaves the map. A pinned tile without force ends the call before anything
// changes, so not even the bonus is checked.
void CMatch3::DestroyTileAt(int cell, bool force) {
    CMatch3WorldObject* tile = TileAt(cell);
    if (tile != nullptr && !force && IsPinned(tile)) {
        return;
    }
    // Fixed once at the start, because counting the last hit below turns the block into a plain
    // cell and would send the later tests down the other path.
    const bool keepsTile = IsBlockKind(cell) || EffectiveKind(cell) == kWall;
    if (tile != nullptr) {
        CountTile(tile);
        RewardArmedTile(*tile);
        // Accepting comes before the hit is counted, since the trap animation works out its own
        // remaining hits from the old count.
        if (!keepsTile) {
            AcceptTile(cell, tile, 0);
        }
        if (keepsTile) {
            // The look is taken before the hit counts, as a line's hit takes it: the block's
            // own freed picture for the hits left after this one.
            SetCellTileLook(cell, tile, FreedLook(cell), std::max(RemainingHits(cell) - 1, 0));
            // With 2 hits required and none done, the look above was given counter 1; this count
            // then leaves 1 hit to go and the tile stays where it is.
            ++m_doneHits[cell];
            AddPoints(kBlockedCellPoints);
            // True only when the hit just counted was the last one, as the kind is worked out
            // afresh here.
            if (!IsBlockKind(cell) && EffectiveKind(cell) != kWall) {
                tile->m_baseKind = 13;
            }
        } else if (!(m_cellKinds[cell] == kTrapAnim && RemainingHits(cell) > 0)) {
            // Cells of kind kTrapAnim with hits left are kept out of this count, as only an
            // artefact arriving there wears them down, in CheckTrapArtefacts.
            ++m_doneHits[cell];
        }
        if (!keepsTile) {
            // Frees the cell for a new tile. The object itself isn't removed here and goes on
            // showing its accepted look.
            m_tiles.erase(cell);
        }
    }
    // Needs the new hit count, so it follows the block above. It also runs for a cell without a
    // tile.
    CheckBonusCell(cell);
    // Either pointer could refer to the tile that has just left, so both are dropped whichever
    // tile it was.
    m_selected = nullptr;
    m_hovered = nullptr;
}

void CMatch3::RewardArmedTile(const CMatch3WorldObject& tile) {
    if (tile.m_armed) {
        const THidingObjectDesc* desc = tile.GetDescriptor();
        GiveSpecialReward(desc != nullptr ? desc->type : std::string(), tile.position);
    }
}

void CMatch3::AcceptTile(int cell, CMatch3WorldObject* tile, int counter) {
    // The look is set while the tile is still in the map, since SetCellTileLook compares it with
    // the one listed for the cell.
    SetCellTileLook(cell, tile, CMatch3WorldObject::kAccepted, counter);
    if (EffectiveKind(cell) == kTrap) {
        StartTrapAnimation(cell);
    }
    ++m_acceptedCounter;
}

// A trap cell taking a hit shows how many hits it has left.
void CMatch3::StartTrapAnimation(int cell) {
    // The hit being taken isn't counted yet, hence the 1 taken off. A cell with 3 hits left before
    // this one gets 2 and uses back_translate_3, which serves all higher numbers too; the last hit
    // gives 0 and uses back_translate_1.
    const int left = RemainingHits(cell) - 1;
    if (left < 0) {
        return;
    }
    const std::string& name = left == 0   ? m_desc.back_translate_1
                              : left == 1 ? m_desc.back_translate_2
                                          : m_desc.back_translate_3;
    const int handle = name.empty() ? -1 : g_animationManager.Create(name.c_str());
    if (handle != -1) {
        g_animationManager.Start(handle, true, false, false);
        g_animationManager.SetLooping(handle, true);
        // The handle is kept with its cell, so RenderMain can draw it there and ReleaseAnimations
        // can release it.
        m_specialAnimations.emplace_back(cell, handle);
    }
}

bool CMatch3::RevealBonus(int cell) {
    if (!HasActiveBonus(cell)) {
        return false;
    }
    // The active mark goes before the bonus is handed over, so the cell doesn't stay revealed once
    // it has been collected.
    m_bonusActive[cell] = 0;
    CollectBonus(cell);
    return true;
}

// The bonus of a cell with no hits left comes to light and is handed over in the same step.
void CMatch3::CheckBonusCell(int cell) {
    // States 1 and 2 both mean the bonus has been given. BuildMatrices leaves the states alone
    // while restoring, so a kept state stops a second payout.
    if (cell < 0 || cell >= CellCount() || RemainingHits(cell) > 0 || m_bonus[cell] == 0 ||
        m_bonusState[cell] == 1 || m_bonusState[cell] == 2 || HasActiveBonus(cell)) {
        return;
    }
    m_bonusActive[cell] = 1;
    static_cast<void>(RevealBonus(cell));
    // CollectBonus has set the state to 1 by now; this raises it to 2 for a bonus that was found
    // by clearing the cell.
    m_bonusState[cell] = 2;
}

// A bonus index without an entry gives nothing but still counts as found.
void CMatch3::CollectBonus(int cell) {
    m_bonusState[cell] = 1;
    const auto entry = std::ranges::find(m_desc.bonuses_desc_array, m_bonus[cell], &TBonusDesc::index);
    if (entry == m_desc.bonuses_desc_array.end()) {
        return;
    }
    if (entry->type == kBonusPoints) {
        // The points are stored as text, and a text that doesn't start with a number adds 0.
        AddPoints(std::atoi(entry->param1.c_str()));
    } else if (entry->type == kBonusObject) {
        FlightRequest request;
        request.start = CellCentre(cell);
        request.scale = 1.0f;
        MoveToInventory(entry->object_name, this, request);
    }
}

const TBonusesSpecArray* CMatch3::RewardEntry(const std::string& itemType, const std::string& tileType) const {
    // The first entry that joins this item with this tile type wins. An entry whose
    // no_active_cell_spt still yields a sprite is passed over; RenderObjects draws that same
    // sprite on the item's place, so a place shown that way gives no rewards.
    const auto entry = std::ranges::find_if(m_desc.bonus_special_array, [&](const TBonusesSpecArray& spec) {
        return spec.type_bonus == itemType && spec.type_init == tileType &&
               (spec.no_active_cell_spt.empty() ||
                g_worldObjectManager.GetObjectSprite(spec.no_active_cell_spt.c_str()) == nullptr);
    });
    // The pointer refers into m_desc.bonus_special_array, so it is good only while that array
    // isn't changed.
    return entry != m_desc.bonus_special_array.end() ? &*entry : nullptr;
}

// The bonus items a removed armed tile gives, up to what the player may hold of each.
void CMatch3::GiveSpecialReward(const std::string& tileType, const hgeVector& position) {
    const THidingObjectDesc* source = g_worldObjectManager.FindObjectDescByType(tileType.c_str());
    if (tileType.empty() || source == nullptr) {
        return;
    }
    CProfile* profile = g_profileManager.GetCurrentProfile();
    for (const std::string& itemType : g_gameParams.match3_elements_objects_inventory) {
        const THidingObjectDesc* item = g_worldObjectManager.FindObjectDescByType(itemType.c_str());
        const TBonusesSpecArray* entry = item != nullptr ? RewardEntry(item->type, tileType) : nullptr;
        if (entry == nullptr) {
            continue;
        }
        // Looks in the store of the current location. Without a profile, or with none of the item
        // held, no limit applies.
        const InventoryItem* held = profile != nullptr ? profile->progress.GetItemStore(g_currentLocationIndex)
                                                             .FindInventoryItem(itemType, CInventoryItemStore::kMainList)
                                                       : nullptr;
        if (held != nullptr && held->count + held->count2 >= entry->max) {
            return;
        }
        FlightRequest request;
        request.start = position;
        request.scale = 1.0f;
        // The picture that flies is that of the removed tile, although the object added is the
        // bonus item.
        request.sprite = g_worldObjectManager.GetObjectSprite(source->sprite.c_str());
        MoveToInventory(itemType, this, request);
    }
}

// Two side neighbours with the same pair id leave together.
void CMatch3::CheckPairs() {
    // Cells are gathered first and destroyed afterwards, because DestroyTileAt erases from m_tiles
    // and would break the loop over it. The set also takes each cell once, though both partners
    // find each other.
    std::set<int> paired;
    for (const auto& [cell, tile] : m_tiles) {
        const int id = PairId(tile);
        if (id == 0) {
            continue;
        }
        const int x = cell % m_desc.width;
        const int y = cell / m_desc.width;
        bool found = false;
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int next = CellIndex(x + dx, y + dy);
            if (next != -1 && PairId(TileAt(next)) == id) {
                paired.insert(next);
                found = true;
            }
        }
        if (found) {
            paired.insert(cell);
        }
    }
    for (int cell : paired) {
        // Force is needed, as a tile with a pair id counts as pinned. Three touching tiles with
        // one id all leave together.
        DestroyTileAt(cell, true);
    }
}

void CMatch3::CheckTrapArtefacts() {
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (m_cellKinds[cell] == kTrapAnim && RemainingHits(cell) > 0 && IsArtefact(TileAt(cell))) {
            // The hit has to be counted here, because DestroyTileAt doesn't count one for such a
            // cell while hits are left. With 2 required and none done this makes it 1, and the
            // call below leaves it at 1.
            ++m_doneHits[cell];
            DestroyTileAt(cell, true);
        }
    }
}

// The fewest hits taken by a plain or trap cell around the block; 10000 with none.
int CMatch3::LeastNeighbourHits(int cell) const {
    const int x = cell % m_desc.width;
    const int y = cell / m_desc.width;
    int least = kNoNeighbourHits;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // All eight surrounding cells are looked at, diagonals included. The middle is turned
            // into -1 like a place off the board, and both are skipped below.
            const int next = (dx == 0 && dy == 0) ? -1 : CellIndex(x + dx, y + dy);
            const int kind = EffectiveKind(next);
            if (next != -1 && (kind == kPlain || kind == kTrap)) {
                // With neighbours hit 2, 1 and 3 times the result is 1, so the slowest neighbour
                // sets the pace. A worn block counts as plain and is included with its own hits.
                least = std::min(least, m_doneHits[next]);
            }
        }
    }
    return least;
}

// A hard block takes its k-th hit once every plain or trap cell around it has taken k.
void CMatch3::UpdateHardBlocks() {
    // Worn blocks stay in the set and are sorted out by IsBlockKind on each pass. A block takes at
    // most one hit per call, even when its neighbours are several ahead.
    for (int cell : m_hardBlocks) {
        CMatch3WorldObject* tile = TileAt(cell);
        // A block hit once, with a least neighbour count of 1, waits; when that count reaches 2 it
        // takes its second hit.
        if (!IsBlockKind(cell) || tile == nullptr || m_doneHits[cell] >= LeastNeighbourHits(cell)) {
            continue;
        }
        // While the tile still shows a freed or accepted look, or its overlay is leaving, the next
        // hit waits, so one hit's look isn't cut off by the next.
        const int look = tile->m_currentState;
        if (look == CMatch3WorldObject::kBlockedFree || look == CMatch3WorldObject::kBlockedNoImageFree ||
            look == CMatch3WorldObject::kAccepted || m_overlayLinks.contains(tile)) {
            continue;
        }
        SetCellTileLook(cell, tile, FreedLook(cell), std::max(RemainingHits(cell) - 1, 0));
        ++m_doneHits[cell];
        // Only the last hit gets here, as the kind is asked again after counting; the tile then
        // goes back to the base look of an ordinary one.
        if (!IsBlockKind(cell)) {
            tile->m_baseKind = CMatch3WorldObject::kBaseDefault;
        }
    }
}

// Objects left standing on a tile's place by a move that replaced them; a pull or a settle
// still carries tiles across other tiles' places, so neither is looked at meanwhile.
void CMatch3::RemoveStrayObjects() {
    if (m_tileField == nullptr || m_tilesMoving || StretchDragRunning()) {
        return;
    }
    // Gathers the objects the board still has a use for, including leaving tiles and overlays that
    // are no longer in the tile map. Any new container of tile objects has to be added here, or
    // its objects could be removed.
    std::set<const CWorldObject*> kept(m_leaving.begin(), m_leaving.end());
    for (const auto& [cell, overlay] : m_overlays) {
        kept.insert(overlay);
    }
    for (const auto& [tile, overlay] : m_overlayLinks) {
        kept.insert(overlay);
    }
    for (const auto& [cell, tile] : m_tiles) {
        kept.insert(tile);
    }
    std::vector<CWorldObject*> stray;
    for (CWorldObject* object : m_tileField->objects) {
        auto* other = dynamic_cast<CMatch3WorldObject*>(object);
        if (other == nullptr || kept.contains(object) || other->m_accepted) {
            continue;
        }
        const bool onTile = std::ranges::any_of(m_tiles, [other](const auto& entry) {
            // The positions must match exactly, so an object merely close to a tile is kept. A
            // tile that is already accepted doesn't count as occupying its place.
            return entry.second->position.x == other->position.x && entry.second->position.y == other->position.y &&
                   !entry.second->m_accepted;
        });
        if (onTile) {
            stray.push_back(object);
        }
    }
    // Removal waits until the walk over the field's own list is over, since it may change that
    // list.
    for (CWorldObject* object : stray) {
        g_worldObjectManager.RemoveObject(object, false);
    }
}

bool CMatch3::GetRequiredCount(const THidingObjectDesc* object, int* count) {
    if (object == nullptr || count == nullptr) {
        return false;
    }
    // The first entry for this bonus type decides. When false is returned the caller's count is
    // left untouched.
    const auto entry = std::ranges::find(m_desc.bonus_special_array, object->type, &TBonusesSpecArray::type_bonus);
    if (entry == m_desc.bonus_special_array.end()) {
        return false;
    }
    *count = entry->max;
    return true;
}

// At every new tile: its special emitter, and the chance that it carries a reward.
void CMatch3::ArmNewTile(CMatch3WorldObject* tile) {
    const THidingObjectDesc* desc = tile->GetDescriptor();
    if (desc == nullptr || g_hge == nullptr) {
        return;
    }
    // Only the first entry for this tile type supplies the emitter, while the loop below lets each
    // entry of the type try its chance.
    const auto first = std::ranges::find(m_desc.bonus_special_array, desc->type, &TBonusesSpecArray::type_init);
    if (first == m_desc.bonus_special_array.end()) {
        return;
    }
    if (!first->special_bonus_cell_fx.empty()) {
        tile->m_specialEmitter = g_particleManager.CreateEmitter(first->special_bonus_cell_fx.c_str(), nullptr, nullptr);
        tile->m_specialOffsetX = first->special_bonus_cell_fx_delta.x;
        tile->m_specialOffsetY = first->special_bonus_cell_fx_delta.y;
    }
    for (const TBonusesSpecArray& entry : m_desc.bonus_special_array) {
        // Each matching entry makes its own draw from 0 to 100: a percent of 25 succeeds about one
        // time in four, and 100 always does. Several entries may succeed for the same tile, each
        // sending its own event.
        if (entry.type_init == desc->type && g_hge->Random_Float(0.0f, 100.0f) <= entry.percent) {
            tile->OnMatch3Event(g_hge->Random_Float(entry.min_limit_start, entry.max_limit_start));
        }
    }
}
