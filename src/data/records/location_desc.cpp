/*
 * Lookups scan the vectors in order and return pointers into them, so growing a vector can leave
 * those pointers dangling, while a separate pass overwrites the flags of sub-locations that list
 * dependencies.
 */
#include "data/records/location_desc.h"

#include <algorithm>

const TPlayerBlockDesc* FindLocationById(const std::vector<TPlayerBlockDesc>& blocks, int index) {
    const auto found = std::ranges::find(blocks, index, &TPlayerBlockDesc::player_index);
    return found == blocks.end() ? nullptr : &*found;
}

const TSubLocation* TLocation::FindSubLocation(int n) const {
    const auto found =
        std::find_if(Location.begin(), Location.end(), [n](const TSubLocation& sub) { return sub.n == n; });
    return found != Location.end() ? &*found : nullptr;
}

void TLocation::DisableDependentSubLocations() {
    for (TSubLocation& sub : Location) {
        // The ids themselves are not examined, and a sub-location with only enable_work_dependes
        // keeps its flags.
        if (!sub.enable_dependes.empty()) {
            sub.enable_default = false;
            sub.locked = 1;
        }
    }
}
