// The next music track of the current location.
#pragma once

#include <string>

// Not built yet: there is never a next track.
[[nodiscard]] inline bool PickNextMusic(std::string& name) {
    name.clear();
    return false;
}
