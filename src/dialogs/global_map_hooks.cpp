/*
 * Defines the one shared hook table, starting with its harmless default answers.
 */
#include "dialogs/global_map_hooks.h"

GlobalMapHooks g_globalMapHooks;
