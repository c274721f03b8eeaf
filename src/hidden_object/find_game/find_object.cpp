/*
 * Answers questions about a running find game: whether it is over, how far it has come, which
 * objects belong together and whether a click is allowed. The object lookups keep no list of their
 * own. They gather pointers anew from the fields of g_worldObjectManager, either from every field
 * or only from those this game owns, and filter them by type, state or mutex number. The search
 * list is read from the list box, whose entries carry object descriptors. The destructor undoes
 * the game's ties to the shared managers.
 */
#include "hidden_object/find_game/find_object.h"

#include <algorithm>
#include <cstdio>

#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "dialogs/globals.h"
#include "dialogs/hint_behavior.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/play_hooks.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/particle_manager.h"

CFindObject::CFindObject() {
    m_findVariant = 0;
}

// The emitter maps are walked for their handles only. Their object keys are not followed, so this
// works even if those objects are already gone.
CFindObject::~CFindObject() {
    for (auto* emitters : {&m_openEmitters, &m_findEmitters}) {
        for (auto& [object, handle] : *emitters) {
            g_particleManager.ReleaseEmitter(handle);
        }
    }
    g_animationManager.Release(m_hintArrowAnim, false);
    g_eventDispatcher.RemoveSubscriber(this);
    g_worldObjectManager.UnregisterGame(this);
    // A game left while it held the pointer slowed gives the other screens their speed back.
    if (m_blockTimer > 0.0f && g_hge != nullptr) {
        g_hge->Input_SetMouseSpeed(1.0f);
    }
}

// Outside free play a game whose record has Location set reports false here even when m_completed
// is true. Without an owner record the flag alone decides.
bool CFindObject::IsCompleted() {
    if (m_owner != nullptr && m_owner->Location && !g_freePlay) {
        return false;
    }
    return m_completed;
}

// The same gate applies, so a flag set through SetCompletedFlag can stay hidden from callers.
bool CFindObject::IsJustCompleted() {
    if (m_owner != nullptr && m_owner->Location && !g_freePlay) {
        return false;
    }
    return m_justCompleted;
}

void CFindObject::SetRemainingTime(int seconds) {
    // Time is kept as seconds played, not seconds left: with a limit of 300, setting 120 remaining
    // stores 180.
    m_elapsed = static_cast<float>(m_timeLimitSeconds - seconds);
}

// The finds are derived from what is still listed: a total of 12 with 5 listed gives "(7/12)". Two
// ints of full length need 26 bytes with the end mark, so the buffer holds them.
std::string CFindObject::GetProgressText() {
    char text[32];
    std::snprintf(text, sizeof text, "(%d/%d)", m_findCount - m_listedQuantity, m_findCount);
    return text;
}

void CFindObject::ResetHintHistory() {
    m_hintHistory.clear();
    m_hintHistory2.clear();
}

// The shown item flies from the window (or from the shown object) into the inventory.
void CFindObject::TakeShownObject(const THidingObjectDesc* desc, CWorldObject* object, CBaseGui* dialog,
                                  int /*flag*/) {
    if (desc != nullptr) {
        // The last argument makes the picture of the object's state fly, which needs an object, so
        // it is false when none is given.
        GiveObjectToInventory(desc->type, object, dialog, false, object != nullptr);
    }
}

std::vector<CWorldObject*> CFindObject::RegisteredObjects() {
    std::vector<CWorldObject*> objects;
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        objects.insert(objects.end(), field.objects.begin(), field.objects.end());
    }
    return objects;
}

std::vector<CWorldObject*> CFindObject::ObjectsOfThisGame() const {
    std::vector<CWorldObject*> objects;
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        // Ownership is compared by address, so a field owned by another game, a sub-game included,
        // is left out.
        if (field.owner == this) {
            objects.insert(objects.end(), field.objects.begin(), field.objects.end());
        }
    }
    return objects;
}

// Returns the first other object of this game with an equal combi_mutex, so the link need not be
// mutual. With values 4, 7, 7, 7 the fourth object gets the second, but the second gets the third.
CWorldObject* CFindObject::FindLinkedPartner(CWorldObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    for (CWorldObject* other : ObjectsOfThisGame()) {
        if (other != object && other->combi_mutex == object->combi_mutex) {
            return other;
        }
    }
    return nullptr;
}

bool CFindObject::HasBusyObjects() {
    return std::ranges::any_of(ObjectsOfThisGame(),
                               [](const CWorldObject* object) { return object->IsBusy(); });
}

// Both outputs are written together or not at all, so the caller must set them beforehand to
// recognise that there is no pair.
void CFindObject::FindDragHintPair(CWorldObject** a, CWorldObject** b) {
    if (a == nullptr || b == nullptr) {
        return;
    }
    const std::vector<CWorldObject*> objects = ObjectsOfThisGame();
    const auto hintable = [](const CWorldObject* object) {
        const TStateHidingObjDesc* state = object->GetCurrentState();
        return state != nullptr && !state->no_hint;
    };
    // Only the first hintable dragged object is tried. If its target is missing, no other dragged
    // object is considered.
    const auto dragged = std::ranges::find_if(objects, [&](const CWorldObject* object) {
        return object->GetStateMode() == kModeActiveDrag && hintable(object);
    });
    if (dragged == objects.end()) {
        return;
    }
    // The drop target may stand in any game's field, as the drop itself looks it up.
    const std::string wanted = (*dragged)->GetModeParam(1);
    const std::vector<CWorldObject*> registered = RegisteredObjects();
    const auto target = std::ranges::find_if(registered, [&](const CWorldObject* object) {
        const THidingObjectDesc* desc = object->GetDescriptor();
        return object != *dragged && desc != nullptr && desc->type == wanted && hintable(object);
    });
    if (target != registered.end()) {
        *a = *dragged;
        *b = *target;
    }
}

