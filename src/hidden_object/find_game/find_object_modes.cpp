// What a click on an object does in the find game: the action of its current state's mode.
// The effects of leaving a state, timed states, carried objects and objects acting by
// themselves are in find_object_mode_effects.cpp.
#include <algorithm>
#include <cstdlib>

#include "core/globals.h"
#include "core/profile_settings.h"
#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "dialogs/dialogs_dialog.h"
#include "dialogs/globals.h"
#include "dialogs/hint_behavior.h"
#include "dialogs/hint_object_dialog.h"
#include "engine/hge.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"
#include "services/media/sound_manager.h"

namespace {

// The flight of the given map to the map button, in the order of the effect's settings.
// It hops and shrinks on its way like a flight to the inventory, whose speed is the hop's.
constexpr float kFlyTargetScale = 1.0f;
constexpr float kFlyScaleSpeed = 350.5f;
constexpr float kFlyDirectSpeed = 1.4f;
constexpr float kMapFlyBounce = 10.0f;
constexpr float kMapFlyStartAlpha = 255.0f;

// Text that does not start with a number reads as 0, so a mode parameter that is not numeric
// counts as "off" wherever the result is compared with 0.
int IntOf(const std::string& text) {
    return std::atoi(text.c_str());
}

float FloatOf(const std::string& text) {
    return static_cast<float>(std::atof(text.c_str()));
}

// Null both when the control is missing and when it is of another type; the two conversation
// actions test for that before touching the dialog.
CDialogsDialog* ObjectConversationDialog() {
    return dynamic_cast<CDialogsDialog*>(HudControl("dialog_dialogs_obj"));
}

void HideHudChild(const char* name) {
    if (CBaseGui* child = HudControl(name)) {
        child->SetVisible(false);
    }
}

// A number joins the list once.
void AddOnce(std::vector<int32_t>* list, int value) {
    if (std::ranges::find(*list, value) == list->end()) {
        list->push_back(value);
    }
}

// The location's inventory holds the item: one is taken and the strip shows it.
bool TakeItemFromInventory(const std::string& item) {
    CInventoryItemStore* store = CurrentItemStore();
    // Checking and taking are one step: a failed removal means the item was not there to spend,
    // and the strip is left as it was. Callers use the result as "the state's price has been
    // paid", so calling this just to look would cost the player the item.
    if (store == nullptr || !store->RemoveItem(item, false, CInventoryItemStore::kMainList)) {
        return false;
    }
    if (CMultiElement* strip = CFindObject::InventoryStrip()) {
        strip->Refresh(false);
    }
    return true;
}

}  // namespace

// Looked up anew on each call rather than kept, and null when the layer has no such control or it
// is not a CMultiElement, so callers test the result.
CMultiElement* CFindObject::InventoryStrip() {
    return dynamic_cast<CMultiElement*>(g_guiManager.FindGui(kHiddenObjectLayer, "inventory"));
}

// Returns the dialog only when the text was loaded and shown. An empty name or a failed load
// leaves the dialog's visibility alone, so callers can pass an optional parameter without testing
// it first.
CHintObjectDialog* CFindObject::ShowObjectDescription(const std::string& file) {
    auto* dialog = dynamic_cast<CHintObjectDialog*>(HudControl("hint_obj_dialog"));
    if (dialog == nullptr || file.empty() || !dialog->LoadDesc(file.c_str())) {
        return nullptr;
    }
    dialog->Show();
    return dialog;
}

// Sub-games keep their items in a group numbered after the game: an owner with sub_game set and n
// = 7 gives group 7, while any other owner, or none, gives the main list.
int CFindObject::ItemGroup() const {
    return m_owner != nullptr && m_owner->sub_game ? m_owner->n : CInventoryItemStore::kMainList;
}

// The conditions under which no mode action runs; byGame: the game started the action itself.
bool CFindObject::ModeActionAllowed(const CWorldObject& object, bool byGame) const {
    // A held inventory item blocks even actions the game starts itself. The descriptor test
    // matters too: the actions reached through RunModeAction read GetDescriptor()->type without
    // testing it again.
    if (object.GetDescriptor() == nullptr || !g_selectedInventoryItem.empty()) {
        return false;
    }
    // The strip and free-play limits below apply to the player's clicks; an auto-play action
    // passes them by.
    if (byGame) {
        return true;
    }
    const CMultiElement* strip = InventoryStrip();
    if (strip != nullptr && strip->drag_state == CMultiElement::kHeld) {
        return false;
    }
    const int mode = object.GetStateMode();
    return !g_freePlay || mode == kModeClick || mode == kModeGiveMap || mode == kModeToNotePadFly;
}

