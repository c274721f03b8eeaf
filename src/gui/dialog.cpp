/*
 * Opens, animates and closes dialogs by a state machine that Update steps. Show starts from
 * kClosed and goes to kOpen directly or through the zoom and fade states. Close just notes the
 * result and sets kClosed, which stands for both a running and a finished close; enable and
 * visible tell the two apart. CompleteClose then hides the dialog, tells the GUI manager and sends
 * the OK or cancel event. effect_value is the size in percent and effect_alpha the opacity, and
 * Render applies both.
 */
#include "gui/dialog.h"
#include "gui/mouse_input.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "gui/globals.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"
#include "services/cursor_manager.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"

namespace {

constexpr int kEnter = 13;
constexpr int kPictureType = 0;
constexpr float kAlphaSpeed = 600.0f;
constexpr float kParticleAlphaSpeed = 500.0f;
constexpr float kSlideOutX = 2000.0f;
constexpr float kSlideOutSpeed = 1998.0f;
constexpr float kShrinkSpeed = 200.0f;
constexpr float kGlideInSpeed = 2718.0f;

// Dialogs that close without the closing sound.
constexpr const char* kSilentDialogs[] = {"global_map_dialog", "global_map_dialog_locations", "hint_splash",
                                          "dialog_dialogs_obj", "dialog_dialogs", "hint_obj_dialog",
                                          "task_dialog", "korum_dialog"};

void CloseWithOk(void*, void* dialog) {
    // The second argument is the subscriber that SubscribeCloseButton passes as this; the cast is
    // unchecked, so the handler may be subscribed for a CXDialog only.
    static_cast<CXDialog*>(dialog)->Close(1);
}

void CloseWithCancel(void*, void* dialog) {
    static_cast<CXDialog*>(dialog)->Close(0);
}

CBaseGui* FirstPicture(const CGuiLayer& layer) {
    // type starts as 0, so a control whose type was never set counts as a picture too.
    const auto found = std::find_if(layer.controls.begin(), layer.controls.end(),
                                    [](const auto& control) { return control->type == kPictureType; });
    return found != layer.controls.end() ? found->get() : nullptr;
}

}  // namespace

CXDialog::~CXDialog() {
    for (int& emitter : emitters) {
        g_particleManager.ReleaseEmitter(emitter);
    }
}

bool CXDialog::MouseOver() {
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    return HitTest(mouse);
}

// Mended: without an "ok_id" the id -1 would find the first child that has no <id> (often a
// text), and Enter would close the dialog with OK through it.
CBaseGui* CXDialog::GetOkButton() {
    return ok_id != -1 ? FindChildById(ok_id) : nullptr;
}

bool CXDialog::IsUsable(const CBaseGui* child) {
    return child != nullptr && child->enable && child->visible;
}

bool CXDialog::Load() {
    // Loads the child layer as well, and so has to come before the close buttons are looked up in
    // it.
    CBaseGui::Load();
    if (visible && enable) {
        state = kOpen;
    }
    if (const std::string value = GetProperty("ok_id"); !value.empty()) {
        ok_id = std::atoi(value.c_str());
    }
    if (const std::string value = GetProperty("cancel_id"); !value.empty()) {
        cancel_id = std::atoi(value.c_str());
    }
    SubscribeCloseButton(ok_id, CloseWithOk);
    SubscribeCloseButton(cancel_id, CloseWithCancel);
    effect_active = std::atoi(GetProperty("effect_active").c_str()) != 0;
    effect_active_only_alpha = std::atoi(GetProperty("effect_active_only_alpha").c_str()) != 0;
    CreateEmitters();
    close_beyond = std::atoi(GetProperty("close_beyond").c_str()) != 0;
    if (state == kOpen) {
        g_guiManager.OpenDialog(this);
    }
    anchor = pos;
    // The key read above as a switch also gives the emitters' time: "2.5" turns the effect on and
    // sets emit_time to 2.5. A fraction below 1 leaves the effect off, as atoi cuts it to 0.
    emit_time = static_cast<float>(std::atof(GetProperty("effect_active").c_str()));
    particle_delta = {static_cast<float>(std::atof(GetProperty("particle_delta_x").c_str())),
                      static_cast<float>(std::atof(GetProperty("particle_delta_y").c_str()))};
    return true;
}

