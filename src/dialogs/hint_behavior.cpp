/*
 * Plays the scripted tutorial hints of a running game. Load reads the blocks of steps, resumes the
 * first from the game's saved step and looks up the sprites. Update then publishes the event a
 * step waits for, tests it through HintEventHolds against the notes play has left in the global
 * inputs, opens or closes the splash, stores the step number in the game and empties the notes.
 * Clicks on the splash's buttons take another path, OnSplashButton, which moves the first block on
 * outside Update. The sprites belong to m_resources, so the splash must drop its pointers before
 * those resources go.
 */
#include "dialogs/hint_behavior.h"

#include <vector>

#include "core/engine/resource_manager.h"
#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "data/binding/document_loader.h"
#include "data/records/game_desc.h"
#include "dialogs/hint_dialog.h"
#include "dialogs/hint_events.h"
#include "dialogs/hint_hooks.h"
#include "engine/hge.h"
#include "game/base_game.h"
#include "game/controller_hooks.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/play_hooks.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"

CHintBehavior g_hintBehavior;

namespace {

constexpr const char* kSplashName = "hint_splash";
constexpr const char* kSplashButtons[] = {"button_ok", "button_yes", "button_no"};

// Looked up afresh at each call; null when the layer has no such dialog or it is of another class,
// so callers test the result before use.
CHintDialog* HintSplash() {
    return dynamic_cast<CHintDialog*>(g_guiManager.FindGui(kHiddenObjectLayer, kSplashName));
}

// The member pointer lets Enabled and Visible share one lookup. A control that does not exist
// counts as false, so a screen without it never holds the hints back.
bool LayerControl(const char* name, bool CBaseGui::*flag) {
    const CBaseGui* control = g_guiManager.FindGui(kHiddenObjectLayer, name);
    return control != nullptr && control->*flag;
}

bool Enabled(const char* name) {
    return LayerControl(name, &CBaseGui::enable);
}

bool Visible(const char* name) {
    return LayerControl(name, &CBaseGui::visible);
}

// The tutorial runs for a player who has both the tutorial option and its hints on.
bool TutorialOn() {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    return profile != nullptr && profile->settings.assistFlag5 != 0 && profile->progress.tutorialEnabled != 0;
}

// The engine waits while a tutorial card, a conversation or the pick-up window is up, and
// while the controller is busy with the game outside the level's end.
bool WaitingForOtherDialogs() {
    if (Enabled("tutorial_splash") || Enabled("tutorial_hint_splash")) {
        return true;
    }
    // A busy controller is overlooked while "exit_splash" is enabled; otherwise a step waiting for
    // ET_ACCEPT_LEVEL, the one event CheckStep still tests then, could be held up at the level's
    // end.
    if (g_hintHooks.controllerBusy() && !Enabled("exit_splash")) {
        return true;
    }
    if (Visible("dialog_dialogs") || Visible("dialog_dialogs_obj")) {
        return true;
    }
    const CXDialog* pickUp = FindLayerDialog(kHiddenObjectLayer, "Get_Object");
    // Any state but kClosed counts, so the hints wait until the window has closed completely.
    return pickUp != nullptr && pickUp->state != CXDialog::kClosed;
}

// A clip of a world object's state is playing: no hint starts over it.
bool StateVideoPlaying() {
    for (const CWorldObject* object : g_worldObjectManager.allObjects) {
        if (object->transitionVideo != nullptr && object->transitionVideo->IsPlaying()) {
            return true;
        }
    }
    return false;
}

// Reads the whole file through HGE and frees it again, so a file in an attached resource pack is
// found as well as one on disk. Load asks this before it builds a resource manager from the
// script.
bool ResourceFileExists(const std::string& name) {
    void* data = g_hge->Resource_Load(name.c_str());
    if (data == nullptr) {
        return false;
    }
    g_hge->Resource_Free(data);
    return true;
}

// Null for an empty name as well as for no manager; the splash takes a null sprite as nothing to
// draw.
hgeSprite* FindSprite(hgeResourceManager* resources, const std::string& name) {
    return resources != nullptr && !name.empty() ? resources->GetSprite(name.c_str()) : nullptr;
}

// Runs after all blocks have been tested, so they see the same notes, and a note cannot fire a
// second time on a later frame. A new per-frame input has to be emptied here too. The first-play
// notes of the match-3 variants are left out because their own event tests use them up.
void ClearInputs() {
    g_hintShownDialogs.clear();
    g_hintClosedDialogs.clear();
    g_hintClickedButtons.clear();
    for (std::string* note : {&g_hintFoundObject, &g_hintDragCombiObject, &g_hintCreatedCombiObject,
                              &g_hintCombinedInventoryObject, &g_hintGivenInventoryObject,
                              &g_hintClickedActiveObject, &g_hintIteratedObject, &g_hintCombineDragObject}) {
        note->clear();
    }
    // -1 stands for no game started, since StartGame compares the note with a game number.
    g_hintStartedGame = -1;
    for (bool* flag : {&g_hintLevelAccepted, &g_hintFirstHiddenAccept, &g_hintInventoryOpened,
                       &g_hintNotebookOpened, &g_hintMapOpened, &g_hintPaletteCreated, &g_hintHintClicked,
                       &g_hintObjectRotated, &g_hintNotebookFirstWrite}) {
        *flag = false;
    }
}

// The four values describe one step and are replaced together; event -1 means that no event is
// awaited.
void PublishPending(int event, const std::string& a, const std::string& b, const std::string& param13) {
    g_hintPendingEvent = event;
    g_hintPendingParamA = a;
    g_hintPendingParamB = b;
    g_hintPendingParam13 = param13;
}

}  // namespace

