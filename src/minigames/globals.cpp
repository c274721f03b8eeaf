/*
 * Gives the minigames' global lock its single definition, with static lifetime.
 */
#include "minigames/globals.h"

os::CriticalSection g_descriptionLock;
