// The click handlers of the hidden-object screen's buttons and the dialogs they open. Each
// control is found by name on GUI layer 2 or among the children of "right_menu"; a control a
// GUI file leaves out is passed over.
#include "core/event_dispatcher.h"
#include "dialogs/globals.h"
#include "gui/dialog.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "hidden_object/hud/inventory_panel.h"
#include "scenes/scene_gui.h"
#include "scenes/scene_manager.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"

namespace {

CXDialog* HudDialog(const char* name) {
    return dynamic_cast<CXDialog*>(HudControl(name));
}

void ShowDialog(const char* name) {
    if (CXDialog* dialog = HudDialog(name)) {
        dialog->Show();
    }
}

void CloseDialog(const char* name) {
    if (CXDialog* dialog = HudDialog(name)) {
        dialog->Close(1);
    }
}

// A control of layer 2, else a child of "right_menu".
CBaseGui* HudButton(const char* name) {
    CBaseGui* control = HudControl(name);
    return control != nullptr ? control : HudChild(name);
}

// A control inside a dialog of layer 2.
CBaseGui* DialogButton(const char* dialog, const char* name) {
    CBaseGui* owner = HudControl(dialog);
    return owner != nullptr ? owner->FindChild(name) : nullptr;
}

void OnPauseButton(void*, void*) {
    g_findInputBlocked = true;
}

void OnMapButton(void*, void*) {
    ShowDialog("laboratory_dialog");
}

void OnMenuButton(void*, void* owner) {
    Controller(owner).OpenMenu();
}

void OnNotepadButton(void*, void* owner) {
    CHidingObjectsGame& game = Controller(owner);
    g_particleManager.Stop(game.m_notebookEmitter, false);
    if (CXDialog* notepad = HudDialog("notepad_dialog")) {
        notepad->Show();
        g_hintNotebookOpened = true;
    }
}

void OnGlobalObjectButton(void*, void*) {
    ShowDialog("glob_obj_dlg");
}

void OnShopButton(void*, void*) {
    ShowDialog("shop_dialog");
}

void OnShopClosed(void*, void* owner) {
    g_transitionMode = kTransitionMainMenu;
    Controller(owner).m_fader.Start(false, false, false);
}

// The game the player plays: the first live child game, as a board in the mini window is
// not the current game (the scene under it is); without one, the current game. Mended for the
// turn buttons and the new deal, which went to the current game: a board in a window could
// not be turned or dealt anew, the scene under it having no board.
CBaseGame* PlayingGame() {
    if (g_currentGameRecord != nullptr) {
        for (const auto& [number, child] : g_currentGameRecord->childGames) {
            if (child != nullptr && child->liveGame != nullptr) {
                return child->liveGame;
            }
        }
    }
    return g_currentGame;
}

void RotateField(bool left) {
    if (CBaseGame* game = PlayingGame()) {
        game->RotateField(left);
    }
}

void OnLeftRotate(void*, void*) {
    RotateField(true);
}

void OnRightRotate(void*, void*) {
    RotateField(false);
}

void OnTemplateButton(void*, void*) {
    if (CBaseGame* game = PlayingGame()) {
        game->CheckSolution();
    }
}

void OnResetButton(void*, void* owner) {
    Controller(owner).ResetPlayingChildGame();
}

void OnRestartSplash(void*, void*) {
    if (CBaseGame* game = PlayingGame()) {
        game->OnRestartSplash();
    }
}

void OnInventoryButton2(void* sender, void*) {
    ToggleInventoryPanel(static_cast<CBaseGui*>(sender));
}

void OnInventoryButton(void*, void* owner) {
    Controller(owner).ShowInventoryTab();
}

void OnSearchListButton(void*, void* owner) {
    Controller(owner).ShowSearchListTab();
}

void OnCloseMiniWindow(void*, void* owner) {
    Controller(owner).RequestWindowClose();
}

void OnSkipMiniWindow(void*, void* owner) {
    Controller(owner).SkipSubGame();
}

void OnSettingsButton(void*, void*) {
    CloseDialog("menu_dialog");
    ShowDialog("setting_dialog");
}

void OnResumeButton(void*, void* owner) {
    Controller(owner).ResumeFromMenu();
}

void OnExitButton(void*, void*) {
    CloseDialog("menu_dialog");
    CXDialog* exit = HudDialog("exit_dialog");
    if (exit != nullptr && !exit->enable) {
        exit->Show();
    }
}

void OnBackToMenuButton(void*, void* owner) {
    Controller(owner).OnBackToMenu();
}

void OnGameMapButton(void*, void* owner) {
    Controller(owner).FillMapDialog();
}

void OnHelpButton(void*, void*) {
    ShowDialog("help_global");
}

// "ButtonSkip" of a mini-game played as the location's game, and the level end's replay.
void OnSkipButton(void*, void* owner) {
    Controller(owner).SkipGame();
}

void OnReplayButton(void*, void* owner) {
    Controller(owner).ReplayGame();
}

struct ButtonHandler {
    const char* control;
    CEventDispatcher::Handler handler;
};

// The click (event 0) handlers.
constexpr ButtonHandler kButtonHandlers[] = {
    {"ButtonPause", OnPauseButton},
    {"ButtonMap", OnMapButton},
    {"ButtonMenu", OnMenuButton},
    {"NotepadBtn", OnNotepadButton},
    {"global_obj_btn", OnGlobalObjectButton},
    {"shop_btn", OnShopButton},
    {"left_rotate_btn", OnLeftRotate},
    {"right_rotate_btn", OnRightRotate},
    {"template_btn", OnTemplateButton},
    {"reset_btn", OnResetButton},
    {"InventoryBtn2", OnInventoryButton2},
    {"InventoryBtn", OnInventoryButton},
    {"SearchListBtn", OnSearchListButton},
    {"CloseMiniWindowBtn", OnCloseMiniWindow},
    {"SkipMiniWindowBtn", OnSkipMiniWindow},
    {"ButtonHelp", OnHelpButton},
    {"ButtonGameMap", OnGameMapButton},
    {"ButtonSkip", OnSkipButton},
};

// Handlers of the buttons inside dialogs, by dialog.
struct DialogButtonHandler {
    const char* dialog;
    const char* control;
    CEventDispatcher::Handler handler;
};

constexpr DialogButtonHandler kDialogButtonHandlers[] = {
    {"menu_dialog", "button_menu", OnBackToMenuButton},
    {"global_map_dialog_locations", "button_menu", OnBackToMenuButton},
    {"menu_dialog", "button_settings", OnSettingsButton},
    {"menu_dialog", "button_resume", OnResumeButton},
    {"menu_dialog", "button_exit", OnExitButton},
    {"exit_splash", "button_replay", OnReplayButton},
};

}  // namespace

