/*
 * Runs the screen of a physics level: it loads the world, the instruments and the controls, steps
 * and draws them each frame, and takes them down again. The work is split between the editor,
 * which is updated while the controller is not running, and the controller, which draws in both
 * cases. During a replay the live world is neither stepped nor rendered here. The physics world,
 * instrument library and current level are globals, so Release has to clear them in an order that
 * leaves no pointer to freed bodies or controls.
 */
#include "physics_mode/base_game_scene.h"

#include <cstdint>
#include <memory>
#include <string>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "core/logical_screen.h"
#include "core/profile_settings.h"
#include "data/binding/document_loader.h"
#include "data/records/scene_desc.h"
#include "engine/hge.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "physics/globals.h"
#include "physics_mode/debris_store.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"
#include "scenes/globals.h"
#include "scenes/initializator_scene.h"
#include "scenes/physics_level_list.h"
#include "scenes/scene_gui.h"
#include "scenes/scene_manager.h"
#include "services/camera.h"
#include "services/camera_view.h"
#include "services/cursor_manager.h"
#include "services/media/approach.h"
#include "services/media/scene_background.h"
#include "services/media/sound_manager.h"
#include "vfs/virtual_file_system.h"

namespace {

constexpr const char* kWorldFile = "Data/Maps/World.xml";
constexpr const char* kInstrumentResources = "Data/Scripts/Objects/Instruments.res";
constexpr const char* kInstrumentList = "Data/Scripts/Objects/Instruments.xml";

// Slots of the remembered key states.
enum DevelopmentKey { kClearKey = 0, kModeKey, kMirrorKey, kLaserKey, kOutlineKey, kSaveKey };
// Relies on the HGE letter codes being consecutive, like the characters: 'C' - 'A' is 2, so the
// key is HGEK_A + 2.
constexpr int kHgekC = HGEK_A + ('C' - 'A');
constexpr int kHgekD = HGEK_A + ('D' - 'A');
constexpr int kHgekE = HGEK_A + ('E' - 'A');
constexpr int kHgekS = HGEK_A + ('S' - 'A');

// The designers' quick instruments: on the key's release its template stands at the point.
struct QuickInstrument {
    DevelopmentKey slot;
    int key;
    const char* templateName;
    float x;
    float y;
};
// HGEK_0 + 1 is the digit key 1. A new row needs a slot of its own, since KeyChanged remembers one
// key state for each slot.
constexpr QuickInstrument kQuickInstruments[] = {
    {kMirrorKey, HGEK_0 + 1, "mirror", 0.0f, 300.0f},
    {kLaserKey, HGEK_0 + 2, "lazer", 150.0f, 400.0f},
};

CBaseGui* LayerControl(const char* name) {
    return g_guiManager.FindGui(kPhysicsLayer, name);
}

void SetLayerText(const char* name, const std::wstring& text) {
    // The cast yields null both for a missing control and for one of another type, so either is
    // passed over.
    if (auto* control = dynamic_cast<CText*>(LayerControl(name))) {
        control->SetText(text);
    }
}

void PlaySound(const char* name) {
    g_soundManager.PlaySoundByName(name, false, SoundVolume(), 1);
}

void OnMenu(void*, void*) {
    g_sceneManager.SetScene(kMainMenuScene, false);
    PlaySound("menu_btn_press");
}
void OnMenuHover(void*, void*) {
    PlaySound("menu_btn_rollover");
}
void OnSettings(void*, void*) {
    ShowLayerDialog(kPhysicsLayer, "setting_dialog");
}

constexpr LayerHandler kLayerHandlers[] = {
    {"ButtonMenu", kGuiClick, OnMenu},
    {"ButtonMenu", kGuiEnter, OnMenuHover},
    {"ButtonSettings", kGuiClick, OnSettings},
};

}  // namespace

