#include "gui/globals.h"

#include "core/media/sound_manager.h"

std::vector<CXDialog*> g_modalDialogs;
CBaseGui* g_focusGui = nullptr;
bool g_manualRenderPass = false;
CBaseGui* g_hoveredButton = nullptr;
hgeFont* g_defaultGuiFont = nullptr;
os::CriticalSection g_guiUpdateLock;
GuiHooks g_guiHooks;

void PlayGuiSound(const char* name) {
    const int volume = g_guiHooks.soundVolume != nullptr ? g_guiHooks.soundVolume() : 100;
    g_soundManager.PlaySoundByName(name, false, volume, 1);
}
