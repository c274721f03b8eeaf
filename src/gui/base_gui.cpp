/*
 * Carries a control through its frames: Update drives sounds, video and light, Process drives
 * particles, the glide, the fade and the game type, and Render draws and detects presses. A child
 * layer keeps its own coordinates and is shifted by the control's position just for the length of
 * a draw, update or hit test. Load records the home position, from which MoveToTarget,
 * SnapToTarget and IsAtTarget reckon, so they need it to have run. In both appear_state and
 * move_state 0 means idle, while 1 and 2 name the two directions.
 */
#include "gui/base_gui.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "core/engine/font.h"
#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "core/text.h"
#include "engine/hge.h"
#include "gui/globals.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/sound_play.h"
#include "vfs/virtual_file_system.h"

namespace {

constexpr float kLightSpeed = 1000.0f;
constexpr float kTargetTolerance = 0.001f;
// High enough to cover a usual glide in one step; MoveToTarget still copes with a longer one.
constexpr float kGlideNowSpeed = 100000.0f;

// Calls f(layer) with the layer moved by the control's position, then moves it back.
template <typename F>
void ShiftedBy(CGuiLayer& layer, const hgeVector& delta, F f) {
    // delta refers to the control's own pos, so f must leave pos as it was: a changed pos would
    // make the shift back differ from the shift out, and the layer would drift a little with every
    // call.
    layer.Shift(delta);
    f(layer);
    layer.Shift(-delta);
}

}  // namespace

CBaseGui::~CBaseGui() {
    // The child layer is not cleared here; Clear does that, and must have run before the deletion
    // if the child controls are to go too.
    g_animationManager.Release(gui_anim, true);
    ReleaseSceneParticles(particles);
    ClearSounds();
    video.Stop(true);
    LeaveControlMap();
}

// Clear takes the control out of the map before a layer deletes it, but a control deleted by
// any other way left a dangling entry that a radio box's group search walked into later (a
// use after free); the entry goes with the control whatever deleted it.
void CBaseGui::LeaveControlMap() {
    const auto entry = g_guiManager.control_map.find(serial);
    // Controls that were never given a serial share the value -1, so the pointer is compared as
    // well; by the serial alone one control could remove the entry of another.
    if (entry != g_guiManager.control_map.end() && entry->second == this) {
        g_guiManager.control_map.erase(entry);
    }
}

CGuiLayer* CBaseGui::ChildLayer() {
    // A failed search is not remembered, so a layer that appears later is still found. A found
    // pointer is kept without another look, so ForgetChildLayer has to be called when the layer
    // goes away.
    if (child_layer == nullptr) {
        child_layer = g_guiManager.FindChildLayer(child_layer_id);
    }
    return child_layer;
}

void CBaseGui::SetName(const std::string& value) {
    // The name and its hash change together; assigning name directly would leave name_hash at the
    // old text.
    name = value;
    name_hash = Crc32(name.data(), name.size());
}

void CBaseGui::Render() {
    video.x = pos.x + movie_pos_delta.x;
    video.y = pos.y + movie_pos_delta.y;
    video.maxAlpha = alpha;
    video.Render();
    // In a manual pass the picture is drawn just for controls marked manual_render; the video, the
    // press events and the child layer are handled in either pass.
    if (!g_manualRenderPass || manual_render) {
        CAnimObject::Render();
    }
    // A press is the button being down now and up at the last draw. mouse_was_down starts as true,
    // so a button already held at the first draw is no press. kGuiPress is sent wherever the mouse
    // is; a press outside sends kGuiPressOutside before it.
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    if (down && !mouse_was_down) {
        hgeVector mouse;
        GetMousePos(&mouse.x, &mouse.y);
        if (!HitTest(mouse)) {
            FireGuiEvent(kGuiPressOutside);
        }
        FireGuiEvent(kGuiPress);
    }
    if (CGuiLayer* layer = ChildLayer()) {
        ShiftedBy(*layer, pos, [](CGuiLayer& l) { l.RenderControls(); });
    }
    RenderDebugPosition();
    const int lightAlpha = static_cast<int>(light);
    g_animationManager.Render(gui_anim, pos.x + anim_delta.x, pos.y + anim_delta.y, 0.0f, nullptr, &lightAlpha);
    mouse_was_down = down;
}

// A development aid: the home positions of the controls while Shift is held.
void CBaseGui::RenderDebugPosition() {
    hgeFont* font = g_guiManager.debug_font;
    if (font == nullptr || g_vfs == nullptr || g_vfs->IsPackActive() || !g_hge->Input_GetKeyState(HGEK_SHIFT)) {
        return;
    }
    std::wstring text;
    ToWide(FormatText("x = %d, y = %d", static_cast<int>(home_pos.x), static_cast<int>(home_pos.y)), text);
    // The label shows home_pos but stands at pos, so during a glide it moves while its numbers
    // stay.
    font->SetColor(0xFFFF0000);
    font->Render(pos.x, pos.y, HGETEXT_CENTER, text.c_str());
}

