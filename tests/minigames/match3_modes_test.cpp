// The match-3 play modes played by input scripts (group, spend, stretch, gun), the prompt and
// the restart. The cells are 32 pixels from (100, 100); the scripts start once the board is
// at rest.
#include <gtest/gtest.h>

#include <set>

#include "core/globals.h"
#include "core/inventory_item_store.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "dialogs/dialog_classes.h"
#include "dialogs/tutorial_dialog.h"
#include "engine/hge.h"
#include "gui/gui_manager.h"
#include "game/world_object_manager.h"
#include "gui/multi_element.h"
#include "hidden_object/controller/globals.h"
#include "match3_fixture.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/score_keeper.h"

namespace {

// The screen point of a cell's centre moved by dx, as a script writes it.
std::string At(int x, int y, int dx = 0) {
    return std::to_string(100 + 32 * x + 16 + dx) + " " + std::to_string(100 + 32 * y + 16);
}

class Match3ModeTest : public Match3Test {
protected:
    void StartMode(int mode, int width, int height, const std::vector<std::string>& rows) {
        g_profileManager.GetCurrentProfile()->progress.GetItemStore(g_currentLocationIndex).trailing3 = -1;
        WriteBoard(width, height, Digits(width * height, '1'), Digits(width * height, '0'));
        StartBoard({"game_type:" + std::to_string(mode)});
        ASSERT_LT(framesPlayed_, 290) << "at rest before the script";
        ASSERT_EQ(match3_->m_mode, mode);
        match3_->m_noSpawn = true;
        Lay(rows);
    }
};

class Match3GroupTest : public Match3ModeTest {
protected:
    std::string InputScript() const override { return "300 click " + At(1, 1) + "\n340 click " + At(0, 0) + "\n"; }
};

TEST_F(Match3GroupTest, AGroupOfALineGoesForTwoClicksASmallerOneCostsOne) {
    StartMode(CMatch3::kGroup, 3, 3, {"RRG", "RBY", "GYB"});
    PlayTo(320);
    EXPECT_EQ(match3_->m_currentClicks, 1) << "a lone tile: one click, nothing goes";
    EXPECT_EQ(match3_->m_tiles.size(), 9u);
    PlayTo(420);
    EXPECT_EQ(match3_->m_currentClicks, 3);
    EXPECT_EQ(match3_->m_acceptedCounter, 3);
    EXPECT_EQ(match3_->m_tiles.size(), 6u);
}

class Match3SpendTest : public Match3ModeTest {
protected:
    std::string InputScript() const override {
        // A chain of two, released; then a chain of three along the bottom row.
        return "300 move " + At(0, 0) + "\n302 down LBUTTON\n310 move " + At(1, 0) + "\n320 up LBUTTON\n" +  //
               "360 move " + At(0, 2) + "\n362 down LBUTTON\n370 move " + At(1, 2) + "\n378 move " + At(2, 2) +
               "\n386 up LBUTTON\n";
    }
};

TEST_F(Match3SpendTest, AShortChainIsDroppedALongOneGoes) {
    StartMode(CMatch3::kSpend, 3, 3, {"RRG", "BYB", "GGG"});
    PlayTo(312);
    EXPECT_EQ(match3_->m_chain.size(), 2u);
    PlayTo(340);
    EXPECT_TRUE(match3_->m_chain.empty());
    EXPECT_EQ(match3_->m_tiles.size(), 9u) << "two are fewer than a line";
    EXPECT_EQ(match3_->m_currentClicks, 1) << "each press is a click";
    PlayTo(450);
    EXPECT_EQ(match3_->m_acceptedCounter, 3);
    EXPECT_EQ(match3_->m_currentClicks, 2);
}

class Match3StretchTest : public Match3ModeTest {
protected:
    // The bottom row pulled: 6 pixels (too little), 12 (the drag starts), then a cell to
    // the left; then the top row pulled a cell to the right.
    std::string InputScript() const override {
        return "300 move " + At(1, 2) + "\n302 down LBUTTON\n304 move " + At(1, 2, -6) + "\n308 move " + At(1, 2, -12) +
               "\n310 move " + At(1, 2, -44) + "\n314 up LBUTTON\n" +  //
               "400 move " + At(1, 0) + "\n402 down LBUTTON\n404 move " + At(1, 0, 12) + "\n406 move " + At(1, 0, 44) +
               "\n410 up LBUTTON\n";
    }
};

TEST_F(Match3StretchTest, ADraggedRowWrapsLinesUpAndOneThatLinesNothingUpSnapsBack) {
    StartMode(CMatch3::kStretch, 3, 3, {"RGB", "GRB", "BYG"});
    PlayTo(306);
    EXPECT_EQ(match3_->m_dragState, CMatch3::kNotDragging) << "6 pixels are no drag";
    PlayTo(312);
    EXPECT_EQ(match3_->m_dragState, CMatch3::kDragging);
    EXPECT_EQ(Picture()[2], "YGB") << "the first tile came round to the end";
    EXPECT_EQ(match3_->m_group.size(), 3u) << "the right column lined up";
    PlayTo(390);
    EXPECT_EQ(match3_->m_currentClicks, 1);
    EXPECT_EQ(match3_->m_acceptedCounter, 3);
    const std::vector<std::string> before = Picture();
    PlayTo(408);
    EXPECT_NE(Picture()[0], before[0]);
    PlayTo(470);
    EXPECT_EQ(Picture(), before) << "nothing lined up: back as it was";
    EXPECT_EQ(match3_->m_dragState, CMatch3::kNotDragging);
    EXPECT_EQ(match3_->m_currentClicks, 2);
}

// The button pressed on a tile and held without a pull: a line the board holds waits for the
// button to come up before it goes.
class Match3StretchHeldTest : public Match3ModeTest {
protected:
    std::string InputScript() const override { return "300 move " + At(1, 1) + "\n302 down LBUTTON\n340 up LBUTTON\n"; }
};

TEST_F(Match3StretchHeldTest, ALineWaitsForTheButtonToComeUp) {
    StartMode(CMatch3::kStretch, 3, 3, {"RGB", "GRB", "BYG"});
    PlayTo(304);
    ASSERT_EQ(match3_->m_dragState, CMatch3::kNotDragging);
    Lay({"RRR", "GYB", "BYG"});
    PlayTo(330);
    EXPECT_EQ(match3_->m_tiles.size(), 9u) << "the line waits while the button is held";
    PlayTo(400);
    EXPECT_EQ(match3_->m_acceptedCounter, 3) << "and goes once it is up";
}

// A row pulled or snapping back is laid by the pull alone: settling would draw its tiles
// back to the cells they are passing.
TEST_F(Match3ModeTest, NothingSettlesWhileARowIsPulledOrSnapsBack) {
    StartMode(CMatch3::kStretch, 3, 3, {"RGB", "GRB", "BYG"});
    for (const int state : {CMatch3::kDragging, CMatch3::kSnappingBack}) {
        SCOPED_TRACE(state);
        match3_->m_dragState = state;
        CMatch3WorldObject* tile = match3_->TileAt(0);
        ASSERT_NE(tile, nullptr);
        tile->position.x += 10.0f;
        const hgeVector pulled = tile->position;
        EXPECT_FALSE(match3_->SettleTiles());
        EXPECT_EQ(tile->position, pulled);
    }
    match3_->m_dragState = CMatch3::kPlacing;
    static_cast<void>(match3_->SettleTiles());
    EXPECT_NE(match3_->TileAt(0)->position.x, match3_->CellCentre(0).x + 20.0f) << "a row let go settles into its cells";
}

// The bottom row pulled: 12 pixels start the drag at 308, then two more steps left.
class Match3StretchFallFrameTest : public Match3ModeTest {
protected:
    std::string InputScript() const override {
        return "300 move " + At(1, 2) + "\n302 down LBUTTON\n308 move " + At(1, 2, -12) + "\n310 move " +
               At(1, 2, -20) + "\n312 move " + At(1, 2, -44) + "\n316 up LBUTTON\n";
    }
};

// A fall planned before the pull is not re-laid by it: on a frame of falling the pull waits,
// and the mouse's way meanwhile is no pull.
TEST_F(Match3StretchFallFrameTest, AFallFrameLeavesThePulledRowAlone) {
    StartMode(CMatch3::kStretch, 3, 3, {"RGB", "GRB", "BYG"});
    PlayTo(309);
    ASSERT_EQ(match3_->m_dragState, CMatch3::kDragging);
    const hgeVector offset = match3_->m_dragOffset;
    match3_->m_moveState = CMatch3::kFalling;
    Run(1);
    EXPECT_EQ(match3_->m_dragOffset, offset);
    Run(2);
    EXPECT_EQ(match3_->m_dragOffset.x, offset.x - 24.0f) << "the pull goes on once the fall is done";
}

class Match3StretchDuringFallTest : public Match3ModeTest {
protected:
    // The top row pulled a cell to the right while its middle tile falls into the hole
    // under it, then let go once the board is at rest.
    std::string InputScript() const override {
        return "300 move " + At(1, 0) + "\n301 down LBUTTON\n302 move " + At(1, 0, 12) + "\n303 move " +
               At(1, 0, 44) + "\n360 up LBUTTON\n";
    }
};

// A pull exists only while the board is at rest: one begun while a tile falls would lay its
// line as it stood before the fall, and the fallen tile would stand in two cells.
TEST_F(Match3StretchDuringFallTest, APullDuringAFallLeavesEveryTileInOneCell) {
    StartMode(CMatch3::kStretch, 3, 3, {"RGB", "GRB", "BYG"});
    PlayTo(299);
    Lay({"RGB", "G.B", "BYR"});
    PlayTo(301);
    ASSERT_EQ(match3_->m_moveState, CMatch3::kFalling) << "the pull meets a falling tile";
    PlayTo(450);
    EXPECT_EQ(match3_->m_dragState, CMatch3::kNotDragging) << "no pull began under the fall";
    std::set<CMatch3WorldObject*> tiles;
    for (const auto& [cell, tile] : match3_->m_tiles) {
        EXPECT_TRUE(tiles.insert(tile).second) << "a tile stands in two cells, one of them " << cell;
    }
    EXPECT_EQ(match3_->m_tiles.size(), 8u);
}

class Match3StretchEdgeTest : public Match3ModeTest {
protected:
    // The bottom row pulled right: 12 pixels start the drag, 10 more move it.
    std::string InputScript() const override {
        return "300 move " + At(1, 2) + "\n302 down LBUTTON\n304 move " + At(1, 2, 12) + "\n306 move " +
               At(1, 2, 22) + "\n";
    }
};

// The board spans x 100 to 196; the last tile of the pulled row stands 10 pixels over the
// right edge, and that part comes in again at the left.
TEST_F(Match3StretchEdgeTest, ATileOverTheEdgeIsDrawnAtBothEndsClippedToTheBoard) {
    StartMode(CMatch3::kStretch, 3, 3, {"RGB", "GRB", "BYG"});
    PlayTo(308);
    ASSERT_EQ(match3_->m_dragState, CMatch3::kDragging);
    ASSERT_EQ(match3_->m_edgeTiles.size(), 1u);
    const auto [tile, toCopy] = match3_->m_edgeTiles.front();
    EXPECT_EQ(tile->m_colour, 1) << "the row's last tile, green";
    EXPECT_NEAR(toCopy.x, -96.0f, 0.01f);
    EXPECT_TRUE(tile->m_hideThisFrame) << "the object pass leaves it to the game";

    HTARGET target = g_hge->Target_Create(256, 256, false);
    ASSERT_NE(target, nullptr);
    g_hge->Gfx_BeginScene(target);
    g_hge->Gfx_Clear(0xFF000000);
    match3_->RenderBackground();
    g_hge->Gfx_EndScene();
    HTEXTURE texture = g_hge->Target_GetTexture(target);
    const uint32_t* pixels = g_hge->Texture_Lock(texture, true);
    const auto drawn = [pixels](int x) { return (pixels[184 * 256 + x] & 0xFFFFFF) != 0; };
    EXPECT_TRUE(drawn(194)) << "inside the right edge";
    EXPECT_FALSE(drawn(198)) << "clipped beyond it";
    EXPECT_TRUE(drawn(101)) << "the part over the edge, at the left";
    EXPECT_FALSE(drawn(98)) << "clipped before the left edge";
    g_hge->Texture_Unlock(texture);
    g_hge->Target_Free(target);
}

// A tile left behind at the place of the top row's left tile, out of the board's map: the
// stray a move leaves. The bottom row is pulled 22 pixels from 302 and let go at 320.
class Match3StrayTest : public Match3ModeTest {
protected:
    std::string InputScript() const override {
        return "300 move " + At(1, 2) + "\n302 down LBUTTON\n304 move " + At(1, 2, 12) + "\n306 move " +
               At(1, 2, 22) + "\n320 up LBUTTON\n";
    }
    [[nodiscard]] CMatch3WorldObject* LeaveStray() const {
        const int cell = match3_->CellIndex(0, 0);
        CMatch3WorldObject* tile = match3_->m_tiles.at(cell);
        CMatch3WorldObject* stray = match3_->CreateTile(cell, 3);
        match3_->m_tiles[cell] = tile;
        return stray;
    }
    [[nodiscard]] static bool InPlay(const CMatch3WorldObject* object) {
        return g_worldObjectManager.IsRegisteredObject(object);
    }
};

// A pull carries its row across the other tiles' places: the stray waits until it is over.
TEST_F(Match3StrayTest, AStrayStaysWhileARowIsPulledAndGoesOnceThePullIsOver) {
    StartMode(CMatch3::kStretch, 3, 3, {"RGB", "GRB", "BYG"});
    PlayTo(308);
    ASSERT_EQ(match3_->m_dragState, CMatch3::kDragging);
    ASSERT_FALSE(match3_->m_tilesMoving);
    ASSERT_EQ(match3_->m_moveState, CMatch3::kIdleState);
    const CMatch3WorldObject* stray = LeaveStray();
    Run(4);
    EXPECT_TRUE(InPlay(stray)) << "the pull is running";
    PlayTo(400);
    ASSERT_EQ(match3_->m_dragState, CMatch3::kNotDragging);
    EXPECT_FALSE(InPlay(stray));
}

// A fall moves only the falling tiles: a stray on a resting tile's place goes at once, while
// the green tile still slowly falls into the hole under it.
TEST_F(Match3StrayTest, AStrayGoesWhileATileFallsElsewhere) {
    StartMode(CMatch3::kClassic, 3, 3, {"RGB", "G.B", "BYR"});
    match3_->m_fallSpeed = 0.05f;
    for (int frame = 0; frame < 4 && match3_->m_moveState != CMatch3::kFalling; ++frame) {
        Run(1);
    }
    ASSERT_EQ(match3_->m_moveState, CMatch3::kFalling);
    const CMatch3WorldObject* stray = LeaveStray();
    Run(1);
    ASSERT_EQ(match3_->m_moveState, CMatch3::kFalling);
    EXPECT_FALSE(InPlay(stray));
}

class Match3GunTest : public Match3ModeTest {
protected:
    std::string InputScript() const override { return "300 move 180 210\n304 down LBUTTON\n306 up LBUTTON\n"; }
};

TEST_F(Match3GunTest, TheGunFiresUpAColumnRemovesTheGroupAndReloads) {
    StartMode(CMatch3::kGun, 3, 3, {"...", "...", "..."});
    match3_->m_desc.time_spawn_period = 1000.0f;
    match3_->m_spawnTimer = 1000.0f;
    Lay({"RR.", "...", "..."});
    PlayTo(302);
    ASSERT_NE(match3_->m_shot, nullptr) << "loaded";
    match3_->m_shot->m_colour = 0;
    CMatch3WorldObject* shot = match3_->m_shot;
    PlayTo(308);
    EXPECT_TRUE(match3_->m_shotFlying);
    PlayTo(360);
    EXPECT_FALSE(match3_->m_shotFlying);
    EXPECT_EQ(match3_->m_acceptedCounter, 3) << "the shot landed beside the two and all three went";
    EXPECT_EQ(match3_->TileAt(2), nullptr);
    EXPECT_NE(match3_->m_shot, shot);
    EXPECT_NE(match3_->m_shot, nullptr) << "reloaded";
}

// The window hands a board without a save an empty state text: that is no restore, so the
// gun deals its first string of tiles at once instead of after the spawn period.
TEST_F(Match3ModeTest, AGunBoardOpenedWithoutASaveDealsItsFirstStringAtOnce) {
    g_profileManager.GetCurrentProfile()->progress.GetItemStore(g_currentLocationIndex).trailing3 = -1;
    WriteBoard(3, 3, Digits(9, '1'), Digits(9, '0'));
    std::string& board = Files()[kBoardPath];
    board.insert(board.find("<time_spawn_period>"), "<gun_default_strings>2</gun_default_strings>");
    TLocationState noSave;
    StartBoard({"game_type:4"}, &noSave);
    ASSERT_EQ(match3_->m_mode, CMatch3::kGun);
    EXPECT_FALSE(match3_->m_restored);
    const std::vector<std::string> rows = Picture();
    EXPECT_EQ(rows[0].find('.'), std::string::npos) << "the top row is dealt: " << rows[0];
    EXPECT_EQ(rows[1] + rows[2], "......");
}

}  // namespace

