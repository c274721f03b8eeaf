// The program-wide objects of the hidden-object play, each with who makes it and when.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "data/records/location_desc.h"

class CBaseGame;
class CBaseGui;
class CFindObject;
class CHidingObjectsGame;
class hgeResourceManager;

// The game being played on the hidden-object screen, null when none; owned, deleted when
// the location's games are released.
extern CFindObject* g_currentGame;
// The record of the current game; null when none.
extern TGame* g_currentGameRecord;
// The sub-location and game being played; null or -1 before a game starts.
extern TSubLocation* g_currentSubLocation;
extern int g_currentSubLocationNumber;
extern int g_currentGameNumber;
// The record of the game last started; other subsystems test it for a started game.
extern TGame* g_lastStartedGame;
// The game 999 of sub-location 0 with the location's global objects: made by the first game
// start of a location, deleted when its games are released.
extern CBaseGame* g_globalGame;
// The outgoing game of the cross-fade between two games, and an older one kept one switch
// longer; both owned, null when none.
extern CBaseGame* g_fadingGame;
extern CBaseGame* g_previousGame;
// The cross-fade, 0..255: the current game is drawn with it, the fading game with 255 minus it.
extern float g_gameFadeAlpha;
// The next cross-fade runs at once.
extern bool g_instantCrossFade;
// What the next fade or scene change leads to: 0 nothing, 1 the main menu, 3 game
// completed, 4 the map's choice, 5 a game switch after the fade, 6 a switch without fade.
extern int g_transitionMode;
// Seconds: the wait after a child game finished, until the music may change again, and
// since the last hint.
extern float g_subGameWaitTimer;
extern float g_musicDelay;
extern float g_hintTimer;
// The hint flags a game's ShowHint leaves for the hint button: the hint points to a task (no
// game's hint raises it yet), no hint target was found yet, nothing at all could be hinted.
extern bool g_hintTaskPointed;
extern bool g_hintBusy;
extern bool g_noHint;
// The HUD's skip movie starts again on the next pass with a child game on its play frame: set
// in every pass without one, so each window opened on its play frame restarts it.
extern bool g_skipMovieRestart;
// The objects of the entry shown in "Get_Object" have been taken; showing an entry clears it.
extern bool g_receivedObjectTaken;
// The next game start updates the new game once so that it shows settled.
extern bool g_warmUpRequest;
// The hint engine made the hint usable now: the controller's next frame charges it.
extern bool g_hintRechargeRequested;

// The inventory item the player holds on the pointer (its description type), empty when
// none; written when an item is used on another.
extern std::string g_selectedInventoryItem;
// Set when the strip reported an item used on another since the find game's last frame.
extern bool g_inventoryClicked;
// While set, the strip's items cannot be used on each other.
extern bool g_inventoryLocked;

// The scenes the find games stored when they were left, one per game number.
struct StoredGameScene {
    std::vector<TWorldField> fields;
    int game = -1;
};
extern std::vector<StoredGameScene> g_storedGameScenes;
// Guards g_storedGameScenes: the location's loader thread fills it while the main thread's
// hint tests may refill it.
extern std::mutex g_storedGameScenesLock;

// The hidden-object screen's state; 3 (or 1 in a hidden-object scene) holds the fade.
extern int g_hoScreenState;

// The level stage names; a name's index is its stage number.
extern const std::vector<std::string> GameStageNames;
enum GameStage {
    kStageDialogBefore = 0,
    kStageComics = 1,
    kStageComicsGlobal = 2,
    kStageGlobalMap = 3,
    kStageGame = 4,
    kStageDialogAfter = 5,
    kStageDialogAfterGlobal = 6,
};
// The values of g_transitionMode.
enum Transition {
    kTransitionNone = 0,
    kTransitionMainMenu = 1,
    kTransitionReturnToMap = 2,
    kTransitionGameCompleted = 3,
    kTransitionNextLocation = 4,
    kTransitionSwitchAfterFade = 5,
    kTransitionSwitchNow = 6,
};
// Set by the global map when it shows "comics_dialog" itself: that close is no stage's.
extern bool g_comicsOutsideStages;
// While set the find game ignores the player: set at program start and by the pause
// button, cleared when the help dialog closes.
extern bool g_findInputBlocked;
// The controller's state the find game's frame reads: the level stages are switching (no
// frame of play), the debug list of games is shown, and the seconds for which input waits.
extern bool g_stageSwitching;
extern bool g_gameListShown;
extern float g_inputDelay;

// The controller of the location being played, null without one: the hidden-object screen's
// member registers itself while it lives.
extern CHidingObjectsGame* g_hidingObjectsGame;
// Set while an earthquake shakes the camera.
extern bool g_quakeActive;
// Raised when the current game is won and the level ends; lowered when the end is answered
// and when a game starts. The match-3 game runs its board's exit and its end reward while
// it is up.
extern bool g_levelEndFlag;

// The current game's answer; false without a game.
[[nodiscard]] bool CurrentGameDrawsBackgroundLast();
// The alpha with which the frame's render draws the fade sprite over the whole scene; the
// hidden-object screen holds it at its fader's alpha while a fade to the menu runs.
extern float g_screenFadeAlpha;

// The location being played, read by the location load; emptied when it fails.
extern TLocation g_location;
// The location's resource script; made by the location load, deleted by its release.
extern hgeResourceManager* g_locationResources;
// The location list's name of the location being played; null before a location is chosen.
extern const std::string* g_locationName;
// The location the next load opens (set at the end of a location); emptied once it loaded.
extern std::string g_requestedLocationName;

// The HUD controls of GUI layer 2 the load binds by name; null when the layer lacks them.
extern CBaseGui* g_rightMenu;
extern CBaseGui* g_inventoryButton;
extern CBaseGui* g_inventoryButton2;
extern CBaseGui* g_inventoryBack;

// Handles made by the location load and released by its shutdown; -1 when none.
extern int g_scaleEmitter;
extern int g_falseClickEmitter;
extern int g_lostArrowAnimation;

// The anchor circles shared by the whole game: their description and the three lists the
// location load rebuilds and the controller's shutdown empties.
struct AnchorCircle {
    int animation = -1;
    float x = 0.0f;
    float y = 0.0f;
    int state = 1;
    float delay = 0.0f;
    float alpha = 255.0f;
    bool active = true;
    bool finished = false;
};
extern TCirclesDesc g_circlesDesc;
extern std::vector<AnchorCircle> g_lightCircles1;
extern std::vector<AnchorCircle> g_lightCircles2;
extern std::vector<AnchorCircle> g_openCircles;
