#include <string>

#include "core/globals.h"
#include "game/controller_hooks.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "map_fixture.h"
#include "services/render_targets.h"

namespace {

// The indexes are node roles: 0 is the default picture, 1 the hovered one and 5 the current
// game's. A colour read back from the screen therefore tells which node was drawn.
constexpr uint32_t kGrey = MapDialogTest::kNodeColours[0];
constexpr uint32_t kGreen = MapDialogTest::kNodeColours[1];
constexpr uint32_t kOrange = MapDialogTest::kNodeColours[5];
constexpr uint32_t kRed = 0xFFFF0000;

// A point inside place p (1-4), dx pixels from its left edge.
hgeVector At(int place, int dx) {
    // The row is 4 pixels below the places' top edge, so At(1, 4) is (12, 12) and At(2, 12) is
    // (52, 12), points that the input scripts below use too.
    return {static_cast<float>(MapDialogTest::kPlaceX[place] + dx),
            static_cast<float>(MapDialogTest::kPlaceY + 4)};
}

class MapNodeTest : public MapDialogTest {
protected:
    // Looks in the manager that ShowMap also hands to the map, so the result can be compared by
    // pointer with what the map returns.
    hgeSprite* Sprite(const char* name) { return mapResources_->GetSprite(name); }
};

TEST_F(MapNodeTest, EachPlaceShowsTheNodeOfItsState) {
    CMapDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    // Pages 1 and 2 have seven and five nodes, page 3 two and page 4 four.
    const struct {
        const char* name;
        size_t page;
        bool current, visited, available, hint;
        int hover;
        const char* sprite;  // null: nothing drawn
    } cases[] = {
        {"the current game", 1, true, true, false, false, 0, "role5"},
        {"a current game without node 5 shows node 0", 3, true, true, false, false, 0, "role0"},
        {"out of reach", 1, false, true, false, false, 0, "role4"},
        {"out of reach without a locked node", 4, false, true, false, false, 0, nullptr},
        {"never visited", 1, false, false, true, false, 0, nullptr},
        {"a hint, hovered", 1, false, true, true, true, 1, "role3"},
        {"a hint", 1, false, true, true, true, 0, "role2"},
        {"a hint, hovered, without node 3", 3, false, true, true, true, 1, "role0"},
        {"hovered", 1, false, true, true, false, 1, "role1"},
        {"plain", 1, false, true, true, false, 0, "role0"},
    };
    // All rows share one map, so the loop rewrites the flags before asking. A missing node is
    // handled in two ways: page 3 ends at node 1, so the current node 5 and the hovered hint node
    // 3 fall back to node 0, while page 4 lacks the locked node 4 and draws nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMapDialog::Place& place = map->places[c.page];
        // -1 matches no page, which leaves the choice to the place's own flags.
        map->current_page = c.current ? static_cast<int>(c.page) : -1;
        place.visited = c.visited;
        place.available = c.available;
        place.hint = c.hint;
        place.hover_node = c.hover;
        hgeVector position;
        hgeSprite* sprite = map->PageSprite(c.page, &position, nullptr);
        EXPECT_EQ(sprite, c.sprite != nullptr ? Sprite(c.sprite) : nullptr);
        if (sprite != nullptr) {
            EXPECT_EQ(position, hgeVector(static_cast<float>(kPlaceX[c.page]), static_cast<float>(kPlaceY)));
        }
    }

    map->current_page = 2;
    hgeVector position;
    EXPECT_EQ(map->PageHoverSprite(1, &position), Sprite("role6")) << "node 6 is the hit area";
    // With a sprite given, the page is searched for that picture and the place's state no longer
    // decides: page 2 is current and lacks node 5, yet role3 comes back and not node 0.
    EXPECT_EQ(map->PageSprite(2, &position, Sprite("role3")), Sprite("role3")) << "found by its picture";
    EXPECT_EQ(position, hgeVector(40.0f, 8.0f));
    EXPECT_EQ(map->PageSprite(2, &position, Sprite("role6")), nullptr) << "a picture the page lacks";
    map->places[3].visited = false;
    EXPECT_EQ(map->FirstNodeSprite(3), nullptr);
    EXPECT_EQ(map->FirstNodeSprite(2), Sprite("half"));
}

