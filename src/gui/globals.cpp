#include "gui/globals.h"

std::vector<CXDialog*> g_modalDialogs;
CBaseGui* g_focusGui = nullptr;
CBaseGui* g_hoveredButton = nullptr;
hgeFont* g_defaultGuiFont = nullptr;
os::CriticalSection g_guiUpdateLock;
