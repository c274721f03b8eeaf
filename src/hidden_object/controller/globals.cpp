/*
 * Holds the state that the location controller, the find game and the render code share, so no
 * single class owns it. The start values describe a program with no location loaded: null
 * pointers, and -1 for numbers and handles. ReleaseGames puts the game pointers and numbers back
 * to them.
 */
#include "hidden_object/controller/globals.h"

#include "hidden_object/find_game/find_object.h"

CFindObject* g_currentGame = nullptr;
TGame* g_currentGameRecord = nullptr;
int g_hoScreenState = 0;
bool g_comicsOutsideStages = false;
bool g_findInputBlocked = true;
bool g_stageSwitching = false;
bool g_gameListShown = false;
float g_inputDelay = 0.0f;

TSubLocation* g_currentSubLocation = nullptr;
// -1 rather than 0 means none, since sub-location 0 exists.
int g_currentSubLocationNumber = -1;
int g_currentGameNumber = -1;
TGame* g_lastStartedGame = nullptr;
CBaseGame* g_globalGame = nullptr;
// May point to the same game as g_previousGame; DeleteFadingGame then clears both, so it is not
// deleted twice.
CBaseGame* g_fadingGame = nullptr;
CBaseGame* g_previousGame = nullptr;
// Starts with no fade visible: the current game gets 255, the fading one 255 - 255 = 0.
float g_gameFadeAlpha = 255.0f;
bool g_instantCrossFade = false;
float g_screenFadeAlpha = 0.0f;
int g_transitionMode = 0;
float g_subGameWaitTimer = 0.0f;
float g_musicDelay = 0.0f;
float g_hintTimer = 0.0f;
bool g_hintTaskPointed = false;
bool g_hintBusy = false;
bool g_noHint = false;
bool g_skipMovieRestart = true;
bool g_receivedObjectTaken = false;
bool g_warmUpRequest = false;
bool g_hintRechargeRequested = false;

std::string g_selectedInventoryItem;
bool g_inventoryClicked = false;
bool g_inventoryLocked = false;
std::vector<StoredGameScene> g_storedGameScenes;
std::mutex g_storedGameScenesLock;

TLocation g_location;
hgeResourceManager* g_locationResources = nullptr;
const std::string* g_locationName = nullptr;
std::string g_requestedLocationName;

CBaseGui* g_rightMenu = nullptr;
CBaseGui* g_inventoryButton = nullptr;
CBaseGui* g_inventoryButton2 = nullptr;
CBaseGui* g_inventoryBack = nullptr;

// ReleaseHandles skips emitters at -1.
int g_scaleEmitter = -1;
int g_falseClickEmitter = -1;
int g_lostArrowAnimation = -1;

TCirclesDesc g_circlesDesc;
std::vector<AnchorCircle> g_lightCircles1;
std::vector<AnchorCircle> g_lightCircles2;
std::vector<AnchorCircle> g_openCircles;

// The null test must come first, as ReleaseGames leaves g_currentGame null.
bool CurrentGameDrawsBackgroundLast() {
    return g_currentGame != nullptr && g_currentGame->BackgroundOnTop();
}

CHidingObjectsGame* g_hidingObjectsGame = nullptr;
bool g_quakeActive = false;
bool g_levelEndFlag = false;
