// The main menu's handlers and the actions they start.
#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/profile_settings.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "scenes/authorize_scene.h"
#include "scenes/display_type.h"
#include "scenes/globals.h"
#include "scenes/loading_video.h"
#include "scenes/menu_hooks.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_gui.h"
#include "scenes/scene_manager.h"
#include "services/media/layered_movie.h"
#include "services/media/music.h"
#include "services/media/sound_manager.h"
#include "services/media/sound_play.h"

namespace {

constexpr int kHiddenObjectScene = 4;

// The handlers get the scene back from a void pointer, so every subscription here must pass a
// CAuthorizeScene pointer as owner. A CBlackBlender pointer to the same object can hold another
// address, and this cast would not correct it.
CAuthorizeScene& Scene(void* owner) {
    return *static_cast<CAuthorizeScene*>(owner);
}

void OnPlay(void*, void* owner) {
    Scene(owner).PlayAction(false);
}
void OnFreePlay(void*, void* owner) {
    Scene(owner).PlayAction(true);
}
void OnExit(void*, void*) {
    ShowLayerDialog(kMenuLayer, "exit_dialog");
}
// Only posts WM_QUIT: the handler returns normally and the message loop picks the message up
// later.
void OnExitConfirmed(void*, void*) {
    PostQuitMessage(0);
}
void OnSettings(void*, void*) {
    ShowLayerDialog(kMenuLayer, "setting_dialog");
}
void OnChangeProfile(void*, void*) {
    ShowLayerDialog(kMenuLayer, "profile_dialog");
}
void OnMiniGames(void*, void*) {
    ShowLayerDialog(kMenuLayer, "mini_games_dialog");
}
void OnRating(void*, void*) {
    ShowLayerDialog(kMenuLayer, "records");
}
void OnCredits(void*, void*) {
    ShowLayerDialog(kMenuLayer, "credits_dialog");
}
// The action is only noted here and the fader started; the dialog opens from OnBlack through
// RunPendingAction, once the screen is dark. OnAchievements and OnHistory work the same way.
void OnHelp(void*, void* owner) {
    Scene(owner).pendingAction = CAuthorizeScene::kHelp;
    Scene(owner).Start(false, false, false);
}
void OnAchievements(void*, void* owner) {
    Scene(owner).pendingAction = CAuthorizeScene::kAchievements;
    Scene(owner).Start(false, false, false);
}
void OnHistory(void*, void* owner) {
    Scene(owner).pendingAction = CAuthorizeScene::kHistory;
    Scene(owner).Start(false, false, false);
}
void OnProfileChanged(void*, void* owner) {
    Scene(owner).OnProfileChanged();
}
// "offer_dialog2" only sets the display type, 0 for OK and 1 for Cancel, the same values the
// casual and expert buttons pass; unlike them it starts no game.
void OnOfferOk(void*, void*) {
    SetDisplayType(0);
}
void OnOfferCancel(void*, void*) {
    SetDisplayType(1);
}
// A dialog over the menu has closed: the screen flashes from black.
void OnFlash(void*, void* owner) {
    Scene(owner).Start(true, true, false);
}
void OnBlack(void*, void* owner) {
    Scene(owner).RunPendingAction();
}
void OnSkip(void*, void* owner) {
    Scene(owner).SkipStoryMovie();
}

// Closes the offer before the new game's fade starts. The dialog is kept as a CBaseGui, so the
// cast finds out whether it is a CXDialog that can be closed; if not, the game starts all the
// same.
void ChooseDifficulty(CAuthorizeScene& scene, int displayType) {
    SetDisplayType(displayType);
    if (auto* offer = dynamic_cast<CXDialog*>(scene.offerDialog)) {
        offer->Close(0);
    }
    scene.StartNewGame();
}
void OnCasual(void*, void* owner) {
    ChooseDifficulty(Scene(owner), 0);
}
void OnExpert(void*, void* owner) {
    ChooseDifficulty(Scene(owner), 1);
}

// Each row ties a control name and an event to a handler. A dialog that needs the same reaction
// whichever way it closes has one row for OK and one for Cancel. "Achievments" is spelled as in
// the button list of authorize_scene.cpp, and the two have to stay alike.
constexpr LayerHandler kMenuHandlers[] = {
    {"Play", kGuiClick, OnPlay},
    {"FreePlay", kGuiClick, OnFreePlay},
    {"Exit", kGuiClick, OnExit},
    {"exit_dialog", kGuiDialogOk, OnExitConfirmed},
    {"Settings", kGuiClick, OnSettings},
    {"ch_profile", kGuiClick, OnChangeProfile},
    {"MGames", kGuiClick, OnMiniGames},
    {"Rating", kGuiClick, OnRating},
    {"Credits", kGuiClick, OnCredits},
    {"Help", kGuiClick, OnHelp},
    {"Achievments", kGuiClick, OnAchievements},
    {"History", kGuiClick, OnHistory},
    {"profile_dialog", kGuiDialogOk, OnProfileChanged},
    {"profile_dialog", kGuiDialogCancel, OnProfileChanged},
    {"new_profile_dialog", kGuiDialogOk, OnProfileChanged},
    {"offer_dialog2", kGuiDialogOk, OnOfferOk},
    {"offer_dialog2", kGuiDialogCancel, OnOfferCancel},
    {"help_global", kGuiDialogOk, OnFlash},
    {"help_global", kGuiDialogCancel, OnFlash},
    {"achievements_dialog", kGuiDialogOk, OnFlash},
    {"achievements_dialog", kGuiDialogCancel, OnFlash},
};

}  // namespace

