// The route memory game on the word-game screen, the field at (100, 100): routes of cells in
// a row, 64 pixels apart (their opaque left halves from x 100, 164, ...), listed out of order
// so that the game sorts them; signs below them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/records/minigame_save.h"
#include "minigames/click_games/get_directions_game.h"
#include "minigames/save/mini_game_serialize.h"
#include "scenes/location_state.h"
#include "template_cell_text.h"
#include "word_game_fixture.h"

namespace {

// Route cells are hit-tested with their hovered look.
std::string RouteCell(float x, int stage, int order) {
    // The three roles become the cell's mutexes: the tests below read the stage from second_mutex
    // and the step's order from third_mutex.
    return CellText(x, 0, "<States_Over><action>cell</action></States_Over>" + Roles(1, stage, order));
}

std::string Sign(float x, int stage, int order, bool checkpoint) {
    const std::string flag = checkpoint ? Links(Entry("<bool_value>1</bool_value>")) : std::string();
    return CellText(x, 100, flag + Roles(2, stage, order));
}

// One stage of five steps; the sign of step 0 is a checkpoint.
std::string FiveSteps() {
    std::string cells;
    // A cell's x follows its order, not its place in this list. A route kept in list order would
    // begin with step 4 and fail the first test's order check.
    for (int order : {4, 0, 3, 1, 2}) {
        cells += RouteCell(64.0f * static_cast<float>(order), 0, order) +
                 Sign(64.0f * static_cast<float>(order), 0, order, order == 0);
    }
    return FieldWith(cells + CellText(0, 200, Roles(667)), "<words>0</words>");
}

// Two stages of two steps; stage 0's first sign is a checkpoint, stage 1 has none.
std::string TwoStages() {
    // Both stages' route cells lie at the same two places, so a press point alone does not tell
    // them apart; the stage role does.
    return FieldWith(RouteCell(0, 0, 0) + RouteCell(64, 0, 1) + Sign(0, 0, 0, true) + RouteCell(0, 1, 0) +
                         RouteCell(64, 1, 1) + Sign(0, 1, 0, false),
                     "<words>1 2</words>");
}

}  // namespace

// A click away from every cell at frame 60: it ends the demonstration's hold.
class RouteTest : public WordGameTest {
protected:
    // The replay test has played 41 frames when it checks the hold and then plays 60 more, so the
    // click has to fall within those.
    [[nodiscard]] std::string InputScript() const override { return ClickAt(60, 800, 600); }
    void TearDown() override {
        // Members of a fixture die with the fixture object, after TearDown; without this reset the
        // game would outlive what the base class tears down.
        game_.reset();
        WordGameTest::TearDown();
    }
    void Start(const std::string& description) {
        Describe("TWordsDesc", description);
        record_.game_type = 70;
        game_ = std::make_unique<CGetDirectionsGame>();
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    // Works by pointer difference, so the cell must be an element of the current game's Cells().
    // In FiveSteps, step 0 is m_route[0] but cell 2.
    int IndexOf(const TSpriteStates* cell) { return static_cast<int>(cell - game_->Cells().data()); }
    // A click on the step's cell as the press machine reports it.
    void ClickStep(size_t step) {
        TSpriteStates* cell = game_->m_route[step];
        // The field's origin (100, 100) plus (8, 16) lands in the 16-pixel opaque half: for step
        // 1, at x 64, the press is at x 172, between 164 and 180.
        game_->m_lastPressPoint = cell->position + hgeVector(108, 116);
        game_->OnCellAction(IndexOf(cell));
    }

    std::unique_ptr<CGetDirectionsGame> game_;
};

TEST_F(RouteTest, AWrongClickReplaysTheRouteFromTheCheckpoint) {
    Start(FiveSteps());
    ASSERT_EQ(game_->m_route.size(), 5u);
    for (int order = 0; order < 5; ++order) {
        EXPECT_EQ(game_->m_route[static_cast<size_t>(order)]->third_mutex, order);
    }
    game_->m_mode = CGetDirectionsGame::kInput;
    ClickStep(0);
    EXPECT_EQ(game_->m_checkpoint, 1) << "the first sign is a checkpoint";
    ClickStep(1);
    ClickStep(2);
    EXPECT_EQ(game_->m_step, 3);
    ClickStep(4);
    EXPECT_EQ(game_->m_mode, CGetDirectionsGame::kDemoRequested);

    Play(*game_, 1);
    EXPECT_EQ(game_->m_levels, (std::vector<float>{255, 255, 255, 0, 0})) << "the walked steps light at once";
    ASSERT_EQ(game_->m_delays.size(), 5u);
    // The steps not yet walked light in turn: step 3 waits 0.04 and step 4 twice that.
    EXPECT_NEAR(game_->m_delays[3], 0.04f, 1e-5f);
    EXPECT_NEAR(game_->m_delays[4], 0.08f, 1e-5f);
    Play(*game_, 40);
    ASSERT_TRUE(game_->m_firstHalfDone);
    EXPECT_TRUE(game_->m_holding) << "until a click";
    EXPECT_EQ(game_->m_levels, (std::vector<float>{255, 255, 255, 255, 255}));
    const std::vector<float> fades(game_->m_delays.begin(), game_->m_delays.end());
    // Step 0 lies before the checkpoint, so it has no fade delay and stays lit; steps 1 to 4 get
    // falling delays, which makes step 4 the first to go out.
    EXPECT_EQ(fades[0], 0.0f);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_GT(fades[i], fades[i + 1]) << "from the last step backwards";
    }
    Play(*game_, 60);
    EXPECT_EQ(game_->m_mode, CGetDirectionsGame::kInput);
    EXPECT_EQ(game_->m_step, 1) << "resumes at the checkpoint";
    EXPECT_EQ(game_->m_route[0]->display_mode, 5) << "with the steps before it lit";
    EXPECT_EQ(game_->m_route[1]->display_mode, 0);
}

