// The program-wide objects of the world objects, each with who makes it and when, and the
// flags that the hidden-object play above sets for them.
#pragma once

#include <string>

class CBaseGame;
class CWorldObject;
class CXDialog;

// The type of the description whose object last advanced its state; the hint-behaviour
// engine reads and clears it.
extern std::string g_hintIteratedObject;
// Set by the world-object manager while it deletes objects in bulk: their one-shot state
// sounds are stopped instead of left to finish.
extern bool g_bulkDeleteInProgress;

// Set by the hidden-object play:
// the sub-game window's alpha (0..255), read while drawing into that window;
extern float g_subGameWindowAlpha;
// set while the objects waiting in mode WaitTime are forced through their states;
extern bool g_forcingWaitStates;
// set while the hidden-object screen releases its location;
extern bool g_shuttingDown;
// the two conversation dialogs ("dialog_dialogs", "dialog_dialogs_obj"), bound when a
// location loads; null when missing.
extern CXDialog* g_conversationDialog;
extern CXDialog* g_objectConversationDialog;
// Set by a conversation that stopped the location music: no next track starts while it is
// set; cleared when a location is loaded.
extern bool g_locationMusicStopped;
// The object a find game last dragged and draws at the cursor, which is therefore not drawn in
// its place; null when none. The hidden-object scene forgets it once no game carries it.
extern const CWorldObject* g_lastDragObject;

// The hand-over pair of the game start: the fading game deleted at once because the new game
// is one of its views, and that new game. While set, the old game's fields survive its
// deletion and go to the new game; both null outside a hand-over.
extern CBaseGame* g_handOverOldGame;
extern CBaseGame* g_handOverNewGame;
// The type of the object found last: set by the find game when it counts a find, emptied by
// a search-list fill that runs to its end.
extern std::string g_lastFoundObjectName;
