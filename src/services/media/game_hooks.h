// What the media services ask of the floors above them: the dialogs, the hidden-object play,
// the game base and the game's sprite cache. Each of those floors fills its members with its
// Install...Hooks function at start-up; a member left alone answers as if that floor had
// nothing to offer: no dialog open, no game, no next track, the inventory closed, no cached
// sprite.
#pragma once

#include <cstdint>
#include <string>

class hgeSprite;

struct GameHooks {
    // The dialogs (InstallDialogHooks).
    bool (*modalDialogOnTop)() = [] { return false; };  // and not in object mode
    bool (*settingsDialogOnTop)() = [] { return false; };
    bool (*dialogsHoldMusic)() = [] { return false; };
    // The hidden-object play (InstallHiddenObjectHooks).
    bool (*gameDrawsBackgroundLast)() = [] { return false; };
    void (*zoomedMouse)(float x, float y) = [](float, float) {};
    bool (*pickNextMusic)(std::string& name) = [](std::string&) { return false; };
    void (*openInventoryForHop)() = [] {};
    bool (*inventoryOpen)() = [] { return false; };
    // True while a location loads on the loader thread.
    bool (*locationLoading)() = [] { return false; };
    // The game base (InstallGameBaseHooks): the current game's back sounds, when there is one.
    void (*startGameBackSounds)() = [] {};
    // The sprite cache (InstallSpriteCacheHooks): a failed acquire leaves the slot unchanged.
    bool (*acquireSprite)(const char* name, hgeSprite** slot, uint32_t* keyOut) =
        [](const char*, hgeSprite**, uint32_t*) { return false; };
    void (*releaseSprite)(uint32_t key, hgeSprite** slot, int force) = [](uint32_t, hgeSprite**, int) {};
};

// Filled before the first frame; lives for the whole run.
extern GameHooks g_gameHooks;
