// The imprint game on the word-game screen's pictures, the field at (100, 100): two stages of
// "cell" imprints (32 pixels square, opaque on the left half, hot spot at the corner), two
// lamps, the x knob at (300, 200) and the y knob at (400, 200) (a press at their pictures'
// (5, 20) picks them), and a 160-pixel frame at (0, 0).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigames/dials_and_locks/imprints_game.h"
#include "scenes/location_state.h"
#include "word_game_fixture.h"

namespace {

// These are positions in the list ImprintsTwoStages returns, so the two have to change together.
// The y knob and the frame follow at 7 and 8 without a name.
constexpr size_t kTarget0 = 0;
constexpr size_t kLoose0 = 1;
constexpr size_t kTarget1 = 2;
constexpr size_t kLoose1 = 3;
constexpr size_t kLamp0 = 4;
constexpr size_t kLamp1 = 5;
constexpr size_t kKnobX = 6;

// For imprints the mutex is the stage, and the second mutex tells the target (0) from the loose
// one (1). For lamps (10) and knobs (666) the second mutex is the number within the group.
// Repeating the picture gives the cell that many states.
std::string ImprintsCell(int mutex, int second, float x, float y, const std::string& picture = "cell",
                 int states = 1) {
    std::string names;
    for (int i = 0; i < states; ++i) {
        names += "<action>" + picture + "</action>";
    }
    return "<Sprite><States>" + names + "</States><mutex>" + std::to_string(mutex) +
           "</mutex><second_mutex>" + std::to_string(second) + "</second_mutex><position><x>" +
           std::to_string(x) + "</x><y>" + std::to_string(y) + "</y></position></Sprite>";
}

std::string ImprintsDescription(const std::vector<std::string>& cells) {
    std::string list;
    for (const std::string& cell : cells) {
        list += cell;
    }
    return "<Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
           "<Sprites_Desc_States>" +
           list + "</Sprites_Desc_States>";
}

// Stage 0's loose imprint 10 pixels left of its target, stage 1's 20 above.
std::vector<std::string> ImprintsTwoStages() {
    // A knob moves the loose imprint 5 pixels per unit of its angle, so stage 0's gap of 10 pixels
    // takes a turn of 2 by the x knob.
    return {ImprintsCell(0, 0, 60, 50),
            ImprintsCell(0, 1, 50, 50),
            ImprintsCell(1, 0, 80, 80),
            ImprintsCell(1, 1, 80, 60),
            ImprintsCell(10, 0, 10, 300, "cell", 3),
            ImprintsCell(10, 1, 50, 300, "cell", 3),
            ImprintsCell(666, 0, 300, 200),
            ImprintsCell(666, 1, 400, 200),
            ImprintsCell(123, 0, 0, 0, "spt_words_active")};
}

}  // namespace

class ImPrintsTest : public WordGameTest {
protected:
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    void Start(const std::vector<std::string>& cells) {
        Describe("TWordsDesc", ImprintsDescription(cells));
        game_ = std::make_unique<CImPrintsGame>();
        record_.game_type = 50;
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    TSpriteStates& At(size_t j) { return game_->Cells()[j]; }
    // Puts the stage's loose imprint onto its target and plays until the next stage begins.
    void Match(size_t target, size_t loose) {
        // The half pixel shows that a match needs nearness, not equality. The 40 frames outlast
        // the cross-fade, and the pair must belong to the current stage, as other imprints are not
        // compared.
        At(loose).position = At(target).position + hgeVector(0.5f, 0.0f);
        Play(*game_, 40);
    }

    std::unique_ptr<CImPrintsGame> game_;
};

// The x knob dragged round its centre (the same drag as the circles' test), then the y knob.
class ImPrintsKnobTest : public ImPrintsTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        // The second drag is the first one moved 100 pixels right, the distance between the knobs,
        // so both knobs turn by the same angle. Each release comes before the matching Play call
        // ends, at frames 8 and 18.
        return "1 move 405 320\n2 down LBUTTON\n4 move 380 320\n5 move 370 300\n7 up LBUTTON\n"
               "10 move 505 320\n11 down LBUTTON\n13 move 480 320\n14 move 470 300\n16 up LBUTTON\n";
    }
};