void CAuthorizeScene::SubscribeHandlers() {
    SubscribeLayerHandlers(kMenuLayer, kMenuHandlers, this);
    SubscribeOfferButtons();
    // The sender is given by its CBlackBlender address, while the owner stays the whole scene,
    // which is what Scene() casts back to.
    g_eventDispatcher.Subscribe(kFaderEvents, kFaderBlack, static_cast<CBlackBlender*>(this), this, OnBlack);
    skipButton = g_guiManager.FindGui(kMenuLayer, "ButtonSkip");
    SubscribeControl(skipButton, kGuiClick, OnSkip, this);
    SetControlShown(skipButton, false);
}

void CAuthorizeScene::SubscribeOfferButtons() {
    // Null when the layer has no such dialog; PlayAction then skips the question.
    offerDialog = g_guiManager.FindGui(kMenuLayer, "offer_dialog");
    if (offerDialog != nullptr) {
        SubscribeControl(offerDialog->FindChild("button_casual"), kGuiClick, OnCasual, this);
        SubscribeControl(offerDialog->FindChild("button_expert"), kGuiClick, OnExpert, this);
    }
}

void CAuthorizeScene::FadeToAction(int action) {
    Start(false, false, false);
    pendingAction = action;
    // With the buttons disabled, a second click cannot put another action in place of this one
    // while the screen darkens.
    SetButtonsEnabled(false);
}

void CAuthorizeScene::PlayAction(bool freePlay) {
    g_freePlay = freePlay;
    StartLoadingVideo();
    g_physicsGroup = -1;
    g_physicsGroupLevel = 0;
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    // LoadProgress stands first so that the progress is read in free play too; swapped, the short
    // circuit would skip it. Saved progress or free play goes straight to the fade, while a new
    // game may have to pass the difficulty question.
    if (profile->LoadProgress() || g_freePlay) {
        FadeToAction(kPlay);
        return;
    }
    // Without the offer dialog a game that asks for the difficulty could never start: it
    // starts as if no difficulty were asked. The hint and skip rates the offer would preset
    // have no place in the profile, so they are not set.
    if (g_gameParams.hard_level_dialog && offerDialog != nullptr) {
        ShowLayerDialog(kMenuLayer, "offer_dialog");
        return;
    }
    StartNewGame();
}

void CAuthorizeScene::StartNewGame() {
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        profile->settings.relaxMode = 1;
        profile->Save();
    }
    FadeToAction(kPlay);
}

void CAuthorizeScene::RunPendingAction() {
    switch (pendingAction) {
        case kPlay: {
            menuVideo.Stop(true);
            CProfile* profile = g_profileManager.GetCurrentProfile();
            const bool resumed = profile != nullptr && profile->LoadProgress();
            // Example: a profile without progress, play_logo set and free play off makes all three
            // tests false, so the story movie starts. If one of them is true, the location is
            // requested at once.
            if (resumed || !g_gameParams.play_logo || g_freePlay) {
                RequestLocation();
            } else {
                StartStoryMovie();
            }
            break;
        }
        case kHelp:
            ShowLayerDialog(kMenuLayer, "help_global");
            break;
        case kAchievements:
            ShowLayerDialog(kMenuLayer, "achievements_dialog");
            break;
        case kHistory:
            if (CXDialog* comics = FindLayerDialog(kMenuLayer, "comics_dialog")) {
                g_menuHooks.setComicsPages(comics, historyPages, g_resourceManager);
                ShowLayerDialog(kMenuLayer, "comics_dialog");
            }
            break;
        default:
            break;
    }
}

// Hides the menu buttons and hands the sound to the movie. The default music is switched off
// before the movie's own music starts, whose channel is kept in musicChannel because
// FinishStoryMovie waits for it to fall silent. The skip button follows after a countdown of 3.0,
// which Update lowers by dt: at 0.25 an update it shows at the twelfth.
void CAuthorizeScene::StartStoryMovie() {
    storyMoviePlaying = true;
    storyMovie.reset(g_movieLibrary.CreateMovie(g_gameParams.movie_name.c_str()));
    SetButtonsVisible(false);
    g_soundManager.defaultMusicActive = false;
    const std::string& music = g_gameParams.music_movie_name;
    g_soundManager.musicChannel = g_soundManager.PlaySoundByName(music, false, MusicVolume(), 1);
    g_currentMusicName = music;
    SilenceScene();
    g_guiManager.ClearLayerSounds();
    skipCountdown = 3.0f;
    skipArmed = true;
}

// The decorations' sounds must not play over the movie's music, nor come back by themselves.
void CAuthorizeScene::SilenceScene() {
    constexpr float kNever = 1000000.0f;
    for (ParticleLayer* layer : {&particlesLower, &particlesMiddle, &particlesUpper}) {
        // The records themselves are changed, so the decorations stay mute even after the movie.
        for (TMagicParticleDescStruct& record : *layer) {
            StopSoundDesc(record.sound, false);
            record.sound.countdown = kNever;
            record.sound.name.clear();
        }
    }
}

// Unlike FinishStoryMovie it does not wait for the music but stops it. Setting leaving keeps
// RenderFront drawing black until the scene changes, so the menu does not show once the movie is
// gone.
void CAuthorizeScene::SkipStoryMovie() {
    SetControlShown(skipButton, false);
    storyMoviePlaying = false;
    g_soundManager.StopMusic();
    g_soundManager.defaultMusicActive = true;
    storyMovie.reset();
    leaving = true;
    RequestLocation();
    SetButtonsVisible(false);
}

void CAuthorizeScene::RequestLocation() {
    g_sceneManager.SetScene(kHiddenObjectScene, false);
}
