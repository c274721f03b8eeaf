// The program-wide objects of the descriptor records, each with who makes it and when.
#pragma once

#include "data/records/game_params.h"

// Built with its defaults before start-up; start-up loads it and adjusts a few members,
// everything else only reads it.
extern TGameParams g_gameParams;
