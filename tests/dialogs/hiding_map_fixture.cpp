/*
 * Builds the world in which the hidden-object map is tested: coloured pictures, layouts held in
 * memory, a location of two rooms and hooks that record what the map asks for. SetUp prepares
 * files, resources and hooks; a test then adds a player through Player if it needs one and calls
 * ShowMap, which loads the layer, hands the map its location and shows it. Much of the map's state
 * lives in globals, so TearDown puts those back before the base fixture ends. Entry looks into the
 * room entries that the map has built.
 */
#include "hiding_map_fixture.h"

#include "core/globals.h"
#include "data/records/globals.h"
#include "dialogs/global_map_hooks.h"
#include "dialogs/globals.h"
#include "gui/gui_manager.h"
#include "scenes/globals.h"
#include "scenes/profile.h"

namespace {

// The hooks below capture nothing and reach the running test through this pointer. It is set
// before they are installed and cleared after they are removed.
HidingMapTest* g_test = nullptr;

// For "room0" this defines a texture tex_room0 read from room0.png and a sprite room0 of 16 by 16
// that shows all of it.
std::string Solid(const std::string& name) {
    return "Texture tex_" + name + " { filename = \"" + name + ".png\" }\nSprite " + name + " { texture = tex_" +
           name + " rect = 0,0,16,16 }\n";
}

TStateGlobalSub State(const char* sprite) {
    return {sprite, "fnt"};
}

// Number and x position are what tells the entries apart; size, pictures and texts are shared. The
// finish caption "A" and finish text "BA" differ, so a test can see which one ended up in which
// control.
TGlobalMapSub MapEntry(int n, float x) {
    TGlobalMapSub entry;
    entry.n = n;
    entry.name = "place" + std::to_string(n);
    entry.default_name_desc = "AB";
    entry.position = {x, HidingMapTest::kEntryY};
    entry.text_position = {x, HidingMapTest::kLabelY};
    entry.rect = {0, 0, 16, 16};
    entry.state_general = State("general");
    entry.state_over = State("over");
    entry.state_inactive = State("inactive");
    entry.finish_caption = "A";
    entry.finish_text = "BA";
    // Entry 1 alone has a selection picture, which the hover test needs to see the cursor change.
    entry.transition.sprite_select = n == 1 ? "over" : "";
    return entry;
}

// Both transitions of room 0 get this same place. A release there can thus also hit the one to
// room 7, and the map has to pass over it because it is not active.
TTransitionGlobalMap Transition(int room) {
    TTransitionGlobalMap transition;
    transition.position = {100.0f, 100.0f};
    transition.click_radius = 10.0f;
    transition.dst_room = room;
    return transition;
}

TSubLocation Sub(int n, std::vector<std::string> rules = {}) {
    TSubLocation sub;
    sub.n = n;
    sub.enable_work_dependes = std::move(rules);
    return sub;
}

}  // namespace

