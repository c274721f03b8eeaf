/*
 * Draws one frame for each RenderFunc call. Presenting comes first, so a call shows what the
 * previous one drew, then clears and draws the next picture from back to front: scene, fade,
 * dialogs, cursor, side bars. FrameFunc prepares g_frameProfile and g_cursorVisible beforehand,
 * while the fade's alpha and the current cursor effect carry over between frames. SetupViewport is
 * called again around the cursor pass because that pass has its own view.
 */
#include <cmath>
#include <cstdio>
#include <mutex>

#include "app/callbacks.h"
#include "app/video_mode.h"
#include "core/engine/gui.h"
#include "core/globals.h"
#include "data/records/globals.h"
#include "dialogs/hint_dialog.h"
#include "engine/hge.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "os/os.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"
#include "services/camera.h"
#include "services/cursor_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/black_blender.h"
#include "services/media/particle_manager.h"
#include "services/media/scene_background.h"
#include "services/media/sprite_drawing.h"

namespace {

void SaveScreenshot() {
    // Cleared at once so that one request makes one picture.
    g_debugFlags.screenshot = false;
    os::CreateFolder("ScreenShots");
    const os::LocalTime now = os::Now();
    char name[64];
    // The numbers are not padded and hold no date: 14:05:09 and 7 ms becomes 14_5_9_7.jpg, and the
    // same moment on another day gives the same name.
    std::snprintf(name, sizeof(name), "ScreenShots/%d_%d_%d_%d.jpg", now.hour, now.minute, now.second,
                  now.millisecond);
    g_hge->System_Snapshot(name);
}

bool Visible(int layer, const char* name) {
    const CBaseGui* control = g_guiManager.FindGui(layer, name);
    return control != nullptr && control->visible;
}

// A mini-game darkens the screen, except under the dialogs that show over it.
bool FadeWanted(bool miniGameOpen) {
    if (!miniGameOpen || Visible(2, "subsublocation_dlg")) {
        return false;
    }
    if (g_modalDialogs.empty()) {
        return true;
    }
    // The dialog on top decides alone: the fade is lifted only while it is visible and has one of
    // these four names. Any other dialog leaves the screen dark.
    const CXDialog* top = g_modalDialogs.back();
    const std::string& name = top->GetName();
    return !(top->visible && (name == "hint_obj_dialog" || name == "task_dialog" ||
                              name == "dialog_dialogs_obj" || name == "dialog_dialogs"));
}

bool BeginFrame() {
    IDirect3DDevice9* device = g_hge->Gfx_GetDevice();
    if (device != nullptr) {
        // Direct3D 9 wants Present outside a BeginScene and EndScene pair, so it stands before the
        // new scene is opened.
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // On false no scene is open, so RenderFunc must return without calling Gfx_EndScene.
    if (!g_hge->Gfx_BeginScene()) {
        return false;
    }
    g_hge->Gfx_Clear(0xFF000000);
    if (device != nullptr) {
        // Clamping keeps filtering at a texture's border from mixing in texels of the opposite
        // edge.
        for (const auto address : {D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV, D3DSAMP_ADDRESSW}) {
            device->SetSamplerState(0, address, D3DTADDRESS_CLAMP);
        }
    }
    SetupViewport(false);
    return true;
}

// Comes after the scene passes, so the bars cover whatever was drawn beyond the sides of the
// logical screen. Filtering is switched on afterwards whatever it was before.
void FillBars() {
    g_hge->System_SetState(HGE_TEXTUREFILTER, false);
    for (const BarRect& bar : {g_viewport.leftBar, g_viewport.rightBar}) {
        FillRect(bar.x0, bar.y0, bar.x1, bar.y1);
    }
    g_hge->System_SetState(HGE_TEXTUREFILTER, true);
}

void RenderCursorGui() {
    if (hgeGUI* cursorGui = g_cursorManager.Gui(); cursorGui != nullptr && g_cursorVisible) {
        cursorGui->Render();
    }
}

void RenderIfVisible(int layer, const char* name) {
    if (CBaseGui* control = g_guiManager.FindGui(layer, name); control != nullptr && control->visible) {
        control->Render();
    }
}

void RenderHintDialogs() {
    auto* hint = dynamic_cast<CHintDialog*>(g_guiManager.FindGui(2, "hint_splash"));
    // A hint that counts as an upper GUI is left out of this pass, which lies beneath the fade.
    if (hint != nullptr && hint->visible && !hint->IsUpperGui()) {
        hint->Render();
    }
    RenderIfVisible(2, "hint_obj_dialog");
    RenderIfVisible(2, "task_dialog");
}

void UpdateFade(bool wanted, bool miniGameOpen) {
    // In these states the alpha is left as it is, though DrawFade still draws with it.
    if (g_hoScreenState == 3 || (g_hoScreenState == 1 && g_sceneManager.kind == 4)) {
        return;
    }
    // The default is to clear the screen. The speed handed on is 500 for that and 50 for darkening
    // to 255 over a mini-game.
    float target = 0.0f;
    float speed = 500.0f;
    if (wanted && miniGameOpen) {
        target = 255.0f;
        speed = 50.0f;
    } else if (wanted) {
        target = g_gameParams.black_alpha;
    }
    ApproachValueSnap(&g_screenFadeAlpha, &target, speed);
}

void DrawFade() {
    RenderFadeSprite(g_screenFadeAlpha);
}

void RenderDebugText() {
    CBaseGui* text = g_guiManager.FindGui(g_guiManager.currentLayer, "text_debug_gui_int");
    if (text == nullptr) {
        return;
    }
    // The text belongs to the current layer, but its visibility depends on whether layer 2 has a
    // "hint_splash" control, shown or not.
    const bool shown = g_guiManager.FindGui(2, "hint_splash") != nullptr;
    text->SetVisible(shown);
    text->SetEnabled(shown);
    if (shown) {
        text->Render();
    }
}

// On narrow desktops the cursor pass has its own transform, with a profile or without.
void SetCursorPassTransform(const ProfileOptions* profile) {
    const float aspect = static_cast<float>(g_desktopWidth) / static_cast<float>(g_desktopHeight);
    // Applies only to desktops no wider than 3:2 with a screen under 1024 pixels wide, for example
    // 800x600 with its aspect of 1.33.
    if (aspect > 1.5f || g_screenWidth >= 1024) {
        return;
    }
    int fittedWidth = 0;
    int fittedHeight = 0;
    FitWindowSize(&fittedWidth, &fittedHeight);
    const bool wide = profile != nullptr && profile->wide_screen != 0;
    const bool fitted = profile != nullptr && !wide;
    // The logical size is 1280x800 for a wide profile, the fitted window size for another profile,
    // and 1024x768 without one.
    const float lw = fitted ? static_cast<float>(fittedWidth) : (wide ? 1280.0f : 1024.0f);
    const float lh = fitted ? static_cast<float>(fittedHeight) : (wide ? 800.0f : 768.0f);
    const float k = static_cast<float>(fittedWidth) / 1024.0f;
    // A wide profile on a 4:3 desktop with a fitted width of 800 has k = 0.78125. The shift is
    // |800 * 1.333 - 1280| / 2, about 106.7, and the scales are 1024 / (1280 * k) = 1.024 and 768
    // / (800 * k) = 1.2288.
    g_hge->Gfx_SetTransform(0, 0, std::fabs(lh * aspect - lw) / 2.0f, 0, 0, 1024.0f / (lw * k), 768.0f / (lh * k));
}

// In full screen the mouse stays on the logical screen.
void ClampMouse(const ProfileOptions& profile) {
    int fittedWidth = 0;
    int fittedHeight = 0;
    FitWindowSize(&fittedWidth, &fittedHeight);
    const bool wide = profile.wide_screen != 0;
    float x = 0.0f;
    float y = 0.0f;
    g_hge->Input_GetMousePos(&x, &y);
    // Without side bars the right bar's edge is 0: taken as a limit it would pin the mouse to
    // x = -1 on every frame, so only a screen with bars stops x.
    const float right = g_viewport.rightBar.x0 / g_logicalScale;
    const float bottom = wide ? 800.0f : static_cast<float>(fittedHeight);
    const bool clampX = g_viewport.rightBar.x0 > 0.0f && x >= right;
    const bool clampY = y >= bottom;
    // Inside the limits the pointer is not touched, so the system mouse is moved only when it has
    // to be.
    if (!clampX && !clampY) {
        return;
    }
    // One unit inside the edge, because the limit itself already counts as outside: with a bottom
    // of 800 a y of 805 becomes 799.
    x = clampX ? right - 1.0f : x;
    y = clampY ? bottom - 1.0f : y;
    g_hge->Input_SetMousePos(x, y);
    // The cursor container holds a mouse position of its own and would otherwise draw this frame's
    // cursor at the old place.
    if (hgeGUI* cursorGui = g_cursorManager.Gui()) {
        cursorGui->SetMousePos(x, y);
    }
}

void SwitchCursorEffects(int kind) {
    const auto& animations = g_gameParams.cursor_anim_handles;
    const auto& emitters = g_gameParams.cursor_emitter_handles;
    const auto index = static_cast<size_t>(kind);
    // An unchanged handle returns early, as a restart on every frame would hold the animation at
    // its beginning. The caller has ruled out negative kinds, so the cast to size_t does not wrap.
    if (index >= animations.size() || animations[index] == g_frameState.lastCursorAnimation) {
        return;
    }
    g_frameState.lastCursorAnimation = animations[index];
    // From its first frame, running on at once: the switch asks for no hold on that frame.
    g_animationManager.Start(animations[index], true, true, false);
    if (index < emitters.size()) {
        // The emitter stopped is the one remembered from the last switch, which is -1 on the
        // first. A kind without an emitter skips this block and leaves the earlier one as it is.
        g_particleManager.Stop(g_frameState.startedCursorEmitter, false);
        g_particleManager.Start(emitters[index]);
        g_frameState.startedCursorEmitter = emitters[index];
    }
}

void RenderCursorEffects(const ProfileOptions* profile) {
    // The sprite cursor is drawn before the tests below, so they suppress only the animation and
    // the particles.
    RenderCursorGui();
    if (!g_cursorVisible || profile == nullptr || profile->custom_cursor ||
        g_cursorManager.kind < 0 || !g_hge->Input_IsMouseOver()) {
        return;
    }
    SwitchCursorEffects(g_cursorManager.kind);
    float x = 0.0f;
    float y = 0.0f;
    g_hge->Input_GetMousePos(&x, &y);
    // The animation follows the sprite cursor: both are drawn where the container keeps the mouse.
    float cursorX = x;
    // Without a container the raw mouse position is used.
    float cursorY = y;
    if (const hgeGUI* cursorGui = g_cursorManager.Gui()) {
        cursorGui->GetMousePos(&cursorX, &cursorY);
    }
    g_animationManager.Render(g_frameState.lastCursorAnimation, cursorX, cursorY, 0.0f, nullptr, nullptr);
    const auto& emitters = g_gameParams.cursor_emitter_handles;
    const auto& deltas = g_gameParams.Cursors_Particles_delta;
    // The loop goes over the whole list, not just the emitter started last, so one that was just
    // stopped is still moved and drawn. An emitter without a delta sits on the mouse itself; with
    // the mouse at (300, 200) a delta of (8, -4) puts it at (308, 196).
    for (size_t i = 0; i < emitters.size(); ++i) {
        const hgeVector delta = i < deltas.size() ? deltas[i] : hgeVector();
        const float position[2] = {x + delta.x, y + delta.y};
        g_particleManager.MoveTo(emitters[i], position, true);
        g_particleManager.Render(emitters[i], nullptr, false, nullptr, nullptr);
    }
}

// The order of calls is the stacking order, so moving one changes what covers what. Hint dialogs
// come before the fade and are darkened by it, while the modal dialogs come after it and stay
// bright.
void RenderGame(const ProfileOptions* profile, bool miniGameOpen, bool fadeWanted) {
    g_sceneManager.RenderBack();
    g_sceneBackground.ZoomedGameHook(false);
    g_sceneManager.RenderMiddle();
    RenderHintDialogs();
    UpdateFade(fadeWanted, miniGameOpen);
    g_sceneManager.RenderMain();
    g_guiManager.RenderLayer();
    DrawFade();
    g_sceneManager.RenderFront();
    {
        // FrameFunc holds this lock while it updates the GUI, so the dialogs are not drawn in the
        // middle of that update.
        const std::lock_guard lock(g_guiUpdateLock);
        // Drawn a second time to lie over what RenderFront has just added.
        DrawFade();
        g_guiManager.RenderDialogs();
        g_sceneManager.RenderOverlay();
        // Drawn last in this block so that it lies above the other dialogs; it depends on enable,
        // not on visible.
        if (CBaseGui* exit = g_guiManager.FindGui(g_guiManager.currentLayer, "exit_dialog");
            exit != nullptr && exit->enable) {
            exit->Render();
        }
    }
    // Must precede RenderCursorEffects, which reads the kind, so that a cursor requested up to now
    // shows in this frame.
    g_cursorManager.ApplyRequestedKind();
    RenderDebugText();
    SetCursorPassTransform(profile);
    // Clamping comes before the cursor is drawn, so the cursor appears at the corrected place. It
    // is skipped in a window, where the mouse may leave the screen.
    if (profile != nullptr && !profile->custom_cursor && !g_hge->System_GetState(HGE_WINDOWED)) {
        ClampMouse(*profile);
    }
    SetupViewport(true);
    RenderCursorEffects(profile);
    // Puts the ordinary view back for RenderTop and the bars.
    SetupViewport(false);
    g_sceneManager.RenderTop();
    FillBars();
}

}  // namespace

bool RenderFunc() {
    if (g_debugFlags.screenshot) {
        SaveScreenshot();
    }
    // Both answers are taken once, before the drawing starts, so the passes of this frame agree on
    // them.
    const bool miniGameOpen = g_sceneManager.IsMiniGameOpen();
    const bool fadeWanted = FadeWanted(miniGameOpen);
    if (!BeginFrame()) {
        return false;
    }
    // While the game is not running, as during a location load, only the last scene pass, the bars
    // and the sprite cursor are drawn; the fade and the video mode stay untouched.
    if (!g_gameRunning) {
        g_sceneManager.RenderLast();
        FillBars();
        RenderCursorGui();
        g_hge->Gfx_EndScene();
        return false;
    }
    const ProfileOptions* profile = g_frameProfile;
    RenderGame(profile, miniGameOpen, fadeWanted);
    g_hge->Gfx_EndScene();
    // The mode is changed only after the scene has ended, and only when there is a current profile
    // to take the settings from.
    if (CProfile* current = g_profileManager.GetCurrentProfile()) {
        ApplyVideoMode();
        g_hge->System_SetState(HGE_WINDOWED, !current->settings.fullScreen);
        g_hge->System_SetState(HGE_NOWIDESCREEN, !current->settings.wide_screen);
    }
    return false;
}

void FillRect(float x0, float y0, float x1, float y1, uint8_t alpha) {
    hgeQuad quad{};
    quad.blend = BLEND_ALPHABLEND;
    // The corners go round the rectangle from the top left, as a quad's vertices must follow its
    // outline.
    const hgeVector corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
        const hgeVector p = ScreenToWorld(corners[i]);
        // The shift puts alpha in the top byte and leaves the colour bytes at 0, so an alpha of
        // 128 gives 0x80000000, half-transparent black.
        quad.v[i] = {p.x, p.y, 0.5f, static_cast<uint32_t>(alpha) << 24, 0.0f, 0.0f};
    }
    RenderQuadWorld(quad);
}
