// The physics controller's level life: binding the HUD, starting, ending and leaving levels,
// the clock and the buttons.
#include "physics_mode/physics_game.h"

#include <string>

#include "core/engine/number_format.h"
#include "core/engine/resource_manager.h"
#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "core/text.h"
#include "dialogs/control_text.h"
#include "dialogs/global_map_dialog.h"
#include "dialogs/level_end_dialog.h"
#include "engine/hge.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "physics/globals.h"
#include "physics_mode/globals.h"
#include "physics_mode/level_editor.h"
#include "physics_mode/physics_scene_file.h"
#include "scenes/globals.h"
#include "scenes/initializator_scene.h"
#include "scenes/physics_level_list.h"
#include "scenes/physics_level_lookup.h"
#include "scenes/profile.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_gui.h"
#include "scenes/scene_manager.h"
#include "scenes/wide_text.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/particle_system_cache.h"
#include "services/media/scene_background.h"
#include "services/translator.h"

namespace {

// Takes a level through its phases of play, score counting, finish and rewind. UpdateTimeText runs
// the clock and calls Update, which steps the current phase. StartLevel loads a level and leaves
// it paused; Go saves the placement and lets the world run. A lost run, or Stop, clears the world
// and plays the recordings backwards, after which StartLevel loads the placement again. A won run
// counts its score, waits, and ends in EndLevel with the closing dialog. The paused flag is
// separate from the phase: a rewind goes on in a paused world.
constexpr int kChapters = 5;
constexpr int kPromptOff = 0;
constexpr int kPromptOn = 1;
constexpr int kPauseUp = 0;
constexpr int kPauseDown = 2;

CBaseGui* PhysicsControl(const char* name) {
    return g_guiManager.FindGui(kPhysicsLayer, name);
}

CBaseGui* HelpChild(const char* name) {
    CBaseGui* help = PhysicsControl("help_dialog");
    return help != nullptr ? help->FindChild(name) : nullptr;
}

// A missing control and one that is no button both give null, since the cast passes null through;
// callers have to test for it.
CButton* LayerButton(const char* name) {
    return dynamic_cast<CButton*>(PhysicsControl(name));
}

void SetPauseButton(bool enabled, int state) {
    if (CButton* pause = LayerButton("ButtonPause")) {
        pause->SetEnabled(enabled);
        pause->SetState(state);
    }
}

std::wstring Widened(const std::string& text) {
    std::wstring wide;
    ToWide(text, wide);
    return wide;
}

std::wstring TimeText(const CPhysicsLevel& level) {
    // The fraction is cut off, so 59.9 seconds left are shown as 59.
    return g_translator.Translate("Time") + L" " + FormatTime(static_cast<int>(level.timeLeft));
}

CProfile* Profile() {
    return g_profileManager.GetCurrentProfile();
}

bool PlayBackOn() {
    const CProfile* profile = Profile();
    return profile != nullptr && profile->settings.playBack != 0;
}

void SaveLevelState(const CPhysicsLevel* level) {
    if (CProfile* profile = Profile(); profile != nullptr && level != nullptr) {
        static_cast<void>(profile->SaveLevelState(&level->GetName()));
    }
}

}  // namespace

bool CPhysicsGame::Editing() const {
    return editor != nullptr && editor->editing;
}

void CPhysicsGame::BindHelp() {
    arrowSprite = g_resourceManager != nullptr ? g_resourceManager->GetSprite("spt_arroy") : nullptr;
    if (CBaseGui* prompt = HelpChild("button_promting")) {
        SetControlShown(prompt, false);
        SubscribeControl(prompt, kGuiClick, OnClosePrompt, this);
    }
    // ButtonPause is listed twice: a click pauses the world, and the toggle going off resumes it.
    static constexpr LayerHandler kButtons[] = {
        {"ButtonHelp", kGuiClick, OnHelp},   {"ButtonRefresh", kGuiClick, OnRefresh},
        {"ButtonGo", kGuiClick, OnGo},       {"ButtonStop", kGuiClick, OnStop},
        {"ButtonPause", kGuiClick, OnPause}, {"ButtonPause", kGuiToggleOff, OnResume},
    };
    SubscribeLayerHandlers(kPhysicsLayer, kButtons, this);
}