namespace {

using Match3PromptTest = Match3ModeTest;

TEST_F(Match3PromptTest, ClassicPromptsOnlyAtTheEasiestDifficultyGroupModesAtAny) {
    StartMode(CMatch3::kClassic, 3, 3, {"RRG", "GBR", "BYG"});
    SetDifficulty(1);
    match3_->ComputePrompt();
    EXPECT_EQ(match3_->m_suggested, (CMatch3::Move{-1, -1, -1, -1}));
    EXPECT_FALSE(match3_->m_restartOffer) << "no offer either";
    SetDifficulty(0);
    match3_->ComputePrompt();
    EXPECT_EQ(match3_->m_suggested, (CMatch3::Move{2, 2, 0, 1})) << "the red below the gap moves up";

    SetDifficulty(1);
    match3_->m_mode = CMatch3::kGroup;
    Lay({"RRG", "RRB", "BYB"});
    match3_->ComputePrompt();
    EXPECT_EQ(match3_->m_promptList.size(), 4u) << "the four reds";
    Lay({"RRG", "GBR", "BYB"});
    match3_->ComputePrompt();
    EXPECT_TRUE(match3_->m_promptList.empty());
    EXPECT_TRUE(match3_->m_restartOffer);
}

using Match3RestartTest = Match3ModeTest;

TEST_F(Match3RestartTest, GunModeGivesWayWhenAModeButtonIsEnabled) {
    Files()["Data/Gui/Hiding/main.xml"] = kModeButtonsHud;
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    g_profileManager.GetCurrentProfile()->progress.GetItemStore(g_currentLocationIndex).trailing3 = -1;
    WriteBoard(3, 3, Digits(9, '1'), Digits(9, '0'));
    StartBoard({"game_type:4", "skip_types:classic"});
    EXPECT_EQ(match3_->m_mode, CMatch3::kGroup) << "the one enabled button's mode";
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->progress.GetItemStore(g_currentLocationIndex).trailing3,
              CMatch3::kGroup);
}