TEST_F(ImPrintsKnobTest, KnobsMoveTheLooseImprintAndAReleaseLeavesThemWhereTheyAre) {
    Start(ImprintsTwoStages());
    Play(*game_, 8);
    const float turned = At(kKnobX).current_angle;
    EXPECT_NEAR(turned, 1.2113673f, 1e-4f);
    // With the angle of about 1.211 the imprint goes from x 50 to about 56.06, still short of its
    // target at 60, so no match interferes.
    EXPECT_NEAR(At(kLoose0).position.x, 50.0f + 5.0f * turned, 1e-3f);
    EXPECT_EQ(At(kLoose0).position.y, 50.0f);
    EXPECT_EQ(game_->m_turnState, CMagicCircles::kIdle) << "no snapping, no settling";
    // The target angle follows the knob, which leaves no remaining turn to animate after the
    // release.
    EXPECT_EQ(At(kKnobX).target_angle, turned);
    Play(*game_, 10);
    EXPECT_NEAR(At(kLoose0).position.y, 50.0f + 5.0f * turned, 1e-3f) << "the second knob moves it along y";
    EXPECT_EQ(At(kLoose1).position, hgeVector(80, 60)) << "only the current stage's imprint moves";
}

TEST_F(ImPrintsTest, AMatchCrossFadesIntoTheNextStageAndTheLastOneSolves) {
    Start(ImprintsTwoStages());
    Play(*game_, 1);
    EXPECT_FALSE(At(kTarget1).input_enabled) << "the next stage waits unseen";
    // A lamp's state tells its stage's progress: 0 is still to come, 1 is being played, 2 is done.
    EXPECT_EQ(At(kLamp0).current_state, 1);
    EXPECT_EQ(At(kLamp1).current_state, 0);

    At(kLoose0).position = At(kTarget0).position + hgeVector(0.5f, 0.5f);
    Play(*game_, 1);
    EXPECT_TRUE(game_->m_matched);
    EXPECT_EQ(game_->m_turnState, CMagicCircles::kCrossFading);
    Play(*game_, 5);
    EXPECT_LT(game_->m_fadeAlpha, 255.0f);
    EXPECT_GT(game_->m_fadeAlpha, 0.0f);
    EXPECT_TRUE(At(kLoose1).input_enabled) << "the next pair joins during the fade";
    // The two pairs share one fade value and their alphas add up to 255: at a fade of 200 the old
    // target is drawn at 200 and the next one at 55. CellAlpha cuts the fraction off.
    EXPECT_EQ(At(kTarget0).alpha, game_->m_fadeAlpha);
    EXPECT_EQ(At(kTarget1).alpha, 255.0f - game_->m_fadeAlpha);
    EXPECT_EQ(game_->CellAlpha(&At(kTarget1)), static_cast<int>(255.0f - game_->m_fadeAlpha));
    // The stage number moves on when the fade has ended, not when the match is found, so it is
    // still 0 here.
    EXPECT_EQ(game_->Stage(), 0);

    Play(*game_, 30);
    EXPECT_EQ(game_->Stage(), 1);
    EXPECT_EQ(game_->m_turnState, CMagicCircles::kIdle);
    EXPECT_FALSE(At(kTarget0).input_enabled);
    EXPECT_EQ(At(kLamp0).current_state, 2);
    EXPECT_EQ(At(kLamp1).current_state, 1);
    EXPECT_FALSE(game_->m_fieldSolved);

    Match(kTarget1, kLoose1);
    // No imprint in this description belongs to stage 2; passing the last pair is what solves the
    // field.
    EXPECT_EQ(game_->Stage(), 2);
    EXPECT_TRUE(game_->m_fieldSolved);
    EXPECT_TRUE(game_->IsSolved());
    game_->SyncRings();
    EXPECT_EQ(game_->Stage(), 2) << "the skip action changes nothing";
}

