/*
 * Builds and clears the small screen on which a word or template game runs in a test. SetUp puts
 * layouts, sprite definitions and generated pictures into the table behind Files(), then loads the
 * location and GUI layer 2 from them. A test next writes its description with Describe, ties a
 * game to the fixture's record with Own, and steps it with Play. Several globals are shared with
 * the engine, so TearDown has to reset them for the next test.
 */
#include "word_game_fixture.h"

#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "game/base_game.h"
#include "game/world_object_manager.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "scenes/profile_manager.h"
#include "scenes/profile_store_reset.h"

namespace {

// The paths "t/gui.res" and "t/menu.xml" named here must match the keys that SetUp fills.
constexpr char kWordLayer[] = R"(<gui name="hud"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>BackGround</type><name>right_menu</name><pos x="900" y="0"/><width>124</width><height>100</height>
      <ext_path>t/menu.xml</ext_path><sprites><spt>blue</spt></sprites></ctrl>
    <ctrl><type>Button</type><name>template_btn</name><pos x="0" y="700"/><width>16</width><height>16</height>
      <sprites><spt>blue</spt></sprites></ctrl>
  </ctrls></gui>)";

constexpr char kWordMenu[] = R"(<gui name="menu"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>ListBox</type><name>list_game</name><id>1</id><pos x="0" y="0"/><width>100</width><height>60</height></ctrl>
    <ctrl><type>Text</type><name>remaining_obj</name><id>2</id><pos x="0" y="60"/><width>40</width><height>16</height></ctrl>
  </ctrls></gui>)";

constexpr char kWordGuiResources[] = R"(Texture tex_gui { filename = "t/blue.png" }
Sprite blue { texture = tex_gui rect = 0,0,16,16 })";

constexpr char kGameSprites[] = R"(
Texture tex_letters { filename = "t/letters.png" }
Texture tex_cell { filename = "t/cell.png" }
Sprite letters { texture = tex_letters rect = 0,0,96,96 }
Sprite spt_words_active { texture = tex_letters rect = 0,0,160,160 }
Sprite spt_words_inactive { texture = tex_letters rect = 0,0,160,160 }
Sprite cell { texture = tex_cell rect = 0,0,32,32 }
Sprite cell_over { texture = tex_cell rect = 0,0,32,32 }
Sprite cell_press { texture = tex_cell rect = 0,0,32,32 }
Sprite cell_done { texture = tex_cell rect = 0,0,32,32 }
)";

}  // namespace

std::string ClickAt(int frame, float x, float y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

void WordGameTest::SetUp() {
    root_ = PrepareTestFolder("kelmora_minigame_", InputScript());
    WorldTest::SetUp();
    UseFreshPlayer(root_);
    Files()["t/letters.png"] = PatternPng(160, 160, [](int, int) { return kGreen; });
    Files()["t/cell.png"] = PatternPng(32, 32, [](int x, int) { return x < 16 ? kRed : 0u; });
    // Appended, because the world tests' own resource text has to stay. AddPictures may add more,
    // and both must come before LoadLocation.
    Files()[kRes] += kGameSprites;
    AddPictures();
    ListDescriptions({});
    LoadLocation();
    Files()["Data/Gui/Hiding/main.xml"] = kWordLayer;
    Files()["t/menu.xml"] = kWordMenu;
    Files()["t/gui.res"] = kWordGuiResources;
    // A failed assertion leaves SetUp here, yet TearDown still runs, so its steps must cope with a
    // half-built screen.
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    Files()["t/main.res"] = R"(Texture tex_line { filename = "t/cell.png" }
Sprite spt_word_line { texture = tex_line rect = 0,0,16,4 })";
    g_resourceManager = new hgeResourceManager("t/main.res");
}

void WordGameTest::TearDown() {
    // The record is a member of the fixture, so the global must let go of it before the fixture is
    // destroyed.
    g_currentGameRecord = nullptr;
    delete g_resourceManager;
    g_resourceManager = nullptr;
    g_guiManager.Release();
    ResetProfileStore();
    unsetenv("XDG_DATA_HOME");
    g_gameParams.game_name.clear();
    WorldTest::TearDown();
    unsetenv("KELMORA_INPUT");
    std::filesystem::remove_all(root_);
}

void WordGameTest::Describe(const std::string& root, const std::string& body) {
    Files()["t/game.xml"] = "<" + root + ">" + body + "</" + root + ">";
}

// The record gets a copy of the parameters and the game takes the original, so both hold the same
// list. There is one record per fixture: a second call overwrites what the first game was given.
void WordGameTest::Own(CBaseGame& game, std::vector<std::string> params) {
    record_.n = 1;
    record_.path = "t/game.xml";
    record_.game_params = params;
    game.SetOwner(&record_);
    game.m_gameParams = std::move(params);
}

// The GUI is updated before the game, so the game reads control states of the same frame.
void WordGameTest::Play(CBaseGame& game, int frames) {
    Frames(frames, [&game](float dt) {
        g_guiManager.Update(dt);
        game.Update(dt);
        g_hge->Gfx_BeginScene();
        game.RenderBackground();
        g_hge->Gfx_EndScene();
    });
}
