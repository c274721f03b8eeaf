#include "scenes/globals.h"

std::unique_ptr<os::Thread> g_locationLoadThread;
// Set before any load: no location is loading, so the screens before the first one (the
// start-up, the player's screen, the physics mode) may set the scene background.
std::atomic<bool> g_locationLoaded{true};
bool g_gameRunning = true;
bool& g_locationReady = g_gameRunning;
bool g_freePlay = false;
bool g_hudSuppressed = false;
int g_physicsGroup = -1;
int g_physicsGroupLevel = 0;
CPhysicsLevel* g_physicsGroupStartLevel = nullptr;
CPhysicsLevel*& g_chosenPhysicsLevel = g_physicsGroupStartLevel;
bool g_showCreditsOnMenu = false;
int g_currentLocationIndex = 0;
bool g_switchingGame = false;
bool g_restartingGame = false;
bool g_finishingGame = false;
bool g_locationStateReady = true;
