/*
 * Builds the world the hint-script tests run in: a hidden-object layer with three closed dialogs,
 * a player profile, a played game and a resource script in memory, all on top of PurchaseTest. A
 * test passes step elements to LoadSteps, drives the global g_hintBehavior with Tick and reads its
 * progress through CurrentStep and StepShown. The engine, its hooks and the inputs it reacts to
 * are globals, so SetUp and TearDown both reset the inputs and TearDown also empties the hooks;
 * otherwise one test would leak into the next.
 */
#include "hint_fixture.h"

#include "dialogs/hint_behavior.h"
#include "dialogs/hint_dialog.h"
#include "dialogs/hint_hooks.h"
#include "game/controller_hooks.h"
#include "game/globals.h"
#include "gui/gui_manager.h"
#include "scenes/profile.h"

namespace {

std::string Button(const char* name, int id, int x) {
    return std::string("<ctrl><type>Button</type><name>") + name + "</name><id>" + std::to_string(id) +
           R"(</id><width>16</width><height>16</height><pos x=")" + std::to_string(x) +
           R"(" y="100"/><sprites><spt>red</spt><spt>red</spt><spt>red</spt></sprites></ctrl>)";
}

// Puts the input globals back to their idle values: empty names and lists, false flags and -1 for
// the started game. SetUp and TearDown both call it, so nothing set by one test is seen by the
// next.
void ResetInputs() {
    g_hintShownDialogs.clear();
    g_hintClosedDialogs.clear();
    g_hintClickedButtons.clear();
    g_hintFoundObject = g_hintDragCombiObject = g_hintCreatedCombiObject = g_hintCombinedInventoryObject = "";
    g_hintGivenInventoryObject = g_hintClickedActiveObject = g_hintCombineDragObject = g_hintIteratedObject =
        "";
    g_hintStartedGame = -1;
    g_hintLevelAccepted = g_hintFirstHiddenAccept = g_hintInventoryOpened = g_hintNotebookOpened = false;
    g_hintMapOpened = g_hintFirstPairGame = g_hintFirstFallenGame = g_hintPaletteCreated = false;
    g_hintHintClicked = g_hintObjectRotated = g_hintNotebookFirstWrite = false;
}

}  // namespace

namespace {

// The game the controller plays, for the hooks that cannot capture the fixture.
CBaseGame* g_playedGame = nullptr;

}  // namespace

// The children go into a file of their own, named after the dialog, and the returned element
// points to it through ext_path. Two dialogs of the same name would therefore share the children
// written last.
std::string HintTest::DialogCtrl(const char* className, const char* name, const std::string& children) {
    Files()[std::string(name) + "_children.xml"] = GuiFile(children);
    return std::string("<ctrl><class_name>") + className + "</class_name><type>Dialog</type><name>" + name +
           R"(</name><visible>0</visible><enable>0</enable><width>64</width><height>32</height>
           <pos x="0" y="0"/><ext_path>)" +
           name + "_children.xml</ext_path></ctrl>";
}

void HintTest::SetUp() {
    PurchaseTest::SetUp();
    UseMainFont();
    player = &AddProfile(L"Anna");
    game.SetOwner(&record);
    g_playedGame = &game;
    g_controllerHooks.currentGame = [] { return g_playedGame; };
    const std::string splashChildren =
        Button("button_ok", 1, 0) + Button("button_yes", 2, 20) + Button("button_no", 3, 40) +
        R"(<ctrl><type>CheckBox</type><name>ch_kill_tutorial</name><id>4</id><width>16</width><height>16</height>
           <subtype>box</subtype><sprites><spt>red</spt><spt>red</spt><spt>blue</spt><spt>blue</spt></sprites></ctrl>
           <ctrl><type>Text</type><name>text_desc</name><id>5</id><width>200</width><height>20</height>
           <font_name>fnt</font_name></ctrl>)";
    ASSERT_TRUE(LoadHiddenObjectLayer(GuiFile(DialogCtrl("CHintDialog", "hint_splash", splashChildren) +
                                              DialogCtrl("CXDialog", "dialog_dialogs", "") +
                                              DialogCtrl("CXDialog", "exit_splash", ""))));
    // The buttons exist only once the layer above is loaded, so the binding has to follow it.
    g_hintBehavior.BindSplashButtons();
    Files()["hints.res"] = R"(Texture tex_red { filename = "red.png" }
        Texture tex_blue { filename = "blue.png" }
        Sprite back { texture = tex_red rect = 0,0,16,16 }
        Sprite arrow { texture = tex_blue rect = 0,0,16,16 })";
    ResetInputs();
    g_hintPendingEvent = -1;
}

void HintTest::TearDown() {
    // The engine is cleared while this test's dialogs still exist; the base class takes down its
    // part last.
    g_hintBehavior.Clear();
    ResetInputs();
    g_controllerHooks = {};
    g_hintHooks = {};
    // The game is a member of the fixture and dies with it, so the pointer must not outlive the
    // test.
    g_playedGame = nullptr;
    PurchaseTest::TearDown();
}

bool HintTest::LoadSteps(const std::string& steps) {
    Files()["hints.xml"] = R"(<hint_behavior><Blocks size="1"><Block><steps>)" + steps +
                           "</steps></Block></Blocks></hint_behavior>";
    return g_hintBehavior.Load("hints.xml", "hints.res", nullptr);
}

// The value of a fills param1 and closeA fills param2, both written even when empty; extra is raw
// XML placed last inside the step.
std::string HintTest::Step(const std::string& trigger, const std::string& a, const std::string& close,
                           const std::string& closeA, const std::string& extra) {
    return "<step><type_action>" + trigger + "</type_action><close_type>" + close + "</close_type><param1>" +
           a + "</param1><param2>" + closeA + "</param2>" + extra + "</step>";
}

void HintTest::Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        g_hintBehavior.Update(kDt);
    }
}

int HintTest::CurrentStep(size_t block) {
    return g_hintBehavior.Blocks().Blocks.at(block).current_step;
}

bool HintTest::StepShown(size_t step, size_t block) {
    return g_hintBehavior.Blocks().Blocks.at(block).steps.at(step).is_open;
}

CHintDialog* HintTest::Splash() {
    return dynamic_cast<CHintDialog*>(g_guiManager.FindGui(2, "hint_splash"));
}

// The splash must be loaded and have a child of that name.
void HintTest::ClickSplashButton(const char* name) {
    Splash()->FindChild(name)->FireGuiEvent(kGuiClick);
}
