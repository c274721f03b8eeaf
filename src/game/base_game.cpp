/*
 * Runs what games share over their lifetime: setup, clocks, queued prompts and parameter lookup.
 * Init reads its numbers and rule texts through GetGameParam, so m_gameParams has to be filled
 * before it runs. Update then advances the clocks and feeds prompts to ShowPrompt one at a time,
 * while UpdateEffects separately moves the flights, hint emitters and arrow animation that Init
 * created. The HUD pointers Init looks up may stay null, and code using them has to test for that.
 */
#include "game/base_game.h"

#include <cstdlib>

#include "data/records/game_desc.h"
#include "game/controller_hooks.h"
#include "game/progress_use.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "scenes/profile_manager.h"
#include "services/cursor_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/particle_manager.h"

namespace {

constexpr int kMatch3GameType = 14;
constexpr int kReverseXoGameType = 43;

void HideControl(const char* name) {
    if (CBaseGui* control = g_guiManager.FindGui(kHiddenObjectLayer, name)) {
        control->SetVisible(false);
        control->SetEnabled(false);
    }
}

}  // namespace

CBaseGame::~CBaseGame() {
    ReleaseEffects();
    g_animationManager.Release(m_translateArrowAnim, false);
    g_controllerHooks.receivedObjectShown();
    StopBackSounds();
}

void CBaseGame::ReleaseEffects() {
    for (int& emitter : m_hintEmitters) {
        g_particleManager.ReleaseEmitter(emitter);
    }
}

bool CBaseGame::Init() {
    // A second Init (the controller re-initialising the game) gets fresh hint emitters; the
    // ones of the first run are given back, not lost.
    ReleaseEffects();
    m_hintEmitters[0] = g_particleManager.CreateEmitter("Get_Hint", nullptr, nullptr);
    // Unlike the emitters, the arrow animation is created once and kept: a second Init finds a
    // handle other than -1 and only starts it again.
    if (m_translateArrowAnim == -1) {
        m_translateArrowAnim = g_animationManager.Create("translate_arrow");
    }
    g_animationManager.Start(m_translateArrowAnim, true, false, false);
    m_hintEmitters[1] = g_particleManager.CreateEmitter("Get_Hint", nullptr, nullptr);
    // A missing parameter reads as an empty string, which atoi turns into 0, so without
    // "find_count" the member's initial 100 becomes 0.
    m_findCount = std::atoi(GetGameParam("find_count").c_str());
    m_money = std::atoi(GetGameParam("money").c_str());
    ParsePrompts(GetGameParam("promts"));
    ParseAchievements(GetGameParam("achievements"));
    m_rightMenu = g_guiManager.FindGui(kHiddenObjectLayer, "right_menu");
    if (m_rightMenu != nullptr) {
        m_remainingCounter = m_rightMenu->FindChild("remaining_obj");
        m_listBox = dynamic_cast<CBaseListBox*>(m_rightMenu->FindChild("list_game"));
    }
    HideControl("left_rotate_btn");
    HideControl("right_rotate_btn");
    return true;
}

void CBaseGame::Update(float dt) {
    if (g_profileManager.GetCurrentProfile() != nullptr) {
        m_elapsed += dt;
        m_playTime += dt;
        AddProfilePlayTime(dt);
    }
    if (m_owner != nullptr) {
        for (TSoundDesc& sound : m_owner->SoundsBack.sounds) {
            sound.fade_in = true;
        }
    }
    // At most one prompt leaves the queue per frame, and none while a modal dialog is open. The
    // token is copied before the erase, since a reference to the front element would dangle.
    if (g_modalDialogs.empty() && !m_promptQueue.empty()) {
        const std::string token = m_promptQueue.front();
        m_promptQueue.erase(m_promptQueue.begin());
        ShowPrompt(token);
    }
    if (m_remainingCounter != nullptr) {
        m_remainingCounter->SetVisible(m_findVariant == 3 || m_findVariant == 4);
    }
    if (m_owner != nullptr) {
        const int cursor = CCursorManager::FindCursorKind(m_owner->game_cursor.c_str());
        if (cursor != -1) {
            g_cursorManager.SetCursorKind(cursor);
        }
    }
}

void CBaseGame::UpdateEffects(float dt) {
    UpdateFlyingObjects(dt);
    for (const int emitter : m_hintEmitters) {
        g_particleManager.Update(dt, emitter);
    }
    g_animationManager.Update(m_translateArrowAnim, dt);
}

int CBaseGame::GetRemainingTime() {
    // A positive m_timeLimit takes precedence over m_timeLimitSeconds. Both sides are cut to whole
    // seconds: a limit of 60 with 12.9 elapsed leaves 60 - 12 = 48, and an overrun gives 0.
    const int limit = m_timeLimit > 0.0f ? static_cast<int>(m_timeLimit) : m_timeLimitSeconds;
    const int remaining = limit - static_cast<int>(m_elapsed);
    return remaining < 0 ? 0 : remaining;
}

int CBaseGame::GetSpecialGameKind() const {
    if (m_owner == nullptr) {
        return 0;
    }
    if (m_owner->game_type == kMatch3GameType) {
        return 1;
    }
    return m_owner->game_type == kReverseXoGameType ? 2 : 0;
}

std::string CBaseGame::GetGameParam(const char* key) const {
    if (key == nullptr) {
        return {};
    }
    for (const std::string& entry : m_gameParams) {
        // The key may stand anywhere in the entry. For "find_count:12" it is found at 0 and the
        // colon at 10, giving "12". The first entry that contains the key ends the search, even
        // when no colon follows.
        const size_t at = entry.find(key);
        if (at == std::string::npos) {
            continue;
        }
        const size_t colon = entry.find(':', at);
        return colon == std::string::npos ? std::string() : entry.substr(colon + 1);
    }
    return {};
}

CWorldObject* CBaseGame::FindGlobalObjectEntry(const hgeVector& point) {
    return g_worldObjectManager.PickObjectAt(point, this);
}
