#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "hidden_object/controller/game_factory.h"
#include "minigames/framework/minigame_classes.h"
#include "minigames/framework/template_mini_game.h"
#include "minigames/words/find_words.h"
#include "scenes/location_state.h"
#include "word_game_fixture.h"

namespace {

// Three 32-pixel cells on a row at (100, 100), 64 pixels apart; each is opaque on its left half.
std::string CellXml(float x, const std::string& extra = {}) {
    return "<Sprite><States size=\"2\"><action>cell</action><action>cell</action></States>"
           "<States_Over><action>cell_over</action></States_Over><States_Press><action>cell_press</action></States_Press>"
           "<States_Finished><action>cell_done</action></States_Finished><position><x>" +
           std::to_string(x) + "</x><y>0</y></position><need_state>1</need_state><min_length>-1</min_length>" + extra +
           "</Sprite>";
}

// The members follow the record's order: before the cells, or after them.
std::string Description(const std::string& cells, const std::string& before = {}, const std::string& after = {}) {
    return R"(<Puzzle><field_data><width>300</width><height>100</height><segments>3</segments>
        <position><x>100</x><y>100</y></position></field_data><check_button_pos><x>10</x><y>20</y></check_button_pos>
      </Puzzle>)" +
           before + "<Sprites_Desc_States>" + cells + "</Sprites_Desc_States>" + after;
}

const std::string kThreeCells = CellXml(0) + CellXml(64) + CellXml(128);

// Solved when every cell shows its need_state.
class TestTemplate : public CTemplateMiniGame {
public:
    bool IsSolved() override {
        for (TSpriteStates& cell : Cells()) {
            if (cell.current_state != cell.need_state) {
                return false;
            }
        }
        return true;
    }
    void Restart() override { ++restarts; }
    void OnCellAction(int index) override { actions.push_back(index); }
    bool ActOnPress() override { return actOnPress; }
    bool ExclusiveSelection() override { return exclusive; }
    bool LockCellAfterPress(int /*index*/) override { return lock; }
    bool ChainedMove() override { return chained; }
    bool GroupMove() override { return group; }
    void OnChainStep() override { ++chainSteps; }
    void OnCellArrived(TSpriteStates* /*cell*/) override { ++arrivals; }

    std::vector<int> actions;
    int restarts = 0;
    int chainSteps = 0;
    int arrivals = 0;
    bool actOnPress = false;
    bool exclusive = false;
    bool lock = false;
    bool chained = false;
    bool group = false;
};

std::string Move(int frame, float x, float y) {
    return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

}  // namespace

class TemplateTest : public WordGameTest {
protected:
    void Start(const std::string& description) {
        Describe("TWordsDesc", description);
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    TSpriteStates& Cell(int index) { return game_->Cells()[static_cast<size_t>(index)]; }

    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }

    std::unique_ptr<TestTemplate> game_ = std::make_unique<TestTemplate>();
};

// Hover at frame 3, press at 10, held until 20.
class PressTest : public TemplateTest, public ::testing::WithParamInterface<bool> {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return Move(3, 108.0f, 108.0f) + "10 down LBUTTON\n20 up LBUTTON\n";
    }
};

TEST_P(PressTest, HoverPressAndReleaseFadeAndReportTheCell) {
    Start(Description(kThreeCells));
    game_->lock = GetParam();
    Play(*game_, 5);
    EXPECT_EQ(Cell(0).display_mode, 1);
    EXPECT_EQ(Cell(0).previous_display_mode, 0);
    EXPECT_LT(Cell(0).alpha, 255.0f) << "the hovered look fades in";
    Play(*game_, 6);
    EXPECT_EQ(Cell(0).display_mode, 2);
    EXPECT_EQ(Cell(1).display_mode, 0);
    Play(*game_, 8);
    EXPECT_EQ(Cell(0).display_mode, 2) << "held";
    EXPECT_TRUE(game_->actions.empty());
    Play(*game_, 10);
    EXPECT_EQ(game_->actions, std::vector<int>{0});
    EXPECT_EQ(Cell(0).display_mode, GetParam() ? 3 : 1) << "locked, or idle and hovered again";
}

