// The magic circles on the "cell" picture of the word-game screen (32 pixels square, opaque on
// its left half, hot spot at the corner): every ring at (200, 200) on the field at (100, 100),
// so each turns round (300, 300) and a press at (305, 320) picks the last ring of the list.
// The three-ring games start unsolved: a solved game takes no input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "minigames/dials_and_locks/magic_circles.h"
#include "scenes/location_state.h"
#include "word_game_fixture.h"

namespace {

// A quarter turn, one step of a ring with four angles. Settled rings are compared with it exactly,
// so it has to be the same float the game arrives at.
constexpr float kCircleQuarter = 1.5707964f;
// The drag of the scripts below: from (305, 320) to (280, 320), then to (270, 300), the ring
// turned by 1.2114 radians (towards increasing angles).
constexpr float kDragged = 1.2113673f;
constexpr char kDragScript[] =
    "1 move 305 320\n2 down LBUTTON\n4 move 280 320\n5 move 270 300\n7 up LBUTTON\n";

// The ring has "angles" steps to a full turn and starts at step firstAngle. It is right when it
// stands needDelta of its own steps past ring 0. In the linked game mutex is the index of the ring
// that turns along with it.
std::string Ring(int angles, int firstAngle, int needDelta, int mutex = 0) {
    return "<Sprite><States><action>cell</action></States><mutex>" + std::to_string(mutex) +
           "</mutex><position><x>200</x><y>200</y></position><angles>" + std::to_string(angles) +
           "</angles><first_angle>" + std::to_string(firstAngle) + "</first_angle><need_delta_first_angle>" +
           std::to_string(needDelta) + "</need_delta_first_angle></Sprite>";
}

// The order of the list matters: At and the mutex links use it as the index, ring 0 is the
// reference for the solution, and the last ring is the one a press picks.
std::string MagicCirclesDescription(const std::vector<std::string>& rings) {
    std::string cells;
    for (const std::string& ring : rings) {
        cells += ring;
    }
    return "<Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
           "<Sprites_Desc_States>" +
           cells + "</Sprites_Desc_States>";
}

}  // namespace

// Start can be called repeatedly within a test; each call replaces the previous game with one
// loaded from the new description.
class MagicCirclesTest : public WordGameTest {
protected:
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    void Start(const std::string& description, bool linked = false) {
        Describe("TWordsDesc", description);
        // The class and the record's type number are chosen together: 30 for the linked circles,
        // 23 for the plain ones.
        game_ = linked ? std::make_unique<CSuperMagicCircles>() : std::make_unique<CMagicCircles>();
        record_.game_type = linked ? 30 : 23;
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    TSpriteStates& At(size_t j) { return game_->Cells()[j]; }

    std::unique_ptr<CMagicCircles> game_;
};

class MagicCirclesDragTest : public MagicCirclesTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return kDragScript; }
};

TEST_F(MagicCirclesDragTest, TheDraggedRingFollowsTheMouseThenSnapsToTheNearerStepAndSolves) {
    // Both rings start at step 0 and ring 1 needs one step more, so a single quarter turn of the
    // picked ring solves the game.
    Start(MagicCirclesDescription({Ring(4, 0, 0), Ring(4, 0, 1)}));
    Play(*game_, 5);
    EXPECT_EQ(game_->m_turnState, CMagicCircles::kTurning);
    EXPECT_NEAR(At(1).current_angle, kDragged, 1e-4f);
    EXPECT_EQ(At(1).target_angle, At(1).current_angle) << "a ring being turned has no other target";
    EXPECT_EQ(At(0).current_angle, 0.0f);
    EXPECT_FALSE(game_->m_fieldSolved);

    // These two frames reach the button release at frame 7, where the free turn ends and the ring
    // gets a step as its target.
    Play(*game_, 2);
    EXPECT_EQ(game_->m_turnState, CMagicCircles::kSettling);
    // From 1.2114 the step at 1.5708 is about 0.36 away, and the step at 0 is 1.21 away.
    EXPECT_EQ(At(1).target_angle, kCircleQuarter) << "the upper step is nearer than 0";
    Play(*game_, 30);
    EXPECT_EQ(game_->m_turnState, CMagicCircles::kIdle);
    EXPECT_EQ(At(1).current_angle, kCircleQuarter);
    EXPECT_EQ(game_->m_selectedCell, nullptr);
    EXPECT_TRUE(game_->m_fieldSolved) << "one step past ring 0";
    EXPECT_TRUE(game_->m_solved);

    const float frozen = At(1).current_angle;
    Play(*game_, 5);
    EXPECT_EQ(At(1).current_angle, frozen) << "a solved game takes no more input";
}