// Runs the action of the state the object is in now and reports back through the outcome, which
// keeps its defaults when the action is refused. Several actions advance the object or unregister
// it, so the caller must not assume that its state, or its place in the manager, is the same
// afterwards.
CFindObject::ClickOutcome CFindObject::RunModeAction(CWorldObject* object, bool byGame) {
    ClickOutcome outcome;
    if (object == nullptr || !ModeActionAllowed(*object, byGame)) {
        return outcome;
    }
    switch (object->GetStateMode()) {
        case kModeToInventory: ToInventoryAction(object, &outcome); break;
        case kModeClick: ClickAction(object, &outcome); break;
        case kModeActiveAny:
            outcome.consumed = true;
            ApplyStateEffects(object);
            g_worldObjectManager.RemoveObject(object, false);
            RecordStateObjects(object);
            break;
        case kModeActiveDrag: PickUpDraggedObject(object, &outcome); break;
        case kModeDialogActive: DialogActiveAction(object, &outcome); break;
        case kModePersDialog: ConversationAction(object, &outcome); break;
        case kModeNextLocationStart: NextLocationAction(object); break;
        case kModeSwapSpriteStates: object->SwapSprites(); break;
        case kModeWaitTime:
            // The same step UpdateWaitTimeObjects takes, with this frame's time; whether it made
            // the object leave its state is not needed here.
            static_cast<void>(
                UpdateWaitTime(object, object->GetModeParam(1), object->GetModeParam(2), g_hge->Timer_GetDelta()));
            break;
        case kModeMoviePlay:
            object->PlayStateMovie();
            object->Update(g_hge->Timer_GetDelta());
            break;
        case kModeScrollToBackScreen: StartBackScroll(); break;
        case kModeAviPlay: VideoAction(object, &outcome, byGame); break;
        case kModeCreatePalette: PaletteAction(object); break;
        case kModeToBrush:
        // Both modes share one action, which reads the mode again to choose the list it writes to.
        case kModeToPaint: BrushOrPaintAction(object); break;
        case kModeCutScene: CutSceneAction(object, &outcome); break;
        case kModeEarthQuake: EarthQuakeAction(object); break;
        // Nothing is changed here: the request only travels back to the caller in the outcome.
        case kModeAcceptObject: outcome.acceptObject = true; break;
        case kModeGiveMap: GiveMapAction(object, &outcome); break;
        case kModeToNotePadFly: FlyToNotepad(object); break;
        case kModeKorumMemory: MemoryAction(object); break;
        default: break;
    }
    return outcome;
}

// Applies the effects while the object is still in the state being left, then takes one of two
// ways into the inventory. With a second parameter of "1" the item is stored directly, without
// sound, flight or window; with "0" it goes through SendToInventory.
void CFindObject::ToInventoryAction(CWorldObject* object, ClickOutcome* outcome) {
    if (!CanUseObject(object, false) || !object->IsEnabled()) {
        return;
    }
    // A copy, because the silent path still needs the name after the effects have run.
    const std::string type = object->GetDescriptor()->type;
    const bool silent = IntOf(object->GetModeParam(2)) != 0;
    ApplyStateEffects(object);
    outcome->tookToInventory = true;
    outcome->consumed = true;
    if (!silent) {
        PlaySoundOnce("to_inventory_obj");
        SendToInventory(object);
        return;
    }
    // The silent path bypasses GiveObjectToInventory, so it has to do that method's closing work
    // itself, taking the object out of the manager at the end.
    if (CInventoryItemStore* store = CurrentItemStore()) {
        static_cast<void>(store->AddItem(type, -1, -1, 0, ItemGroup()));
    }
    if (CMultiElement* strip = InventoryStrip()) {
        strip->Refresh(m_owner != nullptr && m_owner->sub_game);
    }
    g_worldObjectManager.UnregisterObject(object);
}

// The flight, or the pick-up window when the game asks for it outside a sub-game.
void CFindObject::SendToInventory(CWorldObject* object) {
    const std::string type = object->GetDescriptor()->type;
    // With the parameter at 0 the item flies without asking for the state's sprite; a sub-game
    // flies it with that sprite. In the remaining case the object is handed to the window and is
    // not unregistered here.
    if (IntOf(GetGameParam("show_object_pickup_dialog")) == 0) {
        GiveObjectToInventory(type, object, nullptr, false, false);
    } else if (m_owner != nullptr && m_owner->sub_game) {
        GiveObjectToInventory(type, object, nullptr, false, true);
    } else {
        ShowObjectDialog(object->GetDescriptor(), object);
    }
}

