// The pier's find variants (games 20 to 26), each started on its own as the player's start
// game: a click on each object the game asks for finds it, until the level is complete.
#pragma once

#include <vector>

#include "game_scripts.h"

[[nodiscard]] std::vector<GameScript> PierScripts();
