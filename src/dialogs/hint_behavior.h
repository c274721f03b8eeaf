// The hint-behaviour engine: the scripted tutorial of a game. Each block of its script is a
// list of steps; a step waits for an event of play, shows its hint in "hint_splash", then
// waits for a second event that closes the hint and moves the block on.
//
// The rest of the game feeds it through the notes below (dialogs/globals.h holds the
// records) and reads back the event the current step waits for, to keep the player on the
// tutorial's path.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "data/records/hint_behaviour_desc.h"
#include "dialogs/globals.h"

class CBaseGame;
struct TGame;
class hgeResourceManager;

// The events a step can wait for; the value is the position in g_hintEventNames.
enum HintEvent : int {
    ET_ACTIVE_DLG,
    ET_CLOSE_DIALOG,
    ET_TIME,
    ET_CHOICE_BTNS,
    ET_CREATE_OBJ,
    ET_OBJ_IN_RADIUS,
    ET_BUTTON_CLICK,
    ET_ACCEPT_LEVEL,
    ET_OBJ_ROTATE,
    ET_OK,
    ET_TIME_MOD,
    DRAG_COMBI_OBJ,
    CREATE_COMBI_OBJ,
    FIND_OBJ,
    ET_FIRST_PLAY_PAIR_GAME,
    ET_FIRST_PLAY_FALLEN_GAME,
    ET_COMBINE_INVENTORY_OBJ,
    ET_TEST_INVENTORY_OBJECT,
    ET_NOTEBOOK_FIRST_WRITE,
    ET_FIRST_HIDDEN_ACCEPT,
    ET_GIVE_INVENTORY_OBJECT,
    ET_INVENTORY_OPEN,
    ET_CLICK_ACTIVE_OBJ,
    ET_START_GAME,
    ET_ITERATE_OBJECT,
    ET_CREATE_PALETTE,
    ET_COMBINE_DRAG_OBJ,
    FIND_OBJ_WITH_INVENTORY,
    ET_CLICK_HINT,
    ET_TEST_ITERATE_OBJECT_STATE,
    ET_NOTEBOOK_OPEN,
    ET_MAP_OPEN,
    kHintEventCount
};

// The scripts' names of the events, index = event; a name matches only exactly.
inline constexpr const std::array<std::string_view, kHintEventCount>& g_hintEventNames = kHintEventNames;

// The input writers: a dialog was shown, a dialog finished closing, a button was clicked
// (each adds the unique name to its set), an object was found or went to the notepad, an
// object was combined by dragging, a combination created an object, two inventory items
// were combined (each replaces the name). The other inputs are assigned directly.
void HintNoteDialogShown(const std::string& name);
void HintNoteDialogClosed(const std::string& name);
void HintNoteClickedButton(const std::string& name);
void HintNoteFoundObject(const std::string& type);
void HintNoteDragCombiObject(const std::string& type);
void HintNoteCreatedCombiObject(const std::string& type);
void HintNoteCombinedInventoryObject(const std::string& name);

class CHintBehavior {
public:
    CHintBehavior();
    ~CHintBehavior();
    CHintBehavior(const CHintBehavior&) = delete;
    CHintBehavior& operator=(const CHintBehavior&) = delete;

    // Reads a game's hint script (root "hint_behavior") and its resource script; the first
    // block goes on from the game's saved hint step. False leaves the engine without blocks.
    // Null game: the live child game of the current record, else the current game.
    [[nodiscard]] bool Load(const std::string& scriptFile, const std::string& resourceScript,
                            CBaseGame* game);
    // One frame: tests the current step of every block against the frame's inputs, shows or
    // closes the hint, then empties the inputs.
    void Update(float dt);
    // The frame the controller runs right after opening a sub-game.
    void UpdateOnce() { Update(0.1f); }
    // Subscribes the engine to the clicks of "hint_splash"'s three buttons (layer 2).
    void BindSplashButtons();
    // Back to a freshly built engine: no blocks and no resources (the splash lets go of
    // their sprites first).
    void Clear();

    // The script as loaded, with the run-time state of its steps.
    [[nodiscard]] const THintBehavior& Blocks() const { return m_blocks; }

private:
    [[nodiscard]] bool ResumeFirstBlock(CBaseGame* hintGame);
    void ResolveStep(TStepHint& step);
    // The game whose hint step the first block follows: the live child game of the current
    // record, else the current game; null when neither exists.
    [[nodiscard]] static CBaseGame* HintGame();
    [[nodiscard]] static bool Paused();
    void UpdateBlock(TBlockHint& block, float dt);
    // Tests the event the step waits for (the trigger, or the close while the hint is shown)
    // and publishes it with its parameters.
    [[nodiscard]] bool CheckStep(TStepHint& step, float dt);
    static void ShowStepHint(const TStepHint& step, bool show);
    static void HideOnClickOutside();
    static void OnSplashButton(void* sender, void* engine);

    THintBehavior m_blocks;
    std::unique_ptr<hgeResourceManager> m_resources;
    // Set by an event that moves the first block on once more at the end of the frame.
    bool m_extraAdvance = false;
    // The record of the game whose script is loaded: the one game that takes its steps.
    const TGame* m_scriptOwner = nullptr;
};

// Built before start-up; lives for the whole run.
extern CHintBehavior g_hintBehavior;
