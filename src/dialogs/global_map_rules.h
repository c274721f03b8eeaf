// The global map's rules: which sub-locations of a location the player may enter, from the
// rule texts of the location file tested against the profile.
#pragma once

struct TLocation;

// Not built yet: no rule tables are kept.
void BuildGlobalMapState(const TLocation& location);
// Not built yet: no rule closes a sub-location, so every one is open and shown.
[[nodiscard]] bool IsSubLocationComplete(int subLocation, const TLocation& location, bool* visible);