TEST_F(Match3RestartTest, ARestartChangesModeClearsTheScoreAndTakenTilesAndKeepsFoundBonuses) {
    StartMode(CMatch3::kClassic, 3, 3, {"RGB", "GBR", "BRG"});
    match3_->m_noSpawn = false;
    g_scoreKeeper.score = 500;
    match3_->m_currentClicks = 4;
    match3_->m_counters["red"] = {3, 5};
    match3_->m_bonusState[4] = 1;
    match3_->m_acceptedCounter = 2;
    match3_->Restart("group_btn");
    EXPECT_EQ(match3_->m_mode, CMatch3::kGroup);
    EXPECT_EQ(match3_->m_acceptedCounter, 0) << "the new deal counts its own taken tiles";
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->progress.GetItemStore(g_currentLocationIndex).trailing3,
              CMatch3::kGroup);
    EXPECT_EQ(g_scoreKeeper.score, 0);
    EXPECT_EQ(match3_->m_currentClicks, 0);
    EXPECT_EQ(match3_->m_counters.at("red").first, 0);
    EXPECT_EQ(match3_->m_restartPhase, CMatch3::kOldBoardOut);
    Run(400);
    EXPECT_EQ(match3_->m_restartPhase, CMatch3::kPlaying);
    EXPECT_EQ(match3_->m_tiles.size(), 9u);
    EXPECT_TRUE(match3_->m_oldTiles.empty());
    EXPECT_EQ(match3_->m_bonusState[4], 1);
}