void HidingMapTest::SetUp() {
    PurchaseTest::SetUp();
    g_test = this;
    const struct {
        const char* name;
        uint32_t colour;
    } pictures[] = {{"general", kGeneral}, {"over", kOver},   {"inactive", kInactive},
                    {"room0", kRoom0},     {"room1", kRoom1}, {"level", kLevel},
                    {"fade", kFade}};
    std::string script = "Font fnt { filename = \"fnt.fnt\" }\nFont fnt_main { filename = \"fnt.fnt\" }\n";
    // Each picture is a plain square of one colour, so a single probed pixel is enough to tell
    // which sprite was drawn.
    for (const auto& picture : pictures) {
        Files()[std::string(picture.name) + ".png"] = Png(16, 16, picture.colour);
        script += Solid(picture.name);
    }
    UseMainFont();
    UseMainResources(script);
    // Taken only now, because the call above is what sets up the main resources.
    resources_ = g_resourceManager;
    // One sprite for each of the first two levels, at x 8 and x 40. With game 1 current, the left
    // one stands for a passed level and the right one for the current level.
    Files()["levels.xml"] = R"(<map_level_sprites><map_level_sprites_array>
        <level_sprite><spt_name>level</spt_name><coord><x>8</x><y>100</y></coord></level_sprite>
        <level_sprite><spt_name>level</spt_name><coord><x>40</x><y>100</y></coord></level_sprite>
        </map_level_sprites_array></map_level_sprites>)";
    Files()["gmap.xml"] = GuiFile(R"(
        <ctrl><type>BackGround</type><name>MainBackGround</name><id>1</id><pos x="0" y="0"/>
          <width>128</width><height>128</height></ctrl>
        <ctrl><type>Text</type><name>desc_name</name><id>2</id><pos x="0" y="0"/><width>40</width>
          <height>10</height><font_name>fnt</font_name></ctrl>
        <ctrl><type>Text</type><name>level_name</name><id>3</id><pos x="0" y="120"/><width>40</width>
          <height>8</height><font_name>fnt</font_name></ctrl>)");
    Files()["help.xml"] = GuiFile(R"(
        <ctrl><type>Text</type><name>rich_text</name><id>1</id><pos x="0" y="0"/><width>40</width>
          <height>10</height><font_name>fnt</font_name></ctrl>
        <ctrl><type>Text</type><name>rich_text_level</name><id>2</id><pos x="0" y="10"/><width>40</width>
          <height>10</height><font_name>fnt</font_name></ctrl>)");
    Files()["end.xml"] = GuiFile(R"(
        <ctrl><type>Text</type><name>scores</name><id>1</id><pos x="0" y="0"/><width>40</width>
          <height>10</height><font_name>fnt</font_name></ctrl>
        <ctrl><type>Text</type><name>game_score</name><id>2</id><pos x="0" y="10"/><width>40</width>
          <height>10</height><font_name>fnt</font_name></ctrl>)");
    Files()["hud.xml"] = GuiFile(R"(
        <ctrl><type>Text</type><name>place_desc</name><id>1</id><pos x="0" y="0"/><width>40</width>
          <height>10</height><font_name>fnt</font_name></ctrl>
        <ctrl><type>Text</type><name>text_scores</name><id>2</id><pos x="0" y="10"/><width>100</width>
          <height>10</height><font_name>fnt</font_name></ctrl>
        <ctrl><type>Text</type><name>remaining_obj</name><id>3</id><pos x="0" y="20"/><width>40</width>
          <height>10</height><font_name>fnt</font_name></ctrl>
        <ctrl><type>Button</type><name>ButtonMap</name><id>4</id><pos x="50" y="0"/><width>16</width>
          <height>16</height><sprites><spt>red</spt></sprites></ctrl>
        <ctrl><type>Button</type><name>ButtonHint</name><id>5</id><pos x="70" y="0"/><width>16</width>
          <height>16</height><sprites><spt>red</spt></sprites></ctrl>
        <ctrl><type>Button</type><name>ButtonPause</name><id>6</id><pos x="90" y="0"/><width>16</width>
          <height>16</height><sprites><spt>red</spt></sprites></ctrl>)");
    // Set anew for each test, since a test may switch the map off while it runs.
    g_gameParams.global_map = true;
    // Fade mode and alpha are kept in the fixture, so a test can set what the map reads and see
    // what the map wrote. The hooks after them merely note or count the calls and change no
    // progress.
    g_globalMapHooks.screenFadeMode = [] { return g_test->fadeMode_; };
    g_globalMapHooks.setScreenFadeMode = [](int mode) { g_test->fadeMode_ = mode; };
    g_globalMapHooks.screenFadeAlpha = [] { return g_test->screenFadeAlpha_; };
    g_globalMapHooks.setScreenFadeAlpha = [](float alpha) { g_test->screenFadeAlpha_ = alpha; };
    g_globalMapHooks.setPendingLocation = [](const std::string& name) { g_test->pendingLocations_.push_back(name); };
    g_globalMapHooks.recordMapVisit = [] { ++g_test->visitsRecorded_; };
    g_globalMapHooks.endComicsShown = [] { ++g_test->endComicsShown_; };
}

void HidingMapTest::TearDown() {
    // The hooks go first: once g_test is null, a call through one of them would dereference it.
    g_globalMapHooks = {};
    // These globals point at or describe resources of this test and must be emptied while the base
    // fixture still holds them.
    g_fadeSprite = nullptr;
    g_mapRules.clear();
    g_mapRoomEntries.clear();
    g_mapRoomTransitions.clear();
    g_mapResourceManager = nullptr;
    g_mapRoomBackSprite = nullptr;
    g_globalMapDesc = {};
    g_debugUnlockAll = false;
    g_freePlay = false;
    g_currentLocationIndex = 0;
    map_ = nullptr;
    g_test = nullptr;
    PurchaseTest::TearDown();
}

