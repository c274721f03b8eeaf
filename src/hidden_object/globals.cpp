/*
 * Storage for the current game and screen state.
 */
#include "hidden_object/globals.h"

#include "hidden_object/find_object.h"

CFindObject* g_currentGame = nullptr;
int g_hoScreenState = 0;

// The null test must precede the call.
bool CurrentGameDrawsBackgroundLast() {
    return g_currentGame != nullptr && g_currentGame->DrawsBackgroundLast();
}
