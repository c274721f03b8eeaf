// The find game's set-up and its frame: the order of the frame's steps, the upkeep that runs
// whatever the player does, and the test of a completed level. Picking is in
// find_object_picking.cpp, finds and false clicks in find_object_finds.cpp.
#include <cstdlib>

#include "core/globals.h"
#include "core/text.h"
#include "data/records/game_desc.h"
#include "dialogs/global_map_rules.h"
#include "engine/hge.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/multi_element.h"
#include "gui/text.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"

namespace {

// The game of a location's global objects: no inventory or HUD events of its own.
constexpr int kInventoryUseEvent = 14;
// The achievement kinds judged when the search list is done: "end", "attentiveness",
// "false_clicks" and "speed".
constexpr int kListDoneAchievements[] = {0, 2, 3, 5};

void ShowHudChild(CBaseGui* hud, const char* name, bool enable) {
    if (CBaseGui* child = hud->FindChild(name)) {
        child->SetVisible(true);
        if (enable) {
            child->SetEnabled(true);
        }
    }
}

// An effect runs from the frame it is started until it reports itself finished.
void UpdateFlyEffect(CScaleFadeEffect* effect, bool* on, float dt) {
    if (*on) {
        effect->Update(dt);
        *on = !effect->IsFinished();
    }
}

void OnInventoryUse(void* sender, void* game) {
    static_cast<CFindObject*>(game)->OnInventoryClick(static_cast<CMultiElement*>(sender));
}

void OnGetObjectButton(void*, void* game) {
    static_cast<CFindObject*>(game)->OnGetObjectButton1();
}

void OnGetObjectBackground(void*, void* game) {
    static_cast<CFindObject*>(game)->OnGetObjectButton2();
}

void Subscribe(CBaseGui* control, int event, CFindObject* game, void (*handler)(void*, void*)) {
    if (control != nullptr) {
        g_eventDispatcher.Subscribe(0, event, control, game, handler);
    }
}

}  // namespace

bool CFindObject::Init() {
    BuildGlobalMapState(g_location);
    CBaseGame::Init();
    if (m_rightMenu == nullptr) {
        return false;
    }
    m_findListStarred.clear();
    m_findListPlain.clear();
    m_levelComplete = false;
    m_timePerClick = static_cast<float>(std::atoi(GetGameParam("time_per_click").c_str()));
    m_clickScore = std::atoi(GetGameParam("click_score").c_str());
    const std::string finds = GetGameParam("finds");
    m_finds = 0;
    ShowSearchPanel();
    if (m_listBox == nullptr) {
        return false;
    }
    // The shared list drops the layout a variant played before gave it.
    m_listBox->RestoreGeometry();
    if (const CProfile* profile = g_profileManager.GetCurrentProfile()) {
        g_worldObjectManager.ResetGameObjects(this, profile->progress.globalObjectsFound);
    }
    if (CBaseGui* place = m_rightMenu->FindChild("place_desc")) {
        place->SetVisible(false);
    }
    if ((RegistersGlobalObjects() && g_currentGame == this) || m_registerGlobals) {
        ParseFindList(finds);
    }
    m_elapsed = 0.0f;
    m_subLocationDialog = g_guiManager.FindGui(kHiddenObjectLayer, "subsublocation_dlg");
    OnLeave();
    CreateFindOpenEmitters();
    // A button held while the game starts is no click.
    m_buttonWasDown = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    m_clickEdgeWasDown = m_buttonWasDown;
    SubscribeHudEvents();
    if (m_hintArrowAnim == -1) {
        m_hintArrowAnim = g_animationManager.Create("hint_arrow");
    }
    g_animationManager.Start(m_hintArrowAnim, true, false, false);
    g_particleManager.Stop(g_falseClickEmitter, true);
    StartAmbientTimer();
    m_translateLabel = g_guiManager.FindGui(g_guiManager.currentLayer, "translate_object");
    m_actionLabel = g_guiManager.FindGui(g_guiManager.currentLayer, "action_object");
    m_roomHintLabel = g_guiManager.FindGui(g_guiManager.currentLayer, "room_num_hint");
    return true;
}