void CHidingObjectsGame::SubscribeHudHandlers() {
    for (const ButtonHandler& entry : kButtonHandlers) {
        SubscribeControl(HudButton(entry.control), kGuiClick, entry.handler, this);
    }
    for (const DialogButtonHandler& entry : kDialogButtonHandlers) {
        SubscribeControl(DialogButton(entry.dialog, entry.control), kGuiClick, entry.handler, this);
    }
    const LayerHandler dialogs[] = {
        {"shop_dialog", kGuiDialogCancel, OnShopClosed},
        {"restart_splash", kGuiDialogCancel, OnRestartSplash},
    };
    SubscribeLayerHandlers(kHiddenObjectLayer, dialogs, this);
}

// A press on a map entry closes the map as a cancel, which opens this menu. Resume brings the
// map back while no place has been entered since, even with a game behind it: that game may be
// waiting on the map's OK (the next sub-location's games show the map before their play), and
// nothing else would bring the map, so the player would stay in a scene that never starts.
// Plain closing of the menu would be enough after every other way into it; bringing the map
// back after a cancel is our own addition to the pause menu's Resume.
void CHidingObjectsGame::ResumeFromMenu() {
    CloseDialog("menu_dialog");
    if (g_currentGame == nullptr || m_mapCancelled) {
        RunMapStage();
    }
}

void CHidingObjectsGame::OpenMenu() {
    if (CXDialog* menu = HudDialog("menu_dialog")) {
        menu->Show();
        return;
    }
    PlayHudSound("menu_btn_press");
    g_sceneManager.SetScene(kMainMenuScene, false);
}

void CHidingObjectsGame::OnBackToMenu() {
    CloseDialog("menu_dialog");
    if (CXDialog* locations = HudDialog("global_map_dialog_locations"); locations != nullptr && locations->visible) {
        locations->Close(1);
    }
    g_soundManager.defaultMusicActive = true;
    g_transitionMode = kTransitionMainMenu;
    m_fader.Start(false, false, false);
    g_screenFadeAlpha = 255.0f;
}

void CHidingObjectsGame::ShowLaboratory() {
    ShowDialog("laboratory_dialog");
}
