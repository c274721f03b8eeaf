// What happens to the find game's objects besides a click's mode action: the effects of
// leaving a state, the timed "WaitTime" states, objects playing by themselves, and an
// "ActiveDrag" object carried by the pointer and dropped on its target.
#include <algorithm>
#include <cstdlib>

#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "dialogs/globals.h"
#include "game/globals.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/task_list.h"
#include "services/media/layered_movie.h"
#include "services/media/theora_object.h"

namespace {

bool IsLastState(const CWorldObject& object) {
    const THidingObjectDesc* desc = object.GetDescriptor();
    return desc == nullptr || object.stateIndex + 1 >= static_cast<int>(desc->states.size());
}

// Where a dropped object goes: far beyond every screen.
constexpr float kOutOfSight = 100000.0f;

bool InventoryHoldsOrNone(const std::string& item) {
    if (item.empty()) {
        return true;
    }
    const CInventoryItemStore* store = CurrentItemStore();
    return store != nullptr && store->FindInventoryItem(item, CInventoryItemStore::kMainList) != nullptr;
}

bool ConversationShown() {
    const CBaseGui* dialog = g_guiManager.FindGui(kHiddenObjectLayer, "dialog_dialogs_obj");
    return dialog != nullptr && dialog->visible;
}

}  // namespace

void CFindObject::AdvanceObjectState(CWorldObject* object) {
    ApplyStateEffects(object);
    object->AdvanceState(false);
}

void CFindObject::ApplyStateEffects(CWorldObject* object) {
    const TStateHidingObjDesc* state = object != nullptr ? object->GetCurrentState() : nullptr;
    if (state == nullptr) {
        return;
    }
    if (!state->inventory_add_obj.empty() && (m_owner == nullptr || !m_owner->sub_game)) {
        OfferItem(state->inventory_add_obj);
    }
    // The object's own index: one run past its last state gave that state's records and gifts
    // when it left it, and gives nothing more on later clicks.
    AddNotepadEntries(object->GetDescriptor(), object->stateIndex);
    if (state->teleport_to_game >= 0) {
        m_pendingSubGame = state->teleport_to_game;
        m_fastTeleport = state->fast_teleport;
    }
    ReportStateTask(*state);
}

bool CFindObject::LeadsIntoFinishedGame(const TStateHidingObjDesc* state) {
    return state != nullptr && state->teleport_to_game >= 0 && IsFinishedGame(state->teleport_to_game);
}

bool CFindObject::LeadsIntoFinishedGame(const TStateHidingObjDesc* state, const TGame& room) {
    return state != nullptr && state->teleport_to_game >= 0 && IsFinishedGame(state->teleport_to_game, &room);
}

// "ButtonTask" drops the done sub-action at once; the profile keeps it for later loads.
void CFindObject::ReportStateTask(const TStateHidingObjDesc& state) {
    if (!state.task.empty() && !state.sub_task.empty()) {
        CompleteTaskAction(state.task, state.sub_task, true);
    }
}

// The pick-up window shows the item; a screen without the window gives it at once.
void CFindObject::OfferItem(const std::string& type) {
    const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDescByType(type.c_str());
    if (desc == nullptr) {
        return;
    }
    if (g_guiManager.FindGui(kHiddenObjectLayer, "Get_Object") != nullptr) {
        ShowObjectDialog(desc, nullptr);
    } else {
        GiveObjectToInventory(type, nullptr, nullptr, false, false);
    }
}

void CFindObject::UpdateWaitTimeObjects(float dt) {
    bool waiting = false;
    for (CWorldObject* object : ObjectsOfThisGame()) {
        if (object->GetStateMode() == kModeWaitTime) {
            waiting = true;
            // Forwarding stops at the last state: a last state that waits stays.
            if (g_forcingWaitStates && IsLastState(*object)) {
                continue;
            }
            static_cast<void>(UpdateWaitTime(object, object->GetModeParam(1), object->GetModeParam(2), dt));
        }
    }
    if (waiting) {
        m_translateArrowOn = false;
    }
    PlayAutoPlayObjects();
}

// Objects whose state plays by itself: movies and clips run, any other mode acts as if clicked
// once the item it needs is held; the last such object acts.
void CFindObject::PlayAutoPlayObjects() {
    CWorldObject* actor = nullptr;
    for (CWorldObject* object : ObjectsOfThisGame()) {
        const TStateHidingObjDesc* state = object->GetCurrentState();
        if (state == nullptr || !state->auto_play) {
            continue;
        }
        if (state->mode_number == kModeMoviePlay) {
            object->PlayStateMovie();
        } else if (state->mode_number == kModeAviPlay) {
            object->StartStateVideo(std::atoi(state->mode_param2.c_str()) != 0);
        } else if (InventoryHoldsOrNone(state->inventory_cast_obj) && !ConversationShown()) {
            actor = object;
        }
    }
    if (actor != nullptr) {
        static_cast<void>(RunModeAction(actor, true));
    }
}