INSTANTIATE_TEST_SUITE_P(Lock, PressTest, ::testing::Bool());

// A click on the hovered cell.
class ActOnPressTest : public TemplateTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return Move(3, 108.0f, 108.0f) + ClickAt(12, 108.0f, 108.0f); }
};

TEST_F(ActOnPressTest, ThePressIsReportedAtOnceWithoutThePressedLook) {
    Start(Description(kThreeCells));
    game_->actOnPress = true;
    Play(*game_, 13);
    EXPECT_EQ(game_->actions, std::vector<int>{0});
    EXPECT_EQ(Cell(0).display_mode, 1);
}

// The pointer over the first cell, or beside its opaque half.
class HoverTest : public TemplateTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return Move(2, 118.0f, 108.0f); }
};

TEST_F(HoverTest, NearHitsAndExclusiveSelectionDecideTheHover) {
    const struct {
        bool near;
        bool exclusive;
        int otherState;
        int hovered;
    } cases[] = {
        {false, false, 0, 0},
        {true, false, 0, 1},
        {true, true, 0, 1},
        {true, true, 5, 0},
        {true, false, 5, 1},
    };
    Start(Description(kThreeCells));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.near << c.exclusive << c.otherState);
        Cell(0).near_hit = c.near;
        Cell(0).display_mode = 0;
        Cell(0).alpha = Cell(0).target_alpha = 255.0f;
        Cell(2).display_mode = c.otherState;
        game_->exclusive = c.exclusive;
        Play(*game_, 3);
        EXPECT_EQ(Cell(0).display_mode, c.hovered);
    }
}

TEST_F(TemplateTest, AChainedMoveStartsTheWaitingCellsWhenTheFirstArrives) {
    Start(Description(kThreeCells));
    game_->chained = true;
    Cell(0).moving = Cell(1).moving = true;
    Cell(0).move_target = Cell(0).position + hgeVector(2.0f, 0.0f);
    Cell(1).move_target = Cell(1).position + hgeVector(0.0f, 300.0f);
    Play(*game_, 1);
    EXPECT_FALSE(Cell(0).moving);
    EXPECT_EQ(game_->arrivals, 1);
    EXPECT_EQ(game_->chainSteps, 1);
    EXPECT_TRUE(Cell(1).move_started);
    EXPECT_FLOAT_EQ(Cell(1).move_factor, 0.4f);
    Play(*game_, 120);
    EXPECT_FALSE(Cell(1).moving);
    EXPECT_EQ(Cell(1).position, Cell(1).move_target);
}

TEST_F(TemplateTest, AGroupMoveTakesEveryMovingCellAlongTogether) {
    Start(Description(kThreeCells));
    game_->group = true;
    for (int i : {0, 1}) {
        Cell(i).moving = true;
        Cell(i).move_start = Cell(i).position;
        Cell(i).move_target = Cell(i).position + hgeVector(0.0f, 100.0f * static_cast<float>(i + 1));
    }
    game_->StartGroupMove();
    Play(*game_, 2);
    const float share0 = (Cell(0).position.y - Cell(0).move_start.y) / 100.0f;
    const float share1 = (Cell(1).position.y - Cell(1).move_start.y) / 200.0f;
    EXPECT_GT(share0, 0.0f);
    EXPECT_LT(share0, 1.0f);
    EXPECT_FLOAT_EQ(share0, share1);
    Play(*game_, 60);
    EXPECT_EQ(game_->m_groupMoveRunning, 0.0f);
    EXPECT_EQ(game_->m_groupSpeed, 1.0f);
    EXPECT_FALSE(game_->AnyCellMoving());
    EXPECT_EQ(Cell(1).position, Cell(1).move_target);
}

