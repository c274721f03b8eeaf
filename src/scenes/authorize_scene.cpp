/*
 * Runs the main menu screen. Init builds it and picks the working buttons from the profile's
 * progress, Update advances the fader, the clips and the skip countdown, and the render methods
 * draw from back to front. While the story movie runs, storyMoviePlaying and after it leaving make
 * RenderFront cover the menu with black; the movie's end is noticed there too and leads on to the
 * location. The helpers that look controls up by name do nothing when the layer lacks one.
 */
#include "scenes/authorize_scene.h"

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/profile_settings.h"
#include "core/text.h"
#include "data/binding/document_loader.h"
#include "data/records/globals.h"
#include "data/records/location_desc.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "scenes/damaged_save_notice.h"
#include "scenes/globals.h"
#include "scenes/menu_hooks.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_gui.h"
#include "scenes/unsaved_notice.h"
#include "scenes/wide_text.h"
#include "services/camera.h"
#include "services/cursor_manager.h"
#include "services/media/layered_movie.h"
#include "services/media/lightning_effect.h"
#include "services/media/scene_background.h"
#include "services/media/sound_manager.h"
#include "services/media/sprite_drawing.h"

namespace {


// In the order the group is shown, hidden, enabled and disabled.
constexpr const char* kMenuButtons[] = {"Play",     "Exit", "Settings",    "ch_profile", "MGames", "Rating",
                                        "Help",     "FreePlay", "Achievments", "History",    "Credits"};
// Shown and hidden with the buttons, but left out when these are enabled or disabled.
constexpr const char* kWelcomeTexts[] = {"back-name_welcome", "name_welcome"};

// Looks the control up anew on each call, so no pointer is kept that a reload of the layer could
// leave behind. Callers must expect null.
CBaseGui* MenuControl(const char* name) {
    return g_guiManager.FindGui(kMenuLayer, name);
}

void SetMenuControlEnabled(const char* name, bool enabled) {
    if (CBaseGui* control = MenuControl(name)) {
        control->SetEnabled(enabled);
    }
}

// A control of another type under this name is left alone, as the cast gives null.
void SetMenuText(const char* name, const std::wstring& text) {
    if (auto* control = dynamic_cast<CText*>(MenuControl(name))) {
        control->SetText(text);
    }
}

[[nodiscard]] bool FreePlayOpen(const CProfile& profile) {
    return profile.progress.gameFinished != 0 || profile.progress.freePlayUnlocked != 0;
}

// The menu's picture laid out on the texture "tex_back_default".
void SetMenuBackground(hgeResourceManager& resources) {
    g_sceneBackground.SetPictureOnTexture(resources.GetSprite("spt_default_back"),
                                          resources.GetTexture("tex_back_default"));
}

}  // namespace

CAuthorizeScene::CAuthorizeScene() = default;

CAuthorizeScene::~CAuthorizeScene() = default;

void CAuthorizeScene::SetButtonsVisible(bool visible) {
    for (const char* name : kMenuButtons) {
        if (CBaseGui* control = MenuControl(name)) {
            control->SetVisible(visible);
        }
    }
    for (const char* name : kWelcomeTexts) {
        if (CBaseGui* control = MenuControl(name)) {
            control->SetVisible(visible);
        }
    }
}

void CAuthorizeScene::SetButtonsEnabled(bool enabled) {
    for (const char* name : kMenuButtons) {
        SetMenuControlEnabled(name, enabled);
    }
}

bool CAuthorizeScene::Init(const char* resourceScript) {
    if (!CBaseScene::Init(resourceScript)) {
        return false;
    }
    skipArmed = false;
    SetButtonsVisible(true);
    g_hudSuppressed = false;
    g_menuHooks.resetPlayForMenu();
    g_soundManager.PauseMusic();
    g_soundManager.StopMusic();
    ClearAlpha();
    Start(true, true, false);
    SetButtonsEnabled(true);
    menuVideo.Open("Data/Video/General/menu.ogv");
    menuVideo.SetLoop(true);
    menuVideo.Play();
    AddLightning();
    if (g_resourceManager != nullptr) {
        SetMenuBackground(*g_resourceManager);
    }
    g_soundManager.defaultMusicActive = true;
    // From the menu on, a cut scene or conversation pauses the music while it is open.
    g_soundManager.holdMusicForDialogs = true;
    g_resumeMusicOnApply = true;
    // Has to precede the steps below, which fill in texts, subscribe handlers and open dialogs of
    // this layer.
    g_guiManager.LoadLayer(kMenuLayer);
    leaves.reset(CreateWindEffect("leafs1"));
    ice.reset(CreateWindEffect("ice1"));
    // Also under the credits that the game's end opens: nothing refreshes the menu when they
    // close, which then named no player and no rank.
    Refresh();
    LoadHistory();
    SubscribeHandlers();
    // Runs after Refresh and decides on "FreePlay" again, now with the progress read and the
    // inventory type considered.
    UpdatePlayButtons();
    OpenFirstRunProfileDialog();
    ShowOwedUnsavedNotice();
    g_soundManager.PlaySoundByName("GameStart", false, SoundVolume(), 1);
    CSoundManager::UpdateMusicMix(0.01f);
    OpenCreditsAfterLastLocation();
    return true;
}

