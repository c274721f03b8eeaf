// The bonus items the player drags from the inventory strip onto the board: while one is
// held the tiles it would hit show the "over" look; on release it acts and is used up.
#include <algorithm>
#include <string>

#include "core/globals.h"
#include "core/profile_settings.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"

namespace {

// The share of the tiles under a destroyer that it destroys, in percent.
constexpr size_t kDestroyerPercent = 30;

void PlayInventorySound(const char* name) {
    g_soundManager.PlaySoundByName(name, false, SoundVolume(), 0);
}

}  // namespace

bool CMatch3::IsOpenCell(int cell) const {
    const int kind = EffectiveKind(cell);
    return kind == kPlain || kind == kTrap;
}

void CMatch3::MarkAffected(int cell, CMatch3WorldObject* tile, TileSet& set) {
    set[cell] = tile;
    if (IsOpenCell(cell)) {
        SetCellTileLook(cell, tile, CMatch3WorldObject::kOver, RemainingHits(cell) - 1);
    }
}

CMatch3::TileSet CMatch3::PickSquare(int centre, int radius) {
    TileSet set;
    if (centre == -1) {
        return set;
    }
    const int cx = centre % m_desc.width;
    const int cy = centre / m_desc.width;
    bool counted = false;
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            const int cell = CellIndex(x, y);
            CMatch3WorldObject* tile = TileAt(cell);
            if (tile == nullptr) {
                continue;
            }
            set[cell] = tile;
            if (IsOpenCell(cell) && !IsPinnedTile(tile)) {
                SetCellTileLook(cell, tile, CMatch3WorldObject::kOver, RemainingHits(cell) - 1);
                counted = true;
            }
        }
    }
    if (!counted) {
        set.clear();
    }
    return set;
}

CMatch3::TileSet CMatch3::PickAffected(const THidingObjectDesc& item) {
    TileSet set;
    CBaseGui* control = nullptr;
    if (g_guiManager.HitTest(m_screenMouse, kHiddenObjectLayer, -1, &control) && control != nullptr) {
        return set;
    }
    const int centre = CellAtPoint(m_mouse);
    const CMatch3WorldObject* under = TileAt(centre);
    if (item.radius_effect != 0 || item.type == "bomb") {
        return PickSquare(centre, item.radius_effect);
    }
    if (item.type == "color_destroy" && under != nullptr) {
        for (const auto& [cell, tile] : m_tiles) {
            if (IsOpenCell(cell)) {
                MarkAffected(cell, tile, set);
            }
        }
    } else if (item.type == "tri" && under != nullptr) {
        for (const auto& [cell, tile] : m_tiles) {
            if (IsOpenCell(cell) && tile->m_colour == under->m_colour) {
                MarkAffected(cell, tile, set);
            }
        }
    } else if (item.type == "rocket" && under != nullptr) {
        const bool row = m_rotation == 0 || m_rotation == 2;
        const int length = row ? m_desc.width : m_desc.height;
        for (int i = 0; i < length; ++i) {
            const int cell = row ? CellIndex(i, centre / m_desc.width) : CellIndex(centre % m_desc.width, i);
            if (CMatch3WorldObject* tile = TileAt(cell)) {
                set[cell] = tile;
                if (IsOpenCell(cell)) {
                    SetCellTileLook(cell, tile, CMatch3WorldObject::kOver, RemainingHits(cell) - 1);
                }
            }
        }
    }
    return set;
}