// A 40-pixel square, opaque and two-coloured (so a turn shows), turned about its middle; the
// field at (100, 100), the cell 28 pixels in, so that a turned corner leaves the square's
// unturned place.
class TurnedCellTest : public TemplateTest, public ::testing::WithParamInterface<float> {
protected:
    static constexpr int kTarget = 256;
    // The mini window fully shown, so cells are drawn opaque.
    void SetUp() override {
        TemplateTest::SetUp();
        g_subGameWindowAlpha = 255.0f;
    }
    void TearDown() override {
        g_subGameWindowAlpha = 0.0f;
        TemplateTest::TearDown();
    }
    void AddPictures() override {
        Files()["t/square.png"] = PatternPng(40, 40, [](int x, int) { return x < 20 ? kRed : kBlue; });
        Files()[kRes] += "Texture tex_square { filename = \"t/square.png\" }\n"
                         "Sprite square { texture = tex_square rect = 0,0,40,40 hotspot = 20,20 }\n";
    }
    // The pixels of what draw leaves on a cleared target.
    static std::vector<uint32_t> Drawn(const std::function<void()>& draw) {
        HTARGET target = g_hge->Target_Create(kTarget, kTarget, false);
        EXPECT_NE(target, nullptr);
        g_hge->Gfx_BeginScene(target);
        g_hge->Gfx_Clear(0xFF000000);
        draw();
        g_hge->Gfx_EndScene();
        HTEXTURE texture = g_hge->Target_GetTexture(target);
        const uint32_t* pixels = g_hge->Texture_Lock(texture, true);
        std::vector<uint32_t> copy(pixels, pixels + kTarget * kTarget);
        g_hge->Texture_Unlock(texture);
        g_hge->Target_Free(target);
        return copy;
    }
};

// The cell is drawn as the sprite itself is drawn turned: whole, corners and all, at 0, 45
// and 90 degrees.
TEST_P(TurnedCellTest, ATurnedCellIsDrawnWhole) {
    const float angle = GetParam() * std::numbers::pi_v<float> / 180.0f;
    Start(Description("<Sprite><States><action>square</action></States><position><x>28</x><y>28</y></position>"
                      "<min_length>-1</min_length></Sprite>"));
    Play(*game_, 30);
    Cell(0).current_angle = Cell(0).target_angle = angle;
    const std::vector<uint32_t> cell = Drawn([this] { game_->RenderBackground(); });
    hgeSprite* square = LookPicture(Cell(0), 0);
    ASSERT_NE(square, nullptr);
    const std::vector<uint32_t> sprite = Drawn([square, angle] { square->RenderEx(128.0f, 128.0f, angle, 1.0f, 1.0f); });
    int differing = 0;
    for (size_t i = 0; i < cell.size(); ++i) {
        differing += (cell[i] & 0xFFFFFF) != (sprite[i] & 0xFFFFFF) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    // At 45 degrees the top corner lies 28 pixels over the middle, beyond the unturned square.
    const bool cornerDrawn = (cell[(128 - 26) * kTarget + 128] & 0xFFFFFF) != 0;
    EXPECT_EQ(cornerDrawn, GetParam() == 45.0f);
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnedCellTest, ::testing::Values(0.0f, 45.0f, 90.0f));

TEST_F(TemplateTest, TurningPastAFullTurnWrapsBothAngles) {
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    const struct {
        float current;
        float target;
        float final;
    } cases[] = {
        {6.2f, 6.5f, 6.5f - kTwoPi},
        {0.1f, -0.2f, -0.2f + kTwoPi},
        {0.3f, 0.0f, 0.0f},
    };
    Start(Description(kThreeCells));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        TSpriteStates& cell = Cell(0);
        cell.current_angle = c.current;
        cell.target_angle = c.target;
        int steps = 0;
        Frames(200, [&](float) {
            if (game_->RotateCellToTarget(&cell, 100.0f, nullptr)) {
                ++steps;
            }
        });
        EXPECT_GT(steps, 1);
        // The snaps near 0 and 2 pi may move both by up to 0.001.
        EXPECT_NEAR(cell.current_angle, c.final, 2e-3f);
        EXPECT_NEAR(cell.target_angle, c.final, 2e-3f);
    }
}