void CAuthorizeScene::AddLightning() {
    for (const auto& storm : g_gameParams.ThunderStorm) {
        if (LightningFlash* flash = g_lightning.AddFlash(storm.name.c_str(), storm.pos.x, storm.pos.y)) {
            // The set only remembers which flashes Release has to hand back to g_lightning, each
            // of them once.
            flashes.insert(flash);
        }
    }
}

// A missing file or another root leaves the pages empty: the comics then open blank.
void CAuthorizeScene::LoadHistory() {
    THistoryCommics history;
    if (LoadXmlWithPackFallback("Data/Scripts/Game/History.xml", "History", &history)) {
        historyPages = std::move(history.vector);
    }
}

// "FreePlay" and "Play" after the current profile's progress is read: free play once the
// game is finished or unlocked (or always with the slot-counting inventory), play until the
// game is finished.
void CAuthorizeScene::UpdatePlayButtons() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile != nullptr) {
        profile->LoadProgress();
    }
    // Examples: a finished game turns "Play" off and "FreePlay" on; an unfinished one with
    // freePlayUnlocked set leaves both on; without a profile "Play" is on and "FreePlay" needs
    // inventory type 2.
    const bool finished = profile != nullptr && profile->progress.gameFinished != 0;
    const bool freePlay = (profile != nullptr && FreePlayOpen(*profile)) || g_gameParams.inventory_type == 2;
    SetMenuControlEnabled("FreePlay", freePlay);
    SetMenuControlEnabled("Play", !finished);
}

// Either flag asks for the first player's name. Both are cleared even when the dialog is missing,
// so the next visit to the menu does not ask again because of them.
void CAuthorizeScene::OpenFirstRunProfileDialog() {
    if (!g_profilesMissing && !g_defaultProfileCreated) {
        return;
    }
    if (CXDialog* dialog = FindLayerDialog(kMenuLayer, "new_profile_dialog")) {
        g_menuHooks.setFirstRunMode(dialog);
        ShowLayerDialog(kMenuLayer, "new_profile_dialog");
    } else {
        g_hge->System_Log("Main menu: the layer has no \"new_profile_dialog\" to name the first player");
    }
    g_profilesMissing = false;
    g_defaultProfileCreated = false;
}

// Opened straight, without its appear effect, over the menu fading in.
void CAuthorizeScene::OpenCreditsAfterLastLocation() {
    if (!g_showCreditsOnMenu) {
        return;
    }
    if (CXDialog* credits = FindLayerDialog(kMenuLayer, "credits_dialog")) {
        // The dialog's own effect flags are put back right after it opens, so the "Credits" button
        // later shows it with its usual effect.
        const bool effect = credits->effect_active;
        const bool alphaOnly = credits->effect_active_only_alpha;
        credits->effect_active = false;
        credits->effect_active_only_alpha = false;
        ShowLayerDialog(kMenuLayer, "credits_dialog");
        credits->effect_active = effect;
        credits->effect_active_only_alpha = alphaOnly;
    }
    g_showCreditsOnMenu = false;
}

// Without a profile both texts are cleared and the rest stays as it is. With one, its settings are
// applied and "FreePlay" follows the progress already in memory, since LoadProgress is not called
// here.
void CAuthorizeScene::Refresh() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        SetMenuText("name_welcome", L"");
        SetMenuText("rank_text", L"");
        return;
    }
    SetMenuText("name_welcome", profile->name);
    SetMenuText("rank_text", WideFromAnsi(profile->rankTitle));
    profile->ApplySettings();
    SetMenuControlEnabled("FreePlay", FreePlayOpen(*profile));
}

void CAuthorizeScene::OnProfileChanged() {
    g_soundManager.PlaySoundByName("change_profile", false, SoundVolume(), 1);
    Refresh();
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile != nullptr) {
        // Refresh judged "FreePlay" by the progress held before this read, so the button is set a
        // second time from the fresh values.
        profile->LoadProgress();
        SetMenuControlEnabled("Play", profile->progress.gameFinished == 0);
        SetMenuControlEnabled("FreePlay", FreePlayOpen(*profile));
    }
}