void CBaseGui::Update(float dt) {
    ScheduleSounds();
    video.Update(dt);
    for (TSoundDesc& sound : sounds.sounds) {
        UpdateSoundDesc(sound, dt);
    }
    if (CGuiLayer* layer = ChildLayer()) {
        ShiftedBy(*layer, pos, [dt](CGuiLayer& l) { l.Update(dt); });
    }
    g_animationManager.Update(gui_anim, dt);
    const float target = IsLit() ? 255.0f : 0.0f;
    ApproachValueSnap(&light, &target, kLightSpeed);
    CAnimObject::Update(dt);
}

// The sounds play one at a time in a random order, none twice within a round.
void CBaseGui::ScheduleSounds() {
    std::vector<TSoundDesc>& all = sounds.sounds;
    // One running countdown is enough to hold back the next sound.
    for (const TSoundDesc& sound : all) {
        if (sound.countdown > 0.0f) {
            return;
        }
    }
    std::vector<TSoundDesc*> waiting;
    for (TSoundDesc& sound : all) {
        if (!sound.started) {
            waiting.push_back(&sound);
        }
    }
    // All sounds have had their turn, so a new round starts with the full list. The sound that
    // ended the last round can be drawn first in the new one.
    if (waiting.empty()) {
        for (TSoundDesc& sound : all) {
            sound.started = false;
            waiting.push_back(&sound);
        }
    }
    // Without sounds the list is still empty here, and the random range would run from 0 to -1.
    if (!waiting.empty()) {
        PlaySoundDesc(*waiting[g_hge->Random_Int(0, static_cast<int>(waiting.size()) - 1)]);
    }
}

void CBaseGui::SetAlpha(int a) {
    CAnimObject::SetAlpha(a);
    if (CGuiLayer* layer = ChildLayer()) {
        layer->SetAlpha(a);
    }
}

void CBaseGui::SetScale(float s) {
    CAnimObject::SetScale(s);
    if (CGuiLayer* layer = ChildLayer()) {
        layer->SetScale(s);
    }
}

void CBaseGui::Clear() {
    ClearSounds();
    if (CGuiLayer* layer = ChildLayer()) {
        layer->Clear(true);
    }
    // Reset after the layer is cleared, since ChildLayer finds the layer by this id.
    child_layer_id = -1;
    child_layer = nullptr;
    LeaveControlMap();
    ClearAnimations();
}

bool CBaseGui::Load() {
    if (CGuiLayer* layer = ChildLayer()) {
        layer->LoadAll();
    }
    // The present position becomes the home of the glide; loading again while the control is
    // displaced would make the displaced position its home.
    home_pos = pos;
    // An absent key keeps the default speed, where GetPropertyFloat would have given 0 and a fade
    // that cannot advance.
    if (const std::string speed = GetProperty("coeff_visible_speed"); !speed.empty()) {
        coeff_visible_speed = static_cast<float>(std::atof(speed.c_str()));
    }
    // A second load must not leave the first light animation running unowned.
    g_animationManager.Release(gui_anim, true);
    gui_anim = g_animationManager.Create(GetProperty("gui_anim").c_str());
    if (gui_anim != -1) {
        g_animationManager.Start(gui_anim, true, false, false);
    }
    anim_delta = {GetPropertyFloat("anim_delta_x"), GetPropertyFloat("anim_delta_y")};
    manual_intersect = GetPropertyFlag("manual_intersect");
    // A clip that is already open is kept, so a second load does not restart the video.
    if (video.clip == nullptr && !movie.empty()) {
        video.Open(movie);
        video.SetLoop(true);
        video.Play();
    }
    return true;
}

void CBaseGui::Process(float dt) {
    UpdateSceneParticles(particles, dt);
    if (CGuiLayer* layer = ChildLayer()) {
        ShiftedBy(*layer, pos, [dt](CGuiLayer& l) { l.Process(dt); });
    }
    StepGlide();
    StepFade();
    // Comes after the fade, so the game type has the last word on visibility when a fade has just
    // ended.
    ApplyGameType();
    CAnimObject::Update(dt);
}

void CBaseGui::StepGlide() {
    if (move_state == 0) {
        return;
    }
    // With home_pos (100, 50) and delta_second (0, -30), state 1 glides to (100, 20) and state 2
    // back to (100, 50).
    const hgeVector target = move_state == 1 ? home_pos + delta_second : home_pos;
    if (!ApproachPoint(&pos, &target, coeff_int_second)) {
        move_state = 0;
    }
}

void CBaseGui::StepFade() {
    if (appear_state == 0) {
        // Following alpha while idle lets a later fade out start from the opacity the control
        // really has.
        appear_alpha = static_cast<float>(alpha);
        return;
    }
    float value = appear_alpha;
    const bool moving = ApproachValue(&value, appear_state == 1 ? 255.0f : 0.0f, coeff_visible_speed);
    if (!moving) {
        if (appear_state == 2) {
            SetVisible(false);
        }
        appear_state = 0;
    }
    // The exact value is kept apart from alpha, which holds whole numbers: steps smaller than 1
    // would be lost if each began from the truncated alpha.
    appear_alpha = value;
    SetAlpha(static_cast<int>(value));
}

