// The match-3 rules around the moves: a gun board restored from its save, the colour
// shuffle's flight, the hints of the fallen and pair goals, the mode buttons during a
// restart, paired tiles in lines, play without a profile, the camera offset under the
// mouse and under the cells drawn, the gun's spawn timer, the rocket and the prompt's blinking.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "dialogs/globals.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "match3_fixture.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/globals.h"
#include "scenes/location_state.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

class Match3RulesTest : public Match3Test {
protected:
    void SetUp() override {
        Match3Test::SetUp();
        KeptMode() = -1;
    }
    static int& KeptMode() {
        return g_profileManager.GetCurrentProfile()->progress.GetItemStore(g_currentLocationIndex).trailing3;
    }
    // A board of plain cells in the mode, nothing coming in, laid by the picture.
    void StartLaid(int mode, const std::vector<std::string>& rows, std::vector<std::string> params = {}) {
        const int width = static_cast<int>(rows.front().size());
        const int height = static_cast<int>(rows.size());
        WriteBoard(width, height, Digits(width * height, '1'), Digits(width * height, '0'));
        params.push_back("game_type:" + std::to_string(mode));
        params.emplace_back("no_spawn:1");
        StartBoard(std::move(params));
        ASSERT_EQ(match3_->m_mode, mode);
        // The board has grown to its size: the cells stand still.
        while (match3_->m_popInActive) {
            Run(1);
        }
        Lay(rows);
    }
    void EndGame() {
        game_.reset();
        match3_ = nullptr;
        g_worldObjectManager.DestroyAllObjects();
    }
    // The item as the player drops it from the strip over the cell.
    void Drop(const char* item, int x, int y) {
        const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDesc(item);
        ASSERT_NE(desc, nullptr);
        match3_->m_mouse = match3_->CellCentre(match3_->CellIndex(x, y));
        match3_->m_item = desc;
        match3_->m_affected = match3_->PickAffected(*desc);
        CMultiElement strip;
        match3_->ApplyItem(strip);
    }
};

// The saved board of a gun game comes back as it was left; a cell saved empty stays empty.
TEST_F(Match3RulesTest, AGunBoardComesBackWithItsTilesAndItsHardBlock) {
    WriteBoard(3, 2, "1 3 1 1 1 1", Digits(6, '0'), "0 2 0 0 0 0");
    StartBoard({"game_type:4", "no_spawn:1"});
    ASSERT_EQ(match3_->m_mode, CMatch3::kGun);
    Lay({"RS.", "GB."});
    TLocationState state;
    state.stateText4 = match3_->Serialize();
    EndGame();

    StartBoard({"game_type:4", "no_spawn:1"}, &state);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"RS.", "GB."}));
    EXPECT_TRUE(match3_->m_hardBlocks.contains(1));
    EXPECT_EQ(match3_->TileAt(1)->m_currentState, CMatch3WorldObject::kBaseBlockNoImage) << "its block look";
}

