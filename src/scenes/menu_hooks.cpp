/*
 * Holds the one shared hook table, whose members start as do-nothing defaults.
 */
#include "scenes/menu_hooks.h"

MenuHooks g_menuHooks;