TEST_F(MapDialogTest, ShowingAsksTheGameWhereItLeadsAndTheProgressWhereThePlayerWas) {
    // SetUp has made game 1 current, put 2 and 4 in the visited set and made 2 reachable. These
    // two lines add a hint for game 2 through ShowHintFor and one for game 1 through its own pick,
    // which gives the four rows below.
    game_.hinted = {2};
    game_.own_hint = true;
    CMapDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->current_page, 1);
    EXPECT_EQ(map->current_game, 1);
    const struct {
        size_t page;
        bool visited, available, hint;
    } expected[] = {
        {1, true, true, true}, {2, true, true, true}, {3, false, false, false}, {4, true, false, false}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.page);
        EXPECT_EQ(map->places[e.page].visited, e.visited);
        EXPECT_EQ(map->places[e.page].available, e.available);
        EXPECT_EQ(map->places[e.page].hint, e.hint);
        // The fixture's Page() sets a delta on the page but none on its nodes, so equal values
        // show that the page's position was passed down.
        for (const TNotePadNode& node : map->map.pages[e.page].nodes) {
            EXPECT_EQ(node.delta, map->map.pages[e.page].delta);
        }
    }
    EXPECT_EQ(game_.history_resets, 1) << "the game's own hint is picked afresh";
    for (const auto& [room, flagged] : game_.hint_questions) {
        EXPECT_TRUE(flagged) << "room " << room << " asked without the hint-query flag";
    }
    EXPECT_FALSE(game_.m_hintSearch);

    // The current game may ask for the game its sub-location stored to count as current.
    map->Close(0);
    LayerFrames(1);
    // record_.n stays 1, so page 2 becomes current through storedNumber alone. Game 1 is not in
    // the reachable set and loses its availability together with the current mark.
    marksStored_ = true;
    state_.storedNumber = 2;
    map->Show();
    EXPECT_EQ(map->current_page, 2);
    EXPECT_EQ(map->current_game, 2);
    EXPECT_FALSE(map->places[1].available) << "game 1 is no longer where the player is";

    // A game whose state the sub-location keeps was visited too: the player left it.
    EXPECT_FALSE(CMapDialog::IsPageVisited(3));
    // Game 3 is not in gameNumberSet, so the answer turns on the key added here.
    state_.gameStateTexts[3] = "";
    EXPECT_TRUE(CMapDialog::IsPageVisited(3));

    // Without a record of the current game both questions answer false, even for game 2, which is
    // in the visited set and hinted.
    g_controllerHooks.currentGameRecord = [] { return static_cast<const TGame*>(nullptr); };
    EXPECT_FALSE(CMapDialog::IsPageVisited(2));
    EXPECT_FALSE(CMapDialog::HasHintInPage(2));
}

TEST_F(MapDialogTest, PlacesAreDrawnWithTheirPicturesAndTheOkButtonOverThem) {
    CMapDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    LayerFrames(1);
    Draw([&] { map->Render(); });
    const hgeVector current = At(1, 4);
    // Probed 12 pixels in, because the left 8 columns of this place's picture are translucent and
    // would not give the plain grey.
    const hgeVector visited = At(2, 12);
    const hgeVector never = At(3, 4);
    // Game 4 is visited but out of reach, and its page has no locked node, so the background shows
    // here.
    const hgeVector locked = At(4, 4);
    ExpectProbes({{static_cast<int>(current.x), static_cast<int>(current.y), kOrange},
                  {static_cast<int>(visited.x), static_cast<int>(visited.y), kGrey},
                  {static_cast<int>(never.x), static_cast<int>(never.y), kBackground},
                  {static_cast<int>(locked.x), static_cast<int>(locked.y), kBackground},
                  {104, 104, kRed}});
}

// The game under the map is the frozen picture of "GameTexture2".
class MapGamePictureTest : public MapDialogTest {
protected:
    void TearDown() override {
        // The targets are released while the base fixture is still up; the table is then emptied
        // so that later tests do not find GameTexture2 in it.
        ReleaseRenderTargets();
        g_renderTargets = {};
        MapDialogTest::TearDown();
    }
};