void CAuthorizeScene::Update(float dt) {
    // Any read of a player's progress (Play, Players, Records) may have found it damaged.
    ShowOwedDamagedSaveNotice(kMenuLayer);
    if (g_requestedCursor == 0) {
        g_cursorManager.SetCursorKind(0);
    }
    UpdateSkipCountdown(dt);
    scrollStrip.Update();
    CBlackBlender::Update(dt);
    CBaseScene::Update(dt);
    menuVideo.Update(dt);
    ApplyDebugKeys();
    if (storyMovie) {
        storyMovie->Update(dt);
    }
    for (CWindEffect* wind : {leaves.get(), ice.get()}) {
        if (wind != nullptr) {
            wind->Update(dt);
        }
    }
    // Zeroed at the end of every update, so a shift set while updating does not move the menu.
    g_camera.offsetX = 0.0f;
    g_camera.offsetY = 0.0f;
}

// Counts only while StartStoryMovie has armed it, and disarms itself once the button is shown.
// Without a button it stays armed and shows nothing.
void CAuthorizeScene::UpdateSkipCountdown(float dt) {
    if (!skipArmed) {
        return;
    }
    skipCountdown -= dt;
    if (skipCountdown <= 0.0f && skipButton != nullptr) {
        SetControlShown(skipButton, true);
        skipArmed = false;
    }
}

// With "cheats_on": F5 ends the story movie, F6 keeps free play open.
void CAuthorizeScene::ApplyDebugKeys() {
    DebugFlags& flags = g_debugFlags;
    if (flags.f5 && storyMovie && !storyMovie->finished) {
        // Only marks the movie as finished; RenderFront then calls FinishStoryMovie, which waits
        // for the music, so that is stopped here too. f5 is cleared to make one press count once,
        // while f6 is left set and enables its button on each update.
        storyMovie->finished = true;
        g_soundManager.StopMusic();
        g_soundManager.defaultMusicActive = true;
        flags.f5 = false;
        SetButtonsVisible(false);
    }
    if (flags.f6) {
        SetMenuControlEnabled("FreePlay", true);
    }
}

// Later calls draw over earlier ones: the scrolling strip, "back-main", the base scene's middle
// layers, the wind, and the menu clip on top of them.
void CAuthorizeScene::RenderMiddle() {
    scrollStrip.Render();
    if (CBaseGui* back = MenuControl("back-main")) {
        back->Render();
    }
    CBaseScene::RenderMiddle();
    for (const CWindEffect* wind : {leaves.get(), ice.get()}) {
        if (wind != nullptr) {
            wind->Render();
        }
    }
    menuVideo.Render();
}

void CAuthorizeScene::RenderTop() {
    CBlackBlender::Render();
}

void CAuthorizeScene::RenderFront() {
    CBaseScene::RenderFront();
    if (storyMovie) {
        storyMovie->Render();
    }
    for (const LightningFlash* flash : flashes) {
        g_lightning.RenderFlash(flash);
    }
    // The menu must not show through the movie where its layers are thin or gone: the shared
    // black picture is 16 pixels square, so it is drawn 64 times larger, over the whole screen.
    if ((storyMoviePlaying || leaving) && g_fadeSprite != nullptr) {
        const uint32_t opaque = 0xFF000000u;
        // 16 pixels times 64 gives 1024 in each direction.
        constexpr float kOverTheScreen = 64.0f;
        DrawSpriteAt(g_fadeSprite, hgeVector(0.0f, 0.0f), 0.0f, kOverTheScreen, kOverTheScreen, &opaque);
    }
    if (!storyMoviePlaying) {
        return;
    }
    if (storyMovie) {
        storyMovie->Render();
    }
    // Without a movie only the skip button leads on.
    if (storyMovie && storyMovie->finished) {
        // May destroy storyMovie, so code after this call must not use it without a test.
        FinishStoryMovie();
    }
    // Comes last because the black and the movie would otherwise cover the button.
    if (skipButton != nullptr && skipButton->visible) {
        skipButton->Render();
    }
}

// The movie is over once its music has ended too.
void CAuthorizeScene::FinishStoryMovie() {
    SetControlShown(skipButton, false);
    // RenderFront calls this each time it finds the movie finished, so returning here just tries
    // again on the next frame; the movie object stays and is still drawn meanwhile.
    if (g_soundManager.IsChannelPlaying(g_soundManager.musicChannel)) {
        return;
    }
    g_soundManager.defaultMusicActive = true;
    g_soundManager.StopMusic();
    storyMoviePlaying = false;
    storyMovie.reset();
    RequestLocation();
    leaving = true;
    SetButtonsVisible(false);
}

// What is given back here is also nulled or emptied, so a second call finds no wind, flash or
// story movie left.
void CAuthorizeScene::Release() {
    CBaseScene::Release();
    scrollStrip.sprite = nullptr;
    for (std::unique_ptr<CWindEffect>* wind : {&leaves, &ice}) {
        if (*wind) {
            (*wind)->Clear();
            wind->reset();
        }
    }
    for (LightningFlash* flash : flashes) {
        g_lightning.RemoveFlash(flash);
    }
    flashes.clear();
    storyMovie.reset();
    menuVideo.Stop(true);
}
