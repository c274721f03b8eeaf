// Loading a location on the loader thread: the HUD controls by name, the shared objects,
// the progress, the location's files and the panels.
#include <cstdio>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/scene_loader.h"
#include "game/scene_world_objects.h"
#include "game/world_object_manager.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "hidden_object/hud/inventory_panel.h"
#include "scenes/globals.h"
#include "scenes/location_list.h"
#include "scenes/profile.h"
#include "scenes/scene_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/particle_manager.h"
#include "services/media/theora_object.h"
#include "services/render_targets.h"

namespace {

constexpr int kPanelInventoryType = 2;
// Seconds of quiet before the location's first track.
constexpr float kMusicDelayAfterLoad = 5.0f;
// The share of the progress bar, out of 100, that is reached once the shared objects are loaded.
constexpr float kSharedObjectsProgress = 10.0f;
constexpr const char* kDefaultScene = "data/maps/default.xml";
constexpr const char* kCirclesFile = "data/Scripts/Game/Circles.xml";

// -1 for an effect the game parameters leave empty.
int NewEmitter(const std::string& effect) {
    return effect.empty() ? -1 : g_particleManager.CreateEmitter(effect.c_str(), nullptr, nullptr);
}

void SetProgressComplete() {
    // Chosen so that the three parts add up to 100: with a start of 10 and a description share of
    // 30, the base becomes 60.
    g_loadProgressBase = 100.0f - g_loadProgressStart - g_descriptionProgress;
}

}  // namespace

// ReadProgress has to run first, since profile_ and progressRead_ decide which location is chosen.
// The stop flag is polled only between the long steps, so a step under way is always finished.
// loaded_ is set at the very end; every early return leaves it untouched.
void CHidingObjectsGame::LoadLocation(const std::atomic<bool>& stop) {
    // What the last location asked of its next start is not the new location's.
    g_warmUpRequest = false;
    g_rightMenu = HudControl("right_menu");
    if (g_rightMenu == nullptr) {
        g_hge->System_Log("Location: the hidden-object screen has no \"right_menu\"; no location is loaded");
        return;
    }
    PrepareScreen();
    LoadSharedObjects();
    if (stop) {
        return;
    }
    ReadProgressSprites();
    const std::string* name = ChooseLocation();
    if (name == nullptr || stop) {
        return;
    }
    // This keeps a pointer to the level record's own string, not a copy, so that record must
    // outlive its use.
    g_locationName = name;
    // A location that cannot be read sends the player back to the main menu instead of leaving an
    // empty screen.
    if (!LoadLocationFiles(*name)) {
        ReleaseGames();
        g_sceneManager.SetScene(kMainMenuScene, false);
        return;
    }
    if (stop) {
        return;
    }
    LoadMapFiles(*name);
    // The request has served its purpose only now: ReadProgress and ChooseLocation both depend on
    // it. A failed load returns earlier and leaves it set.
    g_requestedLocationName.clear();
    // Progress also counts as not read when a location was requested by name, so such a start
    // begins the location anew.
    if (!progressRead_) {
        StartProgress();
    }
    // This must follow StartProgress, which empties locationStates; built earlier, the cache would
    // reflect the states of the former game.
    CFindObject::BuildSceneCache(profile_ != nullptr ? &profile_->progress.locationStates : nullptr);
    BindHudControls();
    BindDialogs();
    ArrangePanels();
    SetProgressComplete();
    loaded_ = true;
}

void CHidingObjectsGame::PrepareScreen() {
    g_instantCrossFade = false;
    m_miniGameTarget = g_renderTargets.Find("MiniGameTexture1");
    // The counter's target is drawn like the games' pictures.
    if (RenderTargetEntry* counter = g_renderTargets.Find("StandartCounter");
        counter != nullptr && counter->sprite != nullptr) {
        counter->sprite->SetBlendMode(BLEND_ALPHABLEND);
    }
    g_scaleEmitter = NewEmitter(g_gameParams.scale_particle);
    g_lostArrowAnimation = g_animationManager.Create("hint_arrow_lost_screen");
    g_animationManager.Start(g_lostArrowAnimation, true, false, false);
    SetDifficultyMovies();
    m_hintDevastationMovie = g_gameParams.hint_devastation_movie;
    g_hoVideo.SetLoop(false);
    g_hudSuppressed = false;
    g_inventoryPanel.control = HudControl("inventory");
    g_inventoryButton2 = HudControl("InventoryBtn2");
    g_inventoryButton = HudControl("InventoryBtn");
    g_inventoryBack = HudControl("back_inv");
    // The old game is freed before LoadLocationFiles replaces the records in g_location, and both
    // pointers are nulled so that nothing reaches it during the load.
    delete g_currentGame;
    g_currentGame = nullptr;
    g_currentGameRecord = nullptr;
}

