/*
 * Runs hint scripts through the engine that decides when a hint shows and when it closes. A script
 * is a list of steps, where one event triggers a step and a second one closes it. The tests load a
 * script through the fixture, advance the engine with Tick, and between Ticks report what happened
 * in play through HintNote functions, global flags or hooks. They then read back the current step,
 * whether a step was shown and which event is awaited. Trigger and close are tested in different
 * Ticks, so a step needs one Tick to show and a later one to close.
 */
#include <functional>

#include "core/inventory_item_store.h"
#include "data/records/world_object_desc.h"
#include "dialogs/hint_behavior.h"
#include "dialogs/hint_dialog.h"
#include "dialogs/hint_hooks.h"
#include "game/controller_hooks.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/button.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/play_hooks.h"
#include "hint_fixture.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "services/camera.h"

namespace {

// The dialogs these tests switch on and off, exit_splash and dialog_dialogs, are both looked up in
// layer 2.
CXDialog* LayerDialog(const char* name) {
    return FindLayerDialog(2, name);
}

TEST_F(HintTest, AScriptDrivesItsStepsOnTheNotesOfPlay) {
    // Step 0 shows when the inventory dialog opens and closes on a button click; step 1 shows on a
    // find and closes with the dialog. Together they take the block from index 0 to its end at 2.
    ASSERT_TRUE(LoadSteps(Step("ET_ACTIVE_DLG", "inventory", "ET_BUTTON_CLICK", "InventoryBtn2") +
                          Step("FIND_OBJ", "key", "ET_CLOSE_DIALOG", "inventory")));
    // With no note given the trigger fails, but the engine still publishes the event and parameter
    // it is waiting for.
    Tick();
    EXPECT_FALSE(StepShown(0));
    EXPECT_EQ(g_hintPendingEvent, ET_ACTIVE_DLG);
    EXPECT_EQ(g_hintPendingParamA, "inventory");

    HintNoteDialogShown("inventory");
    Tick();
    EXPECT_TRUE(StepShown(0));
    EXPECT_TRUE(Splash()->visible);
    EXPECT_EQ(g_hintPendingEvent, ET_ACTIVE_DLG) << "the trigger tested last";
    EXPECT_TRUE(g_hintShownDialogs.empty()) << "the notes are used up";
    // The Tick that showed the step tested its trigger alone, so a second one is needed before the
    // close event becomes the pending one.
    Tick();
    EXPECT_EQ(g_hintPendingEvent, ET_BUTTON_CLICK) << "now the close is awaited";
    EXPECT_EQ(g_hintPendingParamA, "InventoryBtn2");

    HintNoteClickedButton("InventoryBtn2");
    Tick();
    EXPECT_EQ(CurrentStep(), 1);
    EXPECT_EQ(g_hintPendingEvent, -1) << "a step that has just closed waits for nothing";
    EXPECT_EQ(game.m_hintStep, 1) << "the game keeps the step for the save";

    // The two notes are given in separate Ticks because the find has to show step 1 before the
    // closing of the dialog can be tested against it.
    HintNoteFoundObject("key");
    Tick();
    HintNoteDialogClosed("inventory");
    Tick();
    EXPECT_EQ(CurrentStep(), 2);
    // Index 2 is one past the last step. Further Ticks must neither advance it nor wrap round to
    // the start.
    Tick(3);
    EXPECT_EQ(CurrentStep(), 2) << "a finished block stays finished";
    EXPECT_EQ(game.m_hintStep, 2);
}

// Each event as a step's trigger: whether it fires before and after its note is given.
TEST_F(HintTest, EveryEventFiresOnItsOwnNote) {
    // Static, so that the captureless lambda in the table below can hand out its address. It
    // therefore outlives the test body and is emptied before use.
    static CInventoryItemStore store;
    store = {};
    // Both items are needed by the ET_TEST_INVENTORY_OBJECT case, which names rope as its
    // parameter and hook in param3. The engine sees them once that case's note installs the
    // itemStore hook.
    store.AddItem("rope", -1, 1, 0, -1);
    store.AddItem("hook", -1, 1, 0, -1);
    // The script gives the circle in screen coordinates while the bodies are placed in world
    // units. Converting (2, 3) puts the centre right on the ball, a distance of 0 against a radius
    // of 5, whatever the scale of the view.
    const hgeVector bodyAt = WorldToScreen({2.0f, 3.0f});
    const std::string radius = "<radius>5</radius><radius_in_pos><x>" + std::to_string(bodyAt.x) + "</x><y>" +
                               std::to_string(bodyAt.y) + "</y></radius_in_pos>";
    // A null note leaves the result to the engine's own state: ET_TIME with 0.05 is still false
    // after the first Tick and true after the second, while ET_TIME_MOD fires at once. The last
    // row shows that event names are case-sensitive, as ET_Time_Mod does not fire.
    const struct {
        const char* event;
        const char* a;
        std::string extra;
        std::function<void()> note;
        bool before;
        bool after;
    } cases[] = {
        {"ET_ACTIVE_DLG", "inventory", "", [] { HintNoteDialogShown("inventory"); }, false, true},
        {"ET_CLOSE_DIALOG", "inventory", "", [] { HintNoteDialogClosed("inventory"); }, false, true},
        {"ET_TIME", "0", "", nullptr, true, true},
        {"ET_TIME", "0.05", "", nullptr, false, true},
        {"ET_CHOICE_BTNS", "", "", nullptr, false, false},
        {"ET_CREATE_OBJ", "ball", "",
         [] {
             // Bodies are not noted one by one: the engine asks this hook for the current list, so
             // the ball exists from the moment the hook is installed.
             g_hintHooks.physicsBodies = [](std::vector<HintBody>& out) {
                 out.push_back({"ball", {}, false});
             };
         },
         false, true},
        {"ET_OBJ_IN_RADIUS", "ball", radius,
         [] {
             // Both entries share a name and a place and differ in their last field alone.
             g_hintHooks.physicsBodies = [](std::vector<HintBody>& out) {
                 out.push_back({"ball", {2.0f, 3.0f}, true});
                 out.push_back({"ball", {2.0f, 3.0f}, false});
             };
         },
         false, true},
        {"ET_BUTTON_CLICK", "go", "", [] { HintNoteClickedButton("go"); }, false, true},
        {"ET_BUTTON_CLICK", "go", "", [] { g_heldButtons.insert("go"); }, false, true},
        {"ET_ACCEPT_LEVEL", "", "", [] { g_hintLevelAccepted = true; }, false, true},
        {"ET_OBJ_ROTATE", "", "", [] { g_hintObjectRotated = true; }, false, true},
        {"ET_OK", "", "", nullptr, false, false},
        {"ET_TIME_MOD", "", "", nullptr, true, true},
        {"DRAG_COMBI_OBJ", "rope", "", [] { HintNoteDragCombiObject("rope"); }, false, true},
        {"CREATE_COMBI_OBJ", "rope", "", [] { HintNoteCreatedCombiObject("rope"); }, false, true},
        {"FIND_OBJ", "key", "", [] { HintNoteFoundObject("key"); }, false, true},
        {"ET_FIRST_PLAY_PAIR_GAME", "0", "", [] { g_hintFirstPairGame = true; }, false, true},
        {"ET_FIRST_PLAY_FALLEN_GAME", "0", "", [] { g_hintFirstFallenGame = true; }, false, true},
        {"ET_COMBINE_INVENTORY_OBJ", "rope", "", [] { HintNoteCombinedInventoryObject("rope"); }, false,
         true},
        {"ET_TEST_INVENTORY_OBJECT", "rope", "<param3>hook</param3>",
         [] { g_playHooks.itemStore = [] { return &store; }; }, false, true},
        {"ET_NOTEBOOK_FIRST_WRITE", "", "", [] { g_hintNotebookFirstWrite = true; }, false, true},
        {"ET_FIRST_HIDDEN_ACCEPT", "", "", [] { g_hintFirstHiddenAccept = true; }, false, true},
        {"ET_GIVE_INVENTORY_OBJECT", "rope", "", [] { g_hintGivenInventoryObject = "rope"; }, false, true},
        {"ET_INVENTORY_OPEN", "", "", [] { g_hintInventoryOpened = true; }, false, true},
        {"ET_CLICK_ACTIVE_OBJ", "door", "", [] { g_hintClickedActiveObject = "door"; }, false, true},
        {"ET_START_GAME", "7", "", [] { g_hintStartedGame = 7; }, false, true},
        {"ET_ITERATE_OBJECT", "door", "", nullptr, true, true},
        {"ET_CREATE_PALETTE", "", "", [] { g_hintPaletteCreated = true; }, false, true},
        {"ET_COMBINE_DRAG_OBJ", "rope", "", [] { g_hintCombineDragObject = "rope"; }, false, true},
        {"FIND_OBJ_WITH_INVENTORY", "key", "", [] { HintNoteFoundObject("key"); }, false, true},
        {"ET_CLICK_HINT", "", "", [] { g_hintHintClicked = true; }, false, true},
        {"ET_TEST_ITERATE_OBJECT_STATE", "door", "", nullptr, true, true},
        {"ET_NOTEBOOK_OPEN", "", "", [] { g_hintNotebookOpened = true; }, false, true},
        {"ET_MAP_OPEN", "", "", [] { g_hintMapOpened = true; }, false, true},
        {"ET_Time_Mod", "", "", nullptr, false, false},
    };
    // The close event is ET_CHOICE_BTNS, which Ticks alone do not fulfil, so a step shown early is
    // still step 0 at the second check.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.a);
        ASSERT_TRUE(LoadSteps(Step(c.event, c.a, "ET_CHOICE_BTNS", "", c.extra)));
        Tick();
        EXPECT_EQ(StepShown(0), c.before);
        // Calling an empty std::function throws, so cases without a note skip the call.
        if (c.note) {
            c.note();
        }
        Tick();
        EXPECT_EQ(StepShown(0), c.after);
        // Hooks and held buttons are globals that would carry over into the next case.
        // g_controllerHooks is left as it is, because the engine does not run without a current
        // game.
        g_hintHooks = {};
        g_playHooks = {};
        g_heldButtons.clear();
    }
}