bool CMatch3::UseInventoryBonus() {
    auto* strip = dynamic_cast<CMultiElement*>(g_guiManager.FindGui(kHiddenObjectLayer, "inventory"));
    if (strip == nullptr) {
        return false;
    }
    if (strip->drag_state == CMultiElement::kHeld) {
        if (m_item == nullptr) {
            m_item = g_worldObjectManager.FindObjectDesc(strip->GetSelectedName().c_str());
            if (m_item == nullptr) {
                return false;
            }
        }
        TileSet picked = PickAffected(*m_item);
        for (const auto& [cell, tile] : m_affected) {
            if (!picked.contains(cell) && TileAt(cell) == tile) {
                SetBaseLook(cell);
            }
        }
        m_affected = std::move(picked);
        return true;
    }
    if (!m_buttonDown && m_item != nullptr) {
        ApplyItem(*strip);
    }
    return false;
}

void CMatch3::ApplyItem(CMultiElement& strip) {
    const THidingObjectDesc& item = *m_item;
    const bool used = !m_affected.empty();
    if (used && item.type == "color_destroy") {
        PlayInventorySound("color_random");
        ShuffleAffected();
    } else if (used && item.type == "destroyer") {
        PlayInventorySound("dynamit_explode");
        // The spared count is rounded down: the destroyed share, rounded up, is taken away.
        const size_t size = m_affected.size();
        DestroyAffected(size - (size * kDestroyerPercent + 99) / 100);
    } else if (used && (item.type == "bomb" || item.type == "rocket" || item.type == "tri")) {
        PlayInventorySound((item.type + "_explode").c_str());
        DestroyAffected(0);
    }
    if (used) {
        UseUpItem(strip, item.name);
    } else {
        PlayInventorySound("give_artefact");
    }
    m_item = nullptr;
    m_affected.clear();
}

// The tiles trade cells two by two at random and fly to their new places.
void CMatch3::ShuffleAffected() {
    std::vector<std::pair<int, CMatch3WorldObject*>> pairs(m_affected.begin(), m_affected.end());
    while (pairs.size() >= 2) {
        const auto first = pairs.begin() + RandomIndex(static_cast<int>(pairs.size()));
        const auto a = *first;
        pairs.erase(first);
        const auto second = pairs.begin() + RandomIndex(static_cast<int>(pairs.size()));
        const auto b = *second;
        pairs.erase(second);
        m_tiles[a.first] = b.second;
        m_tiles[b.first] = a.second;
        for (const CMatch3WorldObject* tile : {a.second, b.second}) {
            g_particleManager.Start(tile->m_moveEmitter);
        }
    }
    for (const auto& [cell, tile] : m_affected) {
        SetBaseLook(cell);
    }
    m_shuffleSettling = true;
}

// spared pairs drawn at random keep their tiles; the rest are destroyed, each for points.
void CMatch3::DestroyAffected(size_t spared) {
    std::vector<std::pair<int, CMatch3WorldObject*>> pairs(m_affected.begin(), m_affected.end());
    for (size_t i = 0; i < spared && !pairs.empty(); ++i) {
        pairs.erase(pairs.begin() + RandomIndex(static_cast<int>(pairs.size())));
    }
    for (const auto& [cell, tile] : m_affected) {
        SetBaseLook(cell);
    }
    for (const auto& [cell, tile] : pairs) {
        DestroyTileAt(cell, false);
        AddPoints(m_oneCounterScore);
    }
}

// One of the item leaves the location's list, else the list the strip shows (a sub-game
// played as the location's game has a list of its own); either is the store the strip is
// built from, so the item is taken once. The strip is rebuilt, its scroll kept in range.
void CMatch3::UseUpItem(CMultiElement& strip, const std::string& name) {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    CInventoryItemStore* store =
        profile != nullptr ? &profile->progress.GetItemStore(g_currentLocationIndex) : nullptr;
    if (store != nullptr && store->FindInventoryItem(name, CInventoryItemStore::kMainList) != nullptr) {
        static_cast<void>(profile->RemoveLocationItem(name));
        static_cast<void>(strip.RemoveElement(strip.GetSelectedName()));
    } else if (store != nullptr) {
        static_cast<void>(store->RemoveItem(name, false, CMultiElement::CurrentItemGroup()));
    }
    strip.Refresh(false);
}