// A mode button pressed while a pulled row is still being laid: the new board keeps no drag,
// so its lines go as in any other mode.
TEST_F(Match3RestartTest, ARestartLeavesNoStretchDragBehind) {
    StartMode(CMatch3::kStretch, 3, 3, {"RGB", "GBR", "BRG"});
    match3_->m_dragState = CMatch3::kPlacing;
    match3_->Restart("classic_btn");
    EXPECT_EQ(match3_->m_dragState, CMatch3::kNotDragging);
    Run(400);
    ASSERT_EQ(match3_->m_restartPhase, CMatch3::kPlaying);
    Lay({"RRR", "GBY", "BYG"});
    ASSERT_TRUE(match3_->FindMatches());
    match3_->RemoveMatches();
    EXPECT_EQ(Picture()[0], "...");
}

// The HUD of the end and the tutorials: the strip, and the two tutorial cards of a file with
// a card for group mode and one for the bomb.
class Match3HudTest : public Match3ModeTest {
protected:
    void SetUp() override {
        Match3ModeTest::SetUp();
        RegisterDialogClasses();
        Files()["t/inventory.xml"] = R"(<gui name="inv"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
  </ctrls></gui>)";
        Files()["t/card.xml"] = R"(<gui name="card"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
  </ctrls></gui>)";
        const auto entry = [](int mode, const char* item) {
            return "<tutorial><game_type>" + std::to_string(mode) + "</game_type><inventory_obj>" + item +
                   "</inventory_obj><text_caption>c</text_caption><text_description>d</text_description>"
                   "<sprite_back>blue</sprite_back><anim_name>none</anim_name></tutorial>";
        };
        Files()["data/scripts/Game/tutorial.xml"] =
            R"(<Tutorial_Desc><Array size="2">)" + entry(1, "") + entry(-1, "bomb") + "</Array></Tutorial_Desc>";
        const auto card = [](const char* name, const char* kind = "CTutorialDialog") {
            return std::string("<ctrl><class_name>") + kind + "</class_name><type>Dialog</type><name>" +
                   name +
                   R"(</name><visible>0</visible><enable>0</enable><width>64</width><height>32</height>
      <pos x="0" y="0"/><ext_path>t/card.xml</ext_path></ctrl>)";
        };
        Files()["Data/Gui/Hiding/main.xml"] =
            R"(<gui name="hud"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><class_name>CInventory</class_name><name>inventory</name><pos x="8" y="700"/><width>80</width>
      <height>20</height><ext_path>t/inventory.xml</ext_path><horizontal>1</horizontal>
      <width_segment>20</width_segment><max_visible>2</max_visible></ctrl>)" +
            card("tutorial_splash") + card("tutorial_hint_splash") + card("restart_splash", "CXDialog") +
            "</ctrls></gui>";
        ASSERT_TRUE(g_guiManager.LoadLayer(2));
    }
    void TearDown() override {
        g_levelEndFlag = false;
        Match3ModeTest::TearDown();
    }
    static bool Shown(const char* name) {
        const CBaseGui* control = g_guiManager.FindGui(2, name);
        return control != nullptr && control->visible;
    }
};

