#include "app/startup.h"

#include <locale.h>

#include <cstdio>
#include <memory>

#include "app/callbacks.h"
#include "app/game_folder.h"
#include "app/level_blur.h"
#include "app/modules.h"
#include "app/video_mode.h"
#include "core/data_files.h"
#include "core/engine/resource_manager.h"
#include "core/engine/resource_script_cache.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "core/png_decoder.h"
#include "core/text.h"
#include "data/records/globals.h"
#include "dialogs/dialog_classes.h"
#include "dialogs/hint_behavior.h"
#include "dialogs/media_hooks.h"
#include "engine/hge.h"
#include "game/game_base_hooks.h"
#include "game/sprite_cache.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/media_hooks.h"
#include "minigames/framework/minigame_classes.h"
#include "os/os.h"
#include "os/single_instance.h"
#include "physics_mode/globals.h"
#include "physics_mode/physics_hooks.h"
#include "scenes/achievement_list.h"
#include "scenes/globals.h"
#include "scenes/location_list.h"
#include "scenes/physics_level_list.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"
#include "scenes/user_file.h"
#include "services/cursor_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/layered_movie.h"
#include "services/media/lightning_effect.h"
#include "services/media/particle_manager.h"
#include "services/media/particle_system_cache.h"
#include "services/media/sound_manager.h"
#include "services/media/wind_effect.h"
#include "services/render_targets.h"
#include "services/translator.h"
#include "vfs/virtual_file_system.h"

