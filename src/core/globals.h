// The program-wide objects of the application core, each with who makes it and when.
#pragma once

#include <locale.h>

#include "core/command_line.h"
#include "core/debug_flags.h"
#include "core/event_dispatcher.h"
#include "core/viewport.h"

class HGE;
class hgeSprite;
class IDirect3D9;
class IDirect3DDevice9;
class hgeResourceManager;
class IVideoTheoraManager;
class IVirtualFileSystem;
struct ProfileOptions;

// The engine: created by start-up, released last at shutdown.
extern HGE* g_hge;
// The engine's Direct3D objects, taken by start-up once the engine has started.
extern IDirect3D9* g_d3d;
extern IDirect3DDevice9* g_d3dDevice;
// Built by start-up from "Data/main.res", deleted at shutdown.
extern hgeResourceManager* g_resourceManager;
// The video module's object: bound through g_bindVideoModule when the first clip opens,
// null without the module.
extern IVideoTheoraManager* g_videoManager;
// Set by start-up: binds the video module. The first clip's opening calls it, so that a run
// that shows no clip yet never maps the module and the dozen libraries under its decoder.
extern void (*g_bindVideoModule)();

// The file-system module's object: bound by LoadModules at start-up, null without the module.
extern IVirtualFileSystem* g_vfs;
// The "C" locale for number formatting: created and freed by start-up; while null the
// formatters use the process locale.
extern locale_t g_cLocale;
// Built before start-up; lives for the whole run.
extern CEventDispatcher g_eventDispatcher;

// The desktop size, read by start-up (and by the settings dialog later).
extern int g_desktopWidth;
extern int g_desktopHeight;
// Window pixels to logical units: set by start-up from the fitted window; 1.0 after any
// fitting on a desktop narrower than 1024 pixels.
extern float g_logicalScale;
// The engine's screen size, set by ApplyVideoMode.
extern int g_screenWidth;
extern int g_screenHeight;
// Set by start-up from the command line.
extern CommandLineSwitches g_switches;
// The switch "cheats_on" of g_switches, under the name its readers know it by.
extern bool& g_cheatsOn;
// Cleared by "no_mouse_set": the game then neither moves the mouse nor changes its speed.
extern bool g_mouseWarpAllowed;
// Written by SetupViewport every frame.
extern ViewportState g_viewport;
// The logical-to-window factors of g_viewport, under the names their readers know them by.
extern float& g_viewportScaleX;
extern float& g_viewportScaleY;
// The current profile at the start of the frame (null: none): set by the frame callback.
extern ProfileOptions* g_frameProfile;
// Set by the developer keys of the frame callback.
extern DebugFlags g_debugFlags;
// Set by the frame callback at the start of every frame; the render callback draws the
// mouse cursor only while it is set, so a game clears it to hide the cursor for a frame.
extern bool g_cursorVisible;
// "spt_black" of the resource manager (not owned), taken by start-up; null before. The
// render callback fades the scene with it; scenes may draw it themselves.
extern hgeSprite* g_fadeSprite;
