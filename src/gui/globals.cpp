/*
 * Defines the shared state of the GUI, empty, null or false until other code fills it, and plays
 * named effect sounds through the sound manager at the set volume.
 */
#include "gui/globals.h"

#include "core/profile_settings.h"
#include "gui/play_hooks.h"
#include "services/media/sound_manager.h"

std::vector<CXDialog*> g_modalDialogs;
CBaseGui* g_focusGui = nullptr;
bool g_manualRenderPass = false;
CBaseGui* g_hoverButton = nullptr;
bool g_mouseOverButton = false;
std::set<std::string> g_heldButtons;
CBaseGui* g_selectedBackground = nullptr;
hgeFont* g_defaultGuiFont = nullptr;
os::CriticalSection g_guiUpdateLock;
GuiHooks g_guiHooks;
PlayHooks g_playHooks;

void PlayGuiSound(const char* name) {
    g_soundManager.PlaySoundByName(name, false, SoundVolume(), 1);
}