// The order matters: the base Init comes first because the background and the controller use its
// resources, and the layer is loaded before its controls are looked up. A failed base Init returns
// before the busy pointer is switched on.
bool CBaseGameScene::Init(const char* resourceScript) {
    if (!CBaseScene::Init(resourceScript)) {
        return false;
    }
    // The world, the instruments and the level load within this one frame: the system's busy
    // pointer ("AppStarting.ani" of Windows) shows meanwhile. No cursor file of that name is
    // shipped, so the window system's own is asked for.
    g_hge->System_SetState(HGE_BUSYCURSOR, true);
    // The level is laid out on the logical screen: its ground and middle are that screen's.
    const ScreenSize logical = LogicalScreenSize();
    CameraInit(logical.width, logical.height);
    SetCameraView(CameraView::kGroundUp);
    g_guiManager.LoadLayer(kPhysicsLayer);
    SetDefaultBackground(*resources);
    LoadWorld();
    LoadInstruments();
    SetUpControls();
    editor.Init();
    controller.editor = &editor;
    controller.SetResources(resources.get());
    controller.BindHelp();
    g_explodeCrashStore.LoadDefault();
    SubscribeHandlers();
    controller.BindHud();
    if (g_resourceManager != nullptr) {
        // The overlay is optional: without the sprite RenderMiddle skips it.
        brownOverlay = g_resourceManager->GetSprite("spt_brown");
    }
    g_cursorManager.SetCursorKind(0);
    g_hge->System_SetState(HGE_BUSYCURSOR, false);
    return true;
}

// The world file is read as a description only: its world objects belong to the hidden-object
// play. The physics world is made whenever there is none, so a readable file never leaves the
// level without one.
void CBaseGameScene::LoadWorld() {
    THOScene description;
    if (!LoadXmlWithPackFallback(kWorldFile, "Scene", &description)) {
        g_hge->System_Log("Physics level: \"%s\" did not load; the level starts with an empty world",
                          kWorldFile);
    }
    if (g_physicsManager.mainWorld == nullptr) {
        CreatePhysicsWorld(nullptr);
    }
}

// The prototypes are bodies of the main world, so the world comes first.
void CBaseGameScene::LoadInstruments() {
    // The library is put into the global before it loads anything, and its resources come before
    // its templates: CBaseAbility::ParamSprite looks for sprites through this global and finds
    // none until both are there.
    g_physObjectLibrary = std::make_unique<PhysObjectLibrary>();
    g_physObjectLibrary->LoadResources(kInstrumentResources);
    g_physObjectLibrary->LoadTemplates(kInstrumentList);
}

void CBaseGameScene::SetUpControls() {
    // The level opens with the physics paused, so the pause button is disabled as well.
    g_physicsManager.paused = 1;
    if (auto* pause = dynamic_cast<CButton*>(LayerControl("ButtonPause"))) {
        pause->SetEnabled(false);
        pause->SetState(2);
    }
    if (CBaseGui* components = LayerControl("list_comp")) {
        components->EnableChain(true);
    }
}

void CBaseGameScene::SubscribeHandlers() {
    SubscribeLayerHandlers(kPhysicsLayer, kLayerHandlers, this);
}

void CBaseGameScene::Update(float dt) {
    // An open modal dialog holds up everything below, the reading of keys included; the remembered
    // key states stay as they were before it opened.
    if (!g_modalDialogs.empty()) {
        return;
    }
    if (!Replaying()) {
        UpdatePhysicsWorld(dt);
    }
    if (g_vfs != nullptr) {
        // The development texts and keys are there only while no pack is active.
        const bool development = !g_vfs->IsPackActive();
        UpdateDevelopmentTexts(development);
        if (development) {
            HandleDevelopmentKeys();
        }
    }
    // While the controller runs, the editor gets no update, so what it may have left on the screen
    // is hidden here in each frame.
    if (!controller.running) {
        editor.Update(dt);
    } else {
        editor.HideActionRing();
        if (CBaseGui* toolTip = LayerControl("tool_tip")) {
            toolTip->SetVisible(false);
        }
    }
    controller.UpdateTimeText(dt);
}

void CBaseGameScene::UpdateDevelopmentTexts(bool shown) {
    CBaseGui* fps = LayerControl("fps");
    SetControlShown(fps, shown);
    if (CBaseGui* mode = LayerControl("edit_mode")) {
        mode->SetVisible(shown);
    }
    if (shown && fps != nullptr) {
        SetLayerText("fps", L"FPS: " + std::to_wstring(g_hge->Timer_GetFPS()));
    }
}

void CBaseGameScene::HandleDevelopmentKeys() {
    for (const QuickInstrument& quick : kQuickInstruments) {
        // KeyChanged stands first in these conditions on purpose: it also stores the key's state.
        // Behind a test that fails it would be skipped, and an old key change could be reported
        // later.
        if (KeyChanged(quick.slot, quick.key, false) && g_physObjectLibrary != nullptr) {
            static_cast<void>(
                g_physObjectLibrary->CreateBodyByName(quick.templateName, quick.x, quick.y, true, false));
        }
    }
    if (KeyChanged(kOutlineKey, kHgekD, false)) {
        g_physicsDebugOutlines = !g_physicsDebugOutlines;
    }
    if (KeyChanged(kClearKey, kHgekC, false) && editingMode) {
        g_physicsManager.ClearWorld();
    }
    // The mode changes when the key goes down; the other development keys act on release.
    if (KeyChanged(kModeKey, kHgekE, true)) {
        ToggleEditingMode();
    }
    if (KeyChanged(kSaveKey, kHgekS, false) && editingMode) {
        editor.OfferSceneSave();
    }
}

