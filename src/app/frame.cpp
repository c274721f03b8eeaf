#include "app/callbacks.h"
#include "app/level_blur.h"
#include "app/list_sizes.h"
#include "app/modules.h"
#include "app/video_mode.h"

#include <mutex>

#include "core/engine/gui.h"
#include "core/globals.h"
#include "data/records/globals.h"
#include "dialogs/globals.h"
#include "dialogs/hint_behavior.h"
#include "dialogs/setting_dialog.h"
#include "engine/hge.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"
#include "scenes/unsaved_notice.h"
#include "services/camera.h"
#include "services/cursor_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/frame_animation_list.h"
#include "services/media/lightning_effect.h"
#include "services/media/particle_manager.h"
#include "services/media/scene_background.h"
#include "services/media/scene_scroller.h"
#include "services/media/sound_manager.h"
#include "services/media/theora_object.h"
#include "services/render_targets.h"

FrameState g_frameState;

namespace {

void OnEscape() {
    switch (g_guiManager.currentLayer) {
        case 1:
            ShowLayerDialog(1, "exit_dialog");
            break;
        case 2:
            if (g_modalDialogs.empty() || dynamic_cast<CSettingDialog*>(g_modalDialogs.back()) == nullptr) {
                ShowLayerDialog(2, "menu_dialog");
            }
            break;
        case 3:
            if (g_sceneManager.CanEscapeToMenu()) {
                g_guiManager.CloseAllDialogsExcept(nullptr);
                g_sceneManager.SetScene(1, false);
            }
            break;
        default:
            PostQuitMessage(0);
    }
}

// The location has loaded: the game runs again and the intro video is no longer needed.
void FinishLocationLoad() {
    g_gameRunning = true;
    g_locationLoadThread->Join();
    g_locationLoadThread.reset();
    g_introVideo.Stop(false);
    DestroyIntroClip();
}

void RouteKeys() {
    if (const int character = g_hge->Input_GetChar()) {
        g_guiManager.OnChar(character);
    }
    if (const int key = g_hge->Input_GetKey()) {
        g_guiManager.OnKey(key);
    }
}

void UpdateWorld(float dt) {
    g_sceneScroller.Update();
    g_frameAnimations.Update(dt);
    UpdateRunningParts(dt);
    g_lightningEffect.Update(dt);
    CameraFollow();
    g_sceneBackground.Update();
}

void UpdateCursorEffects(float dt) {
    for (const int handle : g_gameParams.cursor_anim_handles) {
        g_animationManager.Update(handle, dt);
    }
    for (const int handle : g_gameParams.cursor_emitter_handles) {
        g_particleManager.Update(dt, handle);
    }
}

}  // namespace

bool FrameFunc() {
    ReportListSizes();
    // The render callback may have changed the mode after its last pass: the mouse and the
    // scroller must see the screen as it is now.
    SetupViewport(false);
    g_debugFlags.f7 = false;
    g_hoverButton = nullptr;
    g_mouseOverButton = false;
    g_cursorVisible = true;
    g_frameProfile = g_profileManager.CurrentOptions();
    g_profileManager.cachedProfile = nullptr;
    if (!g_frameState.hasFocus) {
        return false;
    }
    g_debugFlags.e = false;
    DebugKeys();
    if (g_focusGui == nullptr && !g_modalDialogs.empty()) {
        g_focusGui = g_modalDialogs.back();
    }
    if (g_locationLoaded && g_locationLoadThread) {
        FinishLocationLoad();
    }
    // A write that failed on the location loader's thread, or while the layer on screen had no
    // notice, is told as soon as one that has it is shown.
    ShowOwedUnsavedNotice();
    const float dt = g_hge->Timer_GetDelta();
    if (hgeGUI* cursorGui = g_cursorManager.Gui()) {
        cursorGui->Update(dt);
    }
    if (!g_gameRunning) {
        g_sceneManager.Tick(dt);
        return false;
    }
    RouteKeys();
    UpdateWorld(dt);
    g_heldButtons.clear();
    // Emptied every frame, not only when the tutorial engine runs: a click made while it
    // idled would otherwise answer a step it waits for much later.
    g_hintClickedButtons.clear();
    {
        const std::lock_guard lock(g_guiUpdateLock);
        g_guiManager.Update(dt);
    }
    g_hintBehavior.Update(dt);
    g_sceneManager.Update(dt);
    UpdateSound(dt);
    const bool escape = g_hge->Input_GetKeyState(HGEK_ESCAPE);
    if (escape && !g_frameState.escapeHeld) {
        OnEscape();
    }
    g_frameState.escapeHeld = escape;
    UpdateCursorEffects(dt);
    g_debugFlags.m = false;
    return false;
}

bool FocusLostFunc() {
    g_frameState.hasFocus = false;
    g_hge->Channel_PauseAll();
    if (g_gameParams.lost_focus_menu_dlg) {
        if (g_guiManager.currentLayer == 1) {
            ShowLayerDialog(1, "exit_dialog");
        } else if (g_guiManager.currentLayer == 2 && g_gameRunning) {
            ShowLayerDialog(2, "menu_dialog");
        }
    }
    return true;
}

bool FocusGainFunc() {
    g_frameState.hasFocus = true;
    g_hge->Channel_ResumeAll();
    return true;
}

bool GfxRestoreFunc() {
    RestoreRenderTargets();
    RestoreLevelBlurMesh();
    g_sceneManager.OnDeviceRestored();
    return true;
}

bool DeviceLostFunc() {
    g_sceneManager.OnDeviceLost();
    return true;
}