void HintNoteDialogShown(const std::string& name) {
    g_hintShownDialogs.insert(name);
}

void HintNoteDialogClosed(const std::string& name) {
    g_hintClosedDialogs.insert(name);
}

void HintNoteClickedButton(const std::string& name) {
    g_hintClickedButtons.insert(name);
}

// Holds one name, unlike the sets above: of two objects found before the next Update, only the
// second can match a step.
void HintNoteFoundObject(const std::string& type) {
    g_hintFoundObject = type;
}

void HintNoteDragCombiObject(const std::string& type) {
    g_hintDragCombiObject = type;
}

void HintNoteCreatedCombiObject(const std::string& type) {
    g_hintCreatedCombiObject = type;
}

void HintNoteCombinedInventoryObject(const std::string& name) {
    g_hintCombinedInventoryObject = name;
}

CHintBehavior::CHintBehavior() = default;
CHintBehavior::~CHintBehavior() = default;

// The splash draws sprites of the resources about to be freed: it lets go of them first,
// also while it stays open for want of a player to close it.
void CHintBehavior::Clear() {
    if (CHintDialog* splash = HintSplash()) {
        splash->ForgetSprites();
    }
    m_blocks.Blocks.clear();
    m_resources.reset();
    m_extraAdvance = false;
    m_scriptOwner = nullptr;
}

bool CHintBehavior::Load(const std::string& scriptFile, const std::string& resourceScript, CBaseGame* game) {
    // The old script goes first, so whichever check below fails, no block of the previous game
    // keeps running.
    Clear();
    CHintDialog* splash = HintSplash();
    if (splash == nullptr) {
        return false;
    }
    splash->Close(1);
    if (scriptFile.empty() || resourceScript.empty()) {
        return false;
    }
    // Parsed into a local and moved to m_blocks only after the resource script has proved
    // readable, so a failed load leaves no half-ready blocks.
    THintBehavior script;
    if (!LoadXmlWithPackFallback(scriptFile.c_str(), "hint_behavior", &script)) {
        g_hge->System_Log("Hint script %s: missing, or its root is not hint_behavior", scriptFile.c_str());
        return false;
    }
    if (!ResourceFileExists(resourceScript)) {
        g_hge->System_Log("Hint script %s: its resource script %s cannot be read", scriptFile.c_str(),
                          resourceScript.c_str());
        return false;
    }
    m_blocks = std::move(script);
    m_resources = std::make_unique<hgeResourceManager>(resourceScript.c_str());
    CBaseGame* hintGame = game != nullptr ? game : HintGame();
    if (!ResumeFirstBlock(hintGame)) {
        Clear();
        return false;
    }
    // With no game the owner stays null, and Update then writes no saved step.
    m_scriptOwner = hintGame != nullptr ? hintGame->m_owner : nullptr;
    // Needs m_resources in place, because the steps keep raw pointers to its sprites.
    for (TBlockHint& block : m_blocks.Blocks) {
        for (TStepHint& step : block.steps) {
            ResolveStep(step);
        }
    }
    return true;
}