void CHidingObjectsGame::LoadSharedObjects() {
    g_worldObjectManager.LoadGlobalObjects();
    // Its objects belong to no game.
    if (THOScene defaultScene; LoadSceneFile(kDefaultScene, &defaultScene, nullptr)) {
        CreateWorldObjects(defaultScene, nullptr);
    }
    LoadCircles(kCirclesFile);
    m_bubbleSprites.clear();
    for (const std::string& name : g_gameParams.Bubbles) {
        // Names without a sprite are skipped, so the list can be shorter than Bubbles but holds no
        // null.
        if (hgeSprite* sprite = GlobalSprite(name)) {
            m_bubbleSprites.push_back(sprite);
        }
    }
    g_loadProgressStart = kSharedObjectsProgress;
}

// The order of the conditions matters: LoadProgress is called only with a profile and no requested
// location, so a requested start leaves the saved progress unread. The location index is taken
// from the profile either way, and ReadPrompts later picks the player block by it.
void CHidingObjectsGame::ReadProgress(CProfile* profile) {
    profile_ = profile;
    progressRead_ = profile != nullptr && g_requestedLocationName.empty() && profile->LoadProgress();
    if (profile != nullptr) {
        g_currentLocationIndex = profile->progress.currentLocation;
    }
}

// Completes what StartProgress began on the loader thread. The flag is dropped whatever the save
// answers, so one start is written at most once and a failed save is not tried again here.
void CHidingObjectsGame::SaveStartedProgress() {
    if (progressStarted_ && profile_ != nullptr) {
        static_cast<void>(profile_->SaveProgress());
    }
    progressStarted_ = false;
}

void CHidingObjectsGame::ReadProgressSprites() {
    m_timeGreenSprite = GlobalSprite("spt_time_green");
    m_timeYellowSprite = GlobalSprite("spt_time_yellow");
    m_timeOverSprite = GlobalSprite("spt_time_over");
}

// A requested name comes first, then the level of the progress just read, then the first level.
// There is no falling through: a requested name that is not in the list gives null, not the saved
// level. progressRead_ is true only with a profile, which is why profile_ needs no check here.
const std::string* CHidingObjectsGame::ChooseLocation() const {
    const TLevel* level = nullptr;
    if (!g_requestedLocationName.empty()) {
        level = g_locationList.FindLevel(g_requestedLocationName);
    } else if (progressRead_) {
        level = g_locationList.FindLevel(profile_->progress.currentLevelName);
    } else {
        level = g_locationList.GetFirstLevel();
    }
    if (level == nullptr) {
        g_hge->System_Log("Location: no location to load (requested \"%s\")", g_requestedLocationName.c_str());
        return nullptr;
    }
    return &level->name;
}

bool CHidingObjectsGame::LoadLocationFiles(const std::string& name) {
    delete g_locationResources;
    // Nulled at once because the read below can fail and return; the pointer would otherwise still
    // name the freed manager.
    g_locationResources = nullptr;
    // The whole location is asked for, so the game number 0 plays no part.
    if (!LoadLocationData(kPlayLocationData, name, kWholeLocation, 0, &g_location)) {
        return false;
    }
    g_locationResources = new hgeResourceManager(g_location.Resources.c_str(), false);
    static_cast<void>(g_locationResources->GetSprite("spt_cover"));
    // At most two blocks are used, as in StartProgress, which knows two players; a third would be
    // ignored. A map that fails to load does not stop the location.
    for (size_t block = 0; block < g_location.Players_Desc_Blocks.size() && block < 2; ++block) {
        TPlayerBlockDesc& desc = g_location.Players_Desc_Blocks[block];
        if (!desc.global_map.empty()) {
            static_cast<void>(desc.rooms.LoadGlobalRooms(desc.global_map.c_str()));
        }
    }
    // Needs both g_location and the new resource manager, so it comes last.
    PreloadBlurSprites();
    return true;
}

// The blurred backdrops of the first sub-location's sub-game windows are fetched ahead.
void CHidingObjectsGame::PreloadBlurSprites() {
    const TSubLocation* first = g_location.FindSubLocation(0);
    if (first == nullptr || g_locationResources == nullptr) {
        return;
    }
    for (const TGame& game : first->Games) {
        for (const TSubGameDesc& sub : game.subgames) {
            if (!sub.sub_game_block.blur_back_spt.empty()) {
                // The sprite is requested only so that it is already loaded when the window opens;
                // the resource manager keeps it.
                static_cast<void>(g_locationResources->GetSprite(sub.sub_game_block.blur_back_spt.c_str()));
            }
        }
    }
}