// Free play shows what remains to find and the map button beside the list.
void CFindObject::ShowSearchPanel() {
    if (m_listBox != nullptr) {
        m_listBox->SetVisible(true);
    }
    if (!g_freePlay) {
        return;
    }
    for (const char* name : {"remaining_obj", "HidingBackGround_add_ex", "HidingBackGround_add_re"}) {
        ShowHudChild(m_rightMenu, name, false);
    }
    ShowHudChild(m_rightMenu, "ButtonMap", true);
}

void CFindObject::SubscribeHudEvents() {
    if (m_owner != nullptr && m_owner->n == kGlobalObjectsGame) {
        return;
    }
    Subscribe(g_guiManager.FindGui(kHiddenObjectLayer, "inventory"), kInventoryUseEvent, this, OnInventoryUse);
    if (CBaseGui* dialog = g_guiManager.FindGui(kHiddenObjectLayer, "Get_Object")) {
        Subscribe(dialog->FindChild("button_ok"), kGuiClick, this, OnGetObjectButton);
        Subscribe(dialog->FindChild("MainBackGround"), kGuiPress, this, OnGetObjectBackground);
    }
}

// The room's first ambient wait and sound are drawn as it starts, so a start takes its draws of
// the engine's random sequence; the back sounds themselves each keep their own countdown.
void CFindObject::StartAmbientTimer() {
    if (m_owner == nullptr || m_owner->SoundsBack.sounds.empty()) {
        return;
    }
    const TSoundArray& sounds = m_owner->SoundsBack;
    m_ambientTimer = g_hge->Random_Float(sounds.min_limit_time, sounds.max_limit_time);
    m_ambientIndex = g_hge->Random_Int(0, static_cast<int>(sounds.sounds.size()) - 1);
}

void CFindObject::Update(float dt) {
    CBaseGame::Update(dt);
    UpdateFlyEffects(dt);
    if (g_modalDialogs.empty()) {
        m_pendingSubGame = -1;
    }
    if (g_inventoryClicked) {
        g_inventoryClicked = false;
        m_itemClickBlocked = false;
    }
    if (g_stageSwitching || g_gameListShown) {
        return;
    }
    FinishObjectConversation();
    UpdateRandomSounds(dt);
    RestoreObjectStates(dt);
    CollectUnlinkedObjects();
    const hgeVector mouse = MousePosition();
    m_blockTimer -= dt;
    g_hge->Input_SetMouseSpeed(m_blockTimer > 0.0f && g_mouseWarpAllowed ? BlockedMouseSpeed() : 1.0f);
    if (m_blockTimer > 0.0f || g_findInputBlocked) {
        return;
    }
    PlayFrame(mouse, dt);
}

void CFindObject::UpdateFlyEffects(float dt) {
    UpdateFlyEffect(&m_frontEffect, &m_frontEffectOn, dt);
    UpdateFlyEffect(&m_overlayEffect, &m_overlayEffectOn, dt);
}

void CFindObject::FinishObjectConversation() {
    const CBaseGui* dialog = g_guiManager.FindGui(kHiddenObjectLayer, "dialog_dialogs_obj");
    if (dialog == nullptr || dialog->visible || m_dialogObject == nullptr) {
        return;
    }
    AdvanceObjectState(m_dialogObject);
    m_dialogObject = nullptr;
    // The cut scene's black ends with its conversation.
    m_cutSceneOn = false;
}

void CFindObject::CollectUnlinkedObjects() {
    std::set<CWorldObject*> unlinked;
    g_worldObjectManager.CollectUnlinkedObjects(unlinked);
    m_unlinkedObjects.assign(unlinked.begin(), unlinked.end());
}

