/*
 * Runs the find game's own frame and then decides whether the mini-game is over. Update lets
 * CFindObject advance first, drops its completion flag while objects fly or are busy, and combines
 * that flag with the state of the world objects into m_objectsDone, which IsJustCompleted reports.
 * When the current record is a sub-game, the object states are not asked.
 */
#include "minigames/framework/object_action_game.h"

#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "hidden_object/controller/game_frame.h"
#include "hidden_object/controller/globals.h"

namespace {


void SetControl(const char* name, bool on) {
    if (CBaseGui* control = g_guiManager.FindGui(kHiddenObjectLayer, name)) {
        control->SetVisible(on);
        control->SetEnabled(on);
    }
}

}  // namespace

bool CObjectActionGame::Init() {
    // Without the HUD's search panel the find game's set-up answers false; a game that lists
    // nothing does not need it.
    static_cast<void>(CFindObject::Init());
    return true;
}

void CObjectActionGame::Update(float dt) {
    CFindObject::Update(dt);
    const bool subGame = g_currentGameRecord != nullptr && g_currentGameRecord->sub_game;
    const bool done = subGame || AllObjectsInFinalState();
    if (m_listBox != nullptr && !subGame) {
        m_listBox->SetVisible(false);
    }
    if (CBaseGui* place = m_rightMenu != nullptr ? m_rightMenu->FindChild("place_desc") : nullptr) {
        place->SetVisible(true);
    }
    // This must come before m_objectsDone is worked out, so that Finish waits until the last
    // object has landed and come to rest.
    if (!m_flyingObjects.empty() || HasBusyObjects()) {
        m_justCompleted = false;
    }
    m_objectsDone = done && m_justCompleted;
    SetControl("CloseMiniWindowBtn", true);
    SetControl("SkipMiniWindowBtn", false);
    if (m_justCompleted && m_objectsDone) {
        Finish();
    }
}

void CObjectActionGame::RenderBackground() {
    CFindObject::RenderBackground();
    if (!IsGameOnPlayFrame(this)) {
        g_worldObjectManager.RenderObjects(this, static_cast<int>(g_subGameWindowAlpha));
    }
}

bool CObjectActionGame::IsCompleted() {
    return AllObjectsInFinalState() && CFindObject::IsCompleted();
}

bool CObjectActionGame::AllObjectsInFinalState() {
    for (const CWorldObject* object : ObjectsOfThisGame()) {
        const THidingObjectDesc* desc = object->GetDescriptor();
        // With three states the object is done at index 2. The size is cast before the
        // subtraction, so an object without states compares against -1 and counts as done instead
        // of wrapping to a huge number.
        if (desc != nullptr && object->stateIndex < static_cast<int>(desc->states.size()) - 1) {
            return false;
        }
    }
    return !m_frontEffectOn && !m_overlayEffectOn;
}