TEST_F(MapGamePictureTest, TheGamePictureShowsUnderTheMapWithItsAlphaUnlessGamesCrossFade) {
    constexpr uint32_t kGamePicture = 0xFF2060A0;
    Files()["Data/Scripts/System/RenderTargets/RTList.xml"] =
        R"(<Targets><Item name="GameTexture2" Width="128" Height="128"/></Targets>)";
    LoadRenderTargets();
    const RenderTargetEntry* game = g_renderTargets.Find("GameTexture2");
    ASSERT_NE(game, nullptr);
    // Fills the target with a single colour to look for. The probe at (64, 64) is clear of the
    // places, which end at y 24, and of the OK button, which starts at 100.
    ASSERT_TRUE(hge_->Gfx_BeginScene(game->target));
    hge_->Gfx_Clear(kGamePicture);
    hge_->Gfx_EndScene();
    CMapDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    LayerFrames(1);
    Draw([&] { map->Render(); });
    ExpectProbes(
        {{64, 64, kGamePicture}, {static_cast<int>(At(1, 4).x), static_cast<int>(At(1, 4).y), kOrange}});

    // Roughly half alpha halves each channel of the picture: 0x20 becomes 0x10, 0x60 becomes 0x30
    // and 0xA0 becomes 0x50.
    map->effect_alpha = 128.0f;
    Draw([&] { map->Render(); });
    ExpectProbes({{64, 64, 0xFF103050}});

    // While one game fades into another the picture is not the game's any more.
    static CBaseGame* fading = nullptr;
    // A static can be read by the hook's lambda without a capture.
    fading = &game_;
    g_controllerHooks.fadingGame = [] { return fading; };
    // Full alpha again, so that the picture's absence can only be due to the fading game.
    map->effect_alpha = 255.0f;
    Draw([&] { map->Render(); });
    ExpectProbes({{64, 64, kBackground}});
}

// The pointer rests on the faint half of game 2's picture, then clicks it, then rests on and
// clicks game 3, which was never visited, then rests on the solid half of game 2 and clicks.
class MapPickTest : public MapDialogTest {
protected:
    // Place 2 starts at x 40 and place 3 at 72: x 44 is 4 pixels into the faint half, 76 is inside
    // place 3, and 52 is 12 pixels into place 2, on its solid half.
    [[nodiscard]] std::string InputScript() const override {
        return "3 move 44 12\n"
               "5 click 44 12\n"
               "8 move 76 12\n"
               "10 click 76 12\n"
               "13 move 52 12\n"
               "20 click 52 12\n";
    }
};

TEST_F(MapPickTest, APickOnAVisitedPlaceClosesTheMapAndJumpsToItsGame) {
    CMapDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    Record(map, {kGuiDialogOk, kGuiDialogCancel});
    // Runs past the clicks of frames 5 and 10, neither of which may count as a pick.
    LayerFrames(11);
    EXPECT_TRUE(jumps_.empty()) << "neither the faint half nor a place never visited is hit";
    EXPECT_FALSE(map->places[2].hovered);
    EXPECT_EQ(map->places[3].glow, 0.0f);
    EXPECT_TRUE(map->enable);

    // Stops at frame 15, after the move of frame 13 and before the click of frame 20, to look at
    // the hover by itself.
    LayerFrames(4);
    EXPECT_TRUE(map->places[2].hovered);
    EXPECT_GT(map->places[2].glow, 0.0f);
    EXPECT_EQ(map->desc_text->text, L"AB");
    // The pointer at (52, 12) plus the layer's delta_x_desc 4 and delta_y_desc -6 gives (56, 6).
    EXPECT_EQ(map->desc_text->pos, hgeVector(56.0f, 6.0f)) << "beside the pointer";
    Draw([&] { map->Render(); });
    EXPECT_GT(Split(Pixel(52, 12)).g, Split(kGreen).g + 8) << "the glow is added over the hovered picture";

    LayerFrames(6);
    ASSERT_EQ(jumps_.size(), 1u);
    EXPECT_EQ(jumps_[0].first, 2);
    EXPECT_FLOAT_EQ(jumps_[0].second, kDt);
    EXPECT_TRUE(map->picked);
    EXPECT_FALSE(map->enable);
    EXPECT_TRUE(map->places[1].available);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, int>>{{"map_dialog", kGuiDialogOk}}));
}

class MapCurrentPlaceTest : public MapDialogTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "3 click 12 12\n"; }
};

TEST_F(MapCurrentPlaceTest, APickOnTheGameBeingPlayedOnlyClosesTheMap) {
    CMapDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    LayerFrames(5);
    // The pick is taken as on other places, but game 1 is already being played, so no jump is
    // requested.
    EXPECT_TRUE(map->picked);
    EXPECT_FALSE(map->enable);
    EXPECT_TRUE(jumps_.empty());
}

// Shown again after closing with OK, each place keeps the picture of its first frame: the
// pointer over game 2 makes it glow but no longer shows its hovered picture.
class MapKeptPicturesTest : public MapDialogTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "4 move 52 12\n"; }
};

