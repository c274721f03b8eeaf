/*
 * Builds the world the map tests run in: generated pictures, a resource script, the dialog's
 * controls and the hooks that answer for the game. SetUp prepares all of this, and ShowMap then
 * loads the layer and hands it the pages made by Map. The hooks reach the running test through
 * g_test and read its members at call time, so a test can change an answer after SetUp. MapGame
 * answers from its sets and logs the hint questions it is asked.
 */
#include "map_fixture.h"

#include <string>

#include "game/controller_hooks.h"
#include "gui/gui_manager.h"

namespace {

// The test whose stand-ins the controller hooks answer with.
MapDialogTest* g_test = nullptr;

// Returns script text for a 16x16 sprite and its texture; the sprite finds the texture by the
// shared name, so "half" yields tex_half, read from half.png.
std::string SolidSprite(const std::string& name) {
    return "Texture tex_" + name + " { filename = \"" + name + ".png\" }\nSprite " + name +
           " { texture = tex_" + name + " rect = 0,0,16,16 }\n";
}

TNotePadPage Page(int block, float x, const std::vector<std::string>& sprites) {
    TNotePadPage page;
    page.block_num = block;
    // Game 2 alone gets "AB", so a description shown for the wrong place can be noticed.
    page.desc = block == 2 ? "AB" : "BA";
    page.delta = {x, static_cast<float>(MapDialogTest::kPlaceY)};
    for (const std::string& sprite : sprites) {
        TNotePadNode node;
        node.sprite = sprite;
        page.nodes.push_back(node);
    }
    return page;
}

}  // namespace

CWorldObject* MapGame::FindHintObjectInRoom(int room) {
    // The address of door merely stands for "found"; null means the room is out of reach.
    return reachable.count(room) != 0 ? &door : nullptr;
}

CWorldObject* MapGame::ShowHintFor(int room) {
    // The flag is stored before answering, so a test can check later what it was during the
    // question.
    hint_questions.emplace_back(room, m_hintSearch);
    return hinted.count(room) != 0 ? &door : nullptr;
}

CWorldObject* MapGame::PickHintObject(CWorldObject**) {
    hint_questions.emplace_back(-1, m_hintSearch);
    return own_hint ? &door : nullptr;
}

void MapDialogTest::SetUp() {
    PurchaseTest::SetUp();
    UseMainFont();
    g_test = this;
    std::string script;
    for (int role = 0; role < 7; ++role) {
        const std::string name = "role" + std::to_string(role);
        Files()[name + ".png"] = Png(16, 16, kNodeColours[role]);
        script += SolidSprite(name);
    }
    // The left 8 columns have alpha 0x40 and the rest is opaque, which lets a test point at a
    // faint and a solid part of one picture.
    Files()["half.png"] = PngOf(16, 16, [](int x, int) { return x < 8 ? 0x40808080u : kNodeColours[0]; });
    Files()["map.res"] = script + SolidSprite("half");
    // The manager is given map.res by name, so the script has to be in Files() first.
    mapResources_ = std::make_unique<hgeResourceManager>("map.res");
    Files()["map.xml"] = GuiFile(R"(
        <ctrl><type>Text</type><name>template_desc_text</name><id>1</id><pos x="0" y="0"/>
          <width>40</width><height>10</height><font_name>fnt</font_name></ctrl>
        <ctrl><type>Button</type><name>button_ok</name><id>2</id><pos x="100" y="100"/>
          <width>16</width><height>16</height><sprites><spt>red</spt></sprites></ctrl>
        <ctrl><type>Text</type><name>pos_debug</name><id>3</id><pos x="0" y="110"/>
          <width>100</width><height>10</height><font_name>fnt</font_name></ctrl>)");
    // Game 1 is current, 2 is visited and reachable, 4 is visited but out of reach, and 3 is
    // neither.
    record_.n = 1;
    state_.gameNumberSet = {2, 4};
    game_.reachable = {2};
    g_controllerHooks.currentGame = [] { return static_cast<CBaseGame*>(&g_test->game_); };
    g_controllerHooks.currentGameRecord = [] { return static_cast<const TGame*>(&g_test->record_); };
    g_controllerHooks.currentSubLocationState = [] {
        return static_cast<const TLocationState*>(&g_test->state_);
    };
    g_controllerHooks.mapMarksStoredGame = [] { return g_test->marksStored_; };
    g_controllerHooks.jumpFromMap = [](int game, float dt) { g_test->jumps_.emplace_back(game, dt); };
}

void MapDialogTest::TearDown() {
    // The hooks go before g_test, which their lambdas dereference without a check.
    g_controllerHooks = {};
    g_test = nullptr;
    map_ = nullptr;
    PurchaseTest::TearDown();
    // The map got a plain pointer to these resources, so they are kept until the base TearDown is
    // done.
    mapResources_.reset();
}

TNodePad MapDialogTest::Map() {
    TNodePad map;
    // Fills index 0, so that a page's index equals its game's number.
    map.pages.push_back(Page(-1, 0.0f, {"role0"}));
    map.pages.push_back(Page(1, kPlaceX[1], {"role0", "role1", "role2", "role3", "role4", "role5", "role6"}));
    map.pages.push_back(Page(2, kPlaceX[2], {"half", "role1", "role2", "role3", "role4"}));
    map.pages.push_back(Page(3, kPlaceX[3], {"role0", "role1"}));
    map.pages.push_back(Page(4, kPlaceX[4], {"role0", "role1", "role2", "role3"}));
    return map;
}

CMapDialog* MapDialogTest::ShowMap() {
    EXPECT_TRUE(LoadHiddenObjectLayer(GuiFile(R"(
        <ctrl><class_name>CMapDialog</class_name><type>Dialog</type><name>map_dialog</name><id>21</id>
          <visible>0</visible><enable>0</enable><width>128</width><height>128</height><pos x="0" y="0"/>
          <ext_path>map.xml</ext_path><delta_x_desc>4</delta_x_desc><delta_y_desc>-6</delta_y_desc></ctrl>)")));
    map_ = dynamic_cast<CMapDialog*>(g_guiManager.FindGui(2, "map_dialog"));
    // ASSERT_ macros need a void function, so failures are noted with EXPECT_ and callers must
    // check the result for null.
    EXPECT_NE(map_, nullptr);
    if (map_ != nullptr) {
        AddProfile(L"Anna");
        map_->SetNotePad(Map(), mapResources_.get());
        map_->Show();
    }
    return map_;
}
