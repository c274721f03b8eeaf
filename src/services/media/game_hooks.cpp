/*
 * Defines the one hook table, whose members start as their do-nothing defaults.
 */
#include "services/media/game_hooks.h"

GameHooks g_gameHooks;
