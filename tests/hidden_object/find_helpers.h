// Small helpers shared by the find tests: the screen, the find game's scene row and its
// clicks, and questions about the world and the player's inventory.
#pragma once

#include <cstdint>
#include <string>

#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "core/inventory_item_store.h"

inline constexpr int kScreenW = 1024;
inline constexpr int kScreenH = 768;
inline constexpr uint32_t kBlack = 0xFF000000;

// Objects of the find game's scene lie on one row; a click at (x + 8, 308) hits the one
// placed at x.
inline constexpr float kRow = 300.0f;
inline constexpr float kKeyX = 100.0f;
inline constexpr float kRingX = 200.0f;

// An input script line: a click at (x, y) on the frame.
inline std::string ClickAt(int frame, float x, float y = kRow + 8.0f) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// An input script line: a click on the object placed at objectX on the row.
inline std::string ClickOn(int frame, float objectX) {
    return ClickAt(frame, objectX + 8.0f);
}

inline bool InPlay(const CWorldObject* object) {
    return g_worldObjectManager.IsRegisteredObject(object);
}

// The item is in the main list of the current inventory.
inline bool Holds(const std::string& item) {
    return CurrentItemStore()->FindInventoryItem(item, CInventoryItemStore::kMainList) != nullptr;
}