TEST_F(RouteTest, APressOverTheExpectedCellCountsWhateverCellTookIt) {
    // Two overlapping cells: the second's opaque half from x 108 to 124.
    const std::string description =
        FieldWith(RouteCell(0, 0, 0) + RouteCell(8, 0, 1) + RouteCell(200, 0, 2), "<words>0</words>");
    struct Case {
        float pressX;
        int step;
        int mode;
    };
    // Both presses are reported for cell 1 while step 0 is expected. The opaque halves span x 100
    // to 116 and 108 to 124, so 110 is over the expected cell too and counts, while 122 is over
    // the second alone and is a wrong click.
    const Case cases[] = {{110, 1, CGetDirectionsGame::kInput}, {122, 0, CGetDirectionsGame::kDemoRequested}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressX);
        Start(description);
        game_->m_mode = CGetDirectionsGame::kInput;
        game_->m_lastPressPoint = hgeVector(c.pressX, 116);
        game_->OnCellAction(1);
        EXPECT_EQ(game_->m_step, c.step);
        EXPECT_EQ(game_->m_mode, c.mode);
    }
}

TEST_F(RouteTest, TheLastRouteSolvesAndEachStageStartsWithoutACheckpoint) {
    Start(TwoStages());
    game_->m_mode = CGetDirectionsGame::kInput;
    ClickStep(0);
    EXPECT_EQ(game_->m_checkpoint, 1);
    ClickStep(1);
    EXPECT_EQ(game_->m_stage, 1);
    EXPECT_EQ(game_->m_checkpoint, 0);
    EXPECT_EQ(game_->m_mode, CGetDirectionsGame::kDemoRequested) << "the next stage is shown first";
    EXPECT_EQ(game_->m_route[0]->second_mutex, 1);
    EXPECT_FALSE(game_->IsSolved());
    game_->m_mode = CGetDirectionsGame::kInput;
    ClickStep(0);
    ClickStep(1);
    EXPECT_TRUE(game_->IsSolved());
    EXPECT_EQ(game_->m_stage, 2);
    // m_step already equals the length of the two-step route, so this action has no expected cell
    // to look up in m_route.
    game_->OnCellAction(IndexOf(game_->m_route[0]));
    EXPECT_EQ(game_->m_step, 2) << "a route walked to its end expects nothing more";
}

TEST_F(RouteTest, TheSaveKeepsStageCheckpointAndStepAndRefusesWhatDoesNotFit) {
    Start(TwoStages());
    game_->m_stage = 1;
    game_->m_step = 1;
    game_->m_checkpoint = 1;
    TLocationState host;
    ASSERT_TRUE(game_->StoreState(&host));

    Start(TwoStages());
    EXPECT_FALSE(game_->Activate(&host, false));
    EXPECT_EQ(game_->m_stage, 1);
    EXPECT_EQ(game_->m_checkpoint, 1);
    EXPECT_EQ(game_->m_step, 1);

    // Read as stage, checkpoint, step: too few values; a stage past the last; a negative stage; a
    // step at the end of a two-step route; a checkpoint beyond the step reached; a negative step.
    const std::vector<int> hostile[] = {{1, 1}, {2, 0, 0}, {-1, 0, 0}, {0, 0, 2}, {0, 1, 0}, {0, 0, -1}};
    for (const std::vector<int>& values : hostile) {
        SCOPED_TRACE(::testing::PrintToString(values));
        Start(TwoStages());
        EXPECT_FALSE(game_->Deserialize(WriteSaveRecord(TSerializeIntArray{values})));
        // A refused save leaves the fresh game at its start instead of half restored.
        EXPECT_EQ(game_->m_stage, 0);
        EXPECT_EQ(game_->m_step, 0);
    }
    Start(TwoStages());
    EXPECT_TRUE(game_->Deserialize(WriteSaveRecord(TSerializeIntArray{{1, 1, 1, 9}}))) << "values past the three are ignored";
    EXPECT_EQ(game_->m_stage, 1);
    EXPECT_EQ(game_->m_checkpoint, 1);
    EXPECT_EQ(game_->m_step, 1);
}