void CXDialog::SubscribeCloseButton(int buttonId, void (*handler)(void*, void*)) {
    if (CBaseGui* button = buttonId != -1 ? FindChildById(buttonId) : nullptr) {
        g_eventDispatcher.Subscribe(0, kGuiClick, button, this, handler);
    }
}

// Neither 0 (the particle kit's failed copy) nor -1 (an effect the manager does not make) is
// an emitter.
void CXDialog::CreateEmitters() {
    // An absent or negative density still gives one emitter; a density of 3 asks for three of the
    // same effect.
    const int density = std::max(1, std::atoi(GetProperty("density_particle").c_str()));
    const std::string effect = GetProperty("particle");
    for (int i = 0; i < density; ++i) {
        const int emitter = g_particleManager.CreateEmitter(effect.c_str(), nullptr, nullptr);
        if (emitter != 0 && emitter != -1) {
            emitters.push_back(emitter);
        }
    }
}

void CXDialog::Show() {
    // While this dialog is the single modal one, Show changes nothing.
    if (g_modalDialogs.size() == 1 && g_modalDialogs.front()->GetName() == "subsublocation_dlg") {
        return;
    }
    // The press that opened the dialog is no press on it.
    mouse_was_down = true;
    g_cursorManager.SetCursorKind(0);
    if (state != kClosed) {
        return;
    }
    effect_speed = 1.0f;
    // A top dialog still in its closing fade is completed first, with its event and hook, before
    // the new one opens. It can be this very dialog, shown again while it fades out.
    if (!g_modalDialogs.empty() && g_modalDialogs.back()->state == kClosed) {
        CXDialog* closing = g_modalDialogs.back();
        closing->finish_now = true;
        closing->Update(1.0f);
    }
    // A close may have left the flag set, and the next Close would then skip its fade.
    finish_now = false;
    g_guiManager.OpenDialog(this);
    if (effect_active || effect_active_only_alpha) {
        // The zoom grows from 1 percent; the plain fade starts at full size.
        effect_value = effect_active ? 1.0f : 100.0f;
        // Closing with the zoom effect slides pos.x away toward 2000, so the opening has to start
        // from home again.
        pos = home_pos;
        effect_alpha = 0.0f;
        state = effect_active ? kZoomOpening : kFadeOpening;
    } else {
        state = kOpen;
    }
    SetAlpha(static_cast<int>(effect_alpha));
    particle_alpha = 0.0f;
    if (CGuiLayer* layer = ChildLayer()) {
        RefreshChildren(*layer);
    }
    if (g_guiHooks.dialogShown != nullptr) {
        g_guiHooks.dialogShown(unique_name);
    }
    emit_countdown = emit_time;
    if (PlaysOpenSound()) {
        PlayGuiSound("splash_apear");
    }
}

void CXDialog::RefreshChildren(CGuiLayer& layer) {
    for (size_t i = 0; i < layer.controls.size(); ++i) {
        CBaseGui& control = *layer.controls[i];
        if (control.visible) {
            // Switching off and on runs the SetVisible overrides as for a fresh showing, so that a
            // picture, for one, disregards a press in progress. Hidden controls stay hidden,
            // though their child layers are still walked.
            control.SetVisible(false);
            control.SetVisible(true);
        }
        if (CGuiLayer* children = control.ChildLayer()) {
            RefreshChildren(*children);
        }
    }
}

