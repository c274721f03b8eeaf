/*
 * Sets up a small hidden-object screen from texts and a picture held in memory and runs one field
 * mini-game on it. SetUp puts the files in place before the location and the GUI layer are loaded,
 * Start or Resume hands over a game and gives it its record, field and scene, and Play runs it
 * frame by frame. Much of the state involved is global (hooks, score, GUI, world objects,
 * profile), so TearDown restores or clears it before the next test.
 */
#include "minigame_fixture.h"

#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "core/globals.h"
#include "data/records/globals.h"
#include "data/records/scene_desc.h"
#include "engine/hge.h"
#include "game/game_base_hooks.h"
#include "game/globals.h"
#include "game/world_object_manager.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "scenes/profile_manager.h"
#include "scenes/profile_store_reset.h"
#include "scenes/score_keeper.h"

namespace {

constexpr char kMiniGameLayer[] = R"(<gui name="hud"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>BackGround</type><name>right_menu</name><pos x="900" y="0"/><width>124</width><height>100</height>
      <ext_path>t/menu.xml</ext_path><sprites><spt>blue</spt></sprites></ctrl>
    <ctrl><type>Button</type><name>CloseMiniWindowBtn</name><pos x="700" y="700"/><width>16</width><height>16</height>
      <visible>0</visible><sprites><spt>blue</spt></sprites></ctrl>
    <ctrl><type>Button</type><name>SkipMiniWindowBtn</name><pos x="740" y="700"/><width>16</width><height>16</height>
      <visible>0</visible><sprites><spt>blue</spt></sprites></ctrl>
  </ctrls></gui>)";

constexpr char kMiniGameMenu[] = R"(<gui name="menu"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>ListBox</type><name>list_game</name><id>1</id><pos x="0" y="0"/><width>100</width><height>60</height></ctrl>
    <ctrl><type>Text</type><name>remaining_obj</name><id>2</id><pos x="0" y="60"/><width>40</width><height>16</height></ctrl>
    <ctrl><type>Text</type><name>place_desc</name><id>3</id><pos x="0" y="80"/><width>100</width><height>16</height></ctrl>
  </ctrls></gui>)";

constexpr char kMiniGameGuiResources[] = R"(Texture tex_gui { filename = "t/blue.png" }
Sprite blue { texture = tex_gui rect = 0,0,16,16 })";

constexpr char kPictureResources[] = R"(
Texture tex_pic { filename = "t/pic.png" }
Sprite pic { texture = tex_pic rect = 0,0,64,64 }
)";

// Both divisions give 0 or 1, so the index is the quarter counted row by row: (40, 10) gives 1,
// green, and (10, 40) gives 2, blue. x and y must stay within 0 to 63 or the index leaves the four
// colours.
uint32_t Quarter(int x, int y) {
    constexpr uint32_t kColours[] = {WorldTest::kRed, WorldTest::kGreen, WorldTest::kBlue, 0xFFFFFFFFu};
    return kColours[(x / 32) + 2 * (y / 32)];
}

}  // namespace

void MiniGameTest::SetUp() {
    // InputScript is virtual, and called from here instead of a constructor it reaches the derived
    // fixture's override.
    root_ = PrepareTestFolder("kelmora_mini_", InputScript());
    WorldTest::SetUp();
    UseFreshPlayer(root_);
    Files()["t/pic.png"] = PatternPng(64, 64, Quarter);
    // Appending keeps whatever the resource file already holds from the base fixture.
    Files()[kRes] += kPictureResources;
    AddDescription("lever", "<type>lever</type>" + States(State("<sprite>lamp</sprite>") + State("<sprite>lamp</sprite>")) +
                                "<sprite>lamp</sprite>");
    ListDescriptions({"lever"});
    LoadLocation();
    Files()["Data/Gui/Hiding/main.xml"] = kMiniGameLayer;
    Files()["t/menu.xml"] = kMiniGameMenu;
    Files()["t/gui.res"] = kMiniGameGuiResources;
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    // Saved before the install overwrites them; TearDown puts this copy back.
    savedHooks_ = g_controllerHooks;
    InstallGameBaseHooks();
    g_scoreKeeper.score = 0;
    g_findInputBlocked = false;
    record_.n = 11;
    record_.path = kPuzzlePath;
}

void MiniGameTest::TearDown() {
    g_currentGame = nullptr;
    g_findInputBlocked = true;
    game_.reset();
    g_controllerHooks = savedHooks_;
    g_scoreKeeper.score = 0;
    g_guiManager.Release();
    g_worldObjectManager.DestroyAllObjects();
    g_selectedInventoryItem.clear();
    g_currentSubLocationNumber = -1;
    g_subGameWindowAlpha = 0.0f;
    ResetProfileStore();
    unsetenv("XDG_DATA_HOME");
    g_gameParams.game_name.clear();
    WorldTest::TearDown();
    unsetenv("KELMORA_INPUT");
    std::filesystem::remove_all(root_);
}

void MiniGameTest::WritePuzzle(int width, int height, int segments) {
    Files()[kPuzzlePath] = "<Puzzle><field_data><width>" + std::to_string(width) + "</width><height>" +
                           std::to_string(height) + "</height><segments>" + std::to_string(segments) +
                           "</segments><position><x>100</x><y>100</y></position></field_data>"
                           "<inactive_image>pic</inactive_image><active_image>pic</active_image>"
                           "<over_image>pic</over_image></Puzzle>";
}

void MiniGameTest::Start(std::unique_ptr<CFieldMiniGame> game, std::vector<std::string> params) {
    Resume(std::move(game), std::move(params), nullptr);
}

void MiniGameTest::Resume(std::unique_ptr<CFieldMiniGame> game, std::vector<std::string> params,
                          TLocationState* state) {
    game_ = std::move(game);
    // The hook's lambda captures nothing and reads this static instead, so a second Start in one
    // test redirects the hook to the new game.
    static CBaseGame* current = nullptr;
    current = game_.get();
    g_controllerHooks.currentGame = [] { return current; };
    record_.game_params = params;
    game_->SetOwner(&record_);
    game_->m_gameParams = params;
    game_->m_timeLimitSeconds = 600;
    TWorldField area;
    area.rect = {0, 0, 1024, 768};
    field_ = g_worldObjectManager.AddField(area, game_.get());
    // The null check comes first, so Start, which passes null, goes straight to loading the scene.
    // Init follows on either path.
    if (state == nullptr || !game_->Activate(state, false)) {
        game_->LoadSceneFromGame(&record_);
    }
    game_->Init();
}

void MiniGameTest::Play(int frames) {
    Frames(frames, [this](float dt) {
        // The GUI is updated before the game, so the game meets the controls as they are in this
        // frame and not the last one. Drawing comes after all updates and has to stay between the
        // begin and end of the scene.
        g_guiManager.Update(dt);
        game_->Update(dt);
        g_worldObjectManager.UpdateObjects(dt);
        g_hge->Gfx_BeginScene();
        game_->RenderBackground();
        g_hge->Gfx_EndScene();
    });
}

// Cells are 32 pixels wide, and the half cell of 16 gives the centre: column 1, row 0 gives 148
// and 116, written with a space between them.
std::string MiniGameTest::CellPoint(int column, int row) {
    return std::to_string(100 + 32 * column + 16) + " " + std::to_string(100 + 32 * row + 16);
}