void CPhysicsGame::BindHud() {
    // The controls are looked up before StartLevel, which writes the title and the time into them.
    scoreControl = PhysicsControl("score");
    timeControl = PhysicsControl("left_time");
    levelControl = PhysicsControl("level");
    // The first level is only the fallback: with useChosen set and a profile present, StartLevel
    // may put the chosen or saved level in its place.
    StartLevel(g_levelList.First(), true, false, true);
    ClearRecordings();
    static constexpr LayerHandler kLevelEnd[] = {
        {"exit_splash", kGuiDialogOk, OnLevelEndOk},
        {"exit_splash", kGuiDialogCancel, OnLevelEndCancel},
    };
    SubscribeLayerHandlers(kPhysicsLayer, kLevelEnd, this);
}

void CPhysicsGame::ClearRecordings() {
    objectRecording.clear();
    spriteRecording.clear();
    animationRecording.clear();
    particleRecording.clear();
}

// With fromSavedState the level is loaded from the placement that Go wrote, not from its own
// scene; with useChosen the chosen or saved level takes precedence over the one passed in. If no
// level results, the method returns with the phase and the current level unchanged, though the
// displayed score and the recordings are already cleared.
void CPhysicsGame::StartLevel(CPhysicsLevel* level, bool showHelp, bool fromSavedState, bool useChosen) {
    displayedScore = 0.0f;
    ClearRecordings();
    CPhysicsLevel* chosen = nullptr;
    const bool choosing = useChosen && Profile() != nullptr;
    if (choosing) {
        // Inside a group (g_physicsGroup other than -1) the level picked there counts; outside,
        // the one saved in the profile.
        chosen = g_physicsGroup != -1 ? g_chosenPhysicsLevel : FindSavedPhysicsLevel({});
        if (chosen != nullptr) {
            level = chosen;
        }
    }
    if (level == nullptr) {
        return;
    }
    phase = kPlay;
    arrowTime = kArrowTime;
    success = 0;
    endDelay = kEndDelay;
    if (!choosing) {
        // Works on g_currentPhysicsLevel, which still names the previous level here and is
        // replaced only after the new one has loaded.
        UnloadLevel();
    }
    // Copied before the path is swapped, so that it can be put back after Load. Otherwise later
    // loads of this level would go on reading the saved placement.
    const std::string scenePath = level->GetName();
    if (fromSavedState) {
        level->SetScenePath(SavedPlacementPath());
    }
    // The argument is false in one case: a level resumed from the profile outside a group.
    level->Load(chosen == nullptr || g_physicsGroup != -1);
    level->SetScenePath(scenePath);
    // With nothing chosen, the fallback level is recorded in the profile as the current one;
    // without a profile SaveLevelState does nothing.
    if (useChosen && chosen == nullptr) {
        SaveLevelState(level);
    }
    SetBackground(*level);
    SetLevelTexts(*level, showHelp);
    // Has to be set before UpdateGlobalMap, which takes the level's index from it.
    g_currentPhysicsLevel = level;
    ShowGoButton(true);
    BuildConditions();
    inventory.Clear();
    SetControlText(levelControl, Widened(level->Title()));
    // A restart of the same level, after a rewind or a refresh, does not bring up the map again.
    if (level != lastLevel && g_physicsGroup == -1) {
        UpdateGlobalMap(useChosen);
    }
    lastLevel = level;
    g_physicsManager.deferred.clear();
    if (editor != nullptr) {
        editor->StartQuest(level->quest);
    }
}

void CPhysicsGame::SetBackground(const CPhysicsLevel& level) {
    if (hgeSprite* background = level.Background()) {
        g_sceneBackground.Set(background, 0.0f, 0.0f, nullptr);
    } else if (resources != nullptr) {
        // "GrayBG" is a texture: asked for as a sprite it was none, and the background was
        // left with no picture, the world on black.
        SetDefaultBackground(*resources);
    }
}

void CPhysicsGame::SetLevelTexts(const CPhysicsLevel& level, bool showHelp) {
    SetWrappedControlText(HelpChild("rich_text"), Widened(level.HelpText()));
    SetControlText(HelpChild("rich_text_level"), Widened(level.Title()));
    if (CBaseGui* back = HelpChild("BackHelp")) {
        // Cleared even when the new level has no picture, so that the previous level's picture
        // does not stay.
        back->ClearAnimations();
        if (hgeSprite* picture = level.HelpPicture()) {
            // The picture becomes animation 0, which ShowHelpTexts selects when the prompt is
            // closed.
            back->AddAnimation({picture});
            back->SetAnimation(0);
            float x = 0.0f;
            float y = 0.0f;
            float width = 0.0f;
            float height = 0.0f;
            picture->GetTextureRect(&x, &y, &width, &height);
            back->frame_rect = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
                                static_cast<int32_t>(height)};
            ShowHelpTexts(1);
        }
    }
    OpenHelp(false, showHelp);
    if (editor != nullptr) {
        editor->FillComponentList(false);
    }
    SetControlText(timeControl, TimeText(level));
}