// Frames are 1/16 s: the reward comes 1.5 s after the level end, the board leaves after 1.2 s.
TEST_F(Match3HudTest, TheLevelEndSolvesAtOnceRewardsOnceAndTakesTheBoardAway) {
    StartMode(CMatch3::kClassic, 3, 3, {"RGB", "GBR", "BRG"});
    match3_->m_bonusArtefact = "pearl";
    Run(30);
    EXPECT_FALSE(match3_->IsJustCompleted());
    EXPECT_TRUE(match3_->m_flyingObjects.empty());

    g_levelEndFlag = true;
    Run(1);
    EXPECT_TRUE(match3_->IsJustCompleted()) << "solved at once";
    Run(18);
    EXPECT_EQ(match3_->m_exitStage, CMatch3::kExitWaiting) << "1.1875 s";
    EXPECT_TRUE(match3_->m_flyingObjects.empty());
    Run(6);
    EXPECT_NE(match3_->m_exitStage, CMatch3::kExitWaiting);
    EXPECT_EQ(match3_->m_flyingObjects.size(), 1u) << "the reward after 1.5 s";
    Run(200);
    EXPECT_EQ(match3_->m_flyingObjects.size(), 1u) << "once";
    EXPECT_EQ(match3_->m_exitStage, CMatch3::kExitShrinks);
    EXPECT_EQ(match3_->m_boardScale, 0.0f);
    EXPECT_EQ(match3_->m_boardAlpha, 0.0f);
    ASSERT_EQ(match3_->m_tiles.size(), 9u) << "the tiles leave the screen, not the board";
    for (const auto& [cell, tile] : match3_->m_tiles) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(tile->alpha, 0.0f);
        EXPECT_TRUE(tile->position.x < 0.0f || tile->position.x > 1024.0f);
    }
}

