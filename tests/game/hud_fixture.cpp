/*
 * Builds a small hidden-object screen in memory for tests and runs frames on it. The strings below
 * are served as the GUI's layer, dialog and resource files, on top of the world that WorldTest
 * sets up. SetUp goes from the player's folder and profile through hooks, descriptions and
 * location to the GUI layer, and then creates the game. TearDown removes all of it, so that no
 * hook, profile or folder reaches the next test. In between, PlayFrames moves the GUI and the
 * flights on together.
 */
#include "hud_fixture.h"

#include <cstdlib>

#include "core/globals.h"
#include "data/records/globals.h"
#include "data/records/scene_desc.h"
#include "engine/hge.h"
#include "game/game_base_hooks.h"
#include "game/globals.h"
#include "game/world_object_manager.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "gui/play_hooks.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"
#include "scenes/profile_store_reset.h"
#include "scenes/progress_hooks.h"
#include "test_folder.h"

namespace {

// Each ext_path here must match a key that SetUp puts into Files(), and the names "inventory" and
// "Get_Object" are the ones Strip and GetObjectDialog look up. Both dialogs start hidden and
// disabled, so a test that wants one open sets its state itself.
constexpr char kHudLayer[] = R"(<gui name="hud"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><class_name>CInventory</class_name><name>inventory</name><pos x="8" y="100"/><width>80</width>
      <height>20</height><ext_path>t/inventory.xml</ext_path><horizontal>1</horizontal>
      <width_segment>20</width_segment><max_visible>2</max_visible><left_button_id>1</left_button_id>
      <right_button_id>2</right_button_id></ctrl>
    <ctrl><type>BackGround</type><name>right_menu</name><pos x="100" y="0"/><width>16</width><height>16</height>
      <ext_path>t/menu.xml</ext_path><sprites><spt>blue</spt></sprites></ctrl>
    <ctrl><class_name>CXDialog</class_name><type>Dialog</type><name>Get_Object</name><pos x="40" y="40"/>
      <width>20</width><height>20</height><visible>0</visible><enable>0</enable>
      <ext_path>t/get_object.xml</ext_path></ctrl>
    <ctrl><class_name>CXDialog</class_name><type>Dialog</type><name>find_global_obj_dialog5</name>
      <pos x="40" y="40"/><width>20</width><height>20</height><visible>0</visible><enable>0</enable>
      <ext_path>t/achievement.xml</ext_path></ctrl>
  </ctrls></gui>)";

constexpr char kAchievementDialog[] = R"(<gui name="achievement"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>Text</type><name>rich_text_desc</name><id>1</id><pos x="0" y="0"/><width>40</width><height>8</height></ctrl>
  </ctrls></gui>)";

constexpr char kGetObject[] = R"(<gui name="get"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>BackGround</type><name>MainBackGround</name><id>1</id><pos x="0" y="0"/><width>16</width>
      <height>16</height><sprites><spt>blue</spt></sprites></ctrl>
    <ctrl><type>BackGround</type><name>MainImage</name><id>2</id><pos x="0" y="0"/><width>16</width>
      <height>16</height><sprites><spt>blue</spt></sprites></ctrl>
    <ctrl><type>Text</type><name>title_desc</name><id>3</id><pos x="0" y="20"/><width>40</width><height>8</height></ctrl>
    <ctrl><type>Text</type><name>text_desc</name><id>4</id><pos x="0" y="30"/><width>40</width><height>8</height></ctrl>
    <ctrl><type>Button</type><name>button_ok</name><id>5</id><pos x="0" y="40"/><width>16</width><height>16</height>
      <sprites><spt>blue</spt></sprites></ctrl>
  </ctrls></gui>)";

// The ids 1 and 2 are the left_button_id and right_button_id of the strip in the layer above. At x
// = -8 and x = 80 the buttons sit just outside the strip's width of 80.
constexpr char kInventory[] = R"(<gui name="inv"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>Button</type><name>left</name><id>1</id><pos x="-8" y="0"/><width>8</width><height>8</height></ctrl>
    <ctrl><type>Button</type><name>right</name><id>2</id><pos x="80" y="0"/><width>8</width><height>8</height></ctrl>
  </ctrls></gui>)";

constexpr char kHudMenu[] = R"(<gui name="menu"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>ListBox</type><name>list_game</name><id>1</id><pos x="0" y="0"/><width>28</width><height>20</height></ctrl>
    <ctrl><type>Button</type><name>ButtonLock</name><id>2</id><pos x="-100" y="60"/><width>16</width><height>16</height>
      <subtype>box</subtype><sprites><spt>blue</spt></sprites></ctrl>
    <ctrl><type>Button</type><name>ButtonHint</name><id>3</id><pos x="200" y="80"/><width>16</width><height>16</height>
      <subtype>box</subtype><sprites><spt>blue</spt></sprites></ctrl>
  </ctrls></gui>)";

