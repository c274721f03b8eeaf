// The scripts of the net loft's coincidence, all-to-inventory and object-action games (106,
// 107, 108) and of its buoy and grid drag games (115, 116): game types no other game of the
// sample has.
#pragma once

#include <vector>

#include "game_scripts.h"

[[nodiscard]] std::vector<GameScript> NewTypeScripts();
