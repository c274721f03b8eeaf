/*
 * Lends the media services functions that look into the hidden-object play; the lambdas read the
 * globals when called, so they can be installed before a game exists.
 */
#include "hidden_object/media_hooks.h"

#include "core/media/game_hooks.h"
#include "hidden_object/find_object.h"
#include "hidden_object/globals.h"
#include "hidden_object/inventory_panel.h"
#include "hidden_object/music_choice.h"
#include "scenes/globals.h"

void InstallHiddenObjectHooks() {
    g_gameHooks.gameDrawsBackgroundLast = CurrentGameDrawsBackgroundLast;
    g_gameHooks.zoomedMouse = [](float x, float y) {
        if (g_currentGame != nullptr) {
            g_currentGame->OnZoomedMouse(x, y);
        }
    };
    g_gameHooks.pickNextMusic = PickNextMusic;
    g_gameHooks.openInventoryForHop = OpenInventoryForHop;
    g_gameHooks.inventoryOpen = [] { return g_inventoryPanel.open; };
    // Once g_locationLoaded is set the answer is false, even while the thread object still exists.
    g_gameHooks.locationLoading = [] { return g_locationLoadThread != nullptr && !g_locationLoaded; };
}