// A new game in this profile: the players start at their blocks' first games. The main
// thread writes it (SaveStartedProgress).
void CHidingObjectsGame::StartProgress() {
    if (profile_ == nullptr) {
        return;
    }
    TProfileProgress& progress = profile_->progress;
    const auto& blocks = g_location.Players_Desc_Blocks;
    // Each player's start is written only if the block exists. With a single block, player2Game
    // keeps whatever value the profile held.
    if (!blocks.empty()) {
        progress.player1Game = blocks[0].start_game;
    }
    if (blocks.size() > 1) {
        progress.player2Game = blocks[1].start_game;
    }
    progress.currentLevelName = g_location.TechName;
    progress.locationStates.clear();
    // Tells SaveStartedProgress that there is something to write; without a profile it is never
    // set here.
    progressStarted_ = true;
}

void CHidingObjectsGame::BindHudControls() {
    m_hintButton = HudChild("ButtonHint");
    m_taskButton = HudChild("ButtonTask");
    if (m_taskButton != nullptr) {
        m_taskButton->SetVisible(true);
    }
    m_scoresText = HudChild("text_scores");
    m_scores2Text = HudChild("text_scores2");
    m_timeLeftText = HudChild("text_time_left");
    m_emotionsText = HudChild("text_emotions");
    m_moneyText = HudChild("text_money");
    // The cast gives null both for a missing control and for one that is not a check box, so the
    // saved state is applied only to a real check box.
    m_lockButton = dynamic_cast<CCheckBox*>(HudChild("ButtonLock"));
    if (m_lockButton != nullptr && profile_ != nullptr) {
        m_lockButton->SetChecked(profile_->progress.lockButtonChecked != 0);
    }
    m_gameMapButton = HudChild("ButtonGameMap");
}

void CHidingObjectsGame::BindDialogs() {
    g_conversationDialog = dynamic_cast<CXDialog*>(HudControl("dialog_dialogs"));
    g_objectConversationDialog = dynamic_cast<CXDialog*>(HudControl("dialog_dialogs_obj"));
    m_mapDialog = HudControl("map_dialog");
    m_hintGraySprite = GlobalSprite("spt_hint_gray");
    m_hintGreenSprite = GlobalSprite("spt_hint_green");
    m_hintTextSprite = GlobalSprite("spt_hint_text");
    m_resetButton = HudControl("reset_btn");
    // Without a profile the buttons are set for player 0.
    ShowPlayerButtons(profile_ != nullptr ? profile_->progress.currentPlayer : 0);
    g_falseClickEmitter = NewEmitter(g_gameParams.false_clicks_fx);
    // A screen with the list's tab starts with it checked and the panel in its drawer
    // arrangement, which the panels' snap below completes at once.
    if (CBaseGui* listTab = HudControl("SearchListBtn")) {
        if (auto* box = dynamic_cast<CCheckBox*>(listTab)) {
            box->SetChecked(true);
        }
        ShowSearchList(true, false);
    }
}

// The panels snap to their places; without "list_game" and "place_desc" the screen has no
// bottom panel and the HUD emitters are not made.
void CHidingObjectsGame::ArrangePanels() {
    CBaseGui* list = HudChild("list_game");
    CBaseGui* place = HudChild("place_desc");
    // Leaving here skips more than the emitters: the inventory panel is not opened,
    // m_inventoryFlagSeen is not refreshed and the music delay keeps its former value.
    if (list == nullptr || place == nullptr) {
        return;
    }
    // The list and the place are known to exist; the other four are optional and reach SnapControl
    // as null when the screen lacks them.
    for (CBaseGui* control : {list, place, HudControl("SearchListBtn"), g_inventoryButton, g_inventoryButton2,
                              g_inventoryBack}) {
        SnapControl(control);
    }
    // Only inventory type 2 has its panel open from the start, at full opacity (255); for other
    // types the panel is left as it is.
    if (CBaseGui* inventory = g_inventoryPanel.control; inventory != nullptr &&
                                                       g_gameParams.inventory_type == kPanelInventoryType) {
        inventory->SetEnabled(true);
        inventory->SetVisible(true);
        inventory->StartAppear(true);
        inventory->SetAlpha(255);
    }
    m_inventoryFlagSeen = profile_ != nullptr && profile_->progress.inventoryFlag != 0;
    m_notebookEmitter = NewEmitter(g_gameParams.add_to_notebook_particle);
    m_menuEmitter = NewEmitter(g_gameParams.particle_menu);
    g_particleManager.Start(m_menuEmitter);
    m_hintReadyEmitter = NewEmitter(g_gameParams.particle_get_hint_active);
    m_hintNotReadyEmitter = NewEmitter(g_gameParams.particle_get_hint_no_active);
    // Of the two hint emitters only the ready one starts with the location; the other is made here
    // but not started.
    g_particleManager.Start(m_hintReadyEmitter);
    // The countdown is set as the last step of the arrangement, giving five seconds before the
    // first track.
    g_musicDelay = kMusicDelayAfterLoad;
}
