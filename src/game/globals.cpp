#include "game/globals.h"

std::string LastAdvancedObjectType;
bool g_bulkDeleteInProgress = false;
float g_subGameWindowAlpha = 0.0f;
bool g_forcingWaitStates = false;
bool g_shuttingDown = false;
CXDialog* g_conversationDialog = nullptr;
CXDialog* g_objectConversationDialog = nullptr;
const CWorldObject* g_draggedObject = nullptr;
