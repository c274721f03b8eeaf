/*
 * Looks up the parts of a player's progress that are kept per location, and clears the record
 * between locations.
 */
#include "scenes/profile_progress.h"

#include <utility>

CInventoryItemStore& TProfileProgress::GetItemStore(int location) {
    const auto [entry, added] = itemStores.try_emplace(location);
    if (added) {
        // Set on creation only; a store already there is returned unchanged.
        entry->second.key = location;
    }
    return entry->second;
}

void TProfileProgress::ResetForNextLocation() {
    // Starts from the defaults, so a field not carried over below is reset: money of 250 becomes
    // 0, while a score of 1200 stays.
    TProfileProgress next;
    next.lockButtonChecked = lockButtonChecked;
    next.freePlayUnlocked = freePlayUnlocked;
    next.helpPagesSeen = std::move(helpPagesSeen);
    next.notePadState = std::move(notePadState);
    next.globalObjectsFound = std::move(globalObjectsFound);
    next.achievements = std::move(achievements);
    next.helpPagesInitialized = helpPagesInitialized;
    next.keptFlag2 = keptFlag2;
    next.score = score;
    *this = std::move(next);
}

TLocationState* TProfileProgress::FindLocationState(int n) {
    // Unlike operator[], find adds no empty state to the record.
    const auto found = locationStates.find(n);
    return found != locationStates.end() ? &found->second : nullptr;
}

const TLocationState* TProfileProgress::FindLocationState(int n) const {
    const auto found = locationStates.find(n);
    return found != locationStates.end() ? &found->second : nullptr;
}
