// The scripts of the net loft's coincidence, all-to-inventory and object-action games (106,
// 107, 108) and of its buoy and grid drag games (115, 116): game types no other game of the
// sample has.
#pragma once

#include <string>
#include <vector>

#include "game_scripts.h"

[[nodiscard]] std::vector<GameScript> NewTypeScripts();
// The coincidence game (106) opened and its first find, the rope, clicked (its place is its
// middle); the bottle is left.
[[nodiscard]] std::string FindTheCoincidencesRope(const BoathouseRunTest& run);
// The shelf (107) opened and its listed object, the pearl, found (the pearl's place is its
// middle); the float is left on the shelf.
[[nodiscard]] std::string FindTheShelfsPearl(const BoathouseRunTest& run);