bool CBaseGameScene::KeyChanged(int slot, int key, bool toDown) {
    const bool down = g_hge->Input_GetKeyState(key);
    const bool changed = down != keyWasDown[slot] && down == toDown;
    keyWasDown[slot] = down;
    return changed;
}

void CBaseGameScene::ToggleEditingMode() {
    editingMode = !editingMode;
    editor.editing = editingMode;
    // The editor holds its own copies of the mode; they are set before the component list is
    // filled, because showAll is what the list is filled by.
    editor.showAll = editingMode;
    editor.FillComponentList(editor.showAll);
    SetLayerText("edit_mode", editingMode ? L"Editing Mode( Change - E )" : L"Play Mode( Change - E )");
}

// Nothing else draws the background's picture on this screen: without this pass the world
// stood on black.
void CBaseGameScene::RenderBack() {
    if (g_sceneBackground.sprite != nullptr) {
        g_sceneBackground.sprite->Render(0.0f, 0.0f);
    }
    // Comes after the picture, so whatever the base scene draws lies on top of it.
    CBaseScene::RenderBack();
}

void CBaseGameScene::RenderMiddle() {
    // The order of drawing is the order of depth: world, controller, editor, and the overlay over
    // them all.
    if (!Replaying()) {
        g_physicsRenderer.Render();
    }
    controller.Render();
    editor.Render();
    StepOverlay();
    if (brownOverlay != nullptr) {
        const uint32_t alpha = static_cast<uint32_t>(overlayAlpha);
        // Only the top byte, the alpha, is replaced and the sprite keeps its colour. An
        // overlayAlpha of 128.7 is cut to 128, or 0x80, and gives 0x80000000 before the colour is
        // added. The value has to stay within 0 to 255 to fit that byte.
        brownOverlay->SetColor((brownOverlay->GetColor() & 0x00FFFFFFu) | (alpha << 24));
        brownOverlay->RenderEx(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

void CBaseGameScene::StepOverlay() {
    // Outside a replay the target is 0, so the overlay fades out again after the replay ends.
    const float target = Replaying() ? overlayTarget : 0.0f;
    ApproachValueSnap(&overlayAlpha, &target, kOverlaySpeed);
}

void CBaseGameScene::Release() {
    // Comes before the base Release so that the editor and the tool globals let go of controls and
    // bodies while these still exist.
    ReleaseEditor();
    CBaseScene::Release();
    controller.OnSceneRelease();
    ReleaseLevel();
    // The prototypes in the library are bodies of the main world, so the library goes before
    // DestroyWorlds.
    g_physObjectLibrary.reset();
    g_explodeCrashStore.FreeResources();
    g_physicsManager.DestroyWorlds(true);
    // Takes back the ground-up view that Init chose, as the camera is shared with other scenes.
    SetCameraView(CameraView::kScreenAxes);
    g_physicsGroup = -1;
    g_physicsGroupLevel = 0;
}

void CBaseGameScene::ReleaseLevel() {
    if (g_currentPhysicsLevel != nullptr) {
        // The background is cleared while the level is still loaded; the other way round it could
        // be left with a picture that has just been unloaded.
        g_sceneBackground.Set(nullptr, 0.0f, 0.0f, nullptr);
        g_currentPhysicsLevel->Unload();
        g_currentPhysicsLevel = nullptr;
    }
}

// The editor's controls go with the layer: nothing may keep pointing at them or at bodies.
void CBaseGameScene::ReleaseEditor() {
    // The editor is taken off the dispatcher before it is reset, so no event reaches it half
    // cleared.
    g_eventDispatcher.RemoveSubscriber(&editor);
    g_toolTip = nullptr;
    g_questPointer = nullptr;
    g_questStep = 0;
    g_questTarget = nullptr;
    if (g_inputState != nullptr) {
        g_inputState->ClearActiveTool();
    }
    g_bodyTool.body = nullptr;
    // Assigning a fresh editor drops its state but keeps the object's address, so
    // controller.editor still points at it. It needs Init again before its next use.
    editor = CLevelEditor();
}