void CXDialog::Close(int result) {
    // A dialog both hidden and disabled has finished closing. During the fade a further Close is
    // accepted and can still change the result.
    if (close_locked || (!visible && !enable)) {
        return;
    }
    if (g_modalDialogs.size() > 1 && g_modalDialogs.back() != this) {
        finish_now = true;
    }
    result_ok = result != 0;
    state = kClosed;
    // Only the top dialog is updated: one below it completes its close now.
    if (finish_now || (!effect_active && !effect_active_only_alpha)) {
        finish_now = true;
        // state is kClosed by now, so this one call reaches CompleteClose, and the handlers of the
        // closing event run before Close returns.
        Update(1.0f);
    }
}

void CXDialog::Update(float dt) {
    if (LeftButtonDown() && MouseOver()) {
        SetFocusGui();
    }
    CBaseGui::Update(dt);
    for (const int emitter : emitters) {
        g_particleManager.Update(dt, emitter);
    }
    switch (state) {
        case kOpen:
            UpdateOpen();
            break;
        case kClosed:
            UpdateClosing(dt);
            break;
        case kZoomOpening:
            UpdateZoomOpening(dt);
            break;
        case kFadeOpening:
            UpdateFadeOpening();
            break;
        default:
            break;
    }
    const float full = 255.0f;
    ApproachValueSnap(&particle_alpha, &full, kParticleAlphaSpeed);
    // Taken after this frame's movement and without the centring that Render adds for a while, so
    // the emitters keep to the unscaled corner.
    anchor = pos;
    emit_countdown -= dt;
}

void CXDialog::UpdateOpen() {
    ApproachValue(&effect_alpha, 255.0f, kAlphaSpeed);
    // mouse_was_down is the button as Render last saw it, so this is a release; one outside the
    // dialog closes it with OK.
    if (close_beyond && !LeftButtonDown() && mouse_was_down && !MouseOver()) {
        Close(1);
    }
}

void CXDialog::UpdateClosing(float) {
    // An immediate close skips the slide and the shrinking, which would not be seen.
    if (effect_active && !finish_now) {
        ApproachValue(&pos.x, kSlideOutX, kSlideOutSpeed);
        ApproachValue(&effect_value, 1.0f, kShrinkSpeed);
    }
    // The opacity alone decides when the close is complete; the slide and the shrinking may still
    // be under way.
    const bool fading = ApproachValue(&effect_alpha, 0.0f, kAlphaSpeed);
    // A completed close leaves the dialog hidden and disabled: it completes only once.
    if ((!fading || finish_now) && (visible || enable)) {
        CompleteClose();
    }
    if (emit_countdown <= 0.0f) {
        for (const int emitter : emitters) {
            g_particleManager.Stop(emitter, false);
        }
    }
}

void CXDialog::CompleteClose() {
    // The flags fall first, so a handler or hook below that calls Close again is turned away at
    // its first test and the close is not completed twice.
    enable = false;
    visible = false;
    g_guiManager.CloseDialog(this);
    OnClosed();
    particle_alpha = 0.0f;
    FireGuiEvent(result_ok ? kGuiDialogOk : kGuiDialogCancel);
    if (g_guiHooks.dialogClosed != nullptr) {
        g_guiHooks.dialogClosed(unique_name);
    }
    if (std::find(std::begin(kSilentDialogs), std::end(kSilentDialogs), name) == std::end(kSilentDialogs)) {
        PlayGuiSound("splash_disapear");
    }
}

void CXDialog::UpdateZoomOpening(float) {
    // The glide slows from full speed to 70 percent: effect_speed goes from 1.0 to 0.7, and the
    // speed from 2718 to about 1903. The zoom keeps its own speed.
    float percent = effect_speed * 100.0f;
    ApproachValue(&percent, 70.0f, 400.0f);
    effect_speed = percent / 100.0f;
    const bool gliding = ApproachValue(&pos.x, home_pos.x, effect_speed * kGlideInSpeed);
    const bool zooming = ApproachValue(&effect_value, 100.0f, g_gameParams.coeff_speed_dialog_open);
    // Both movements have to arrive before the particles start and their countdown begins again.
    if (!gliding && !zooming) {
        state = kFadeOpening;
        emit_countdown = emit_time;
        for (const int emitter : emitters) {
            g_particleManager.Start(emitter);
        }
    }
    ApproachValue(&effect_alpha, 255.0f, kAlphaSpeed);
}

