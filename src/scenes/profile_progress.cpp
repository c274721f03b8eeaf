#include "scenes/profile_progress.h"

CInventoryItemStore& TProfileProgress::GetItemStore(int location) {
    const auto [entry, added] = itemStores.try_emplace(location);
    if (added) {
        entry->second.key = location;
    }
    return entry->second;
}