bool CFindObject::UpdateWaitTime(CWorldObject* object, const std::string& timeText,
                                 const std::string& dialogText, float dt) {
    TStateHidingObjDesc* state = object != nullptr ? object->GetCurrentState() : nullptr;
    if (state == nullptr) {
        return false;
    }
    if (state->wait_timer_restart) {
        state->wait_timer = state->wait_timer_start;
    }
    state->wait_timer_restart = false;
    state->wait_timer = std::min(state->wait_timer, static_cast<float>(std::atof(timeText.c_str()))) - dt;
    if (PreviousTransitionEnded(*object)) {
        state->wait_timer = -1.0f;
    }
    if (state->wait_timer >= 0.0f) {
        return false;
    }
    AdvanceOnDone(state, object);
    static_cast<void>(ShowObjectDescription(dialogText));
    return true;
}

// The state before the waiting one ended with a clip or a movie that has finished.
bool CFindObject::PreviousTransitionEnded(const CWorldObject& object) {
    const TStateHidingObjDesc* previous = object.GetPreviousState();
    if (previous == nullptr) {
        return false;
    }
    if (!previous->translate_avi.empty()) {
        return object.transitionVideo == nullptr || !object.transitionVideo->IsPlaying();
    }
    return !previous->translate_movie.empty() &&
           (object.transitionMovie == nullptr || object.transitionMovie->IsFinished());
}

void CFindObject::AdvanceOnDone(TStateHidingObjDesc* state, CWorldObject* object) {
    state->wait_timer_restart = true;
    ApplyStateEffects(object);
    const THidingObjectDesc* desc = object->GetDescriptor();
    const bool iteratesItself = desc != nullptr && std::ranges::any_of(state->iterated_objects, [desc](const TActivateObj& entry) {
                                    return entry.type == desc->type;
                                });
    if (!iteratesItself) {
        object->AdvanceState(false);
    }
}

// The drop lets the object go whatever it meets: one whose state names a type no object has
// would otherwise stay on the pointer for good.
void CFindObject::DropDraggedObject() {
    CWorldObject* carried = m_dragObject;
    const TStateHidingObjDesc* state = carried != nullptr ? carried->GetCurrentState() : nullptr;
    m_dragDropped = true;
    m_releaseDrag = true;
    std::vector<CWorldObject*> targets;
    if (state == nullptr || !g_worldObjectManager.FindObjectsByType(state->mode_param, targets, nullptr)) {
        return;
    }
    const hgeVector corner = MousePosition() - m_dragGrab;
    hgeSprite* sprite = carried->GetStateSprite(false);
    if (state->second_state_sprite != nullptr) {
        sprite = state->second_state_sprite;
    }
    for (CWorldObject* target : targets) {
        if (ShowWrongTargetText(*state, *target)) {
            return;
        }
        const TStateHidingObjDesc* targetState = target->GetCurrentState();
        if (sprite != nullptr && targetState != nullptr && SpriteOverlapsObject(sprite, corner, *target, *targetState)) {
            LandDraggedObject(carried, target, corner);
            return;
        }
    }
}

// The carried state's text for a target of that type in that state; false when it has none.
bool CFindObject::ShowWrongTargetText(const TStateHidingObjDesc& carried, const CWorldObject& target) {
    const THidingObjectDesc* desc = target.GetDescriptor();
    if (desc == nullptr) {
        return false;
    }
    const auto entry = std::ranges::find_if(carried.user_data_array, [&](const TUniVec& record) {
        return record.string_value == desc->type && record.int_value == target.stateIndex;
    });
    if (entry == carried.user_data_array.end()) {
        return false;
    }
    static_cast<void>(ShowObjectDescription(entry->string_value2));
    return true;
}

void CFindObject::LandDraggedObject(CWorldObject* carried, CWorldObject* target, const hgeVector& corner) {
    // The tutorial's step that waits for this object to be dragged home reads it.
    if (const THidingObjectDesc* desc = carried->GetDescriptor()) {
        g_hintCombineDragObject = desc->type;
    }
    ApplyStateEffects(target);
    ApplyStateEffects(carried);
    target->AdvanceState(false);
    target->SetEnabled(true);
    carried->SetPosition(kOutOfSight, kOutOfSight);
    carried->SetPosition(corner.x, corner.y);
    carried->AdvanceState(false);
}

bool CFindObject::HasCursorHint(CWorldObject* object) {
    const TStateHidingObjDesc* state = object != nullptr ? object->GetCurrentState() : nullptr;
    return state != nullptr && state->arrow_state;
}