TEST_F(ImPrintsTest, StagesThatCannotBeMatched) {
    {
        SCOPED_TRACE("a later stage's target listed first blocks the game");
        std::vector<std::string> cells = ImprintsTwoStages();
        // After the swap, kTarget1 is the index of stage 0's target. The loose imprint below is
        // therefore put exactly onto its own target, and the stage still stays at 0 because stage
        // 1's target comes first in the list.
        std::swap(cells[kTarget0], cells[kTarget1]);
        Start(cells);
        At(kLoose0).position = At(kTarget1).position;
        Play(*game_, 40);
        EXPECT_EQ(game_->Stage(), 0);
    }
    {
        SCOPED_TRACE("a stage without a loose imprint");
        // With nothing to compare the target with, no match is found, and the missing imprint does
        // not count as a solved stage either.
        Start({ImprintsCell(0, 0, 60, 50), ImprintsCell(666, 0, 300, 200)});
        Play(*game_, 40);
        EXPECT_EQ(game_->Stage(), 0);
        EXPECT_FALSE(game_->m_fieldSolved);
    }
}

TEST_F(ImPrintsTest, TheFrameHoldsTheLooseImprintInside) {
    // The imprint's corner may run from 0 to 128 on both axes, the frame's 160 pixels less its own
    // 32. An imprint at x 150 would reach 182, so it is put back to 128; y 400 becomes 128 in the
    // same way.
    const struct {
        const char* name;
        hgeVector place;
        hgeVector held;
        bool masks = false;  // the frame and the imprint have a hit mask of another size
    } cases[] = {
        {"left of it", hgeVector(-20, 50), hgeVector(0, 50)},
        {"past its right edge", hgeVector(150, 50), hgeVector(128, 50)},
        {"below it", hgeVector(30, 400), hgeVector(30, 128)},
        {"inside", hgeVector(30, 40), hgeVector(30, 40)},
        {"past its right edge, held by the pictures, not the masks", hgeVector(150, 50), hgeVector(128, 50), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> cells = ImprintsTwoStages();
        if (c.masks) {
            // The masks swap the two sizes: 160 pixels for the imprint, 32 for the frame. Limits
            // taken from them would give 32 - 160 = -128 instead of 128. The frame is the last
            // cell of the list, hence back().
            cells[kLoose0].insert(cells[kLoose0].find("<position>"), "<mask_spt>spt_words_active</mask_spt>");
            cells.back().insert(cells.back().find("<position>"), "<mask_spt>cell</mask_spt>");
        }
        Start(cells);
        At(kLoose0).position = c.place;
        Play(*game_, 1);
        EXPECT_EQ(At(kLoose0).position, c.held);
    }
    std::vector<std::string> unframed = ImprintsTwoStages();
    unframed.pop_back();
    Start(unframed);
    At(kLoose0).position = hgeVector(-500, 50);
    Play(*game_, 1);
    EXPECT_EQ(At(kLoose0).position, hgeVector(-500, 50)) << "without a frame nothing holds it";
}

TEST_F(ImPrintsTest, TheSaveKeepsTheStageInTheFirstStateAndTheCellStatesInTheSecond) {
    Start(ImprintsTwoStages());
    Match(kTarget0, kLoose0);
    At(kLoose1).position = hgeVector(70, 45);
    TLocationState host;
    ASSERT_TRUE(game_->StoreState(&host));
    const std::string& text = host.stateText4;
    const size_t stage = text.find("<state>1</state>");
    // The second state holds one entry for each of the nine cells. The search text includes the
    // line break and indentation, so it depends on the layout of the written save.
    const size_t states = text.find("<state>\n        <int_array size=\"9\">");
    ASSERT_NE(stage, std::string::npos) << text;
    ASSERT_NE(states, std::string::npos) << text;
    EXPECT_LT(stage, states);

    // The test calls neither LoadDescription nor Init on this game: Activate alone has to bring up
    // the cells and then the saved values.
    auto restored = std::make_unique<CImPrintsGame>();
    Own(*restored, {});
    EXPECT_TRUE(restored->Activate(&host, false));
    EXPECT_EQ(restored->Stage(), 1);
    EXPECT_EQ(restored->Cells()[kLoose1].position, hgeVector(70, 45));
    EXPECT_EQ(restored->Cells()[kLamp0].current_state, 2);

    for (const auto& [from, to] :
         {std::pair{"<state>1</state>", "<state>-1</state>"}, std::pair{"<x>70</x>", "<x>inf</x>"}}) {
        SCOPED_TRACE(to);
        std::string hostile = text;
        // The replaced length is taken from the old text, since the new one is longer or shorter.
        // Both changed saves are refused and leave the game at the stage it already had.
        hostile.replace(hostile.find(from), std::string(from).size(), to);
        EXPECT_FALSE(restored->Deserialize(hostile));
        EXPECT_EQ(restored->Stage(), 1);
    }

    // A stage past the last is the finished game, the largest int too.
    for (const char* past : {"<state>11</state>", "<state>2147483647</state>"}) {
        SCOPED_TRACE(past);
        std::string finished = text;
        // 16 is the length of the text being replaced, "<state>1</state>".
        finished.replace(finished.find("<state>1</state>"), 16, past);
        auto done = std::make_unique<CImPrintsGame>();
        Own(*done, {});
        TLocationState saved;
        saved.stateText4 = finished;
        EXPECT_TRUE(done->Activate(&saved, false));
        // Both numbers are cut down to kStages, so 11 and the largest int end in the same finished
        // state.
        EXPECT_EQ(done->Stage(), CImPrintsGame::kStages);
        Play(*done, 2);
        EXPECT_TRUE(done->m_fieldSolved);
    }

    // A state index a cell has no picture for is kept with the rest: the cell shows its first.
    std::string stray = text;
    const size_t first = stray.find("<param>", states);
    // Replaces the first entry of the state array up to its closing tag, which stays, so cell 0
    // gets state 7 although it has a single picture.
    stray.replace(first, stray.find("</param>", first) - first, "<param>7");
    auto resumed = std::make_unique<CImPrintsGame>();
    Own(*resumed, {});
    TLocationState saved;
    saved.stateText4 = stray;
    EXPECT_TRUE(resumed->Activate(&saved, false));
    EXPECT_EQ(resumed->Cells()[0].current_state, 7);
    // The stray index does not stop the restore: the position of a later cell still arrives.
    EXPECT_EQ(resumed->Cells()[kLoose1].position, hgeVector(70, 45));
    resumed.reset();
    restored.reset();
}

TEST_F(ImPrintsTest, ASaveTakenDuringTheFadeMatchesAgainAtOnce) {
    Start(ImprintsTwoStages());
    At(kLoose0).position = At(kTarget0).position;
    Play(*game_, 3);
    ASSERT_EQ(game_->m_turnState, CMagicCircles::kCrossFading);
    TLocationState host;
    ASSERT_TRUE(game_->StoreState(&host));

    auto restored = std::make_unique<CImPrintsGame>();
    Own(*restored, {});
    EXPECT_TRUE(restored->Activate(&host, false));
    // The fade is not resumed from the save: the stage is still 0, but the imprint lies on its
    // target, so the next frame finds the match again and starts a new fade.
    EXPECT_EQ(restored->Stage(), 0);
    Play(*restored, 1);
    EXPECT_EQ(restored->m_turnState, CMagicCircles::kCrossFading);
    Play(*restored, 40);
    EXPECT_EQ(restored->Stage(), 1);
    restored.reset();
}
