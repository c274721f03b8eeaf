// The controller's per-frame rules around play: the notebook's sparkle, the inventory under a
// tutorial card, the object and task panels under a modal dialog, the thread label, the fade
// of a map closed with cancel, the laboratory button, and the tutorial's signal of the first
// hidden-object accept.
#include "data/records/game_desc.h"
#include "dialogs/dialogs_dialog.h"
#include "dialogs/global_map_hiding_dialog.h"
#include "dialogs/globals.h"
#include "gui/base_gui.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/text.h"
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
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr const wchar_t* kThreadState = L"Multi Thread InActive";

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

// The object and task panels are modeless: under a modal dialog the GUI layer stands still,
// and a panel sliding in or out would stop half-way, so the controller moves them on. Not
// otherwise: the layer moves them then, and a conversation moves them itself; a second
// update in one frame would slide them at double speed.
void CHidingObjectsGame::UpdateModelessPanels(float dt) {
    if (g_modalDialogs.empty() || dynamic_cast<const CDialogsDialog*>(g_modalDialogs.back()) != nullptr) {
        return;
    }
    for (const char* name : {"hint_obj_dialog", "task_dialog"}) {
        if (CBaseGui* panel = HudControl(name); panel != nullptr && panel->visible) {
            panel->Update(dt);
        }
    }
}

// A GUI file may carry a label for the loader's threading; the location loads on one thread
// of its own while play waits, so play runs single-threaded.
void CHidingObjectsGame::ShowThreadState() {
    if (auto* label = dynamic_cast<CText*>(HudControl("thread_action"))) {
        label->SetColor(kWhite);
        // Written again only when changed: a new text restarts the label's typewriter.
        if (label->text != kThreadState) {
            label->SetText(kThreadState);
        }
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
