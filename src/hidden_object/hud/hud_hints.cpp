// The hint button of the HUD: it asks the game in front of the player (a child game in the
// sub-game window, else the scene's game) for a hint; a hint given spends the charge, which
// the frame of play then recharges.
#include <algorithm>
#include <vector>

#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "dialogs/globals.h"
#include "dialogs/hint_object_dialog.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/game_frame.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "scenes/scene_gui.h"
#include "services/media/particle_manager.h"

namespace {

constexpr int kHintChildGameType = 19;
constexpr float kWindowHintArrowAngle = 3.14f;

// Asks the child game in the window; one on its play frame with a hint dialog shows that
// instead. True when a hint was given.
bool AskChildGame(CBaseGame& child) {
    const TGame* record = child.m_owner;
    const bool onPlay = IsGameOnPlayFrame(&child);
    if (onPlay && (record == nullptr || record->game_type != kHintChildGameType)) {
        auto* dialog = dynamic_cast<CHintObjectDialog*>(
            g_guiManager.FindGui(kHiddenObjectLayer, "hint_obj_dialog"));
        if (record != nullptr && !record->hint_dialog.empty() && dialog != nullptr &&
            dialog->LoadDesc(record->hint_dialog.c_str())) {
            dialog->Show();
        }
        return false;
    }
    if (child.ShowHint()) {
        return true;
    }
    // The arrow at the window stands in for the hint: no task is opened for it.
    if (!onPlay) {
        child.SetHintTarget(g_gameParams.hint_arrow_in_window_pos, kWindowHintArrowAngle);
        g_hintTaskPointed = false;
    }
    return false;
}

}  // namespace

// The children are those of the current game's map of child games, in its order: a window
// opened through an opener another game of the location names is there too.
CBaseGame* FirstLiveChildGame() {
    const std::vector<CBaseGame*> children = LiveChildGames();
    return children.empty() ? nullptr : children.front();
}

bool HasChildOnPlayFrame() {
    return std::ranges::any_of(LiveChildGames(), [](CBaseGame* child) { return IsGameOnPlayFrame(child); });
}

void CHidingObjectsGame::OnHintButton(CBaseGui*, CHidingObjectsGame* owner) {
    if (owner == nullptr) {
        return;
    }
    g_hintTaskPointed = false;
    g_particleManager.Stop(owner->m_hintReadyEmitter, false);
    g_particleManager.Start(owner->m_hintNotReadyEmitter);
    g_hintHintClicked = true;
    bool given = false;
    if (CBaseGame* child = FirstLiveChildGame()) {
        given = AskChildGame(*child);
    } else if (g_currentGame != nullptr) {
        given = g_currentGame->ShowHint();
    }
    if (given) {
        // The charge is spent only by a hint that was shown (or the task it points to).
        owner->StartHintChargeMovies();
    } else if (owner->m_hintButton != nullptr) {
        owner->m_hintButton->SetVisible(true);
        if (g_hintTaskPointed) {
            OnTaskButton(nullptr, owner);
            g_hintTaskPointed = false;
        }
    }
    if (owner->m_hintButton != nullptr) {
        owner->m_hintButton->SetEnabled(!given);
    }
    PlayHudSound("get_hint");
}

void CHidingObjectsGame::SubscribeHintButtons() {
    CBaseGui* task = g_rightMenu != nullptr ? g_rightMenu->FindChild("ButtonTask") : nullptr;
    SubscribeControl(m_hintButton, kGuiClick,
                     [](void* sender, void* owner) {
                         OnHintButton(static_cast<CBaseGui*>(sender), &Controller(owner));
                     },
                     this);
    SubscribeControl(task, kGuiClick,
                     [](void* sender, void* owner) {
                         OnTaskButton(static_cast<CBaseGui*>(sender), &Controller(owner));
                     },
                     this);
}

// The recharge is asked for whenever the button is not ready: also after the movies have
// ended while the charge still runs, or the tutorial's step would wait for a button that stays
// disabled until the charge is full. A charged button asks nothing, so the ready emitter is not
// started again on every frame the step waits.
void CHidingObjectsGame::StopHintRechargeMovies() {
    const bool playing = m_hintChargeMovie.IsPlaying();
    if (playing) {
        for (CTheoraObject* movie : {&m_hintChargeMovie, &g_hoVideo, &m_hintChargeMovie2}) {
            // Without its fade, so the button shows at once.
            movie->Stop(false);
            movie->StopNow(false);
        }
    }
    if (playing || !IsHintCharged()) {
        g_hintRechargeRequested = true;
    }
}