namespace {

constexpr int kIconResource = 111;
constexpr int kSplashScene = 3;
constexpr int kSplashLayer = 3;

std::wstring g_windowTitle;
int g_cursorAnimation = -1;
// Alive from the engine's configuration until shutdown: its records hold the engine.
std::unique_ptr<ResourceScriptCache> g_scriptCache;

void ReadSwitches(const std::string& commandLine) {
    CommandLineSwitches& s = g_switches;
    s.plainScale1280800 = HasSwitch(commandLine, "1280800");
    s.logAdv = HasSwitch(commandLine, "log_adv");
    s.nullDeltaX = HasSwitch(commandLine, "null_delta_x");
    g_mouseWarpAllowed = !HasSwitch(commandLine, "no_mouse_set");
    s.cheatsOn = HasSwitch(commandLine, "cheats_on");
    s.cheatMegaFast = HasSwitch(commandLine, "cheat_mega_fast");
    s.newProfile = HasSwitch(commandLine, "newprofile");
}

void BindModules(const std::string& commandLine) {
    LoadModules();
    g_switches.noVfs = HasSwitch(commandLine, "novfs");
    if (g_switches.noVfs && g_vfs != nullptr) {
        g_vfs->SetEnabled(false);
    }
    g_switches.fastHint = HasSwitch(commandLine, "fast_hint");
}

// The engine's states, hooks and callbacks, and the resources every screen uses.
void ConfigureEngine(const std::string& commandLine) {
    g_cursorManager.LoadDeclarations("Data/Cursors/declaration.xml");
    LoadGameParams("Data/Game_Param.xml");
    g_switches.fastAccept = HasSwitch(commandLine, "fast_accept");
    if (g_vfs != nullptr && g_vfs->IsPackActive()) {
        g_hge->Resource_AttachPack("Packs/pack.dat");
    }
    g_hge->System_SetState(HGE_FILEREADFUNC, VfsReadFile);
    g_hge->System_SetState(HGE_FILEFREEFUNC, VfsFreeFile);
    g_hge->System_SetState(HGE_IMAGEDECODEFUNC, DecodePngImage);
    g_hge->System_SetState(HGE_IMAGEFREEFUNC, FreePngImage);
    g_resourceManager = new hgeResourceManager("Data/main.res", false);
    g_hge->System_SetState(HGE_FRAMEFUNC, FrameFunc);
    g_hge->System_SetState(HGE_RENDERFUNC, RenderFunc);
    g_hge->System_SetState(HGE_FOCUSLOSTFUNC, FocusLostFunc);
    g_hge->System_SetState(HGE_FOCUSGAINFUNC, FocusGainFunc);
    g_hge->System_SetState(HGE_GFXRESTOREFUNC, GfxRestoreFunc);
    g_hge->System_SetState(HGE_DEVICELOSTFUNC, DeviceLostFunc);
    g_hge->System_SetState(HGE_FPS, 0);
    g_hge->System_SetState(HGE_SHOWSPLASH, false);
    g_hge->System_SetState(HGE_USESOUND, true);
}

// The profile store's writes are held until the window mode is chosen, which saves the profile
// again: a first launch then writes its new profile once.
void PrepareWindow() {
    const HeldUserFiles profileWrites;
    g_profileManager.Init();
    ApplyVideoMode();
    g_hge->System_SetState(HGE_SCREENBPP, 32);
    g_hge->System_SetState(HGE_ICON, reinterpret_cast<const char*>(kIconResource));
    g_movieLibrary.LoadDefault();
    LoadWindDeclarations();
    static_cast<void>(g_levelList.Load(CLevelList::kDefaultFile));
    g_hge->System_SetState(HGE_TITLE, g_windowTitle.c_str());
    ChooseWindowMode();
}

void StartMedia() {
    g_d3d = g_hge->Gfx_GetD3D();
    g_d3dDevice = g_hge->Gfx_GetDevice();
    g_hge->System_SetState(HGE_TEXTUREFILTER, true);
    GiveDeviceToVideoModule();
    g_hge->System_SetState(HGE_TITLE, g_windowTitle.c_str());
    SetupViewport(false);
    g_inputState = std::make_unique<CInputState>();
    g_particleSystemCache.Init();
    InitAnimations();
    InitSound();
    for (const std::string& name : g_gameParams.Cursors_Anims) {
        const int handle = g_animationManager.Create(name.c_str());
        g_animationManager.Start(handle, true, false, false);
        g_gameParams.cursor_anim_handles.push_back(handle);
    }
    g_particleManager.Init();
    g_fadeSprite = g_resourceManager->GetSprite("spt_black");
    for (const std::string& name : g_gameParams.Cursors_Particles) {
        g_gameParams.cursor_emitter_handles.push_back(
            g_particleManager.CreateEmitter(name.c_str(), nullptr, nullptr));
    }
}

// Every layer is read once; the splash layer, read last, is the current one.
void StartGui() {
    g_guiManager.debug_font = g_defaultGuiFont;
    for (int layer = 0; layer <= kSplashLayer; ++layer) {
        g_guiManager.LoadLayer(layer);
    }
}

// The mouse starts in the logical screen's middle, in the engine's units as the first frame reads
// them (its profile and view set up as that frame will): the engine's own (512, 384) is that
// middle only on a 1024x768 screen, and read as (546, 410) at 1280x720.
void CentreMouse() {
    g_frameProfile = g_profileManager.CurrentOptions();
    SetupViewport(false);
    float x = 512.0f;
    float y = 384.0f;
    LogicalToEngineMouse(&x, &y);
    g_hge->Input_SetMousePos(x, y);
}

void RunGame() {
    TEdgeFieldMask& mask = g_gameParams.edge_field_mask;
    mask.left_sprite = g_resourceManager->GetSprite(mask.left_spt.c_str());
    mask.top_sprite = g_resourceManager->GetSprite(mask.top_spt.c_str());
    mask.right_sprite = g_resourceManager->GetSprite(mask.right_spt.c_str());
    mask.bottom_sprite = g_resourceManager->GetSprite(mask.bottom_spt.c_str());
    LoadRenderTargets();
    CreateLevelBlurMesh();
    g_cursorManager.SetCursorKind(0);
    g_locationList.Load("Data/Scripts/Game/Maps.xml");
    static_cast<void>(g_achievementList.Load(CAchievementList::kDefaultFile));
    g_defaultGuiFont = g_resourceManager->GetFont("fnt_main");
    StartGui();
    g_cursorManager.SetCursorKind(-1);
    g_cursorAnimation = g_animationManager.Create("cursor_anim");
    g_animationManager.Start(g_cursorAnimation, true, false, false);
    if (g_sceneManager.SetScene(kSplashScene, true) == nullptr) {
        g_hge->System_Log("The splash screen could not be made; the game ends");
        return;
    }
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        profile->ApplySettings();
    }
    CentreMouse();
    g_hge->System_Start();
}