// The first block goes on from the step the game saved; false when there is no game to ask.
bool CHintBehavior::ResumeFirstBlock(CBaseGame* hintGame) {
    // With nothing to resume, or no profile, the load still succeeds and the saved step is not
    // read.
    if (m_blocks.Blocks.empty() || g_profileManager.GetCurrentProfile() == nullptr) {
        return true;
    }
    if (hintGame == nullptr) {
        return false;
    }
    TBlockHint& first = m_blocks.Blocks.front();
    first.current_step = hintGame->m_hintStep;
    // A saved step equal to the count is the ordinary finished state: with 3 steps, 3 means done
    // and passes without a message, while 4 is logged. UpdateBlock ignores the block in both
    // cases.
    if (first.current_step > static_cast<int>(first.steps.size())) {
        g_hge->System_Log("Hint script: saved step %d is past the %zu steps of the first block; it is finished",
                          first.current_step, first.steps.size());
    }
    return true;
}

void CHintBehavior::ResolveStep(TStepHint& step) {
    step.ResolveEvents();
    for (const auto& [name, event] : {std::pair{&step.type_action, step.type_action_event},
                                      std::pair{&step.close_type, step.close_type_event}}) {
        // HintEventHolds answers false for a negative event. A hint with an unknown closing event
        // can still close through its time_close.
        if (event == -1) {
            g_hge->System_Log("Hint script: unknown event %s; its step waits for ever", name->c_str());
        }
    }
    THintDesc& desc = step.hint_desc;
    desc.back_sprite = FindSprite(m_resources.get(), desc.back_spt);
    desc.image_sprite = FindSprite(m_resources.get(), desc.image_spt);
    desc.arrow_sprite = FindSprite(m_resources.get(), desc.array_spt);
    desc.arrow_sprite2 = FindSprite(m_resources.get(), desc.array_spt2);
}

CBaseGame* CHintBehavior::HintGame() {
    std::vector<const TGame*> children;
    g_playHooks.liveChildGameRecords(children);
    // The last live child wins, so a sub-game's window takes the hints before the game under it.
    if (!children.empty() && children.back()->liveGame != nullptr) {
        return children.back()->liveGame;
    }
    return g_controllerHooks.currentGame();
}

bool CHintBehavior::Paused() {
    return WaitingForOtherDialogs() || !TutorialOn() ||
           g_controllerHooks.currentGame() == nullptr;
}

void CHintBehavior::Update(float dt) {
    // Published before the checks below, so a paused or free-play frame leaves no event of an
    // earlier frame behind. The notes are not emptied on such a frame; they wait for the next one
    // that runs.
    PublishPending(-1, {}, {}, {});
    if (g_freePlay || Paused()) {
        return;
    }
    CBaseGame* hintGame = HintGame();
    if (hintGame == nullptr) {
        return;
    }
    // Steps never go back: only the game whose script runs takes its step. Another game's
    // script (a window's, left loaded while the window closes) would write its own step,
    // often none, over the saved tutorial of the game under it.
    int* savedStep =
        m_scriptOwner != nullptr && hintGame->m_owner == m_scriptOwner ? &hintGame->m_hintStep : nullptr;
    for (TBlockHint& block : m_blocks.Blocks) {
        UpdateBlock(block, dt);
        if (savedStep != nullptr) {
            *savedStep = block.current_step;
        }
    }
    ClearInputs();
    // Applied after the loop, and to the first block whichever block asked for it. If its step at
    // index 2 closes this way, UpdateBlock moves it to 3 and this line to 4, so step 3 is passed
    // over unshown.
    if (m_extraAdvance && !m_blocks.Blocks.empty()) {
        ++m_blocks.Blocks.front().current_step;
    }
    m_extraAdvance = false;
}

void CHintBehavior::UpdateBlock(TBlockHint& block, float dt) {
    if (block.current_step < 0) {
        block.current_step = 0;
    }
    if (static_cast<size_t>(block.current_step) >= block.steps.size()) {
        return;
    }
    TStepHint& step = block.steps[static_cast<size_t>(block.current_step)];
    // The frame that opens a hint returns here, so its closing event is tested from the next
    // Update at the earliest.
    if (!step.is_open) {
        step.is_open = CheckStep(step, dt);
        if (step.is_open) {
            g_hge->System_Log("Hint step %d of %zu: shown (%s)", block.current_step + 1, block.steps.size(),
                              step.hint_desc.text.c_str());
            ShowStepHint(step, true);
        }
        return;
    }
    // CheckStep stands on the left so that it runs, and publishes the event, for a choice step
    // too. Such a step does not close here even when its time_close has run out.
    const bool closes = CheckStep(step, dt) && step.close_type_event != ET_CHOICE_BTNS;
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    const bool relaxed = profile != nullptr && profile->settings.relaxMode != 0;
    // An ET_TIME_MOD trigger holds at once, so in relax mode its hint opens and is closed by the
    // next Update that reaches it, without its closing event.
    if (closes || (step.type_action_event == ET_TIME_MOD && relaxed)) {
        // CheckStep has just published the event of the step that now ends; the rest of the game
        // must not go on waiting for it.
        g_hintPendingEvent = -1;
        ShowStepHint(step, false);
        ++block.current_step;
        if (static_cast<size_t>(block.current_step) == block.steps.size()) {
            g_hge->System_Log("Hint steps: all %zu done", block.steps.size());
        }
        return;
    }
    if (step.hint_desc.hiding_policy == 1) {
        HideOnClickOutside();
    }
}

