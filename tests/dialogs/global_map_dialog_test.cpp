/*
 * Checks the physics mode's progress map: reading the level points, the player's texts, the
 * opening cloud and points, the progress bar, and the Help and Menu buttons. GlobalMapTest builds
 * a small screen from generated XML and one-colour pictures, and SampleProgressMapTest then puts
 * the sample game's own files in its place. A test sets requested_group, and often animate, before
 * Show, which takes the opening state from them; frames then move it on and DrawScaled makes it
 * visible to the probes. Groups count from 0 but the parts in the level file from 1, so group 2
 * shows part 3. The level list, the running level, the score prefix and the scene request are
 * globals, which TearDown resets.
 */
#include <algorithm>
#include <string>

#include "dialogs/global_map_dialog.h"
#include "dialogs/globals.h"
#include "engine/hge.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "purchase_fixture.h"
#include "scenes/physics_level_list.h"
#include "scenes/profile.h"
#include "scenes/scene_manager.h"
#include "physics_levels.h"

namespace {

constexpr int kPhysicsLayer = 0;
constexpr uint32_t kCloud = 0xFFFFFFFF;
constexpr uint32_t kTiny = 0xFF00C000;
constexpr uint32_t kPoint = 0xFFC0C000;
constexpr uint32_t kBack = 0xFF404040;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kSegmentRed = 0xFFFF0000;

// Three levels of part 1, two of part 2 and one of part 5, with a part given by a text that
// is no number and elements that are no levels.
constexpr const char* kLevels = R"(<MainMapLevels>
    <level><part>1</part><num>1</num><coords><x>100</x><y>200</y></coords></level>
    <level><part>2</part><num>1</num><coords><x>400</x><y>240</y></coords></level>
    <level><part>1</part><num>2</num><coords><x>120</x><y>210</y></coords></level>
    <note>not a level</note>
    <level><part>1</part><num>3</num><coords><x>140</x><y>220</y></coords></level>
    <level><part>2</part><num>2</num><coords><x>420</x><y>250</y></coords></level>
    <level><part>5</part><num>1</num><coords><x>700</x><y>60</y></coords></level>
    <level><part>none</part><num>9</num></level>
    </MainMapLevels>)";

std::string Button(const std::string& name, int id, int x, int y) {
    return "<ctrl><type>Button</type><name>" + name + "</name><id>" + std::to_string(id) + "</id><pos x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\"/><width>64</width><height>32</height><sprites><spt>red</spt></sprites></ctrl>";
}

// The text goes into the XML as it is, so it must not hold characters such as < or & that XML
// reserves.
std::string Text(const std::string& name, int id, const char* text) {
    return "<ctrl><type>Text</type><name>" + name + "</name><id>" + std::to_string(id) +
           "</id><pos x=\"0\" y=\"0\"/><width>100</width><height>10</height><font_name>fnt</font_name>"
           "<default_text>" +
           text + "</default_text></ctrl>";
}

class GlobalMapTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        UseMainFont();
        Files()["cloud.png"] = Png(64, 64, kCloud);
        Files()["tiny.png"] = Png(16, 16, kTiny);
        Files()["point.png"] = Png(32, 32, kPoint);
        Files()["back.png"] = Png(240, 30, kBack);
        Files()["segment_blue.png"] = Png(24, 24, kBlue);
        Files()["segment_red.png"] = Png(24, 24, kSegmentRed);
        UseMainResources(R"(Font fnt { filename = "fnt.fnt" }
            Font fnt_main { filename = "fnt.fnt" }
            Texture tex_cloud { filename = "cloud.png" }
            Sprite spt_cloud { texture = tex_cloud rect = 0,0,64,64 }
            Texture tex_tiny { filename = "tiny.png" }
            Sprite spt_circle_point_tiny { texture = tex_tiny rect = 0,0,16,16 }
            Texture tex_point { filename = "point.png" }
            Sprite spt_circle_point { texture = tex_point rect = 0,0,32,32 }
            Texture tex_back { filename = "back.png" }
            Sprite spt_completed_back { texture = tex_back rect = 0,0,240,30 }
            Texture tex_blue { filename = "segment_blue.png" }
            Sprite spt_completed_blue { texture = tex_blue rect = 0,0,24,24 }
            Texture tex_red { filename = "segment_red.png" }
            Sprite spt_completed_red { texture = tex_red rect = 0,0,24,24 })");
        Files()["Data/Gui/Dialogs/Global_Map_Dialog/MainMapLevels.xml"] = kLevels;
        // The buttons "b1" to "b5" belong to groups 0 to 4. "AB" is the loaded label that the
        // score is later written after.
        Files()["progress.xml"] =
            GuiFile(Button("b1", 1, 200, 380) + Button("b2", 2, 560, 380) + Button("b3", 3, 40, 90) +
                    Button("b4", 4, 360, 90) + Button("b5", 5, 700, 90) + Button("Help", 6, 900, 700) +
                    Button("Menu", 7, 960, 700) + Text("name_text", 8, "") + Text("rank_text", 9, "") +
                    Text("scores_text", 10, "AB"));
        // Known starting values let the Menu test tell that its click changed both.
        g_sceneManager.requestedKind = 0;
        g_sceneManager.state = CSceneManager::kRunning;
    }
    void TearDown() override {
        g_sceneManager.requestedKind = 0;
        g_sceneManager.state = CSceneManager::kRunning;
        // The first label loaded is kept through later loads, so without this a label would carry
        // over into the next test.
        g_scoresPrefix.clear();
        // The running level points into the list, so the pointer is dropped before the list is
        // emptied.
        g_currentPhysicsLevel = nullptr;
        g_levelList.levels.clear();
        PurchaseTest::TearDown();
    }

    // Replaces the physics screen's file with a small one and loads it. The help book is a plain
    // CXDialog here, enough to see it become enabled. The load is checked with EXPECT because
    // ASSERT cannot be used in a function that returns a value; callers check the returned
    // pointer.
    CGlobalMapDialog* LoadMap() {
        Files()["Data/Gui/Base/MainIntarface.xml"] = GuiFile(R"(
            <ctrl><class_name>CGlobalMapDialog</class_name><type>Dialog</type><name>global_map_dialog</name>
              <id>21</id><visible>0</visible><enable>0</enable><width>1024</width><height>768</height>
              <pos x="0" y="0"/><ext_path>progress.xml</ext_path></ctrl>
            <ctrl><class_name>CXDialog</class_name><type>Dialog</type><name>help_global</name><id>22</id>
              <visible>0</visible><enable>0</enable><width>40</width><height>40</height></ctrl>)");
        EXPECT_TRUE(g_guiManager.LoadLayer(kPhysicsLayer));
        return dynamic_cast<CGlobalMapDialog*>(g_guiManager.FindGui(kPhysicsLayer, "global_map_dialog"));
    }

    // n levels of the five groups, then a group level; the running one is the i-th.
    static void RunLevel(int n, int i) {
        // Levels are appended, so a caller that runs several cases empties the list first. The
        // index i counts from 0, and a negative one leaves no level running.
        for (int level = 0; level < n; ++level) {
            g_levelList.levels.push_back(PhysicsLevel(0, level + 1, 0, "level", "Level"));
        }
        g_levelList.levels.push_back(PhysicsLevel(1, 1, 1, "group", "Group"));
        // The address is taken after the last push_back, so no later growth of the list can move
        // the level it points at.
        g_currentPhysicsLevel = i >= 0 ? &g_levelList.levels[static_cast<size_t>(i)] : nullptr;
    }

    // Draws the map scaled by s, its logical point (x0, y0) at the target's corner.
    void DrawScaled(CGlobalMapDialog& map, float s, float x0, float y0) {
        Draw([&] {
            // The offset is scaled too, because it is applied after the scaling: a logical x ends
            // at (x - x0) * s. With s 0.25 and x0 115, x 147 lands on pixel 8.
            hge_->Gfx_SetTransform(0, 0, -x0 * s, -y0 * s, 0, s, s);
            map.Render();
            hge_->Gfx_SetTransform();
        });
    }
};

TEST_F(GlobalMapTest, TheLevelPointsAreReadByPartInFileOrder) {
    CGlobalMapDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->level_points.size(), 4u) << "parts 1, 2, 5 and 0 for the part that is no number";
    const auto& first = map->level_points[1];
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[2].x, 140.0f);
    EXPECT_EQ(first[2].y, 220.0f);
    EXPECT_EQ(first[2].num, 3);
    // Part "none" reads as 0, so its level is filed under key 0, which no group shows.
    EXPECT_EQ(map->level_points[0][0].x, 0.0f) << "a level without coordinates sits at the corner";

    // A file with another root element is refused just like one that does not exist, and neither
    // refusal empties the points read before.
    Files()["other.xml"] = "<Levels/>";
    EXPECT_FALSE(map->ReadMainMapLevels("other.xml"));
    EXPECT_FALSE(map->ReadMainMapLevels("missing.xml"));
    EXPECT_EQ(map->level_points.size(), 4u) << "kept when the file cannot be read";
}