// ET_OK does not fire by itself, so the outcome rests on param13. Empty, it names no object and
// the step stays at 0; with "key" and no such object in play, the second Tick moves on to step 1.
TEST_F(HintTest, AnOkStepClosesOnceItsObjectHasLeftPlay) {
    const struct {
        const char* param13;
        bool closes;
    } cases[] = {{"", false}, {"key", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param13);
        ASSERT_TRUE(LoadSteps(
            Step("ET_TIME_MOD", "", "ET_OK", "", std::string("<param13>") + c.param13 + "</param13>")));
        Tick();
        // The object's name is published along with the pending event.
        EXPECT_EQ(g_hintPendingParam13, c.param13);
        Tick();
        EXPECT_EQ(CurrentStep(), c.closes ? 1 : 0) << "no object of that name is in play";
    }
}

// A world object of the scene with only a description name, a state and an effect.
class PlacedObject : public CWorldObject {
public:
    // The manager gets a plain pointer to this object, and descriptor points into the object
    // itself, so both must be undone before it goes away.
    PlacedObject(const char* name, int state) {
        desc_.name = name;
        descriptor = &desc_;
        stateIndex = state;
        g_worldObjectManager.fields[1].objects.insert(this);
    }
    // Clears the manager's fields entirely, so no two of these objects should be alive at once.
    // The descriptor is reset because desc_ is destroyed before the base destructor runs, which
    // would otherwise be left with a dangling pointer.
    ~PlacedObject() override {
        g_worldObjectManager.fields.clear();
        descriptor = nullptr;
    }
    void Render() override {}
    [[nodiscard]] bool HitTest(float, float) override { return false; }

private:
    THidingObjectDesc desc_;
};