// A location still loading is asked to stop and joined: a killed thread could hold a lock.
void StopLocationLoad() {
    if (g_locationLoadThread) {
        g_locationLoadThread->Stop();
        g_locationLoadThread.reset();
    }
}

void Shutdown() {
    g_animationManager.Release(g_cursorAnimation, false);
    g_sceneManager.Release();
    g_hintBehavior.Clear();
    g_guiManager.Release();
    g_particleSystemCache.Shutdown();
    // The effects' atlases are engine textures: freed while the engine still lives.
    g_particleManager.Shutdown();
    g_animationManager.ReleaseAll();
    ReleaseLevelBlurMesh();
    ReleaseRenderTargets();
    ShutdownSound();
    g_achievementList.Release();
    g_cursorManager.ReleaseSystemCursors();
    DestroyIntroClip();
    freelocale(g_cLocale);
    g_cLocale = nullptr;
    g_lightningEffect.Release();
    g_cursorManager.Release();
    delete g_resourceManager;
    g_resourceManager = nullptr;
    g_scriptCache.reset();
    g_fadeSprite = nullptr;
    g_inputState.reset();
    g_levelList.levels.clear();
    g_hge->System_Shutdown();
    g_hge->Release();
    g_hge = nullptr;
}

// Without the module no data file can be read and the game ends before its window shows
// anything: one line says why, where a player who started it from a terminal sees it.
void ReportMissingFileSystem() {
    constexpr const char* kLine = "The game cannot read its data: the file-system module VFS.so beside the program is missing";
    std::fprintf(stderr, "%s\n", kLine);
    g_hge->System_Log("%s", kLine);
}

std::string NarrowTitle() {
    std::string title;
    ToNarrow(g_windowTitle, title);
    return title;
}

}  // namespace

int GameMain(const std::string& commandLine) {
    if (!EnterGameFolder()) {
        return 1;
    }
    InstallDialogHooks();
    RegisterDialogClasses();
    InstallHiddenObjectHooks();
    RegisterMiniGameClasses();
    InstallSpriteCacheHooks();
    InstallPhysicsModeHooks();
    InstallGameBaseHooks();
    // The windowed engine answers the desktop size from the display: before it exists the
    // size is only the configured default, which would take every desktop for a small one.
    g_hge = hgeCreate(HGE_VERSION);
    int width = 0;
    int height = 0;
    FitWindowSize(&width, &height);
    g_logicalScale = 1024.0f / static_cast<float>(width);
    g_cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const os::Size desktop = os::DesktopSize();
    g_desktopWidth = desktop.width;
    g_desktopHeight = desktop.height;
    ReadSwitches(commandLine);
    BindModules(commandLine);
    LoadTranslations();
    g_windowTitle = g_translator.Translate("GameTitle");

    os::SingleInstance instance;
    if (!instance.Acquire(NarrowTitle(), os::RequestFront)) {
        // Not into the log: that file is the running copy's.
        std::fprintf(stderr, "The game is already running: its window is brought to the front and this copy ends\n");
        // Nothing else is released: the process ends here, and the engine with it.
        return -1;
    }
    g_scriptCache = std::make_unique<ResourceScriptCache>();
    ConfigureEngine(commandLine);
    PrepareWindow();
    if (g_hge->System_Initiate()) {
        StartMedia();
        if (g_cursorManager.Init(g_resourceManager) && g_vfs != nullptr) {
            RunGame();
        } else if (g_vfs == nullptr) {
            ReportMissingFileSystem();
        }
        StopLocationLoad();
    }
    Shutdown();
    return 0;
}