TEST_F(MagicCirclesDragTest, TheSuperCirclesTurnTheLinkedRingBackByAsMuch) {
    // Ring 2 names ring 1 in its mutex. Both need two steps but the drag gives only one, so the
    // game stays unsolved while they settle.
    Start(MagicCirclesDescription({Ring(4, 0, 0), Ring(4, 0, 2), Ring(4, 0, 2, 1)}), true);
    Play(*game_, 5);
    EXPECT_NEAR(At(2).current_angle, kDragged, 1e-4f);
    // The angle stays at -1.2114 instead of becoming 5.0718, the same place within one full turn.
    EXPECT_NEAR(At(1).current_angle, -kDragged, 1e-4f) << "the linked ring is not folded into the turn";
    Play(*game_, 32);
    EXPECT_EQ(At(2).current_angle, kCircleQuarter);
    EXPECT_FLOAT_EQ(At(1).current_angle, -kCircleQuarter) << "it settles with the turned ring";
    EXPECT_EQ(At(0).current_angle, 0.0f);
}

TEST_F(MagicCirclesDragTest, TheCirclesOfType23LeaveTheRingTheirMutexNamesAlone) {
    // The same rings as in the linked test, so only the game class can account for ring 1 staying
    // still.
    Start(MagicCirclesDescription({Ring(4, 0, 0), Ring(4, 0, 2), Ring(4, 0, 2, 1)}));
    Play(*game_, 37);
    EXPECT_EQ(At(2).current_angle, kCircleQuarter);
    EXPECT_EQ(At(1).current_angle, 0.0f);
    EXPECT_EQ(At(1).target_angle, 0.0f);
}

// A "mutex" naming no other ring: none out of the list, nor the ring itself.
class MagicCirclesBadLinkTest : public MagicCirclesDragTest, public ::testing::WithParamInterface<int> {};

TEST_P(MagicCirclesBadLinkTest, IsIgnoredAndTheRingTurnsAlone) {
    Start(MagicCirclesDescription({Ring(4, 0, 0), Ring(4, 0, 2), Ring(4, 0, 2, GetParam())}), true);
    Play(*game_, 37);
    EXPECT_EQ(At(2).current_angle, kCircleQuarter);
    EXPECT_EQ(At(0).current_angle, 0.0f);
    EXPECT_EQ(At(1).current_angle, 0.0f);
}

// With three rings, 3 is the first index past the end, 99 is far beyond it, -1 lies before the
// start and 2 is the turned ring itself.
INSTANTIATE_TEST_SUITE_P(Links, MagicCirclesBadLinkTest, ::testing::Values(3, 99, -1, 2));

TEST_F(MagicCirclesTest, RingsStartAtTheirFirstStepAndASingleRingIsSolved) {
    Start(MagicCirclesDescription({Ring(8, 3, 0), Ring(12, 6, 6)}));
    // The step is rounded to float before it is multiplied, as the comparison is exact: three
    // steps of an eighth turn, about 2.3562.
    EXPECT_EQ(At(0).current_angle, static_cast<float>(CMagicCircles::kFullTurn / 8) * 3);
    EXPECT_EQ(At(0).target_angle, At(0).current_angle);
    Start(MagicCirclesDescription({Ring(4, 4, 0)}));
    EXPECT_EQ(At(0).current_angle, 0.0f) << "a full turn is the start";
    Play(*game_, 1);
    // With one ring there is no second ring to compare, so the first frame already finds the field
    // solved.
    EXPECT_TRUE(game_->m_fieldSolved);
}