// "ButtonPause" is disabled with it: its press resumes the world, which before Go would run
// an unsaved placement with the clock and the checks going and Go still shown (a failed run
// then restarts from an older placement).
void CPhysicsGame::ShowGoButton(bool show) {
    SetControlShown(PhysicsControl("ButtonGo"), show);
    SetControlShown(PhysicsControl("ButtonStop"), !show);
    // Showing Go also puts the level back into its waiting state, so each StartLevel ends up
    // paused; hiding Go only swaps the two buttons.
    if (show) {
        g_physicsManager.paused = 1;
        running = 0;
        SetPauseButton(false, kPauseDown);
        if (CButton* go = LayerButton("ButtonGo")) {
            go->SetState(0);
        }
        EnableComponentList(true);
    }
}

// The level's abilities go with the world, and the recordings that drew their particle
// systems are already emptied: the cache lets the systems go too (the end of a replay, a
// refresh, the next level). A system kept under a dead ability's address would be handed to
// the next ability made there.
void CPhysicsGame::UnloadLevel() {
    if (g_currentPhysicsLevel == nullptr) {
        return;
    }
    g_currentPhysicsLevel->Unload();
    g_physicsManager.ClearWorld();
    g_particleSystemCache.ReleaseAll();
}

// The path does not depend on the level: one file serves them all, and each save takes the place
// of the one before.
std::string CPhysicsGame::SavedPlacementPath() {
    return EncodeUtf8(GetAppDataFolder()) + "/" + kSavedPlacementFile;
}

bool CPhysicsGame::SaveGameState() const {
    const std::string path = SavedPlacementPath();
    if (!SavePhysicsSceneFile(path)) {
        g_hge->System_Log("Physics level: the placement could not be saved to %s; a restart starts the level afresh",
                          path.c_str());
        return false;
    }
    return true;
}

void CPhysicsGame::EnableComponentList(bool on) {
    if (CBaseGui* list = PhysicsControl("list_comp")) {
        list->EnableChain(on);
    }
}

// The mode is both a switch and the animation index of BackHelp. With 1 the texts show and
// BackHelp is hidden; with 0 the texts are hidden and BackHelp shows animation 0, the level's help
// picture if it has one.
void CPhysicsGame::ShowHelpTexts(int mode) {
    if (CBaseGui* text = HelpChild("rich_text")) {
        text->SetVisible(mode == kPromptOn);
    }
    if (CBaseGui* title = HelpChild("rich_text_level")) {
        title->SetVisible(mode == kPromptOn);
    }
    if (CBaseGui* back = HelpChild("BackHelp")) {
        back->SetAnimation(mode);
        // The control is sized to the first frame's texture rectangle; without a frame or a sprite
        // it keeps its old size.
        if (const SpriteAnimation* animation = back->GetCurrentAnimation();
            animation != nullptr && !animation->frames.empty() && animation->frames.front().sprite != nullptr) {
            float x = 0.0f;
            float y = 0.0f;
            float width = 0.0f;
            float height = 0.0f;
            animation->frames.front().sprite->GetTextureRect(&x, &y, &width, &height);
            back->frame_rect = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
                                static_cast<int32_t>(height)};
        }
        back->SetVisible(mode != kPromptOn);
    }
}

// The help has two pages: the texts first, then the picture, which ClosePrompt turns to. promptOn
// shows the button that leads there; at level start it stays hidden.
void CPhysicsGame::OpenHelp(bool promptOn, bool show) {
    auto* help = dynamic_cast<CXDialog*>(PhysicsControl("help_dialog"));
    if (help == nullptr) {
        return;
    }
    // Without show the contents are still reset, so the dialog is ready when it is opened later.
    if (show) {
        help->Show();
    }
    SetControlShown(HelpChild("button_promting"), promptOn);
    ShowHelpTexts(kPromptOn);
}

void CPhysicsGame::ClosePrompt() {
    if (CBaseGui* prompt = HelpChild("button_promting")) {
        SetControlShown(prompt, false);
        SubscribeControl(prompt, kGuiClick, OnClosePrompt, this);
    }
    ShowHelpTexts(kPromptOff);
}