// A board without a move offers a new deal; a won board, whose tiles leave it with no move
// left while its result is on the way, offers none.
TEST_F(Match3HudTest, ABoardWithoutAMoveOffersANewDealAWonOneNone) {
    StartMode(CMatch3::kClassic, 3, 3, {"RGB", "GBR", "BRG"});
    Run(30);
    EXPECT_TRUE(Shown("restart_splash")) << "no move is left";
    dynamic_cast<CXDialog*>(g_guiManager.FindGui(2, "restart_splash"))->Close(0);

    // Won as the location's level, or as a board in a window over its scene (no level end):
    // the window closes on a board whose tiles are gone.
    for (const bool levelEnd : {true, false}) {
        SCOPED_TRACE(levelEnd ? "level end" : "board of a window");
        g_levelEndFlag = levelEnd;
        match3_->m_fieldSolved = !levelEnd;
        match3_->m_restartOffer = true;
        match3_->m_offerTimer = 0.0f;
        Run(60);
        EXPECT_FALSE(Shown("restart_splash"));
    }
}

// Each red tile carries the bomb; the player may hold one, and a flight already counts.
TEST_F(Match3HudTest, ALineOfArmedTilesGivesTheirItemUpToWhatThePlayerMayHold) {
    const TGameParams saved = g_gameParams;
    g_gameParams.match3_elements_objects_inventory = {"bomb"};
    StartMode(CMatch3::kClassic, 3, 2, {"RRR", "GBY"});
    TBonusesSpecArray reward;
    reward.type_bonus = "bomb";
    reward.type_init = "red";
    reward.max = 1;
    match3_->m_desc.bonus_special_array = {reward};
    for (int x = 0; x < 3; ++x) {
        match3_->TileAt(match3_->CellIndex(x, 0))->OnMatch3Event(0.0f);
    }
    ASSERT_TRUE(match3_->FindMatches());
    match3_->RemoveMatches();
    EXPECT_EQ(match3_->m_flyingObjects.size(), 1u);
    const InventoryItem* bomb = g_profileManager.GetCurrentProfile()
                                    ->progress.GetItemStore(g_currentLocationIndex)
                                    .FindInventoryItem("bomb", CInventoryItemStore::kMainList);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->count + bomb->count2, 1);
    g_gameParams = saved;
}

