/*
 * Runs the base find update, then withholds its completion flags while a scan finds objects bound
 * for the inventory.
 */
#include "hidden_object/find_game/all_to_inventory_game.h"

#include "game/world_object.h"
#include "game/world_object_manager.h"

void CAllToInventoryGame::Update(float dt) {
    CFindObject::Update(dt);
    const bool completed = m_completed;
    const bool justCompleted = m_justCompleted;
    // Cleared before the scan, so the early return leaves both flags false.
    m_completed = false;
    m_justCompleted = false;
    if (HasObjectsToInventory()) {
        return;
    }
    if (justCompleted && m_flyingObjects.empty()) {
        m_justCompleted = true;
        m_completed = true;
    }
    // Completion from the base update stands even with flights in the air; only m_justCompleted
    // needs an empty flight list.
    m_completed = m_completed || completed;
}

bool CAllToInventoryGame::HasObjectsToInventory() const {
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        // Another game's objects must not hold this one back.
        if (field.owner != this) {
            continue;
        }
        for (const CWorldObject* object : field.objects) {
            if (object->GetStateMode() == kModeToInventory) {
                return true;
            }
        }
    }
    return false;
}