// A level that must be survived runs on its clock whatever the player chose.
bool CPhysicsGame::RelaxMode() const {
    const CProfile* profile = Profile();
    return profile != nullptr && profile->settings.relaxMode != 0 && !conditions.contains(kSurvive);
}

void CPhysicsGame::SetTimeText() {
    if (timeControl == nullptr) {
        return;
    }
    timeControl->SetVisible(true);
    const CPhysicsLevel* level = g_currentPhysicsLevel;
    if (RelaxMode()) {
        SetControlText(timeControl, g_translator.Translate("Relax Mode"));
    } else if (level != nullptr) {
        SetControlText(timeControl, TimeText(*level));
    }
}

// A running world without a level updates nothing: there is nothing to record or judge.
void CPhysicsGame::UpdateTimeText(float dt) {
    CPhysicsLevel* level = g_currentPhysicsLevel;
    // A pause stops the clock but not the phases: after Stop the world is paused, and the rewind
    // advances through this branch.
    if (g_physicsManager.paused) {
        Update(dt);
        SetTimeText();
        return;
    }
    if (level == nullptr) {
        if (timeControl != nullptr) {
            timeControl->SetVisible(true);
        }
        return;
    }
    if (!RelaxMode()) {
        level->timeLeft -= dt;
    }
    // Time is up as soon as less than a whole second is left: 0.9 is cut to 0, just as the display
    // shows it.
    if (static_cast<int>(level->timeLeft) <= 0) {
        level->timeLeft = 0.0f;
        // After a loss on time the clock stays at zero during the rewind. Without this test
        // EndLevel would run each frame and set the rewind back to its last frame.
        if (phase != kRewind) {
            EndLevel();
            return;
        }
    }
    SetTimeText();
    Update(dt);
}

void CPhysicsGame::Update(float dt) {
    switch (phase) {
        case kPlay:
            PlayFrame();
            if (g_currentPhysicsLevel == nullptr) {
                return;
            }
            break;
        case kRewind: {
            // With playback switched off, or without a profile, the position jumps to the start
            // and nothing is left to replay.
            if (!PlayBackOn()) {
                rewindPosition = 0.0f;
            }
            constexpr float kStart = 0.0f;
            if (!ApproachValueSnap(&rewindPosition, &kStart, kRewindSpeed)) {
                phase = kPlay;
                // placementSaved tells whether the last Go managed to write its file; if not, the
                // level's own scene is loaded.
                StartLevel(g_currentPhysicsLevel, false, placementSaved, false);
            }
            rewindIndex = static_cast<int>(rewindPosition);
            break;
        }
        case kFinish:
            endDelay -= dt;
            if (endDelay <= 0.0f) {
                EndLevel();
            }
            break;
        case kCountScore: {
            const auto target = static_cast<float>(g_levelProgress.counter);
            // The shown score climbs to the collected points, and only when it has arrived does
            // the finish delay begin to count.
            if (!ApproachValueSnap(&displayedScore, &target, kScoreSpeed)) {
                phase = kFinish;
            }
            break;
        }
        default: break;
    }
    // An open modal dialog holds the arrow's time, so reading it does not use the time up.
    if (g_modalDialogs.empty()) {
        arrowTime -= dt;
    }
}

void CPhysicsGame::PlayFrame() {
    rendererFrameDue = false;
    if (!g_physicsManager.paused) {
        // One snapshot is taken every kRecordEvery running frames, and rendererFrameDue is raised
        // on the frame before it. With a value of 3 the counter goes 0, 1, 2: reaching 2 raises
        // the flag, and the next frame records and returns to 0.
        if (frameCounter == kRecordEvery - 1) {
            frameCounter = 0;
            RecordSnapshot();
        } else {
            ++frameCounter;
            rendererFrameDue = frameCounter == kRecordEvery - 1;
        }
    }
    // Judged afresh on each play frame. The later phases leave it alone, so EndLevel still reads
    // the result of the frame that decided the level.
    success = 0;
    CPhysicsLevel* level = g_currentPhysicsLevel;
    if (level == nullptr) {
        return;
    }
    bool decided = false;
    if (level->flag != 0) {
        // A flagged level is judged by the inventory against the bodies of its kTarget condition;
        // without such a condition the list is passed empty.
        std::vector<b2Body*> targets;
        if (const auto entry = conditions.find(kTarget); entry != conditions.end()) {
            for (const TConditionRecord& record : entry->second.records) {
                targets.push_back(record.body);
            }
        }
        decided = inventory.CheckGoal(&success, targets, level);
    } else {
        decided = CheckConditions(&success);
    }
    // While editing, a decision is ignored and the run goes on.
    if (decided && !Editing()) {
        phase = success ? kCountScore : kFinish;
        // Added before the score is counted. The phase has just left kPlay, so this happens once
        // per decision; for a lost run StartRewind resets the progress again.
        g_levelProgress.Add(CLevelProgress::kLevelBonus, level);
    }
}