// A gun deals a fresh board's tiles by its shots, but its hard block and the block's
// "special_objects_up" overlay stand from the start as on any board.
TEST_F(Match3RulesTest, AFreshBoardHasItsHardBlockAndOverlayInEveryMode) {
    const struct {
        const char* type;
        bool tiles;
    } cases[] = {{"game_type:0", true}, {"game_type:4", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        KeptMode() = -1;
        WriteBoard(3, 2, "1 1 1 1 3 1", Digits(6, '1'), "0 0 0 0 2 0");
        std::string& board = Files()[kBoardPath];
        board.insert(
            board.find("<time_spawn_period>"),
            "<spec_obj_matrix>0 0 0 0 1 0</spec_obj_matrix><special_objects_up><object><name>stone</name>"
            "<index>1</index></object></special_objects_up>");
        board.insert(board.find("</Puzzle>"), "<active_image>pic</active_image>");
        StartBoard({c.type, "no_spawn:1"});
        ASSERT_EQ(match3_->m_mode == CMatch3::kGun, !c.tiles);
        EXPECT_TRUE(match3_->m_hardBlocks.contains(4));
        ASSERT_TRUE(match3_->m_overlays.contains(4));
        EXPECT_EQ(match3_->m_overlays[4]->position.x, match3_->CellCentre(4).x);
        EXPECT_EQ(match3_->TileAt(3) != nullptr, c.tiles);
        EXPECT_NE(match3_->m_activeImage, nullptr);
        EndGame();
    }
}

// Speed 1 moves a tile 333 / 16 pixels a frame: a cell of 32 pixels takes two frames, not one.
TEST_F(Match3RulesTest, TheColourShuffleFliesTheTilesToTheirNewCellsAtHalfSpeed) {
    StartLaid(CMatch3::kClassic, {"RG"});
    CMatch3WorldObject* red = match3_->TileAt(0);
    Drop("color_destroy", 0, 0);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"GR"}));
    EXPECT_TRUE(match3_->m_shuffleSettling);
    EXPECT_FALSE(red->m_accepted) << "a shuffled tile only moves";
    Run(1);
    EXPECT_TRUE(match3_->m_shuffleSettling);
    EXPECT_LT(red->position.x, match3_->CellCentre(1).x);
    Run(2);
    EXPECT_FALSE(match3_->m_shuffleSettling);
    EXPECT_EQ(red->position.x, match3_->CellCentre(1).x);
}

TEST_F(Match3RulesTest, ARocketNeedsATileUnderTheMouse) {
    StartLaid(CMatch3::kClassic, {"RGB", "G.Y"});
    Drop("rocket", 1, 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"RGB", "G.Y"}));
    Drop("rocket", 0, 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"RGB", "..."}));
}

TEST_F(Match3RulesTest, PairedTilesMakeNoLine) {
    StartLaid(CMatch3::kClassic, {"RRR"});
    AddSpecialColours();
    EXPECT_TRUE(match3_->FindMatches());
    Lay({"PPP"});
    EXPECT_FALSE(match3_->FindMatches());
}

TEST_F(Match3RulesTest, TheFallenAndPairGoalsRaiseTheirHintOncePerProfile) {
    WriteBoard(2, 2, Digits(4, '1'), Digits(4, '0'));
    g_hintLevelAccepted = true;
    g_hintFirstFallenGame = g_hintFirstPairGame = false;
    StartBoard({"game_accept:fallen_cells"});
    EXPECT_FALSE(g_hintLevelAccepted) << "cleared as the goal is read";
    EXPECT_TRUE(g_hintFirstFallenGame);
    EXPECT_FALSE(g_hintFirstPairGame);
    EndGame();

    g_hintFirstFallenGame = false;
    StartBoard({"game_accept:fallen_cells"});
    EXPECT_FALSE(g_hintFirstFallenGame) << "met before";
    EndGame();

    StartBoard({"game_accept:pair_cells"});
    EXPECT_TRUE(g_hintFirstPairGame);
    EXPECT_FALSE(g_hintFirstFallenGame);
    g_hintFirstPairGame = false;
}

// The controller's solve key sets the flag: the board counts as won from the next frame on,
// and the idle frames' goal test does not take it back.
TEST_F(Match3RulesTest, TheSolveKeysFlagWinsABoardWhoseGoalIsFarOff) {
    WriteBoard(3, 3, Digits(9, '1'), Digits(9, '0'));
    StartBoard({"game_accept:scores", "game_accept_param:1000000"});
    Run(10);
    EXPECT_FALSE(match3_->IsCompleted());
    match3_->m_debugSolve = true;
    Run(1);
    EXPECT_TRUE(match3_->IsCompleted());
    Run(30);
    EXPECT_TRUE(match3_->IsJustCompleted()) << "kept over idle frames";
}