TEST_F(TemplateTest, TheCheckButtonDecidesWhenTheFieldCountsAsSolved) {
    for (bool button : {false, true}) {
        SCOPED_TRACE(button);
        TestTemplate game;
        Describe("TWordsDesc", Description(kThreeCells, button ? "<CheckButtonNeed>1</CheckButtonNeed>" : ""));
        Own(game, {});
        ASSERT_TRUE(game.LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game.Init());
        ASSERT_NE(game.m_checkButton, nullptr);
        EXPECT_EQ(game.m_checkButton->pos, button ? hgeVector(110.0f, 120.0f) : hgeVector(-10000.0f, 0.0f));
        for (TSpriteStates& cell : game.Cells()) {
            cell.current_state = 1;
        }
        Play(game, 1);
        EXPECT_EQ(game.m_fieldSolved, !button);
        game.CheckSolution();
        EXPECT_TRUE(game.m_fieldSolved);
        game.ResetToStart();
        EXPECT_EQ(game.restarts, 1);
        EXPECT_EQ(game.Cells()[0].current_state, 0);
    }
}

TEST_F(TemplateTest, AnUnreadableDescriptionStillPutsAnEarlierCheckButtonAway) {
    Describe("TWordsDesc", Description(kThreeCells, "<CheckButtonNeed>1</CheckButtonNeed>"));
    TestTemplate first;
    Own(first, {});
    ASSERT_TRUE(first.LoadDescription(record_.path.c_str()));
    ASSERT_NE(first.m_checkButton, nullptr);
    ASSERT_EQ(first.m_checkButton->pos, hgeVector(110.0f, 120.0f));
    TestTemplate broken;
    Own(broken, {});
    EXPECT_FALSE(broken.LoadDescription("t/missing.xml"));
    EXPECT_EQ(first.m_checkButton->pos, hgeVector(-10000.0f, 0.0f));
}

TEST_F(TemplateTest, MissingPicturesKeepTheCellButLeaveItUndrawnAndNoCellsIsNotSolved) {
    Start(Description(CellXml(0) + "<Sprite><States><action>nowhere</action></States><position><x>64</x><y>0</y>"
                                   "</position></Sprite>" + CellXml(128)));
    ASSERT_EQ(game_->Cells().size(), 3u) << "indices stay";
    EXPECT_TRUE(Cell(1).state_sprites.empty());
    Play(*game_, 2);
    EXPECT_EQ(Cell(1).display_mode, 0);
    TestTemplate empty;
    Describe("TWordsDesc", Description(""));
    Own(empty, {});
    ASSERT_TRUE(empty.LoadDescription(record_.path.c_str()));
    ASSERT_TRUE(empty.Init());
    Play(empty, 1);
    EXPECT_FALSE(empty.m_fieldSolved) << "nothing to solve is not solved";
}

// Games whose restored state is no result take the solved flag at activation by the same rule.
TEST_F(TemplateTest, NoCellsIsNotSolvedWhenAGameWithoutAResultIsActivated) {
    class KeepsNoResult : public TestTemplate {
    public:
        bool Activate(TLocationState* record, bool /*flag*/) override { return ActivateWithoutResult(record); }
    };
    KeepsNoResult empty;
    Describe("TWordsDesc", Description(""));
    Own(empty, {});
    TLocationState host;
    EXPECT_FALSE(empty.Activate(&host, false));
    ASSERT_TRUE(empty.LoadDescription(record_.path.c_str())) << "the description was read";
    EXPECT_FALSE(empty.m_fieldSolved) << "nothing to solve is not solved";
}

// The first cell has a mask but no pictures, the second pictures but none at its state index
// and no mask: neither takes part in the cell pass, so neither pressed cell is released.
TEST_F(TemplateTest, ACellWithoutAPictureToHitIsLeftOutOfTheCellPass) {
    Start(Description(kThreeCells));
    std::vector<hgeSprite*> pictures;
    pictures.swap(Cell(0).state_sprites);
    Cell(0).mask_sprite = Cell(2).state_sprites[0];
    Cell(1).current_state = 5;
    for (int i = 0; i < 3; ++i) {
        Cell(i).display_mode = 2;
        Cell(i).press_timer = 0.0f;
        Cell(i).alpha = Cell(i).target_alpha = 255.0f;
    }
    Play(*game_, 1);
    EXPECT_EQ(game_->actions, std::vector<int>{2});
    EXPECT_EQ(Cell(0).display_mode, 2);
    EXPECT_EQ(Cell(1).display_mode, 2);
    // Handed back: the game releases what it acquired.
    Cell(0).mask_sprite = nullptr;
    pictures.swap(Cell(0).state_sprites);
}

