/*
 * Runs a hidden-object scene as a matching game: each frame looks up the object under the pointer,
 * turns button presses into a first and a second pick, and hands two different picks to Judge.
 * Both picks are raw pointers to objects registered with the manager, so Update drops the
 * unregistered ones before it touches them. Completion is not a count of pairs taken: it is read
 * afresh each frame from the objects left.
 */
#include "minigames/scene_games/find_pair_mini_game.h"

#include <algorithm>

#include "core/globals.h"
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/scene_world_objects.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "scenes/location_state.h"
#include "scenes/score_keeper.h"

namespace {

constexpr int kPairScore = 50;
constexpr float kHighlightGlow = 128.0f;

bool IsDecor(const CWorldObject* object) {
    const THidingObjectDesc* desc = object->GetDescriptor();
    return desc != nullptr && desc->decor;
}

}  // namespace

bool CFindPairMiniGame::Init() {
    static_cast<void>(CFindObject::Init());
    HideSearchList();
    return true;
}

void CFindPairMiniGame::HideSearchList() {
    if (CBaseGui* list = m_rightMenu != nullptr ? m_rightMenu->FindChild("list_game") : nullptr) {
        list->SetVisible(false);
    }
}

void CFindPairMiniGame::SetHighlight(CWorldObject* object, bool on) {
    if (object != nullptr) {
        object->glowAlpha = on ? kHighlightGlow : 0.0f;
    }
}

void CFindPairMiniGame::Update(float dt) {
    // CBaseGame's step is called directly, so no Update that CFindObject may have runs for this
    // game.
    CBaseGame::Update(dt);
    const hgeVector mouse = MousePosition();
    const bool left = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // An object that left play since (taken, or its scene unloaded) is no pick any more.
    for (CWorldObject** kept : {&m_hovered, &m_firstPick}) {
        if (!g_worldObjectManager.IsRegisteredObject(*kept)) {
            *kept = nullptr;
        }
        SetHighlight(*kept, false);
    }
    m_hovered = g_worldObjectManager.PickObjectAt(mouse, this);
    if (m_hovered != nullptr && IsDecor(m_hovered)) {
        m_hovered = nullptr;
    }
    SetHighlight(m_hovered, true);
    // Only the frame in which the button goes down counts, so holding it cannot pick twice. Empty
    // ground or decor drops the first pick; a second click on the same object keeps it.
    if (left && !m_previousLeft) {
        if (m_hovered == nullptr) {
            m_firstPick = nullptr;
        } else if (m_firstPick == nullptr) {
            m_firstPick = m_hovered;
        } else if (m_hovered != m_firstPick) {
            Judge(m_hovered);
        }
    }
    HideSearchList();
    SetHighlight(m_firstPick, true);
    m_completed = IsCompleted();
    m_previousLeft = left;
}

void CFindPairMiniGame::Judge(CWorldObject* second) {
    SetHighlight(m_firstPick, false);
    SetHighlight(second, false);
    if (m_firstPick->hide_mutex_secret == second->hide_mutex_secret) {
        g_worldObjectManager.RemoveObject(m_firstPick, false);
        g_worldObjectManager.RemoveObject(second, false);
        m_score += kPairScore;
        g_scoreKeeper.AddPoints(kPairScore, false);
    }
    // Cleared after a mismatch too, so the next click starts a new pair. After a match the
    // pointers must go, or Update would light an object that has just been removed.
    m_firstPick = nullptr;
    m_hovered = nullptr;
}

bool CFindPairMiniGame::IsCompleted() {
    // Only this game's fields: objects of other games (the room under the mini window, the
    // location's global objects) are no pairs to take, and counted they would keep the game
    // from ever ending.
    const std::vector<CWorldObject*> objects = ObjectsOfThisGame();
    // Vacuously true for an empty list. An object without a descriptor does not hold up the end,
    // though IsDecor lets it be picked.
    return std::ranges::all_of(objects, [](const CWorldObject* object) {
        const THidingObjectDesc* desc = object->GetDescriptor();
        return desc == nullptr || desc->decor;
    });
}

bool CFindPairMiniGame::StoreState(TLocationState* record) {
    if (!CFindObject::StoreState(record)) {
        return false;
    }
    record->stateText1.clear();
    return true;
}

bool CFindPairMiniGame::Activate(TLocationState* record, bool /*flag*/) {
    THOScene scene;
    // Every check comes before the first object is created, so a failed resume leaves the game
    // without half a scene.
    if (record == nullptr || record->stateText3.empty() || !ReadStoredScene(record->stateText3, &scene)) {
        return false;
    }
    CreateWorldObjects(scene, this);
    return true;
}