TEST_F(Match3HudTest, ANewModeAndANewItemShowTheirTutorialsOncePerProfile) {
    CProfile& player = *g_profileManager.GetCurrentProfile();
    auto* strip = dynamic_cast<CMultiElement*>(g_guiManager.FindGui(2, "inventory"));
    ASSERT_NE(strip, nullptr);
    strip->elements.emplace_back().name = "bomb";
    strip->selected = 0;
    StartMode(CMatch3::kGroup, 3, 3, {"RGB", "GBR", "BRG"});
    const int start = framesPlayed_;
    while (!Shown("tutorial_splash") && framesPlayed_ - start < 60) {
        Run(1);
    }
    EXPECT_TRUE(Shown("tutorial_splash"));
    EXPECT_EQ(dynamic_cast<CTutorialDialog*>(g_guiManager.FindGui(2, "tutorial_splash"))->CurrentCard(), 0);
    EXPECT_TRUE(Shown("tutorial_hint_splash"));
    EXPECT_EQ(dynamic_cast<CTutorialDialog*>(g_guiManager.FindGui(2, "tutorial_hint_splash"))->CurrentCard(), 1);
    EXPECT_EQ(player.progress.hintSplashesShown, std::vector<int32_t>{CMatch3::kGroup});
    EXPECT_EQ(player.progress.tutorialsShown, std::vector<std::string>{"bomb"});

    for (const char* name : {"tutorial_splash", "tutorial_hint_splash"}) {
        dynamic_cast<CXDialog*>(g_guiManager.FindGui(2, name))->Close(0);
    }
    match3_->Restart("group_btn");
    Run(120);
    EXPECT_FALSE(Shown("tutorial_splash")) << "the mode was met";
    EXPECT_FALSE(Shown("tutorial_hint_splash")) << "the item was explained";
    match3_->Restart("spend_btn");
    Run(120);
    EXPECT_EQ(player.progress.hintSplashesShown, (std::vector<int32_t>{CMatch3::kGroup, CMatch3::kSpend}));
    EXPECT_FALSE(Shown("tutorial_splash")) << "the file has no card for spend mode";
}

}  // namespace