// The old board flies out while the new one comes in; a second press then must not start
// another restart over it.
TEST_F(Match3RulesTest, AModeButtonPressedDuringARestartIsIgnored) {
    Files()["Data/Gui/Hiding/main.xml"] = kModeButtonsHud;
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    StartLaid(CMatch3::kClassic, {"RGB", "GBR", "BRG"});
    g_eventDispatcher.Fire(0, kGuiClick, g_guiManager.FindGui(2, "group_btn"));
    ASSERT_EQ(match3_->m_restartPhase, CMatch3::kOldBoardOut);
    Run(2);
    g_eventDispatcher.Fire(0, kGuiClick, g_guiManager.FindGui(2, "classic_btn"));
    EXPECT_EQ(match3_->m_mode, CMatch3::kGroup);
    Run(400);
    EXPECT_EQ(match3_->m_restartPhase, CMatch3::kPlaying);
    size_t objects = 0;
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        objects += field.owner == match3_ ? field.objects.size() : 0;
    }
    EXPECT_EQ(objects, match3_->m_tiles.size()) << "no tile of an old board is left";
}

// The turn buttons stay enabled while tiles move (a hovered one keeps its look), and a press
// then turns nothing: the board turns only at rest.
TEST_F(Match3RulesTest, TheTurnButtonsStayEnabledWhileTilesMoveAndTurnNothingThen) {
    Files()["Data/Gui/Hiding/main.xml"] =
        R"(<gui name="hud"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>Button</type><name>left_rotate_btn</name><pos x="10" y="700"/><width>16</width><height>16</height>
      <sprites><spt>blue</spt></sprites></ctrl>
  </ctrls></gui>)";
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    StartLaid(CMatch3::kClassic, {"RGB", "GBR", "BRG"});
    match3_->m_noSpawn = false;
    const CBaseGui* button = g_guiManager.FindGui(2, "left_rotate_btn");
    ASSERT_NE(button, nullptr);
    Lay({"RGB", "G.R", "BRG"});
    Run(1);
    ASSERT_EQ(match3_->m_moveState, CMatch3::kFalling);
    Run(1);
    EXPECT_TRUE(button->enable) << "enabled while a tile falls";
    match3_->RotateField(true);
    EXPECT_EQ(match3_->m_targetAngle, 0.0f) << "no turn while a tile falls";
    Settle();
    match3_->RotateField(true);
    EXPECT_NE(match3_->m_targetAngle, 0.0f) << "at rest the board turns";
}

// The gun deals a new string of tiles only once no shot flies.
TEST_F(Match3RulesTest, TheGunsSpawnTimerWaitsForTheShot) {
    StartLaid(CMatch3::kGun, {"...", "...", "..."});
    ASSERT_NE(match3_->m_shot, nullptr) << "loaded";
    match3_->m_spawnTimer = 0.01f;
    match3_->m_shotFlying = true;
    for (int frame = 0; frame < 200 && match3_->m_shotFlying; ++frame) {
        Run(1);
        EXPECT_LE(match3_->m_spawnTimer, 0.0f) << "held while the shot flies";
    }
    ASSERT_FALSE(match3_->m_shotFlying) << "the shot landed";
    Run(1);
    EXPECT_GT(match3_->m_spawnTimer, 0.0f) << "restarted";
}

// Frames of 1/16 s: the prompt's cells lose 300 / 16 of their alpha a frame from 255 down to 0,
// then come back.
TEST_F(Match3RulesTest, ThePromptBlinksAtThreeHundredAlphaASecond) {
    StartLaid(CMatch3::kClassic, {"RRG", "GBR", "BYG"});
    match3_->m_desc.prompt_life_time = 100.0f;
    match3_->RestartPromptBlink(g_worldObjectManager.GetObjectSprite("lamp"));
    match3_->m_promptShowing = false;
    match3_->m_promptTimer = 0.0f;
    Run(1);
    ASSERT_TRUE(match3_->m_promptShowing);
    EXPECT_EQ(match3_->m_promptWink.GetAlpha(), 255.0f) << "the blink starts with the prompt";
    Run(1);
    EXPECT_NEAR(match3_->m_promptWink.GetAlpha(), 255.0f - 300.0f / 16.0f, 0.01f);
    Run(13);
    EXPECT_EQ(match3_->m_promptWink.GetAlpha(), 0.0f);
    for (int frame = 0; frame < 2 && match3_->m_promptWink.GetAlpha() == 0.0f; ++frame) {
        Run(1);
    }
    EXPECT_NEAR(match3_->m_promptWink.GetAlpha(), 300.0f / 16.0f, 0.01f) << "on its way back";
}