float CFindObject::BlockedMouseSpeed() const {
    return static_cast<float>(std::atof(GetGameParam("speed_cursor_coeff").c_str()));
}

// The part of the frame that reads the player: the pointer, the button and what they do.
void CFindObject::PlayFrame(const hgeVector& mouse, float dt) {
    FrameInput input;
    input.button = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    input.clickEdge = input.button && !m_clickEdgeWasDown;
    if (!input.button && !m_clickEdgeWasDown) {
        m_itemClickBlocked = false;
    }
    UpdateCompletion(true);
    m_hoverObject = PickObject(mouse, dt, &input);
    if (PlayPointer(mouse, dt, &input)) {
        // The click was used up: a button still held in the next frame is no second click.
        m_clickEdgeWasDown = input.button;
        m_buttonWasDown = input.button;
        return;
    }
    PlayClick(&input);
    EndFrame(input.button, dt);
}

void CFindObject::EndFrame(bool button, float dt) {
    m_clickTimer -= dt;
    if (m_clickTimer <= 0.0f) {
        m_clickMultiplier = 1;
    }
    if (auto* progress = dynamic_cast<CText*>(m_remainingCounter)) {
        progress->SetText(FormatTextW(L"%d", m_listedQuantity));
    }
    m_buttonWasDown = button;
    // Only the find emitters: no step adds an emitter to a list of the world-object manager.
    for (const auto& [object, emitter] : m_findEmitters) {
        g_particleManager.Update(dt, emitter);
    }
    FadeOutObjects(dt);
    RestoreObjectStates(dt);
    m_clickEdgeWasDown = button;
    m_timeSinceFind += dt;
    TriggerTimePrompt(static_cast<int>(m_elapsed));
}

void CFindObject::FadeOutObjects(float dt) {
    static constexpr float kTransparent = 0.0f;
    for (auto it = m_fadingObjects.begin(); it != m_fadingObjects.end();) {
        CWorldObject* object = *it;
        ApproachValueSnap(&object->alpha, &kTransparent, dt);
        if (object->alpha <= 0.0f) {
            g_worldObjectManager.DestroyObject(object);
            it = m_fadingObjects.erase(it);
        } else {
            ++it;
        }
    }
}

// onlyPresent: the frame's test, which counts only list entries whose object is still in the
// location; the test after a find counts every entry.
void CFindObject::UpdateCompletion(bool onlyPresent) {
    const bool wasDone = m_searchListDone;
    m_searchListDone = AllListedObjectsFound(onlyPresent);
    bool complete = m_searchListDone && g_worldObjectManager.vanishing.empty();
    // A location's level waits for its sub-games; at the frame's test a sub-game's own
    // completion does not.
    if (m_owner != nullptr && m_owner->Location && HasPendingSubGames()) {
        m_searchListDone = false;
        complete = complete && onlyPresent && m_owner->sub_game;
    }
    if (complete && !m_levelComplete) {
        g_hge->System_Log("Find game %d: the level is complete", m_owner != nullptr ? m_owner->n : -1);
    }
    m_levelComplete = complete;
    m_completed = complete;
    // The controller ends the level when the game reports it just completed.
    m_justCompleted = complete;
    if (onlyPresent && complete) {
        FlagSubLocationCompleted();
    }
    if (!onlyPresent && m_searchListDone && !wasDone) {
        FlagSubLocationCompleted();
        for (const int kind : kListDoneAchievements) {
            CheckAchievement(kind);
        }
    }
}

void CFindObject::FlagSubLocationCompleted() {
    if (g_currentSubLocation != nullptr) {
        g_currentSubLocation->enteredFlag2 = 1;
    }
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    const auto state = profile->progress.locationStates.find(g_currentSubLocationNumber);
    if (state != profile->progress.locationStates.end()) {
        state->second.enteredFlag2 = 1;
    }
}