// Angles reached by another sum of steps differ in the last bits; angles either side of the
// full turn are one place.
TEST_F(MagicCirclesTest, ARightPositionSolvesDespiteRounding) {
    const float sixSteps = static_cast<float>(CMagicCircles::kFullTurn / 12) * 6;
    // The second angle should be need steps past the first. For 0.0002 and 6.2830 the gap across
    // the full turn is about 0.0004 and is accepted, while an error of 0.002 is refused.
    const struct {
        const char* name;
        int need;
        float first;
        float second;
        bool solved;
    } cases[] = {
        {"six steps as a product against their sum", 6, 0.0f, sixSteps, true},
        {"across the full turn", 0, 0.0002f, 6.2830f, true},
        {"across zero", 0, 6.2831f, 0.0004f, true},
        {"a step off", 5, 0.0f, sixSteps, false},
        {"just outside the tolerance", 6, 0.0f, sixSteps + 0.002f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(MagicCirclesDescription({Ring(12, 0, 0), Ring(12, 0, c.need)}));
        // Angles are set by hand and IsSolved is asked directly, so no frame can move the rings
        // before the comparison.
        At(0).current_angle = c.first;
        At(1).current_angle = c.second;
        EXPECT_EQ(game_->IsSolved(), c.solved);
    }
}

TEST_F(MagicCirclesTest, TheSkipActionSetsEveryRingToItsSolution) {
    // The third ring's solution lies more than a turn past ring 0.
    Start(MagicCirclesDescription({Ring(8, 1, 0), Ring(4, 3, 2), Ring(6, 0, 7), Ring(8, 2, 0)}));
    Play(*game_, 1);
    EXPECT_FALSE(game_->m_fieldSolved);
    game_->SyncRings();
    game_->StopSounds();
    Play(*game_, 1);
    EXPECT_TRUE(game_->m_fieldSolved);
    EXPECT_EQ(At(3).current_angle, At(0).current_angle);
    // Ring 1 ends two quarter turns past ring 0, which started at an eighth turn. The result is
    // therefore between ring 1's own steps: the solution is measured from ring 0.
    EXPECT_NEAR(At(1).current_angle, At(0).current_angle + kCircleQuarter * 2, 1e-5f);
}

// "angles" that give no usable step: the ring neither turns nor counts, and loading ends.
TEST_F(MagicCirclesTest, RingsWithoutUsableStepsAreLeftOut) {
    // Zero and negative counts give no step at all, and the two large ones are refused as too
    // many.
    for (int angles : {0, -4, 3601, 100000}) {
        SCOPED_TRACE(angles);
        // The unusable ring stands between two usable ones. Ring 2 starts one step off, so
        // SyncRings still has work to do, and the ring left out must not keep the game from being
        // solved.
        Start(MagicCirclesDescription({Ring(4, 0, 0), Ring(angles, 1, 1), Ring(4, 1, 0)}));
        EXPECT_TRUE(std::isfinite(At(1).current_angle));
        EXPECT_FALSE(game_->CanRotateCell(&At(1)));
        EXPECT_TRUE(game_->CanRotateCell(&At(2)));
        game_->SyncRings();
        EXPECT_TRUE(game_->IsSolved());
    }
}

TEST_F(MagicCirclesTest, TheSaveRestoresBothAnglesAndRefusesHostileOnes) {
    Start(MagicCirclesDescription({Ring(4, 0, 0), Ring(4, 1, 2), Ring(4, 0, 0)}));
    // A value between two steps, as in the middle of a drag, shows that loading does not snap the
    // ring to a step.
    At(1).current_angle = 0.75f;
    TLocationState host;
    ASSERT_TRUE(game_->StoreState(&host));
    EXPECT_NE(host.stateText4.find("<float_array size=\"3\">"), std::string::npos) << host.stateText4;

    auto restored = std::make_unique<CMagicCircles>();
    Own(*restored, {});
    // No description is loaded here by the test: Activate fills the new game's cells and then puts
    // the saved angles in.
    EXPECT_TRUE(restored->Activate(&host, false));
    EXPECT_EQ(restored->Cells()[1].current_angle, 0.75f);
    EXPECT_EQ(restored->Cells()[1].target_angle, 0.75f) << "nothing left to settle";
    EXPECT_FALSE(restored->m_fieldSolved);

    // Infinity, not-a-number and a finite but huge angle are each refused, and the angle restored
    // before stays as it was.
    for (const char* value : {"inf", "nan", "1e30"}) {
        SCOPED_TRACE(value);
        std::string hostile = host.stateText4;
        // The 19 characters are the whole saved element with the value 0.75, so the rest of the
        // save text stays well formed and only the number differs.
        hostile.replace(hostile.find("<param>0.75</param>"), 19, std::string("<param>") + value + "</param>");
        EXPECT_FALSE(restored->Deserialize(hostile));
        EXPECT_EQ(restored->Cells()[1].current_angle, 0.75f);
    }
    // An empty integer list is not the list of floats that the circles save, so it is refused as
    // well.
    EXPECT_FALSE(restored->Deserialize("<Serialize><int_array size=\"0\"/></Serialize>"));
    restored.reset();
}
