// The pier's find variants (games 20 to 26), each started on its own as the player's start
// game: a click on each object the game asks for finds it, until the level is complete.
#pragma once

#include <string>
#include <vector>

#include "game_scripts.h"

[[nodiscard]] std::vector<GameScript> PierScripts();

// The pier as a player meets it, from its own scene (game 30) shown with the pointer outside:
// its three objects found, then every variant in the order the games follow one another; the
// last has ended when the script does.
std::string PlayThePier(const BoathouseRunTest& run);