// The events that look at the objects in play: a named object's state, a sub-game's
// clicked object and the object param13 names.
TEST_F(HintTest, ObjectEventsReadTheStatesOfTheObjectsInPlay) {
    // The entry for the two ET_START_GAME cases: game 4 with the chest as its object. The chest in
    // state 2 has moved past state 1 and shows the step; in state 1 it does not.
    game.m_subGames.push_back({});
    game.m_subGames.back().clk_object = "chest";
    game.m_subGames.back().game = 4;
    game.m_subGames.back().state = 1;
    // With param3 at 2 the two state events differ at the boundary. ET_ITERATE_OBJECT needs a
    // state above it, so 3 fires and 2 does not unless the door was just noted as iterated.
    // ET_TEST_ITERATE_OBJECT_STATE already fires at 2 and fails at 1.
    const struct {
        const char* what;
        std::string script;
        const char* object;
        int state;
        // A nonzero effect makes an object count as gone although the manager still holds it. In
        // the last case this closes the step without a find being noted, and StepShown(0) stays
        // true after the close.
        int effect;
        std::function<void()> note;
        bool shown;
        int step;  // the block's step afterwards: 1 when the close held
    } cases[] = {
        {"iterated past B", Step("ET_ITERATE_OBJECT", "door", "ET_CHOICE_BTNS", "", "<param3>2</param3>"),
         "door", 3, 0, nullptr, true, 0},
        {"not yet iterated", Step("ET_ITERATE_OBJECT", "door", "ET_CHOICE_BTNS", "", "<param3>2</param3>"),
         "door", 2, 0, nullptr, false, 0},
        {"iterated now", Step("ET_ITERATE_OBJECT", "door", "ET_CHOICE_BTNS", "", "<param3>2</param3>"),
         "door", 2, 0, [] { g_hintIteratedObject = "door"; }, true, 0},
        {"state reached",
         Step("ET_TEST_ITERATE_OBJECT_STATE", "door", "ET_CHOICE_BTNS", "", "<param3>2</param3>"), "door", 2,
         0, nullptr, true, 0},
        {"state not reached",
         Step("ET_TEST_ITERATE_OBJECT_STATE", "door", "ET_CHOICE_BTNS", "", "<param3>2</param3>"), "door", 1,
         0, nullptr, false, 0},
        {"sub-game's object moved on", Step("ET_START_GAME", "4", "ET_CHOICE_BTNS", "", "<param3>1</param3>"),
         "chest", 2, 0, nullptr, true, 0},
        {"sub-game's object waiting", Step("ET_START_GAME", "4", "ET_CHOICE_BTNS", "", "<param3>1</param3>"),
         "chest", 1, 0, nullptr, false, 0},
        {"param13 object in play", Step("ET_TIME_MOD", "", "FIND_OBJ", "key", "<param13>key</param13>"),
         "key", 0, 0, nullptr, true, 0},
        {"param13 object vanishing", Step("ET_TIME_MOD", "", "FIND_OBJ", "key", "<param13>key</param13>"),
         "key", 0, 1, nullptr, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one round of the loop, so its destructor empties the manager before the next
        // case places its own object.
        PlacedObject object(c.object, c.state);
        object.effectKind = c.effect;
        ASSERT_TRUE(LoadSteps(c.script));
        if (c.note) {
            c.note();
        }
        // The first Tick can show the step and the second can close it, which the vanishing case
        // relies on.
        Tick(2);
        EXPECT_EQ(StepShown(0), c.shown);
        EXPECT_EQ(CurrentStep(), c.step);
    }
    // The fixture's game must not keep the chest entry beyond these cases.
    game.m_subGames.clear();
}

// With nothing found, the note is as empty as the step's parameter, so a plain comparison would
// call them equal and show the step.
TEST_F(HintTest, AnEmptyNoteMatchesNoParameter) {
    ASSERT_TRUE(
        LoadSteps(Step("FIND_OBJ", "", "ET_CHOICE_BTNS") + Step("DRAG_COMBI_OBJ", "", "ET_CHOICE_BTNS")));
    Tick(3);
    EXPECT_FALSE(StepShown(0)) << "nothing found is no find of an unnamed object";
    EXPECT_EQ(CurrentStep(), 0);
}

TEST_F(HintTest, TheLevelEndDialogHoldsEveryOtherEvent) {
    ASSERT_TRUE(LoadSteps(Step("ET_TIME", "0.1", "ET_CHOICE_BTNS")));
    Tick();
    EXPECT_FALSE(StepShown(0));
    // This dialog holds the engine through its enable flag, whereas the conversation in a later
    // test does so through visible.
    CBaseGui* exitSplash = LayerDialog("exit_splash");
    exitSplash->enable = true;
    Tick(5);
    EXPECT_FALSE(StepShown(0)) << "the level's end dialog holds every event but ET_ACCEPT_LEVEL";
    // One Tick was counted before the hold and the five during it were not. The next is the second
    // counted one, still too early for 0.1, and the third shows the step.
    exitSplash->enable = false;
    Tick();
    EXPECT_FALSE(StepShown(0)) << "the step's timer stood still meanwhile";
    Tick();
    EXPECT_TRUE(StepShown(0));
}

TEST_F(HintTest, ATimeModStepClosesInTheNextFrameOnlyInRelaxMode) {
    for (const bool relax : {false, true}) {
        SCOPED_TRACE(relax ? "relax mode" : "normal mode");
        player->settings.relaxMode = relax ? 1 : 0;
        // No button called "never" is clicked, so a move to step 1 can come from relax mode alone.
        ASSERT_TRUE(LoadSteps(Step("ET_TIME_MOD", "", "ET_BUTTON_CLICK", "never")));
        Tick();
        EXPECT_TRUE(StepShown(0)) << "shown in the first frame it is reached";
        Tick();
        EXPECT_EQ(CurrentStep(), relax ? 1 : 0);
    }
}

// The engine keeps the notes it has not seen while it waits. In the game the frame callback
// still empties the clicked buttons before every GUI update (docs/app.md), so there only a
// click of the frame itself counts.
TEST_F(HintTest, AButtonClickedDuringAConversationCountsOnceItHasClosed) {
    ASSERT_TRUE(LoadSteps(Step("ET_BUTTON_CLICK", "NotepadBtn", "ET_CHOICE_BTNS")));
    CBaseGui* conversation = LayerDialog("dialog_dialogs");
    conversation->visible = true;
    // Given while the conversation is open. The three Ticks that follow must not use the note up,
    // or the step could not show afterwards.
    HintNoteClickedButton("NotepadBtn");
    Tick(3);
    EXPECT_FALSE(StepShown(0));
    conversation->visible = false;
    Tick();
    EXPECT_TRUE(StepShown(0));
}

TEST_F(HintTest, AShownDragCombiStepClosedThroughBSkipsTheNextStep) {
    // The close can be met in two ways: by dragging rope or by creating the ladder named in
    // param4. The second way advances twice, from 0 to 2, and the third step is there so that 2 is
    // still a real step.
    ASSERT_TRUE(LoadSteps(Step("ET_TIME_MOD", "", "DRAG_COMBI_OBJ", "rope", "<param4>ladder</param4>") +
                          Step("ET_TIME_MOD", "", "ET_CHOICE_BTNS") +
                          Step("ET_TIME_MOD", "", "ET_CHOICE_BTNS")));
    Tick();
    ASSERT_TRUE(StepShown(0));
    HintNoteCreatedCombiObject("ladder");
    Tick();
    EXPECT_EQ(CurrentStep(), 2) << "once for the step, once for the extra advance";
}

TEST_F(HintTest, ChoiceStepsCloseOnlyThroughTheSplashButtons) {
    ASSERT_TRUE(LoadSteps(Step("ET_TIME_MOD", "", "ET_CHOICE_BTNS", "",
                               "<hint_desc><time_close>0.1</time_close>"
                               "<yes_button>1</yes_button></hint_desc>") +
                          Step("ET_TIME_MOD", "", "ET_CHOICE_BTNS")));
    // Ten Ticks are well past the 0.1 of time_close, since an ET_TIME of 0.1 fires within three.
    Tick(10);
    EXPECT_EQ(CurrentStep(), 0) << "not even its time closes it";
    ClickSplashButton("button_yes");
    EXPECT_EQ(CurrentStep(), 1);
    EXPECT_EQ(player->progress.tutorialEnabled, 1);
}

TEST_F(HintTest, NoOnTheSplashStopsTheTutorialUntilItIsOnAgain) {
    ASSERT_TRUE(
        LoadSteps(Step("ET_TIME_MOD", "", "ET_CHOICE_BTNS") + Step("FIND_OBJ", "key", "ET_CHOICE_BTNS")));
    Tick();
    ASSERT_TRUE(StepShown(0));
    // The answer does two things: it switches the tutorial off and still closes the step, so the
    // block waits at step 1 when the tutorial comes back.
    ClickSplashButton("button_no");
    EXPECT_EQ(player->progress.tutorialEnabled, 0);
    EXPECT_EQ(CurrentStep(), 1);
    HintNoteFoundObject("key");
    Tick(3);
    EXPECT_FALSE(StepShown(1)) << "the engine does not run";
    player->progress.tutorialEnabled = 1;
    Tick();
    EXPECT_TRUE(StepShown(1)) << "the note kept while it did not run is used now";
}

TEST_F(HintTest, ATickedKillBoxStopsTheTutorialWhicheverButtonClosed) {
    ASSERT_TRUE(LoadSteps(Step("ET_TIME_MOD", "", "ET_CHOICE_BTNS")));
    Tick();
    // Ticked before the click because the close that the button causes is what stops the tutorial.
    dynamic_cast<CCheckBox*>(Splash()->FindChild("ch_kill_tutorial"))->SetChecked(true);
    ClickSplashButton("button_ok");
    EXPECT_EQ(player->progress.tutorialEnabled, 0);
}

TEST_F(HintTest, TheEngineWaitsInFreePlayAndWithoutAGame) {
    // ET_TIME_MOD normally shows in the first Tick, so one Tick per condition is enough to prove
    // that the engine waited.
    ASSERT_TRUE(LoadSteps(Step("ET_TIME_MOD", "", "ET_CHOICE_BTNS")));
    g_freePlay = true;
    Tick();
    // Reset before the next check, so that the absent game is the sole reason for the second wait.
    g_freePlay = false;
    EXPECT_FALSE(StepShown(0));
    g_controllerHooks.currentGame = [] { return static_cast<CBaseGame*>(nullptr); };
    Tick();
    EXPECT_FALSE(StepShown(0));
}

TEST_F(HintTest, TheFirstBlockGoesOnFromTheGamesSavedStep) {
    // Set before loading, since the load takes the starting step from the game. Step 0 is passed
    // over and the find of "b" is tested first.
    game.m_hintStep = 1;
    ASSERT_TRUE(LoadSteps(Step("FIND_OBJ", "a", "ET_OK") + Step("FIND_OBJ", "b", "ET_OK")));
    EXPECT_EQ(CurrentStep(), 1);
    HintNoteFoundObject("b");
    Tick();
    EXPECT_TRUE(StepShown(1));
}

TEST_F(HintTest, ABadScriptLeavesTheEngineWithoutBlocks) {
    const struct {
        const char* what;
        std::string file;
        const char* resources;
    } cases[] = {
        {"missing script", "", "hints.res"},
        {"another root", "<hints><Blocks size=\"0\"/></hints>", "hints.res"},
        {"missing resources", "<hint_behavior><Blocks size=\"0\"/></hint_behavior>", "absent.res"},
        {"no resource script named", "<hint_behavior><Blocks size=\"0\"/></hint_behavior>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A good script is loaded first, so the failed load has existing blocks to drop and the
        // empty list below proves that it did.
        ASSERT_TRUE(LoadSteps(Step("ET_TIME_MOD", "", "ET_OK")));
        Files().erase("hints.xml");
        if (!c.file.empty()) {
            Files()["hints.xml"] = c.file;
        }
        EXPECT_FALSE(g_hintBehavior.Load("hints.xml", c.resources, nullptr));
        EXPECT_TRUE(g_hintBehavior.Blocks().Blocks.empty());
        // Updating with no blocks must do no harm.
        Tick();
    }
}

}  // namespace