// The one sprite that all the controls above name, so a single texture is enough for the whole
// GUI.
constexpr char kHudGuiResources[] = R"(Texture tex_gui { filename = "t/blue.png" }
Sprite blue { texture = tex_gui rect = 0,0,16,16 })";

}  // namespace

void HudTest::SetUp() {
    WorldTest::SetUp();
    // Saved before InstallGameBaseHooks and the tests can change the hooks; TearDown restores this
    // copy.
    savedHooks_ = g_controllerHooks;
    root_ = FreshTestFolder("kelmora_hud_");
    // Set before the profile store is reset and the player is added, so that user data goes into
    // the test's own folder and not into that of whoever runs the tests.
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    g_gameParams.game_name = "Kelmora";
    ResetProfileStore();
    g_profileManager.GetOrAddProfile(L"Player").name = L"Player";
    // Selects the profile just added; with an empty name there would be no current profile and
    // Player() would have nothing to return.
    g_profileManager.currentName = L"Player";
    InstallGameBaseHooks();
    for (const char* type : {"key", "ring", "lamp"}) {
        AddDescription(type, std::string("<type>") + type + "</type>" +
                                 States(State("<sprite>lamp</sprite>")) +
                                 "<sprite>lamp</sprite><sprite_icon>lamp</sprite_icon>");
    }
    // Like the three above but without an icon, for the case of an item that is stored and does
    // not fly.
    AddDescription("bare",
                   "<type>bare</type>" + States(State("<sprite>lamp</sprite>")) + "<sprite>lamp</sprite>");
    // Its state shows "lamp2" and its description "lamp", so a test can tell which of the two was
    // used.
    AddDescription("bell", "<type>bell</type>" + States(State("<sprite>lamp2</sprite>")) +
                               "<sprite>lamp</sprite><sprite_icon>lamp</sprite_icon>");
    ListDescriptions({"key", "ring", "lamp", "bare", "bell"});
    LoadLocation();
    Files()["Data/Gui/Hiding/main.xml"] = kHudLayer;
    Files()["t/inventory.xml"] = kInventory;
    Files()["t/menu.xml"] = kHudMenu;
    Files()["t/get_object.xml"] = kGetObject;
    Files()["t/achievement.xml"] = kAchievementDialog;
    Files()["t/gui.res"] = kHudGuiResources;
    // Needs the files placed above. If it fails, SetUp returns with game_ still null; GoogleTest
    // then skips the test body but still runs TearDown, which copes with an empty pointer.
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    game_ = std::make_unique<TestGame>();
    game_->SetOwner(&record_);
    game_->Init();
    // Static so that the lambda needs no capture. Its initializer runs only once, so the separate
    // assignment is what points it at the new game in every SetUp.
    static TestGame* current = nullptr;
    current = game_.get();
    g_controllerHooks.currentGame = [] { return static_cast<CBaseGame*>(current); };
    field_ = g_worldObjectManager.AddField(TWorldField{}, game_.get());
}

// The game goes first, while the GUI and the objects it works with still exist. The hooks are then
// cleared or restored, which also drops the one that returns the destroyed game. The folder is
// deleted only after the profile store has been reset.
void HudTest::TearDown() {
    game_.reset();
    g_guiManager.Release();
    g_worldObjectManager.DestroyAllObjects();
    g_playHooks = {};
    g_progressHooks = {};
    g_controllerHooks = savedHooks_;
    ResetProfileStore();
    unsetenv("XDG_DATA_HOME");
    g_gameParams.game_name.clear();
    std::filesystem::remove_all(root_);
    WorldTest::TearDown();
}

// Updating comes before drawing, so a flight that lands in a frame is still drawn in that frame.
// Drawing has to stay between Gfx_BeginScene and Gfx_EndScene.
void HudTest::PlayFrames(int frames) {
    Frames(frames, [this](float dt) {
        g_guiManager.Update(dt);
        game_->UpdateEffects(dt);
        g_hge->Gfx_BeginScene();
        game_->RenderFlyingObjects();
        g_hge->Gfx_EndScene();
    });
}

// Returns 0 when nothing is flying at the start, and `limit` when a flight never lands, so callers
// compare the result with the limit.
int HudTest::FramesUntilLanded(int limit) {
    int frames = 0;
    while (!game_->m_flyingObjects.empty() && frames < limit) {
        PlayFrames(1);
        ++frames;
    }
    return frames;
}

// Null if layer 2 has no control of that name or it is of another class.
CInventory* HudTest::Strip() {
    return dynamic_cast<CInventory*>(g_guiManager.FindGui(2, "inventory"));
}

CXDialog* HudTest::GetObjectDialog() {
    return dynamic_cast<CXDialog*>(g_guiManager.FindGui(2, "Get_Object"));
}

// Needs a current profile, which SetUp provides; a test that clears the current name must not call
// this afterwards.
CProfile& HudTest::Player() {
    return *g_profileManager.GetCurrentProfile();
}
