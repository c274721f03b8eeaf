/*
 * Gives the shared objects their single definitions and start values: flags false, pointers null,
 * names empty and the window's alpha 0, until play sets them.
 */
#include "game/globals.h"

#include "game/controller_hooks.h"

std::string g_hintIteratedObject;
bool g_bulkDeleteInProgress = false;
float g_subGameWindowAlpha = 0.0f;
bool g_forcingWaitStates = false;
bool g_shuttingDown = false;
CXDialog* g_conversationDialog = nullptr;
CXDialog* g_objectConversationDialog = nullptr;
bool g_locationMusicStopped = false;
const CWorldObject* g_lastDragObject = nullptr;
CBaseGame* g_handOverOldGame = nullptr;
CBaseGame* g_handOverNewGame = nullptr;
std::string g_lastFoundObjectName;
ControllerHooks g_controllerHooks;