TEST_F(GlobalMapTest, ShowingWritesThePlayerTheRankAndTheScoreAfterTheLoadedLabel) {
    CGlobalMapDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(g_scoresPrefix, L"AB");
    CProfile& anna = AddProfile(L"Anna");
    anna.rankTitle = "Boatman";
    anna.totalScore = 1234567;
    map->Show();
    EXPECT_EQ(dynamic_cast<CText*>(map->FindChild("name_text"))->text, L"Anna");
    EXPECT_EQ(dynamic_cast<CText*>(map->FindChild("rank_text"))->text, L"Boatman");
    EXPECT_EQ(dynamic_cast<CText*>(map->FindChild("scores_text"))->text, L"AB 1,234,567");

    g_guiManager.Release();
    // This second screen has no buttons and no name or rank text, so it also shows that the dialog
    // loads without them.
    Files()["progress.xml"] = GuiFile(Text("scores_text", 10, "BA"));
    ASSERT_NE(LoadMap(), nullptr);
    EXPECT_EQ(g_scoresPrefix, L"AB") << "the label of the first load stays";
}

TEST_F(GlobalMapTest, EachGroupOpensWithItsCloudAndPoints) {
    CGlobalMapDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    // The target is the index of the part's last point: 2 for the three points of part 1, 0 for
    // the single one of part 5, and -1 for parts 4 and 6, which have none. Without animation
    // points_shown starts at the target and the cloud is parked at x -1000. Requests outside 0 to
    // 5, here 9 and -1, fall back to group 0.
    const struct {
        int requested;
        bool animate;
        int group;
        hgeVector cloud;
        int direction;
        float shown, target;
    } cases[] = {
        {0, true, 0, {230.0f, 418.0f}, 0, 0.0f, 2.0f},  {1, false, 1, {-1000.0f, 0.0f}, 1, 1.0f, 1.0f},
        {4, true, 4, {730.0f, 122.0f}, 1, 0.0f, 0.0f},  {3, true, 3, {390.0f, 122.0f}, 0, 0.0f, -1.0f},
        {5, true, 5, {-1000.0f, 0.0f}, 0, 0.0f, -1.0f},  // every group open: no cloud to fly
        {9, false, 0, {-1000.0f, 0.0f}, 0, 2.0f, 2.0f}, {-1, false, 0, {-1000.0f, 0.0f}, 0, 2.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        map->animate = c.animate;
        map->requested_group = c.requested;
        // Show works out the opening state, so each case closes the map and opens it again after
        // setting its request.
        map->Close(0);
        LayerFrames(1);
        map->Show();
        EXPECT_EQ(map->group, c.group);
        EXPECT_EQ(map->cloud_pos, c.cloud);
        EXPECT_EQ(map->cloud_direction, c.direction);
        // Even group 5, which has no cloud to fly, counts as moving when animated; only its parked
        // position differs from the other groups.
        EXPECT_EQ(map->cloud_moving, c.animate);
        EXPECT_EQ(map->points_shown, c.shown);
        EXPECT_EQ(map->points_target, c.target);
    }
}

TEST_F(GlobalMapTest, TheOpeningCloudFliesOffAndThePointsAppear) {
    CGlobalMapDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    map->animate = true;
    map->requested_group = 4;
    map->Show();
    // Sixteen frames make one second, which takes the cloud from its start at x 730 to 830.
    Frames(16, [&](float dt) { map->Update(dt); });
    EXPECT_TRUE(map->cloud_moving);
    EXPECT_NEAR(map->cloud_pos.x, 830.0f, 0.01f) << "100 a second to the right";
    // From 830 the remaining 1170 take 11.7 seconds, or 188 frames, so 220 are enough. The
    // position is then exactly 2000 and not the 2205 that unchecked movement would give.
    Frames(220, [&](float dt) { map->Update(dt); });
    EXPECT_FALSE(map->cloud_moving);
    EXPECT_EQ(map->cloud_pos.x, 2000.0f);

    map->Close(0);
    LayerFrames(1);
    // Animation is still switched on from the first half. Group 0 is chosen because its three
    // points give the count somewhere to go, while group 4 has only one.
    map->requested_group = 0;
    map->Show();
    EXPECT_TRUE(map->points_moving);
    EXPECT_EQ(map->points_shown, 0.0f);
    // One frame adds 50 / 16 = 3.125, which is cut to the target of 2.
    Frames(1, [&](float dt) { map->Update(dt); });
    EXPECT_FALSE(map->points_moving) << "50 points a second reach the third point within a frame";
    EXPECT_EQ(map->points_shown, 2.0f);
}

TEST_F(GlobalMapTest, TheBarCountsTheRunningLevelsPlaceInTheHoveredGroup) {
    CGlobalMapDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    // Fifty levels make ten to a group, so group 2 begins at level 20. Level 25 has five before it
    // in the group and fills 5 * 14 / 10 = 7 segments; level 29 has nine, and 12.6 is cut to 12.
    // The running level itself is not counted, which is why level 20 gives 0.
    const struct {
        const char* name;
        int levels, running, hovered, segments;
    } cases[] = {
        {"an earlier group is complete", 50, 25, 0, 14},
        {"half of the group", 50, 25, 2, 7},
        {"nine of ten", 50, 29, 2, 12},
        {"the group's first level", 50, 20, 2, 0},
        {"the last group's later levels stay within the bar", 50, 45, 4, 14},
        {"fewer levels than groups fill nothing", 3, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_levelList.levels.clear();
        RunLevel(c.levels, c.running);
        map->hovered_group = c.hovered;
        // No count can be -1, so a value left from the case before cannot pass for a fresh result.
        map->bar_segments = -1;
        map->CountBarSegments();
        EXPECT_EQ(map->bar_segments, c.segments);
    }
    g_currentPhysicsLevel = nullptr;
    map->bar_segments = 5;
    map->CountBarSegments();
    EXPECT_EQ(map->bar_segments, 5) << "kept without a running level";
}

// The pointer rests on "b1" of the first group while the third is shown.
class GlobalMapHoverTest : public GlobalMapTest {
protected:
    // Button "b1" covers x 200 to 264 and y 380 to 412, so (220, 390) is well inside it.
    [[nodiscard]] std::string InputScript() const override { return "3 move 220 390\n"; }
};

TEST_F(GlobalMapHoverTest, ACompletedGroupsBarIsFullAndTheUnopenedGroupsAreClouded) {
    // Level 25 of 50 belongs to group 2, the group requested below, so the hovered group 0 lies
    // wholly behind the player.
    RunLevel(50, 25);
    CGlobalMapDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    map->requested_group = 2;
    map->Show();
    LayerFrames(4);
    ASSERT_TRUE(map->bar_shown);
    EXPECT_EQ(map->hovered_group, 0);
    EXPECT_EQ(map->bar_segments, 14);

    // A quarter of the size from the bar's corner (115, 433): segment i at 8 + 7i, 12.
    DrawScaled(*map, 0.25f, 115.0f, 433.0f);
    // A 24 pixel segment is 6 wide at this scale and the next one starts 7 further on, so 11 + 7i
    // is the middle of segment i. Segment 13 is the fourteenth and last, and the place of a
    // fifteenth must be empty.
    ExpectProbes({{2, 3, kBack}, {11, 15, kBlue}, {11 + 7 * 13, 15, kBlue}, {11 + 7 * 14, 15, kBackground}});

    // An eighth of the size: clouds over groups 3 and 4 only, the tiny points of parts 1 and
    // 2, and the current level's point on the last point of part 3, which has none.
    DrawScaled(*map, 0.125f, 0.0f, 0.0f);
    // Target pixel (51, 30) is logical (408, 240), inside the 16 pixel point whose corner is at
    // (400, 240). The two background probes test for missing clouds and lie just below the
    // buttons: (12, 18) is logical (96, 144), while "b3" above it ends at y 122.
    ExpectProbes({{52, 18, kCloud},
                  {95, 18, kCloud},
                  {12, 18, kBackground},
                  {31, 53, kBackground},
                  {13, 25, kTiny},
                  {51, 30, kTiny}});
}

TEST_F(GlobalMapTest, HelpOpensTheHelpBookAndMenuGoesBackToTheMainMenu) {
    CGlobalMapDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    map->Show();
    map->FindChild("Help")->FireGuiEvent(kGuiClick);
    EXPECT_TRUE(g_guiManager.FindGui(kPhysicsLayer, "help_global")->enable);
    // The click only leaves a request with the scene manager, so the map is still there and the
    // two fields can be read directly.
    map->FindChild("Menu")->FireGuiEvent(kGuiClick);
    EXPECT_EQ(g_sceneManager.requestedKind, 1);
    EXPECT_EQ(g_sceneManager.state, CSceneManager::kRequested);
}

}  // namespace

namespace {

constexpr uint32_t kMapBack = 0xFF3A5A4A;

// The sample game's physics screen read from demo/, with plain pictures in place of the
// painted ones and the fixture's map sprites.
class SampleProgressMapTest : public GlobalMapTest {
protected:
    void SetUp() override {
        GlobalMapTest::SetUp();
        // The sample files are added after the base SetUp because it has put its own
        // MainMapLevels.xml under the same path, and the sample's has to replace it.
        for (const char* name :
             {"Data/Gui/Base/MainIntarface.xml", "Data/Gui/Dialogs/Global_Map_Dialog/global_map.xml",
              "Data/Gui/Dialogs/Global_Map_Dialog/global_map.res",
              "Data/Gui/Dialogs/Global_Map_Dialog/MainMapLevels.xml", "Data/Gui/Common/common.res",
              "Data/Gui/Common/ok_cancel.xml", "Data/Gui/Authorize/help.xml", "Data/Gui/Authorize/help.res",
              "Data/Gui/Authorize/dialogs.res"}) {
            AddSampleFile(name);
        }
        Files()["Data/Gui/Dialogs/Global_Map_Dialog/map_back.png"] = Png(1024, 768, kMapBack);
    }
};

TEST_F(SampleProgressMapTest, ThePhysicsScreenShowsTheMapWithTheUnopenedGroupsClouded) {
    // The layer is loaded directly, since LoadMap would first write its small test screen over the
    // sample's MainIntarface.xml.
    ASSERT_TRUE(g_guiManager.LoadLayer(kPhysicsLayer));
    auto* map = dynamic_cast<CGlobalMapDialog*>(g_guiManager.FindGui(kPhysicsLayer, "global_map_dialog"));
    ASSERT_NE(map, nullptr);
    for (int part = 1; part <= CGlobalMapDialog::kGroups; ++part) {
        EXPECT_EQ(map->level_points[part].size(), 4u) << part;
    }
    // A null entry would be a group whose button the sample's layout does not supply.
    EXPECT_EQ(std::count(map->group_buttons.begin(), map->group_buttons.end(), nullptr), 0);
    EXPECT_NE(g_guiManager.FindGui(kPhysicsLayer, "help_global"), nullptr);

    // Group 1 is the second, so groups 0 and 1 are open and the clouds lie over groups 2 to 4.
    map->requested_group = 1;
    map->Show();
    LayerFrames(2);
    // An eighth of the size: the clouds over groups 3 to 5, the map over the first two.
    DrawScaled(*map, 0.125f, 0.0f, 0.0f);
    ExpectProbes(
        {{12, 19, kCloud}, {52, 19, kCloud}, {95, 19, kCloud}, {40, 54, kMapBack}, {80, 54, kMapBack}});
}

// Once the last group is done the physics mode asks for group 5: every group's points are
// tiny, and no current level's point is left on the last group's last level.
TEST_F(SampleProgressMapTest, GroupFiveShowsEveryGroupsPointsOpen) {
    ASSERT_TRUE(g_guiManager.LoadLayer(kPhysicsLayer));
    auto* map = dynamic_cast<CGlobalMapDialog*>(g_guiManager.FindGui(kPhysicsLayer, "global_map_dialog"));
    ASSERT_NE(map, nullptr);
    map->animate = false;
    map->requested_group = 5;
    map->Show();
    LayerFrames(2);
    EXPECT_EQ(map->group, 5);
    // At full size from (850, 150): the last group's last level at (880, 172).
    DrawScaled(*map, 1.0f, 850.0f, 150.0f);
    // Points are drawn from their top left corner. The tiny one ends at (896, 188), while a
    // current level's point of 32 pixels would reach (912, 204). The second probe, logical (905,
    // 200), lies between the two and shows the bare map only if the large point is absent.
    ExpectProbes({{34, 26, kTiny}, {55, 50, kMapBack}});
    // An eighth of the size: no cloud over any group.
    DrawScaled(*map, 0.125f, 0.0f, 0.0f);
    // These are the five places probed for group 1, where the first three were clouds.
    ExpectProbes({{12, 19, kMapBack}, {52, 19, kMapBack}, {95, 19, kMapBack}, {40, 54, kMapBack}, {80, 54, kMapBack}});
}

}  // namespace
