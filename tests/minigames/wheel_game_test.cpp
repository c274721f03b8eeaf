// The wheel game on the word-game screen: wheels A at (100, 100), B at (250, 100) and, where
// a case wants it, C at (400, 300), each standing at 0 with the angles 0, pi/2, pi, 3 pi/2.
// A's peg starts 60 pixels above it and B's 60 below; a quarter turn of both brings them
// side by side, 30 pixels apart (pegs are 32 wide and touch below 40).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "described_game_fixture.h"
#include "minigames/dials_and_locks/wheel_game.h"
#include "template_cell_text.h"

namespace {

std::string Angles(const std::vector<float>& angles) {
    std::string list = "<angles_float>";
    for (float angle : angles) {
        list += "<param>" + std::to_string(angle) + "</param>";
    }
    return list + "</angles_float>";
}

std::string Wheel(float x, float y, int id, const std::vector<float>& angles = {0, kPi / 2, kPi, 3 * kPi / 2}) {
    return CellText(x, y, Roles(CWheelGame::kWheel, id), Angles(angles));
}

std::string Peg(float x, float y, int owner, int group) {
    return CellText(x, y, Roles(CWheelGame::kPeg, owner, group));
}

std::string TwoWheels(const std::string& more = {}) {
    return FieldWith(Wheel(100, 100, 1) + Wheel(250, 100, 2) + Peg(100, 40, 1, 1) + Peg(250, 160, 2, 1) + more);
}

constexpr size_t kA = 0;
constexpr size_t kB = 1;

}  // namespace

class WheelTest : public DescribedGameTest<CWheelGame, 64> {
protected:
    TSpriteStates& At(size_t i) { return game_->Cells()[i]; }
};

TEST_F(WheelTest, AClickTurnsTheWheelAndTheNextOneTheLastTurnsTheFirst) {
    struct Case {
        size_t clicked;
        std::vector<float> targets;
    };
    const Case cases[] = {{0, {kPi / 2, kPi / 2, 0}}, {1, {0, kPi / 2, kPi / 2}}, {2, {kPi / 2, 0, kPi / 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        Start(FieldWith(Wheel(100, 100, 1) + Wheel(250, 100, 2) + Wheel(400, 300, 3)));
        game_->OnCellAction(static_cast<int>(c.clicked));
        for (size_t wheel = 0; wheel < 3; ++wheel) {
            EXPECT_FLOAT_EQ(At(wheel).target_angle, c.targets[wheel]) << wheel;
        }
        Play(*game_, 1);
        game_->OnCellAction(static_cast<int>(c.clicked));
        EXPECT_EQ(At(c.clicked).current_angle_index, 1) << "no click while a wheel turns";
    }
}

TEST_F(WheelTest, PegsRideTheirWheelAndThePairSolvesAfterOneAndAHalfSeconds) {
    Start(TwoWheels());
    EXPECT_EQ(At(2).position, hgeVector(100, 40));
    game_->OnCellAction(static_cast<int>(kA));
    Play(*game_, 8);
    EXPECT_NEAR(At(2).position.x, 160.0f, 0.01f);
    EXPECT_NEAR(At(2).position.y, 100.0f, 0.01f);
    EXPECT_NEAR(At(3).position.x, 190.0f, 0.01f);
    EXPECT_FALSE(game_->m_inputOpen) << "the pair touches: no more clicks";
    game_->OnCellAction(static_cast<int>(kA));
    EXPECT_EQ(At(kA).current_angle_index, 1);
    Play(*game_, 10);
    EXPECT_FALSE(game_->m_fieldSolved);
    Play(*game_, 20);
    EXPECT_TRUE(game_->m_fieldSolved);
}

// A pair that touches while a wheel still turns and then parts again gives the wheels back
// to the player and the wait starts over.
TEST_F(WheelTest, APairThatPartsAgainRestartsTheWaitAndOpensTheWheels) {
    Start(TwoWheels());
    game_->OnCellAction(static_cast<int>(kA));
    Play(*game_, 10);
    ASSERT_FALSE(game_->m_inputOpen);
    At(kB).target_angle = kPi;
    Play(*game_, 10);
    EXPECT_TRUE(game_->m_inputOpen);
    EXPECT_FLOAT_EQ(game_->m_solveTimer, CWheelGame::kSolveDelay);
    Play(*game_, 30);
    EXPECT_FALSE(game_->m_fieldSolved);
}
// A lone wheel follows itself in the list: a click turns it twice.
TEST_F(WheelTest, ALoneWheelIsItsOwnNextAndTurnsTwice) {
    Start(FieldWith(Wheel(100, 100, 1)));
    game_->OnCellAction(static_cast<int>(kA));
    EXPECT_EQ(At(kA).current_angle_index, 2);
    EXPECT_FLOAT_EQ(At(kA).target_angle, kPi);
}

// Past its last angle a wheel turns on forward to its first, wherever the list starts.
TEST_F(WheelTest, AWheelComesRoundToItsFirstAngle) {
    for (float first : {0.0f, 1.0f}) {
        SCOPED_TRACE(first);
        Start(FieldWith(Wheel(100, 100, 1, {first, 3.0f}) + Wheel(400, 300, 2, {first, 3.0f})));
        At(kA).target_angle = At(kA).current_angle = first;
        game_->OnCellAction(static_cast<int>(kA));
        Play(*game_, 16);
        EXPECT_NEAR(At(kA).current_angle, 3.0f, 0.001f);
        game_->OnCellAction(static_cast<int>(kA));
        EXPECT_GT(At(kA).target_angle, 3.0f) << "forward";
        Play(*game_, 30);
        EXPECT_NEAR(At(kA).current_angle, first, 0.001f);
    }
}

// A spinner (a peg of the anchor 5, group 1) next to a peg of another group stops; next to
// its partner both spin, the other way round.
TEST_F(WheelTest, ASpinnerStopsAtAnotherGroupAndTurnsAgainstItsPartner) {
    for (int neighbourGroup : {2, 1}) {
        SCOPED_TRACE(neighbourGroup);
        Start(FieldWith(Wheel(100, 100, 1) + CellText(300, 300, Roles(CWheelGame::kSpinAnchor, 5)) +
                        Peg(300, 300, 5, 1) + Peg(100, 70, 1, neighbourGroup)));
        const float spinnerBefore = At(2).current_angle;
        const float neighbourBefore = At(3).current_angle;
        At(kA).position = hgeVector(300, 330);
        At(kA).home_position = At(kA).position;
        At(3).home_position = hgeVector(300, 330);
        Play(*game_, 6);
        const bool spins = neighbourGroup == 1;
        EXPECT_EQ(At(2).current_angle != spinnerBefore, spins);
        EXPECT_EQ(At(3).current_angle != neighbourBefore, spins);
        if (spins) {
            EXPECT_GT(At(2).target_angle, 0.0f) << "group 1 spins forward";
            EXPECT_LT(At(3).target_angle, 0.0f) << "its partner backward";
        }
    }
}
