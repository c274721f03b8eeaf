// The controller's per-frame rules around play: the notebook's sparkle, the inventory under a
// tutorial card, the fade of a map closed with cancel, the laboratory button, and the
// tutorial's signal of the first hidden-object accept.
#include "data/records/game_desc.h"
#include "dialogs/global_map_hiding_dialog.h"
#include "dialogs/globals.h"
#include "gui/base_gui.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/hud/hud_controls.h"
#include "hidden_object/hud/inventory_panel.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/media/particle_manager.h"

namespace {

// The tutorial's step the sub-location's record keeps once the first accept was shown.
constexpr int kFirstAcceptStep = 1;

bool ShownOnHud(const char* name) {
    const CBaseGui* control = HudControl(name);
    return control != nullptr && control->visible;
}

}  // namespace

// The sparkle waits while a conversation holds the screen.
void CHidingObjectsGame::UpdateNotebookEmitter(float dt) {
    if (!ShownOnHud("dialog_dialogs") && !ShownOnHud("dialog_dialogs_obj")) {
        g_particleManager.Update(dt, m_notebookEmitter);
    }
}

// The card is modal, so the HUD under it stands still; the item it introduces still arrives
// in the strip.
void CHidingObjectsGame::UpdateStripUnderTutorialCard(float dt) {
    if (ShownOnHud("tutorial_hint_splash") && g_inventoryPanel.control != nullptr) {
        g_inventoryPanel.control->Update(dt);
    }
}

// The map draws no black of its own when it closes with cancel: the screen's fader shows its
// fade, and clears again once the map has gone.
void CHidingObjectsGame::FollowMapFade() {
    const auto* map = dynamic_cast<const CGlobalMapHidingDialog*>(HudControl("global_map_dialog"));
    const bool fading =
        map != nullptr && map->visible && map->closed_with_cancel && map->CBlackBlender::GetState() != CBlackBlender::kIdle;
    if (fading) {
        m_fader.SetAlpha(map->CBlackBlender::GetAlpha());
    } else if (m_followingMapFade && m_fader.GetState() == CBlackBlender::kIdle) {
        m_fader.Start(true, true, true);
    }
    m_followingMapFade = fading;
}

// The laboratory waits while a tutorial bubble speaks and stays shut for a game that forbids it.
void CHidingObjectsGame::KeepLaboratoryButton() {
    if (CBaseGui* button = HudChild("ButtonMap")) {
        const bool forbidden = g_currentGameRecord != nullptr && g_currentGameRecord->disable_lab;
        button->SetEnabled(!ShownOnHud("hint_splash") && !forbidden);
    }
}

// Once per player: the tutorial learns that a sub-location's first hidden object was accepted
// when the sub-location's record has reached the tutorial's first step.
void CHidingObjectsGame::RaiseFirstHiddenAccept() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    const TLocationState* state =
        profile != nullptr ? profile->progress.FindLocationState(g_currentSubLocationNumber) : nullptr;
    if (state == nullptr || state->gameValue != kFirstAcceptStep || profile->progress.progressFlagD != 0) {
        return;
    }
    profile->progress.progressFlagD = 1;
    g_hintFirstHiddenAccept = true;
}