TEST_F(MapKeptPicturesTest, AfterAnOkCloseThePicturesOfTheFirstFrameStay) {
    CMapDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    map->Close(1);
    LayerFrames(1);
    map->Show();
    LayerFrames(4);
    // Makes sure the pointer did reach the place; otherwise the grey picture below would prove
    // nothing.
    ASSERT_EQ(map->places[2].hover_node, CMapDialog::kHovered);
    Draw([&] { map->Render(); });
    // The red channel tells the pictures apart: grey has 0x80 and green 0x00. The bounds 0x60 here
    // and 0x40 below leave room for the added glow.
    EXPECT_GT(Split(Pixel(52, 12)).r, 0x60) << "still the grey default picture";

    map->Close(0);
    LayerFrames(1);
    map->Show();
    LayerFrames(2);
    Draw([&] { map->Render(); });
    EXPECT_LT(Split(Pixel(52, 12)).r, 0x40) << "the green hovered picture once a showing was cancelled";
    EXPECT_GT(Split(Pixel(52, 12)).g, Split(kGreen).g - 8);
}

// The right button picks a place for placing only with "cheats_on"; then the arrow keys move
// it, 2 a frame with Shift and 0.1 without.
class MapDebugTest : public MapDialogTest {
protected:
    void TearDown() override {
        // The switch is global and would otherwise stay on for the tests that follow.
        g_cheatsOn = false;
        MapDialogTest::TearDown();
    }
    [[nodiscard]] std::string InputScript() const override {
        return "3 move 52 12\n"
               "4 down RBUTTON\n"
               "5 up RBUTTON\n"
               "8 down RBUTTON\n"
               "9 up RBUTTON\n"
               "10 down SHIFT\n"
               "10 down RIGHT\n"
               "13 up RIGHT\n"
               "13 up SHIFT\n"
               "14 down UP\n";
    }
};

TEST_F(MapDebugTest, TheArrowKeysMoveThePlacePickedWithTheRightButton) {
    CMapDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    LayerFrames(6);
    EXPECT_EQ(map->debug_page, -1);
    g_cheatsOn = true;
    // Runs frames 7 to 18 with cheats on. Right is held with Shift in frames 10 to 12, 3 steps of
    // 2, so x goes from 40 to 46. Up is held without Shift in frames 14 to 18, 5 steps of 0.1, so
    // y goes from 8 to 7.5.
    LayerFrames(12);
    EXPECT_EQ(map->debug_page, 2);
    // All nodes of the page must move together, or the place would shift whenever its state picks
    // another picture.
    for (const TNotePadNode& node : map->map.pages[2].nodes) {
        EXPECT_FLOAT_EQ(node.delta.x, 46.0f);
        EXPECT_NEAR(node.delta.y, 7.5f, 0.001f);
    }
    EXPECT_EQ(dynamic_cast<CText*>(map->FindChild("pos_debug"))->text, L"X: 46 Y: 7");
}

}  // namespace

namespace {

// The harbour's hidden-object screen read from demo/: its map dialog, filled with the
// fixture's map, shows the places over the game.
TEST_F(MapDialogTest, TheHarbourScreenHoldsTheMap) {
    // The sample files have to be registered before LoadLayer reads them.
    for (const char* name :
         {"Data/Gui/Hiding/main.xml", "Data/Gui/Hiding/map.xml", "Data/Gui/Common/common.res"}) {
        AddSampleFile(name);
    }
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    auto* map = dynamic_cast<CMapDialog*>(g_guiManager.FindGui(2, "map_dialog"));
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->desc_text, nullptr);
    EXPECT_NE(map->ok_button, nullptr);
    EXPECT_EQ(map->desc_offset, hgeVector(12.0f, -40.0f));
    // ShowMap is not used here because the layer comes from the sample, so its steps are repeated
    // by hand: a profile, then the map's pages, then Show.
    AddProfile(L"Anna");
    map->SetNotePad(Map(), mapResources_.get());
    map->Show();
    LayerFrames(2);
    Draw([&] { map->Render(); });
    const hgeVector current = At(1, 4);
    const hgeVector visited = At(2, 12);
    ExpectProbes({{static_cast<int>(current.x), static_cast<int>(current.y), kOrange},
                  {static_cast<int>(visited.x), static_cast<int>(visited.y), kGrey}});
}

}  // namespace