// Reached when the clock runs out and when the finish delay is over. The phase is set to kPlay
// first, and StartRewind overrides it for a lost run.
void CPhysicsGame::EndLevel() {
    phase = kPlay;
    CPhysicsLevel* level = g_currentPhysicsLevel;
    if (level == nullptr) {
        return;
    }
    if (auto* list = dynamic_cast<CBaseListBox*>(PhysicsControl("list_comp"))) {
        list->ClearItems();
        list->Update(0.0f);
    }
    // While editing, even a won run goes back to its placement without the closing dialog.
    if (success == 0 || Editing()) {
        StartRewind();
        return;
    }
    if (auto* splash = dynamic_cast<CLevelEndDialog*>(PhysicsControl("exit_splash"))) {
        splash->score = LevelPoints(g_levelList.IndexOf(level, false));
        splash->bonus = CLevelProgress::ScoreFor(CLevelProgress::kLevelBonus, level);
        // Shown only after the score and bonus are filled in; a plain dialog under the same name
        // is shown without them.
        splash->Show();
    } else if (auto* dialog = dynamic_cast<CXDialog*>(PhysicsControl("exit_splash"))) {
        dialog->Show();
    }
    g_animationManager.FlushReleased();
}

// The run is replayed backwards from its last recorded frame; the world goes meanwhile.
void CPhysicsGame::StartRewind() {
    // The rewind starts one past the last snapshot: with 40 recorded, the index is 40 until Update
    // lowers it. With nothing recorded both values are 0.
    rewindPosition = static_cast<float>(objectRecording.size());
    rewindIndex = static_cast<int>(objectRecording.size());
    phase = kRewind;
    g_physicsManager.ClearWorld();
    // The points of the lost run are dropped, so they do not carry over into the next attempt.
    g_levelProgress.Reset();
}

void CPhysicsGame::OnLevelEndClosed(bool next) {
    if (!next) {
        // Declining the next level replays the run just won, but only when there is an editor and
        // it is not editing.
        if (editor != nullptr && !Editing()) {
            StartRewind();
        }
        return;
    }
    CPhysicsLevel* current = g_currentPhysicsLevel;
    CPhysicsLevel* following = g_levelList.FindNext(current, g_physicsGroup);
    // Only here, when the player goes on, are the points committed, and to the level that was just
    // finished.
    g_levelProgress.Commit(current);
    if (following != nullptr) {
        StartLevel(following, true, false, false);
        // StartLevel was called without useChosen and so did not write to the profile; the new
        // level is recorded here.
        SaveLevelState(following);
        return;
    }
    g_sceneManager.SetScene(kMainMenuScene, false);
    // After the last level the current one is cleared. With a profile the first level is then
    // started and recorded as the saved one; without a profile it stays null, and UpdateTimeText
    // copes with that.
    g_currentPhysicsLevel = nullptr;
    if (Profile() != nullptr) {
        StartLevel(g_levelList.First(), true, false, false);
        SaveLevelState(g_levelList.First());
    }
}

void CPhysicsGame::UpdateGlobalMap(bool force) {
    const int index = g_levelList.IndexOf(g_currentPhysicsLevel, true);
    // Chapters are equal runs of unflagged levels. With 50 levels a chapter has 10, so index 20
    // opens chapter 2 and index 23 opens none. When forced, 23 / 10 still gives chapter 2. With
    // fewer than five levels per is 0; the tests for that avoid a division by zero, and no map is
    // shown.
    const int per = g_levelList.CountUnflagged() / kChapters;
    int chapter = -1;
    for (int step = 0; step < kChapters && per > 0; ++step) {
        if (step * per == index) {
            chapter = step;
            break;
        }
    }
    if (force && chapter == -1 && per > 0) {
        chapter = index / per;
    }
    if (chapter == -1) {
        return;
    }
    auto* map = dynamic_cast<CGlobalMapDialog*>(PhysicsControl("global_map_dialog"));
    if (map == nullptr) {
        return;
    }
    map->requested_group = chapter;
    // Only a forced showing exactly at a chapter's start goes without animation: with 10 levels to
    // a chapter, index 20 stands still and 23 animates.
    map->animate = !(force && index % per == 0);
    map->Show();
}