void CXDialog::UpdateFadeOpening() {
    // effect_value is already 100 here, set by Show for a plain fade or reached by the zoom, so
    // the first step turns the state to kOpen, and UpdateOpen brings the alpha up the rest of the
    // way.
    if (!ApproachValue(&effect_value, 100.0f, g_gameParams.coeff_speed_dialog_open)) {
        state = kOpen;
    }
    ApproachValue(&effect_alpha, 255.0f, kAlphaSpeed);
}

void CXDialog::Render() {
    SetScale(effect_value / 100.0f);
    SetAlpha(static_cast<int>(effect_alpha));
    // The scaled dialog stays centred on its unscaled rectangle.
    const hgeVector centring = hgeVector(static_cast<float>(frame_rect.w), static_cast<float>(frame_rect.h)) *
                               ((1.0f - scale) * 0.5f);
    // At effect_value 50 a 400 by 300 dialog has the scale 0.5 and is drawn 100 to the right and
    // 75 down. pos is put back afterwards because the glide and the anchor work on it.
    pos += centring;
    CBaseGui::Render();
    pos -= centring;
    RenderEmitters();
}

void CXDialog::RenderEmitters() {
    hgeVector origin;
    if (const CGuiLayer* layer = ChildLayer()) {
        if (const CBaseGui* picture = FirstPicture(*layer)) {
            origin = picture->pos + layer->offset;
        }
    }
    // A picture at (10, 20) in a layer without offset, an anchor of (300, 200) and a delta of (5,
    // 0) put the emitters at (315, 220). Without a picture the anchor and delta alone count.
    const hgeVector at = origin + anchor + particle_delta;
    const float position[2] = {at.x, at.y};
    const int alphaCap = static_cast<int>(particle_alpha);
    for (const int emitter : emitters) {
        g_particleManager.MoveTo(emitter, position, true);
        g_particleManager.Render(emitter, &alphaCap, false, nullptr, nullptr);
    }
}

void CXDialog::OnChar(int ch) {
    CBaseGui::OnChar(ch);
    // The child layer gets the character in any case; the dialog itself answers Enter only with
    // the focus, which Update gives it when the mouse is pressed over it.
    if (!HasFocus() || ch != kEnter || ignore_enter || !AcceptsEnter()) {
        return;
    }
    // The buttons just decide whether Enter may close and with which result: no kGuiClick is sent
    // for them. OK comes before cancel, and with neither usable the dialog stays open.
    if (IsUsable(GetOkButton())) {
        Close(1);
    } else if (IsUsable(cancel_id != -1 ? FindChildById(cancel_id) : nullptr)) {
        Close(0);
    }
}

void CXDialog::GetContentRect(IntRect& out) {
    if (const CGuiLayer* layer = ChildLayer()) {
        if (const CBaseGui* picture = FirstPicture(*layer)) {
            // Without a picture out is left untouched, so the caller has to give it a value
            // beforehand.
            out = picture->frame_rect;
        }
    }
}

CXDialog* FindLayerDialog(int layer, const char* dialogName) {
    // A control of that name that is not a dialog gives null, like a missing one.
    return dynamic_cast<CXDialog*>(g_guiManager.FindGui(layer, dialogName));
}

CXDialog* ShowLayerDialog(int layer, const char* dialogName) {
    CXDialog* dialog = FindLayerDialog(layer, dialogName);
    // An enabled dialog is already open or still fading out, as enable falls only in
    // CompleteClose; it is returned as it is, without a new Show.
    if (dialog != nullptr && !dialog->enable) {
        dialog->Show();
    }
    return dialog;
}
