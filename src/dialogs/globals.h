// The program-wide objects of the dialogs, each with who makes it and when.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "data/records/global_map_desc.h"
#include "dialogs/global_map_rules.h"

class hgeResourceManager;
class hgeSprite;

// The hint-behaviour engine's inputs. Other parts of the game write them when something
// happens; the engine reads them in the next frame in which it runs its steps and then
// empties them (the sets and texts), clears them (the flags) or sets them back to -1.
// Names of dialogs shown, dialogs whose close finished, buttons clicked (HintNote...).
extern std::set<std::string> g_hintShownDialogs;
extern std::set<std::string> g_hintClosedDialogs;
extern std::set<std::string> g_hintClickedButtons;
// Object types: found (or sent to the notepad), combined by dragging, created by a
// combination, made of two inventory items, given from the inventory to the scene, clicked
// while active, dragged from the inventory onto an object to combine. The world object's
// advanced state (g_hintIteratedObject) lives with the world objects, below the dialogs.
extern std::string g_hintFoundObject;
extern std::string g_hintDragCombiObject;
extern std::string g_hintCreatedCombiObject;
extern std::string g_hintCombinedInventoryObject;
extern std::string g_hintGivenInventoryObject;
extern std::string g_hintClickedActiveObject;
extern std::string g_hintCombineDragObject;
// The number of the game that just started or of the sub-game just opened; -1 none.
extern int g_hintStartedGame;
// Raised by the hidden-object controller: a game was accepted at its end, the first hidden
// sub-location was accepted (once per profile), the inventory strip stands open this frame,
// the notepad or the game map was opened. The match-3 game also clears g_hintLevelAccepted.
extern bool g_hintLevelAccepted;
extern bool g_hintFirstHiddenAccept;
extern bool g_hintInventoryOpened;
extern bool g_hintNotebookOpened;
extern bool g_hintMapOpened;
// Raised by the match-3 game once per profile at the first start of its pair and its
// falling variant; cleared when their step fires, not at the end of the frame.
extern bool g_hintFirstPairGame;
extern bool g_hintFirstFallenGame;
// Raised by the find game when a palette is created, by the hint button when clicked.
extern bool g_hintPaletteCreated;
extern bool g_hintHintClicked;
// Raised by nothing in this game; their events never fire.
extern bool g_hintObjectRotated;
extern bool g_hintNotebookFirstWrite;

// The hint engine's outputs, read by the find game's click filter and the hidden-object
// controller: the event the step under test waits for (-1 none) and its parameters. Set
// back at the start of every engine frame; afterwards they hold the last step tested.
extern int g_hintPendingEvent;
extern std::string g_hintPendingParamA;
extern std::string g_hintPendingParamB;
extern std::string g_hintPendingParam13;

// The label before the score on the physics progress map: the text its "scores_text" was
// loaded with, taken by the first load of that map; empty before.
extern std::wstring g_scoresPrefix;

// The hidden-object global map's state, shared by its dialogs and rebuilt by
// CGlobalMapHidingDialog::ShowLocationEnd or CGlobalMapLocations::Fill: the level
// decoration of "Data/Scripts/Game/GlobalMap.xml", the room shown (its index among the
// player block's rooms, the resources its sprites come from, not owned, and copies of its
// keys, entries and transitions) and the availability rules (global_map_rules.h).
extern TGlobalMapAdvanced g_globalMapDesc;
extern int g_mapRoomIndex;
extern hgeResourceManager* g_mapResourceManager;
extern std::string g_mapRoomBackName;
extern std::string g_mapRoomDesc;
extern hgeSprite* g_mapRoomBackSprite;
extern std::vector<TGlobalMapSub> g_mapRoomEntries;
extern int g_mapRoomId;
extern std::vector<TTransitionGlobalMap> g_mapRoomTransitions;
extern MapRuleTable g_mapRules;
// A developer switch: every map entry counts as available.
extern bool g_debugUnlockAll;