void CBaseGui::ApplyGameType() {
    if (game_type == 0 || g_guiHooks.currentGameType == nullptr) {
        return;
    }
    const std::optional<int> current = g_guiHooks.currentGameType();
    if (!current) {
        return;
    }
    // Both switches are written on every pass, so for a control with a game type a value set
    // elsewhere lasts only until the next Process. Type 0 and an unknown current type leave them
    // alone.
    SetEnabled(*current == game_type);
    SetVisible(*current == game_type);
}

void CBaseGui::OnChar(int ch) {
    if (CGuiLayer* layer = ChildLayer()) {
        layer->OnChar(ch);
    }
}

void CBaseGui::OnKey(int key) {
    if (CGuiLayer* layer = ChildLayer()) {
        layer->OnKey(key);
    }
}

bool CBaseGui::HitTest(const hgeVector& p) {
    if (CAnimObject::HitTestRect(p.x, p.y)) {
        return true;
    }
    CGuiLayer* layer = ChildLayer();
    if (layer == nullptr) {
        return false;
    }
    bool hit = false;
    // The layer is shifted to meet p, which stays unchanged; the answer leaves through hit because
    // ShiftedBy returns nothing.
    ShiftedBy(*layer, pos, [&](CGuiLayer& l) { hit = l.HitTest(p); });
    return hit;
}

std::string CBaseGui::GetProperty(const std::string& key) const {
    const auto found = properties.find(key);
    return found != properties.end() ? found->second : std::string();
}

int CBaseGui::GetPropertyInt(const std::string& key) const {
    return std::atoi(GetProperty(key).c_str());
}

float CBaseGui::GetPropertyFloat(const std::string& key) const {
    return static_cast<float>(std::atof(GetProperty(key).c_str()));
}

void CBaseGui::SetProperty(const std::string& key, const std::string& value) {
    if (!key.empty()) {
        properties[key] = value;
    }
}

void CBaseGui::FireGuiEvent(int event) {
    g_eventDispatcher.Fire(0, event, this);
}

void CBaseGui::EnableChain(bool enabled) {
    std::set<CBaseGui*> switched;
    for (CBaseGui* control = this; control != nullptr && switched.insert(control).second;
         control = control->ChainedControl()) {
        // Written straight to the field, so an override of SetEnabled, such as the button's switch
        // to its disabled look, does not run.
        control->enable = enabled;
    }
}

int CBaseGui::FindChildIdByName(const char* childName) {
    const CGuiLayer* layer = ChildLayer();
    return layer != nullptr ? layer->FindIdByName(childName) : -1;
}

CBaseGui* CBaseGui::FindChildById(int childId) {
    const CGuiLayer* layer = ChildLayer();
    return layer != nullptr ? layer->FindById(childId) : nullptr;
}

// A child is found through its id. Mended: one that bears the name but no <id> has the id -1,
// and looking that id up gives the first child without an <id>, often another control (a text
// taken for a button); such a child is found by its name instead.
CBaseGui* CBaseGui::FindChild(const char* childName) {
    const int childId = FindChildIdByName(childName);
    if (childId != -1) {
        return FindChildById(childId);
    }
    const CGuiLayer* layer = ChildLayer();
    return layer != nullptr && childName != nullptr ? layer->FindByName(childName) : nullptr;
}

void CBaseGui::StartAppear(bool show) {
    appear_state = show ? 1 : 2;
    // Showing restarts from alpha 0 even when the control is already visible; hiding goes on from
    // the present appear_alpha.
    if (show) {
        SetVisible(true);
        SetAlpha(0);
        appear_alpha = 0.0f;
    }
}

void CBaseGui::MoveToTarget(bool toTarget, bool now) {
    move_state = toTarget ? 1 : 2;
    if (!now) {
        return;
    }
    const hgeVector target = toTarget ? home_pos + delta_second : home_pos;
    // If one step does not reach the target, move_state stays set and StepGlide finishes the way.
    if (!ApproachPoint(&pos, &target, kGlideNowSpeed)) {
        move_state = 0;
    }
}

void CBaseGui::SnapToTarget() {
    pos = home_pos + delta_second;
}

bool CBaseGui::IsAtTarget() const {
    // Only the offset position counts as the target, so a control resting at home is at its target
    // just when delta_second is practically zero.
    const hgeVector target = home_pos + delta_second;
    return std::hypot(pos.x - target.x, pos.y - target.y) <= kTargetTolerance;
}

void CBaseGui::SetFocusGui() {
    g_focusGui = this;
}

void CBaseGui::ClearFocusGui() {
    g_focusGui = nullptr;
}

bool CBaseGui::HasFocus() const {
    return g_focusGui == this;
}

void CBaseGui::ClearSounds() {
    for (TSoundDesc& sound : sounds.sounds) {
        StopSoundDesc(sound, false);
        sound.name.clear();
    }
}

void CBaseGui::RenderParticles() {
    RenderSceneParticles(particles);
}