// A cell whose state lies past its normal pictures shows the first one, and is drawn from
// then on at state 0: its hovered look is the first hovered picture, not the normal one.
TEST_F(TemplateTest, AStatePastTheNormalPicturesIsResetWhenTheCellIsDrawn) {
    Start(Description(kThreeCells));
    Play(*game_, 2);
    Cell(0).current_state = 2;
    Cell(0).display_mode = 1;
    game_->RenderBackground();
    EXPECT_EQ(Cell(0).current_state, 0);
    EXPECT_EQ(LookPicture(Cell(0), 1), Cell(0).over_sprites.front());
}

// The cover test measures a cell by its hit mask when it has one, else by its picture at its
// state: the 32-pixel picture of the first cell falls 64 pixels short of the second's right
// edge, its 160-pixel mask covers it.
TEST_F(TemplateTest, TheCoverTestTakesTheHitMaskBeforeThePicture) {
    Start(Description(kThreeCells));
    hgeVector delta;
    EXPECT_FALSE(game_->KeepCover(&Cell(0), &Cell(1), &delta));
    EXPECT_EQ(delta, hgeVector(64, 0));
    Cell(0).mask_sprite = g_worldObjectManager.GetObjectSprite("spt_words_active");
    ASSERT_NE(Cell(0).mask_sprite, nullptr);
    EXPECT_TRUE(game_->KeepCover(&Cell(0), &Cell(1), &delta));
    EXPECT_EQ(delta, hgeVector(0, 0));
    Cell(0).current_state = 5;
    EXPECT_TRUE(game_->KeepCover(&Cell(0), &Cell(1), &delta)) << "the mask counts whatever the state";
    Cell(0).mask_sprite = nullptr;
}

TEST_F(TemplateTest, ASecondLoadReadsNothing) {
    Start(Description(kThreeCells));
    Describe("Other", "");
    EXPECT_TRUE(game_->LoadDescription(record_.path.c_str()));
    EXPECT_EQ(game_->Cells().size(), 3u);
}

// Made ahead as a neighbour, a template game loads its description and takes its cells'
// pictures; a word game, which is no template game, keeps nothing.
TEST_F(TemplateTest, MadeAheadItTakesItsPicturesAndOtherGamesKeepNothing) {
    Describe("TWordsDesc", Description(kThreeCells));
    RegisterMiniGameClasses();
    record_.path = "t/game.xml";
    TestTemplate ahead;
    EXPECT_TRUE(PreloadGameResources(&ahead, &record_));
    ASSERT_EQ(ahead.Cells().size(), 3u);
    EXPECT_EQ(ahead.Cells()[0].state_sprites.size(), 2u);
    CFindWords words;
    EXPECT_FALSE(PreloadGameResources(&words, &record_));
    RegisterGamePreloader(nullptr);
}

// A template game's cells build on the loader thread while the main thread plays another.
TEST_F(TemplateTest, CellsBuildOnTheLoaderThread) {
    Start(Description(kThreeCells));
    Describe("TWordsDesc", Description(kThreeCells, "", "<mask_boiler>cell</mask_boiler>"));
    TestTemplate loaded;
    bool result = false;
    std::thread loader([&] { result = loaded.LoadDescription("t/game.xml"); });
    Play(*game_, 5);
    loader.join();
    ASSERT_TRUE(result);
    EXPECT_EQ(loaded.Cells()[2].state_sprites.size(), 2u);
    EXPECT_EQ(loaded.m_wordsDesc.mask_boiler_sprite, nullptr) << "left for the main thread";
    Own(loaded, {});
    ASSERT_TRUE(loaded.Init());
    EXPECT_NE(loaded.m_wordsDesc.mask_boiler_sprite, nullptr);
}