// Only a press that begins while the hint is up hides it: the press that opened a mini window,
// still held as its hint appears, would otherwise hide the hint before the player saw it.
void CHintBehavior::HideOnClickOutside() {
    // Input_KeyDown reports a fresh press, not a held button. A press made while a modal dialog is
    // open belongs to that dialog.
    if (!g_hge->Input_KeyDown(HGEK_LBUTTON) || !g_modalDialogs.empty()) {
        return;
    }
    CHintDialog* splash = HintSplash();
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    // Hiding does not end the step: it stays open and still waits for its closing event. Without a
    // background HitTestRect is false, so a press anywhere hides the splash.
    if (splash != nullptr && !splash->HitTestRect(mouse.x, mouse.y)) {
        splash->SetVisible(false);
    }
}

bool CHintBehavior::CheckStep(TStepHint& step, float dt) {
    const bool shown = step.is_open;
    const int event = shown ? step.close_type_event : step.type_action_event;
    const std::string& a = shown ? step.param2 : step.param1;
    const std::string& b = shown ? step.param4 : step.param3;
    // Published before the tests that can refuse the step, so the awaited event is known even
    // while the step is held back.
    PublishPending(event, a, b, step.param13);
    if (Enabled("exit_splash") && event != ET_ACCEPT_LEVEL) {
        return false;
    }
    // With the laboratory open, only hints drawn among the dialogs go on.
    if (Enabled("laboratory_dialog") && !step.hint_desc.upper_gui) {
        return false;
    }
    // A time_close of 0 sets no limit. The comparison is strict: with 2 seconds and frames of 0.5,
    // open_time reaches 2.0 on the fourth test and the hint closes on the fifth, at 2.5.
    if (shown && step.hint_desc.time_close > 0.0f) {
        step.open_time += dt;
        if (step.open_time > step.hint_desc.time_close) {
            return true;
        }
    }
    // A clip holds back the opening only; a hint already up can still close over it.
    if (!shown && StateVideoPlaying()) {
        return false;
    }
    HintEventContext context{step, a, b, shown, dt};
    const bool holds = HintEventHolds(event, context);
    // Accumulated, so a later block's test cannot wipe out an earlier block's request; Update
    // resets it.
    m_extraAdvance = m_extraAdvance || context.extraAdvance;
    return holds;
}

void CHintBehavior::ShowStepHint(const TStepHint& step, bool show) {
    CHintDialog* splash = HintSplash();
    if (splash == nullptr) {
        return;
    }
    if (!show) {
        splash->Close(1);
        return;
    }
    // A step closing on ET_CHOICE_BTNS needs no mode in the splash: the engine itself lets
    // only the splash's buttons close it.
    splash->ShowHint(step.hint_desc);
    PlayGuiSound("hint_activate");
}

// Subscribes to the button objects themselves, so the splash must be loaded by then; without it
// nothing is bound.
void CHintBehavior::BindSplashButtons() {
    CHintDialog* splash = HintSplash();
    if (splash == nullptr) {
        return;
    }
    for (const char* name : kSplashButtons) {
        if (CBaseGui* button = splash->FindChild(name)) {
            g_eventDispatcher.Subscribe(0, kGuiClick, button, this, OnSplashButton);
        }
    }
}

// "button_no" turns the tutorial off; every button moves the first block on.
void CHintBehavior::OnSplashButton(void* sender, void* engine) {
    auto* self = static_cast<CHintBehavior*>(engine);
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        profile->progress.tutorialEnabled = static_cast<CBaseGui*>(sender)->name == "button_no" ? 0 : 1;
    }
    // The step ends here without its closing event. Going past the last step is harmless, as
    // UpdateBlock then leaves the block alone.
    if (!self->m_blocks.Blocks.empty()) {
        ++self->m_blocks.Blocks.front().current_step;
    }
    // Must follow the write of tutorialEnabled: Close sets it to 0 when "ch_kill_tutorial" is
    // ticked, so the check box overrides "button_yes" and "button_ok".
    if (CHintDialog* splash = HintSplash()) {
        splash->Close(1);
    }
}
