// The program-wide objects of the hidden-object play, each with who makes it and when.
#pragma once

#include <string>
#include <vector>

#include "data/records/location_desc.h"

class CBaseGame;
class CBaseGui;
class CFindObject;
class hgeResourceManager;

// The game being played on the hidden-object screen, null when none; owned, deleted when
// the location's games are released.
extern CFindObject* g_currentGame;
// The game fading out in a cross-fade between two games, and the game played before the
// current one; null when none. Not owned.
extern CBaseGame* g_fadingGame;
extern CBaseGame* g_previousGame;
// The record of the current game; null when none.
extern TGame* g_currentGameRecord;
// The sub-location being played and its number, and the game record started last; null
// and -1 when none.
extern TSubLocation* g_currentSubLocation;
extern int g_currentSubLocationNumber;
extern TGame* g_lastStartedGame;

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

// The hidden-object screen's state; 3 (or 1 in a hidden-object scene) holds the fade.
extern int g_hoScreenState;

// The current game's answer; false without a game.
[[nodiscard]] bool CurrentGameDrawsBackgroundLast();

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