// The flight starts from the object if there is one, otherwise from the control; with neither, the
// start stays unset. The object is unregistered last, after its position and state index have been
// copied into the request.
void CFindObject::GiveObjectToInventory(const std::string& type, CWorldObject* object, CBaseGui* control,
                                        bool offset, bool fromObject) {
    FlightRequest request;
    request.group = ItemGroup();
    if (object != nullptr) {
        request.start = object->GetPosition();
        request.stateIndex = object->stateIndex;
        request.useStateSprite = fromObject;
    } else if (control != nullptr) {
        request.start = control->pos;
    }
    // The start is optional, so the window's offset is added only when one was set; dereferencing
    // an unset start would be undefined.
    if (offset && request.start) {
        *request.start += m_windowPos;
    }
    MoveToInventory(type, this, request);
    if (object != nullptr) {
        g_worldObjectManager.UnregisterObject(object);
    }
}

// The order matters: the effects and the records both read the current state, so they must come
// before AdvanceState, or they would be those of the next state.
void CFindObject::ClickAction(CWorldObject* object, ClickOutcome* outcome) {
    if (!CanUseObject(object, false)) {
        return;
    }
    const std::string type = object->GetDescriptor()->type;
    HintNoteFoundObject(type);
    ApplyStateEffects(object);
    RecordStateObjects(object);
    object->AdvanceState(false);
    outcome->consumed = true;
    g_hintClickedActiveObject = type;
}

// The records of the state the object is leaving: "mode_param" of game "mode_param2".
void CFindObject::RecordStateObjects(CWorldObject* object) {
    // Must run before the object advances. The three flags are independent, so one state can
    // activate, iterate and accept the same named object; a "mode_param2" of "12" addresses all of
    // these to game 12.
    const TStateHidingObjDesc* state = object->GetCurrentState();
    if (state == nullptr) {
        return;
    }
    const int game = IntOf(state->mode_param2);
    if (state->active_obj) {
        ApplyActivatedObject(game, state->mode_param);
    }
    if (state->iterate_obj) {
        ApplyIteratedObject(game, state->mode_param, 0);
    }
    if (state->accept_obj) {
        ApplyAcceptedObject(game, state->mode_param);
    }
}

void CFindObject::PickUpDraggedObject(CWorldObject* object, ClickOutcome* outcome) {
    m_dragObject = object;
    outcome->consumed = true;
    // Keeps the point by which the object was gripped. With the pointer at (300, 200) and the
    // object on screen at (280, 170) the grab is (20, 30); DropDraggedObject subtracts it again,
    // so a drop at (500, 400) puts the corner at (480, 370). Without it the corner would jump to
    // the pointer.
    m_dragGrab = MousePosition() - WorldToScreen(object->GetPosition());
    m_dragPickedUp = true;
}

// Shows the first text while CanFindObject accepts the object and the second one afterwards;
// without a second text the click is not consumed.
void CFindObject::DialogActiveAction(CWorldObject* object, ClickOutcome* outcome) {
    const TStateHidingObjDesc* state = object->GetCurrentState();
    const bool firstText = CanFindObject(object);
    if (!firstText && state->mode_param2.empty()) {
        return;
    }
    PlaySoundOnce("active_obj_click_dialog");
    outcome->consumed = true;
    const bool needsItem = !state->inventory_cast_obj.empty();
    // A state that needs no item is ready at once. One that needs an item becomes ready only if it
    // is auto-play and the item could be taken, and then its text is suppressed. Without auto-play
    // it stays unready and merely shows the text.
    bool ready = !needsItem;
    bool show = true;
    if (needsItem && state->auto_play) {
        ready = TakeItemFromInventory(state->inventory_cast_obj);
        show = !ready;
    }
    const CMultiElement* strip = InventoryStrip();
    // A strip in use holds back the text and the effects of a state without auto-play, though by
    // now the sound has been requested and the click consumed.
    if (strip != nullptr && strip->drag_state != CMultiElement::kIdle && !state->auto_play) {
        return;
    }
    const bool autoPlay = state->auto_play;
    const std::string text = firstText ? state->mode_param : state->mode_param2;
    if (ready) {
        ApplyStateEffects(object);
    }
    // An auto-play state still lacking its item shows the text only while the left button is down,
    // so an action started by the game does not bring it up unasked.
    if (object->IsEnabled() && show && (ready || !autoPlay || g_hge->Input_GetKeyState(HGEK_LBUTTON))) {
        static_cast<void>(ShowObjectDescription(text));
    }
    // Other states stay where they are, so that a later click can show a text again.
    if (autoPlay && ready) {
        object->AdvanceState(false);
    }
}