bool CFindObject::IsTypeInSearchList(const std::string& type) {
    if (m_listBox == nullptr) {
        return false;
    }
    // Disabled entries count as listed here, while AllListedObjectsFound passes over them.
    return std::ranges::any_of(m_listBox->items, [&type](const CListBoxBaseElement& item) {
        const auto* desc = reinterpret_cast<const THidingObjectDesc*>(item.data);
        return desc != nullptr && desc->type == type;
    });
}

bool CFindObject::NoChildGameOpen() const {
    if (g_currentGameRecord == nullptr) {
        return true;
    }
    std::vector<const TGame*> children;
    g_playHooks.liveChildGameRecords(children);
    return children.empty();
}

bool CFindObject::IsObjectPresent(const std::string& name) const {
    std::vector<CWorldObject*> found;
    return g_worldObjectManager.FindObjectsByType(name, found, nullptr) || CountObjectInCurrentGame(name) > 0;
}

// The list is done when no enabled entry holds it up. With onlyPresent, an entry whose object is
// not present does not count: if A is disabled and B is enabled but absent, the result is true
// with onlyPresent and false without it. An entry lacking a descriptor holds the list up only
// without onlyPresent.
bool CFindObject::AllListedObjectsFound(bool onlyPresent) {
    if (m_listBox == nullptr || g_debugFlags.f2) {
        return true;
    }
    // Free play lists what the scene holds to find; a scene without any (the boathouse, all of
    // whose objects are decoration) has nothing to find, which is no list done: counted done,
    // it ended as soon as the player came in and sent him back to the chooser.
    if (g_freePlay && m_findListPlain.empty() && m_findListStarred.empty()) {
        return false;
    }
    return std::ranges::none_of(m_listBox->items, [&](const CListBoxBaseElement& item) {
        const auto* desc = reinterpret_cast<const THidingObjectDesc*>(item.data);
        return item.enabled && (!onlyPresent || (desc != nullptr && IsObjectPresent(desc->type)));
    });
}

// Appends to the list without clearing it, and the result tells only whether this call added
// something. The search covers the fields of all games.
bool CFindObject::CollectObjectsByCombiMutex(std::vector<CWorldObject*>* list, int id) {
    bool any = false;
    for (CWorldObject* object : RegisteredObjects()) {
        if (object->combi_mutex == id) {
            list->push_back(object);
            any = true;
        }
    }
    return any;
}

bool CFindObject::DependsFound(CWorldObject* object) const {
    const TStateHidingObjDesc* state = object != nullptr ? object->GetCurrentState() : nullptr;
    if (state == nullptr) {
        return false;
    }
    // An empty requirement list passes. A name needs only an entry in m_foundCounts; the number
    // stored there is not looked at.
    return std::ranges::all_of(state->dependes_finds,
                               [this](const std::string& name) { return m_foundCounts.contains(name); });
}

bool CFindObject::TutorialAllowsClick(CWorldObject* object) {
    if (object == nullptr) {
        return true;
    }
    const CBaseGui* objectDialog = g_guiManager.FindGui(kHiddenObjectLayer, "Get_Object");
    if (objectDialog != nullptr && objectDialog->visible) {
        return false;
    }
    const THidingObjectDesc* desc = object->GetDescriptor();
    // The awaited tutorial event decides. Events met outside the scene block every object, find
    // and drag steps let through only the named type, and events not listed here leave clicks
    // free.
    switch (g_hintPendingEvent) {
        case ET_TIME:
        case ET_BUTTON_CLICK:
        case ET_OK:
        case ET_COMBINE_INVENTORY_OBJ:
        case ET_GIVE_INVENTORY_OBJECT:
        case ET_CLICK_HINT:
        case ET_NOTEBOOK_OPEN:
        case ET_MAP_OPEN:
            return false;
        case DRAG_COMBI_OBJ:
        case FIND_OBJ:
            return desc != nullptr && desc->type == g_hintPendingParamA;
        case CREATE_COMBI_OBJ:
            return IsInEveryReceiverGroupOf(object, g_hintPendingParamA);
        case ET_TEST_ITERATE_OBJECT_STATE:
            // Clicks wait while the sub-game window is fading: alpha 0 or 255 lets them through,
            // 128 does not.
            return g_subGameWindowAlpha <= 0.0f || g_subGameWindowAlpha >= 255.0f;
        default:
            return true;
    }
}

// True as well when this game has no object of the type. An object has a single combi_mutex, so
// receivers with receiver_mutex 3 and 5 can't both accept it: one with 3 passes the first and
// fails at the second.
bool CFindObject::IsInEveryReceiverGroupOf(CWorldObject* object, const std::string& type) const {
    for (const CWorldObject* receiver : ObjectsOfThisGame()) {
        const THidingObjectDesc* desc = receiver->GetDescriptor();
        if (desc == nullptr || desc->type != type) {
            continue;
        }
        std::vector<CWorldObject*> group;
        if (!CollectObjectsByCombiMutex(&group, receiver->receiver_mutex) ||
            std::ranges::find(group, object) == group.end()) {
            return false;
        }
    }
    return true;
}
