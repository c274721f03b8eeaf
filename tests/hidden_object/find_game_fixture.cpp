/*
 * Sets up and takes down a small playable scene for the find game: GUI layer 2, a fresh player,
 * object descriptions, and one game with a field covering the screen. A test places objects, calls
 * Start to hand over the parameters and initialise the game, then calls Play to run frames. Much
 * of the state is global and shared with the engine, so TearDown undoes it in a careful order:
 * what still vanishes is played out first, while game, GUI and world exist.
 */
#include "find_game_fixture.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/globals.h"
#include "data/records/globals.h"
#include "data/records/scene_desc.h"
#include "dialogs/globals.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"
#include "scenes/profile_store_reset.h"

namespace {

// The right menu draws its own controls from t/menu.xml, so both texts have to be registered
// before the layer is loaded.
constexpr char kFindLayer[] = R"(<gui name="hud"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>BackGround</type><name>right_menu</name><pos x="900" y="0"/><width>124</width><height>100</height>
      <ext_path>t/menu.xml</ext_path><sprites><spt>blue</spt></sprites></ctrl>
    <ctrl><type>BackGround</type><name>back_inv</name><pos x="0" y="700"/><width>100</width><height>68</height>
      <sprites><spt>blue</spt></sprites></ctrl>
  </ctrls></gui>)";

// The silhouette list has the place and size of list_game but starts hidden.
constexpr char kFindMenu[] = R"(<gui name="menu"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>ListBox</type><name>list_game</name><id>1</id><pos x="0" y="0"/><width>100</width><height>60</height></ctrl>
    <ctrl><type>ListBox</type><name>list_game_silhouette</name><id>4</id><pos x="0" y="0"/>
      <width>100</width><height>60</height><visible>0</visible>
      <height_step>75</height_step><max_in_column>1</max_in_column><width_step>25</width_step></ctrl>
    <ctrl><type>Text</type><name>remaining_obj</name><id>2</id><pos x="0" y="60"/><width>40</width><height>16</height></ctrl>
    <ctrl><type>Button</type><name>ButtonMenu</name><id>3</id><pos x="50" y="70"/><width>16</width><height>16</height>
      <sprites><spt>blue</spt></sprites></ctrl>
  </ctrls></gui>)";

constexpr char kFindGuiResources[] = R"(Texture tex_gui { filename = "t/blue.png" }
Sprite blue { texture = tex_gui rect = 0,0,16,16 })";

// A description of the 16 by 16 "lamp" whose one state has the given members; an object to
// find unless it is decor. Elements follow the description's member order.
void Describe(const std::string& type, const std::string& stateMembers, bool decor) {
    // The type serves as file name, object name and type at once, so Place and the finds parameter
    // can use the same word.
    ResourceTestFiles()["data/Maps/Test/" + type + ".xml"] =
        "<object><name>" + type + "</name><name_desc>" + type + "_title</name_desc><type>" + type +
        "</type><states><state><sprite>lamp</sprite>" + stateMembers +
        "</state></states><sprite>lamp</sprite><layer>1</layer><decor>" + (decor ? "1" : "0") +
        "</decor><hide_alpha>255</hide_alpha><money>" + (decor ? "0" : "7") + "</money></object>";
}

}  // namespace

void FindGameTest::SetUp() {
    // Runs before the base SetUp so that the folder and input script exist when it starts.
    // InputScript is virtual and is called here, not in a constructor, so a derived test's script
    // is used.
    root_ = PrepareTestFolder("kelmora_find_", InputScript());
    WorldTest::SetUp();
    UseFreshPlayer(root_);
    for (const char* type : {"key", "ring", "coin"}) {
        Describe(type, "", false);
    }
    Describe("rock", "", true);
    Describe("lock", "<dependes_finds><action>ring</action></dependes_finds>", false);
    Describe("lever", "<cursor>spt_cursor_link</cursor>", true);
    ListDescriptions({"key", "ring", "coin", "rock", "lock", "lever"});
    LoadLocation();
    Files()["Data/Gui/Hiding/main.xml"] = kFindLayer;
    Files()["t/menu.xml"] = kFindMenu;
    Files()["t/gui.res"] = kFindGuiResources;
    // A failure here ends SetUp at once, and the test body does not run.
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    game_ = std::make_unique<CFindObject>();
    g_currentGame = game_.get();
    g_findInputBlocked = false;
    record_.n = 1;
    TWorldField area;
    area.rect = {0, 0, 1024, 768};
    // The field is tied to this game; Place puts its objects into it, and Play draws the objects
    // of that game.
    field_ = g_worldObjectManager.AddField(area, game_.get());
}

void FindGameTest::TearDown() {
    // Found objects are deleted once they have vanished.
    for (int frame = 0; frame < 200 && !g_worldObjectManager.vanishing.empty(); ++frame) {
        Play(1);
    }
    // Cleared before the game is destroyed, so the global never points to a deleted object.
    g_currentGame = nullptr;
    g_findInputBlocked = true;
    // Tests write to the hint globals directly; a step left pending would keep the next test's
    // objects from being picked.
    g_hintPendingEvent = -1;
    g_hintPendingParamA.clear();
    game_.reset();
    g_guiManager.Release();
    g_worldObjectManager.DestroyAllObjects();
    g_worldObjectManager.globalObjects.clear();
    // Tests add sub-locations and global objects to these containers by hand, so they are emptied
    // here.
    g_location.Location.clear();
    g_worldObjectManager.partToGlobal.clear();
    ResetProfileStore();
    unsetenv("XDG_DATA_HOME");
    g_gameParams.game_name.clear();
    WorldTest::TearDown();
    // The environment belongs to the whole process, so a variable left set would reach later
    // tests.
    unsetenv("KELMORA_INPUT");
    std::filesystem::remove_all(root_);
}

CWorldObject* FindGameTest::Place(const char* name, float x, float y) {
    CWorldObject* object = g_worldObjectManager.CreateObject(name, CWorldObject::kSpriteObject, field_, -1, 0);
    // A check that lets the test go on, since an ASSERT cannot be used in a function returning a
    // value; hence the null test below, and callers may receive null.
    EXPECT_NE(object, nullptr) << name;
    if (object != nullptr) {
        object->SetPosition(x, y);
        object->LoadSprites();
    }
    return object;
}

bool FindGameTest::Start(std::vector<std::string> params) {
    params.emplace_back("find_count:10");
    // The game keeps a pointer to record_, so a test that needs other record fields, such as
    // game_cursor, sets them before Start.
    record_.game_params = params;
    game_->SetOwner(&record_);
    game_->m_gameParams = params;
    // Set on every Start, so a test wanting another limit has to assign it afterwards.
    game_->m_timeLimitSeconds = 600;
    return game_->Init();
}

void FindGameTest::Play(int frames) {
    // game_ is read anew in each frame, so a variant that has taken its place is the one played.
    Frames(frames, [this](float dt) {
        g_guiManager.Update(dt);
        game_->Update(dt);
        g_worldObjectManager.UpdateObjects(dt);
        // HGE draws only between the begin and the end of a scene.
        g_hge->Gfx_BeginScene();
        g_worldObjectManager.RenderObjects(game_.get());
        g_hge->Gfx_EndScene();
    });
}