// Opens the conversation and remembers its object, but neither applies the state's effects nor
// advances it. A dialog already open or a fading game refuses the click without consuming it.
void CFindObject::ConversationAction(CWorldObject* object, ClickOutcome* outcome) {
    CDialogsDialog* dialog = ObjectConversationDialog();
    if (dialog == nullptr || dialog->visible || g_fadingGame != nullptr) {
        return;
    }
    outcome->consumed = true;
    const TStateHidingObjDesc* state = object->GetCurrentState();
    // The tests short-circuit, so the item is taken only from an auto-play state. A state that
    // needs an item but is not auto-play stops here, with the click already consumed.
    if (!state->inventory_cast_obj.empty() &&
        (!state->auto_play || !TakeItemFromInventory(state->inventory_cast_obj))) {
        return;
    }
    dialog->silenceMusic = IntOf(state->mode_param3) != 0;
    dialog->SetConversationFile(state->mode_param);
    dialog->startFromBlack = IntOf(state->mode_param2) != 0;
    dialog->Show();
    SwitchPanelsToSearchList();
    m_dialogObject = object;
    m_closeMiniWindowRequested = true;
}

// A conversation over the scene, or an item used up: the bottom panel shows the search list.
void CFindObject::SwitchPanelsToSearchList(bool force) {
    // There may be no controller, in which case the panels stay as they are.
    if (g_hidingObjectsGame != nullptr) {
        g_hidingObjectsGame->AutoSwitchPanels(true, force);
    }
}

void CFindObject::NextLocationAction(CWorldObject* object) {
    HideHudChild("ButtonTask");
    const CBaseGui* portrait = HudControl("korum_dialog");
    // The request waits for the object to finish what it is doing and for the portrait, which
    // MemoryAction opens, to close. The task button has been hidden by then even if the request is
    // refused.
    if (object->IsBusy() || (portrait != nullptr && portrait->visible)) {
        return;
    }
    const std::string music = object->GetModeParam(1);
    // The state's music starts only when the music channel is silent, so a track already playing
    // is not cut off.
    if (!music.empty() && !g_soundManager.IsChannelPlaying(g_soundManager.GetMusicChannel())) {
        g_soundManager.defaultMusicActive = true;
        g_soundManager.PlayMusic(music, false, true);
    }
    m_nextLocationRequested = true;
}

void CFindObject::VideoAction(CWorldObject* object, ClickOutcome* outcome, bool byGame) {
    object->StartStateVideo(IntOf(object->GetModeParam(2)) != 0);
    // Only the player's click can pick the object up, and only with a nonzero fourth parameter.
    // The clip is started first because SendToInventory may unregister the object.
    if (!byGame && IntOf(object->GetModeParam(4)) != 0) {
        PlaySoundOnce("to_inventory_obj");
        outcome->consumed = true;
        SendToInventory(object);
    }
}

// The palette, its brushes and its paints are written at once: starting another game of the
// sub-location reads the progress back from its file, which would forget them otherwise.
void CFindObject::PaletteAction(CWorldObject* object) {
    // Saved before the object advances, because the effects of leaving the state may already
    // request another sub-game. Without a profile nothing is stored, but the object still
    // advances.
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        profile->progress.paletteEnabled = 1;
        static_cast<void>(profile->SaveProgress());
    }
    AdvanceObjectState(object);
    g_hintPaletteCreated = true;
}

void CFindObject::BrushOrPaintAction(CWorldObject* object) {
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        // The reference is essential: a copy would take the number and leave the profile
        // unchanged. The mode must also be read here, before AdvanceObjectState can change it.
        auto& list = object->GetStateMode() == kModeToBrush ? profile->progress.paletteItems
                                                              : profile->progress.paletteItems2;
        AddOnce(&list, IntOf(object->GetModeParam(1)));
        static_cast<void>(profile->SaveProgress());
    }
    AdvanceObjectState(object);
}