// Without a profile no line is matched; no group or chain goes either.
class Match3NoProfileTest : public Match3RulesTest {
protected:
    std::string InputScript() const override {
        return "300 click " + CellPoint3(0, 0) + "\n340 move " + CellPoint3(0, 1) + "\n342 down LBUTTON\n350 move " +
               CellPoint3(1, 1) + "\n358 move " + CellPoint3(2, 1) + "\n366 up LBUTTON\n";
    }
    static std::string CellPoint3(int x, int y) {
        return std::to_string(100 + 32 * x + 16) + " " + std::to_string(100 + 32 * y + 16);
    }
};

TEST_F(Match3NoProfileTest, GroupAndSpendRemoveNothing) {
    StartLaid(CMatch3::kGroup, {"RRR", "GGG"});
    CProfileManager::ProfileMap kept = std::move(g_profileManager.profiles);
    g_profileManager.profiles.clear();
    g_profileManager.cachedProfile = nullptr;
    ASSERT_EQ(g_profileManager.GetCurrentProfile(), nullptr);
    PlayTo(320);
    EXPECT_EQ(match3_->m_tiles.size(), 6u) << "group mode";
    match3_->m_mode = CMatch3::kSpend;
    PlayTo(400);
    EXPECT_EQ(match3_->m_tiles.size(), 6u) << "spend mode";
    g_profileManager.profiles = std::move(kept);
    g_profileManager.cachedProfile = nullptr;
}

// The board's screen is shifted by its camera offset ("start_origin" 40, 20): a tile drawn at
// a point is taken by a click there.
class Match3CameraTest : public Match3RulesTest {
protected:
    // The middle of cell (0, 1), at (116, 148) in the game, is drawn at (76, 128).
    std::string InputScript() const override { return "300 click 76 128\n"; }
};

TEST_F(Match3CameraTest, TheMouseIsShiftedByTheCameraOffset) {
    WriteBoard(3, 3, Digits(9, '1'), Digits(9, '0'));
    std::string& board = Files()[kBoardPath];
    board.insert(board.find("</Puzzle>") + 9, "<start_origin><x>40</x><y>20</y></start_origin>");
    StartBoard({"game_type:1", "no_spawn:1"});
    ASSERT_EQ(match3_->m_mode, CMatch3::kGroup);
    Lay({"RGB", "RGB", "RBG"});
    PlayTo(330);
    EXPECT_EQ(match3_->m_tiles.size(), 6u) << "the reds of the left column went";
    EXPECT_EQ(match3_->TileAt(0), nullptr);
}

// Under the same offset a cell's background is drawn where its tile is drawn: the picture's
// corner (its hot spot) at the cell's middle, moved 40 left and 20 up.
TEST_F(Match3CameraTest, TheCellsAreDrawnWhereTheirTilesAreDrawn) {
    WriteBoard(1, 1, "1", "0");
    std::string& board = Files()[kBoardPath];
    board.insert(board.find("</Puzzle>") + 9, "<start_origin><x>40</x><y>20</y></start_origin>");
    StartBoard({"no_spawn:1"});
    match3_->m_desc.back_counter_spt = "pic";
    const hgeVector middle = match3_->CellCentre(0);
    g_drawnArea = {.tracking = true, .minX = 1e6f, .minY = 1e6f, .maxX = -1e6f, .maxY = -1e6f};
    match3_->RenderMain();
    g_drawnArea.tracking = false;
    EXPECT_FLOAT_EQ(g_drawnArea.minX, middle.x - 40.0f);
    EXPECT_FLOAT_EQ(g_drawnArea.minY, middle.y - 20.0f);
}

}  // namespace