TLocation HidingMapTest::Location() {
    TLocation location;
    location.TechName = "Harbour";
    location.LevelSpritesPath = "levels.xml";
    TPlayerBlockDesc block;
    block.Name = "Harbour";
    // The block's index equals g_currentLocationIndex, which is 0 at the start of a test. A test
    // that sets another index finds no block for the player.
    block.player_index = 0;
    TGlobalMapDesc room0;
    // The ids 10 and 11 differ from the room indices 0 and 1, so a mix-up of id and index shows in
    // the tests. Transitions name the index.
    room0.room_id = 10;
    room0.back_sprite = "room0";
    room0.map_desc = "AB";
    room0.location = {MapEntry(0, kEntryX[0]), MapEntry(1, kEntryX[1]), MapEntry(3, kEntryX[2])};
    room0.transitions = {Transition(1), Transition(7)};
    TGlobalMapDesc room1;
    room1.room_id = 11;
    room1.back_sprite = "room1";
    room1.location = {MapEntry(2, kEntryX[0])};
    block.rooms.Rooms = {room0, room1};
    location.Players_Desc_Blocks = {block};
    // The list covers both rooms, and the position of a sub-location equals its number.
    // Sub-location 2 belongs to room 1 and has no rules, which is enough to make the transition to
    // that room active.
    location.Location = {Sub(0), Sub(1, {"subloc:0"}), Sub(2), Sub(3, {"max_emotion:50"})};
    return location;
}

CProfile& HidingMapTest::Player() {
    return AddProfile(L"Ann");
}

CGlobalMapHidingDialog* HidingMapTest::ShowMap() {
    // The layer is loaded anew on each call, so a test that loops over cases gets fresh dialogs
    // each time and must not keep pointers to earlier ones.
    EXPECT_TRUE(LoadHiddenObjectLayer(GuiFile(R"(
        <ctrl><type>BackGround</type><name>right_menu</name><pos x="0" y="0"/><width>128</width>
          <height>40</height><ext_path>hud.xml</ext_path></ctrl>
        <ctrl><class_name>CGlobalMapHidingDialog</class_name><type>Dialog</type><name>global_map_dialog</name>
          <visible>0</visible><enable>0</enable><width>128</width><height>128</height><pos x="0" y="0"/>
          <ext_path>gmap.xml</ext_path></ctrl>
        <ctrl><class_name>CXDialog</class_name><type>Dialog</type><name>help_dialog</name>
          <visible>0</visible><enable>0</enable><width>64</width><height>32</height><pos x="0" y="0"/>
          <ext_path>help.xml</ext_path></ctrl>
        <ctrl><class_name>CComicsDialog</class_name><type>Dialog</type><name>comics_dialog</name>
          <visible>0</visible><enable>0</enable><width>128</width><height>128</height><pos x="0" y="0"/></ctrl>
        <ctrl><class_name>CXDialog</class_name><type>Dialog</type><name>end_location_dialog</name>
          <visible>0</visible><enable>0</enable><width>64</width><height>32</height><pos x="0" y="0"/>
          <ext_path>end.xml</ext_path></ctrl>)")));
    map_ = dynamic_cast<CGlobalMapHidingDialog*>(g_guiManager.FindGui(2, "global_map_dialog"));
    // This cannot be an ASSERT, which needs a function returning void. The null is passed on
    // instead and the callers assert on it.
    EXPECT_NE(map_, nullptr);
    if (map_ != nullptr) {
        // The location is stored in the dialog first, because the preparing call below is handed
        // the dialog's own object. Show comes last, when the location and HUD panel are known.
        map_->location = Location();
        map_->hud_panel = g_guiManager.FindGui(2, "right_menu");
        map_->ShowLocationEnd(map_->location, resources_);
        map_->Show();
    }
    return map_;
}

// Searches the current room only and gives null for an entry of another room. The pointer is good
// until the map rebuilds its entries, for instance on a room change.
TGlobalMapSub* HidingMapTest::Entry(int n) {
    for (TGlobalMapSub& entry : g_mapRoomEntries) {
        if (entry.n == n) {
            return &entry;
        }
    }
    return nullptr;
}
