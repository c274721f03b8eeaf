/*
 * Holds the dialogs' shared state, starting with nothing pending and no room shown: empty texts
 * and sets, lowered flags, null pointers and -1 for numbers not yet known.
 */
#include "dialogs/globals.h"

#include "dialogs/hint_hooks.h"

std::set<std::string> g_hintShownDialogs;
std::set<std::string> g_hintClosedDialogs;
std::set<std::string> g_hintClickedButtons;
std::string g_hintFoundObject;
std::string g_hintDragCombiObject;
std::string g_hintCreatedCombiObject;
std::string g_hintCombinedInventoryObject;
std::string g_hintGivenInventoryObject;
std::string g_hintClickedActiveObject;
std::string g_hintCombineDragObject;
int g_hintStartedGame = -1;
bool g_hintLevelAccepted = false;
bool g_hintFirstHiddenAccept = false;
bool g_hintInventoryOpened = false;
bool g_hintNotebookOpened = false;
bool g_hintMapOpened = false;
bool g_hintFirstPairGame = false;
bool g_hintFirstFallenGame = false;
bool g_hintPaletteCreated = false;
bool g_hintHintClicked = false;
bool g_hintObjectRotated = false;
bool g_hintNotebookFirstWrite = false;

int g_hintPendingEvent = -1;
std::string g_hintPendingParamA;
std::string g_hintPendingParamB;
std::string g_hintPendingParam13;

HintHooks g_hintHooks;
std::wstring g_scoresPrefix;

TGlobalMapAdvanced g_globalMapDesc;
int g_mapRoomIndex = 0;
hgeResourceManager* g_mapResourceManager = nullptr;
std::string g_mapRoomBackName;
std::string g_mapRoomDesc;
// Null until CopyMapRoom looks it up, and GetLevelBackgroundSprite can return it as it stands.
hgeSprite* g_mapRoomBackSprite = nullptr;
std::vector<TGlobalMapSub> g_mapRoomEntries;
int g_mapRoomId = -1;
std::vector<TTransitionGlobalMap> g_mapRoomTransitions;
// While this is empty, IsSubLocationComplete returns true for every sub-location the location has.
MapRuleTable g_mapRules;
// Read by CGlobalMapLocations when it unlocks the levels after the current one.
bool g_debugUnlockAll = false;