void CFindObject::CutSceneAction(CWorldObject* object, ClickOutcome* outcome) {
    CDialogsDialog* dialog = ObjectConversationDialog();
    if (dialog == nullptr || dialog->visible) {
        return;
    }
    outcome->consumed = true;
    const TStateHidingObjDesc* state = object->GetCurrentState();
    // A disabled object opens no dialog, yet it is still remembered as the dialog's object and the
    // mini window is still asked to close.
    if (object->IsEnabled()) {
        dialog->keepMusic = IntOf(state->mode_param6) != 0;
        dialog->ResetConversation(1);
        dialog->SetConversationFile(state->mode_param);
        // The sense is reversed here: a parameter of "0" sets noStartFade, while "1" clears it.
        dialog->noStartFade = IntOf(state->mode_param2) == 0;
        dialog->stopMusic = IntOf(state->mode_param5) != 0;
        dialog->SetContinueDelay(FloatOf(state->mode_param3));
        dialog->Show();
        SwitchPanelsToSearchList();
    }
    m_dialogObject = object;
    // The flag is only raised here; a zero parameter does not clear one that is already set.
    if (IntOf(state->mode_param4) != 0) {
        m_cutSceneOn = true;
    }
    m_closeMiniWindowRequested = true;
}

void CFindObject::EarthQuakeAction(CWorldObject* object) {
    const TStateHidingObjDesc* state = object->GetCurrentState();
    if (!state->mode_param2.empty()) {
        PlaySoundOnce(state->mode_param2);
    }
    // A shake in progress is not restarted or lengthened: with 0.8 seconds left and a parameter of
    // "2" it stays at 0.8, while from 0 it becomes 2. The sound above is requested either way.
    if (m_shakeSeconds <= 0.0f) {
        m_shakeSeconds = FloatOf(state->mode_param);
    }
    const bool autoPlay = state->auto_play;
    ApplyStateEffects(object);
    // An auto-play state has to be left, or PlayAutoPlayObjects could choose the object again and
    // start the shake anew once it ended. Without auto-play the object keeps its state and can be
    // clicked again.
    if (autoPlay) {
        object->AdvanceState(false);
    }
}

void CFindObject::GiveMapAction(CWorldObject* object, ClickOutcome* outcome) {
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        // Set in memory only; unlike the palette actions, this one does not call SaveProgress
        // itself.
        profile->progress.gameMapEnabled = 1;
    }
    const TStateHidingObjDesc* state = object->GetCurrentState();
    const bool autoPlay = state->auto_play;
    // Zero makes the map fly to its button; any other number skips the flight.
    if (IntOf(state->mode_param) == 0) {
        // The sprite is chosen before the object advances, since the fallback is the picture of
        // the state it is still in.
        hgeSprite* sprite = object->GetWindowSprite();
        if (sprite == nullptr) {
            sprite = object->GetStateSprite(false);
        }
        CScaleFadeEffect::Settings settings = FlySettings(HudButtonPoint("ButtonGameMap"));
        // FlySettings leaves the hop's depth and the starting opacity to its caller, so they are
        // added before the effect is built.
        settings.bounceDepth = kMapFlyBounce;
        settings.startAlpha = kMapFlyStartAlpha;
        m_frontEffect = CScaleFadeEffect(sprite, settings);
        m_frontEffect.SetPosition(object->GetPosition());
        m_frontEffectOn = true;
        HintNoteFoundObject(object->GetDescriptor()->type);
        ApplyStateEffects(object);
        if (autoPlay) {
            object->AdvanceState(false);
        }
    } else {
        AdvanceObjectState(object);
    }
    ClickAction(object, outcome);
}

void CFindObject::MemoryAction(CWorldObject* object) {
    HideHudChild("ButtonTask");
    // While this portrait is visible, NextLocationAction refuses to leave. The object advances
    // even when there is no portrait to show.
    if (auto* portrait = dynamic_cast<CXDialog*>(HudControl("korum_dialog"))) {
        portrait->Show();
    }
    AdvanceObjectState(object);
}

// The settings shared by the flights to the HUD's buttons.
CScaleFadeEffect::Settings CFindObject::FlySettings(const hgeVector& target) {
    CScaleFadeEffect::Settings settings;
    settings.targetScale = kFlyTargetScale;
    settings.scaleSpeed = kFlyScaleSpeed;
    settings.directSpeed = kFlyDirectSpeed;
    settings.flyToInventory = true;
    settings.trail = false;
    settings.target = target;
    return settings;
}

// A child of the HUD root on screen: its position plus the root's; (0, 0) without it.
hgeVector CFindObject::HudButtonPoint(const char* name) const {
    // The menu's own child comes first. Its position is relative to the menu, so a child at (40,
    // 10) in a menu at (700, 500) gives (740, 510). A control found through HudControl instead is
    // used with its position as it stands.
    CBaseGui* button = m_rightMenu != nullptr ? m_rightMenu->FindChild(name) : nullptr;
    if (button == nullptr) {
        button = HudControl(name);
        return button != nullptr ? button->pos : hgeVector();
    }
    return button->pos + m_rightMenu->pos;
}
