// The program-wide objects of the scenes, each with who makes it and when.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "os/os.h"

class CPhysicsLevel;

// The thread that loads a hidden-object location behind the loading screen: started by the
// hidden-object scene, null when none; the frame callback or the scene's tick joins it once
// g_locationLoaded is set, and the scene's release and shutdown ask it to stop and join it.
extern std::unique_ptr<os::Thread> g_locationLoadThread;
// Set by the location-load thread when it is done, and from the start: clear only while a
// hidden-object location loads.
extern std::atomic<bool> g_locationLoaded;
// Cleared by the hidden-object scene while a location loads; set again by the frame callback.
extern bool g_gameRunning;
// g_gameRunning under the name the location loading knows it by: clear while a location
// loads behind the loading screen.
extern bool& g_locationReady;

// Set by the main menu when the player chooses free play: no progress is then written, and
// world objects show fewer state particles.
extern bool g_freePlay;
// While set the hidden-object HUD draws neither its right-hand menu nor its bottom panel and
// dims the screen; a dialog over the play sets it, the main menu and a location load clear it.
extern bool g_hudSuppressed;
// The physics group (1 to 6) while the physics mode runs, -1 in hidden-object play: set by
// the main menu's mini-games choice, reset by its play action and the physics scene's release.
extern int g_physicsGroup;
// The level value of that group, 0 in hidden-object play; set and reset with it.
extern int g_physicsGroupLevel;
// The first reached level record of that group, null in hidden-object play.
extern CPhysicsLevel* g_physicsGroupStartLevel;
// The same level under the name the physics controller knows it by: the level the chosen
// group starts with.
extern CPhysicsLevel*& g_chosenPhysicsLevel;
// Set by the hidden-object controller when the last location of the game ends; the main
// menu then opens with the credits and clears it.
extern bool g_showCreditsOnMenu;

// The hidden-object controller's state that the profile's progress reads; set by the
// controller. The location being played (its index in the location list).
extern int g_currentLocationIndex;
// Save guards, set around the controller's game switch, restart and end of a game.
extern bool g_switchingGame;
extern bool g_restartingGame;
extern bool g_finishingGame;
// Cleared by the controller while a game is finished.
extern bool g_locationStateReady;
