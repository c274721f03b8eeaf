/*
 * Gives the core's globals their values from before start-up, so early code meets null pointers,
 * zero sizes and a scale of 1.
 */
#include "core/globals.h"

HGE* g_hge = nullptr;
IVideoTheoraManager* g_videoManager = nullptr;
void (*g_bindVideoModule)() = nullptr;
IDirect3D9* g_d3d = nullptr;
IDirect3DDevice9* g_d3dDevice = nullptr;
hgeResourceManager* g_resourceManager = nullptr;
int g_desktopWidth = 0;
int g_desktopHeight = 0;
float g_logicalScale = 1.0f;
int g_screenWidth = 0;
int g_screenHeight = 0;
CommandLineSwitches g_switches;
// Bound to the field itself, so a later assignment to g_switches shows here too.
bool& g_cheatsOn = g_switches.cheatsOn;
bool g_mouseWarpAllowed = true;
ViewportState g_viewport;
float& g_viewportScaleX = g_viewport.scaleX;
float& g_viewportScaleY = g_viewport.scaleY;
ProfileOptions* g_frameProfile = nullptr;
DebugFlags g_debugFlags;
bool g_cursorVisible = true;
hgeSprite* g_fadeSprite = nullptr;