void CPhysicsGame::OnSceneRelease() {
    g_levelProgress.Reset();
    // A level is recorded in the profile on leaving only while it waits for Go, not in the middle
    // of a run.
    if (g_currentPhysicsLevel != nullptr && !running) {
        SaveLevelState(g_currentPhysicsLevel);
    }
}

void CPhysicsGame::Go() {
    g_physicsManager.paused = 0;
    if (PhysicsControl("ButtonPause") != nullptr) {
        SetPauseButton(true, kPauseUp);
        running = 1;
    }
    // Emptied so that the next rewind replays this run alone.
    ClearRecordings();
    rewindPosition = -1.0f;
    rewindIndex = -1;
    // Read before StartLevel sets the phase to kPlay. During a rewind Go only cuts the replay
    // short: StartLevel restores the placement and, through ShowGoButton, pauses the world again,
    // so a second press is needed to run it.
    const bool rewinding = phase == kRewind;
    if (rewinding) {
        StartLevel(g_currentPhysicsLevel, false, placementSaved, false);
    } else {
        SetControlShown(PhysicsControl("ButtonGo"), false);
        SetControlShown(PhysicsControl("ButtonStop"), true);
    }
    phase = kPlay;
    EnableComponentList(false);
    // Saved within this call, before the released world has moved, so the file holds the placement
    // as the player left it.
    placementSaved = SaveGameState();
    if (rewinding) {
        // The level is waiting for Go again, so the component list has to be usable.
        EnableComponentList(true);
    }
}

// Ends a run by hand: it uses the same rewind as a lost run but in a paused world, and the end of
// the rewind reloads the placement.
void CPhysicsGame::Stop() {
    g_physicsManager.paused = 1;
    running = 0;
    SetPauseButton(false, kPauseDown);
    EnableComponentList(true);
    rewindPosition = static_cast<float>(objectRecording.size());
    rewindIndex = static_cast<int>(objectRecording.size());
    if (g_currentPhysicsLevel != nullptr) {
        phase = kRewind;
        g_physicsManager.ClearWorld();
    }
    g_animationManager.FlushReleased();
    // Go is offered already during the rewind, which lets the player cut it short.
    SetControlShown(PhysicsControl("ButtonGo"), true);
    SetControlShown(PhysicsControl("ButtonStop"), false);
}

void CPhysicsGame::Refresh() {
    g_physicsManager.paused = 1;
    // Loads the level's own scene, so the player's placement is given up, unlike after a rewind.
    StartLevel(g_currentPhysicsLevel, false, false, false);
    SetPauseButton(false, kPauseDown);
}

// The phase, the world and the recordings stay as they are, so Resume continues the same run.
void CPhysicsGame::Pause() {
    g_physicsManager.paused = 1;
}

void CPhysicsGame::Resume() {
    g_physicsManager.paused = 0;
    EnableComponentList(false);
}

// The static handlers get the game back as the last argument, the this pointer given when
// subscribing, so the object has to outlive its subscriptions.
void CPhysicsGame::OnClosePrompt(void*, void* game) {
    static_cast<CPhysicsGame*>(game)->ClosePrompt();
}
void CPhysicsGame::OnHelp(void*, void* game) {
    static_cast<CPhysicsGame*>(game)->OpenHelp(true, true);
}
void CPhysicsGame::OnRefresh(void*, void* game) {
    static_cast<CPhysicsGame*>(game)->Refresh();
}
void CPhysicsGame::OnGo(void*, void* game) {
    static_cast<CPhysicsGame*>(game)->Go();
}
void CPhysicsGame::OnStop(void*, void* game) {
    static_cast<CPhysicsGame*>(game)->Stop();
}
void CPhysicsGame::OnPause(void*, void* game) {
    static_cast<CPhysicsGame*>(game)->Pause();
}
void CPhysicsGame::OnResume(void*, void* game) {
    static_cast<CPhysicsGame*>(game)->Resume();
}
void CPhysicsGame::OnLevelEndOk(void*, void* game) {
    static_cast<CPhysicsGame*>(game)->OnLevelEndClosed(true);
}
void CPhysicsGame::OnLevelEndCancel(void*, void* game) {
    static_cast<CPhysicsGame*>(game)->OnLevelEndClosed(false);
}
