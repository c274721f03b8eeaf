// The rotating-elements game on the pictures of the word-game screen: "cell" (32 pixels
// square, opaque on its left half, hot spot at its corner) and "cell_done", the picture
// the description calls symmetric. The field at (100, 100), cells 64 pixels apart.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "minigames/press_games/medical_puzzle_game.h"
#include "scenes/location_state.h"
#include "word_game_fixture.h"

namespace {

constexpr float kRightAngle = 1.5707964f;
constexpr float kHalf = 3.1415927f;

struct MedicalCell {
    int mutex = 0;
    int second = 0;
    int third = 0;
    float need = 0.0f;
    std::string picture = "cell";
};

std::string MedicalDescription(const std::vector<MedicalCell>& cells) {
    std::string list;
    for (size_t i = 0; i < cells.size(); ++i) {
        const MedicalCell& c = cells[i];
        list += "<Sprite><States><action>" + c.picture + "</action><action>cell</action></States><mutex>" +
                std::to_string(c.mutex) + "</mutex><second_mutex>" + std::to_string(c.second) +
                "</second_mutex><third_mutex>" + std::to_string(c.third) + "</third_mutex><position><x>" +
                std::to_string(64 * i) + "</x><y>0</y></position><need_rotate>" + std::to_string(c.need) +
                "</need_rotate><user_sound1>lamp_on</user_sound1></Sprite>";
    }
    return "<Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
           "<Sprites_Desc_States>" + list + "</Sprites_Desc_States>"
           "<user_data_string_array1><action>cell_done</action></user_data_string_array1>";
}

constexpr int kElement = CMedicalPuzzleGame::kElement;

// Element 0 in groups 1000 and 3000, right at a quarter turn; element 1 in group 2000,
// right as it is; element 2 symmetric in group 2000, right at a quarter turn; element 3
// ignored (negative need); then indicators 10, 11, 12 and lamps 20, 21, 22.
const std::vector<MedicalCell> kMedicalBoard = {
    {kElement, 1000, 3000, kRightAngle}, {kElement, 2000, 0, 0.0f}, {kElement, 0, 2000, kRightAngle, "cell_done"},
    {kElement, 1000, 2000, -1.0f},    {10},                      {11},
    {12},                             {20},                      {21},
    {22}};

class MedicalGameTest : public WordGameTest {
protected:
    void Start(const std::vector<MedicalCell>& cells) {
        Describe("TWordsDesc", MedicalDescription(cells));
        record_.game_type = 54;
        game_ = std::make_unique<CMedicalPuzzleGame>();
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    TSpriteStates& At(size_t j) { return game_->Cells()[j]; }
    // Turns the cell by clicks and lets it arrive (a quarter turn takes four frames of 1/16 s);
    // one frame more lets the completed flag follow, since the game reads it before turning.
    void Turn(size_t cell, int clicks) {
        for (int i = 0; i < clicks; ++i) {
            game_->OnCellAction(static_cast<int>(cell));
            Play(*game_, 4);
        }
        Play(*game_, 1);
    }
    std::vector<int> Signals() {
        std::vector<int> states;
        for (size_t j = 4; j < 10; ++j) {
            states.push_back(At(j).current_state);
        }
        return states;
    }

    std::unique_ptr<CMedicalPuzzleGame> game_;
};

// A click on element 0 (moved over at frame 2, clicked at 6).
class ElementClickTest : public MedicalGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "2 move 108 108\n" + ClickAt(6, 108, 108) + ClickAt(8, 300, 108);
    }
};

TEST_F(ElementClickTest, AClickTurnsAnElementAQuarterAndOnlyElementsTurn) {
    Start(kMedicalBoard);
    Play(*game_, 10);
    EXPECT_FLOAT_EQ(At(0).target_angle, kRightAngle);
    EXPECT_FLOAT_EQ(At(0).current_angle, kRightAngle) << "8 radians a second";
    EXPECT_FLOAT_EQ(At(4).target_angle, 0.0f) << "an indicator takes no clicks";
}

TEST_F(MedicalGameTest, ThreeGroupsShowOnIndicatorsAndLamps) {
    Start(kMedicalBoard);
    Play(*game_, 1);
    // Indicators 10, 11, 12 show groups 3000, 2000, 1000; lamps 20, 21, 22 groups 1000, 2000, 3000.
    EXPECT_EQ(Signals(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    Turn(0, 1);
    EXPECT_EQ(Signals(), (std::vector<int>{1, 0, 1, 1, 0, 1})) << "one element spoiled two groups";
    EXPECT_FALSE(game_->m_fieldSolved);
    Turn(2, 1);
    EXPECT_EQ(Signals(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(game_->m_fieldSolved);
    Turn(2, 2);
    EXPECT_NEAR(At(2).current_angle, 3 * kRightAngle, 1e-4);
    EXPECT_TRUE(game_->m_fieldSolved) << "a symmetric element is right half a turn off";
    Turn(1, 2);
    EXPECT_FALSE(game_->m_fieldSolved) << "an element that is not symmetric is not";
    Turn(1, 2);
    EXPECT_EQ(At(1).current_angle, 0.0f) << "four quarter turns bring an element back to 0";
    EXPECT_EQ(At(1).target_angle, 0.0f);
    EXPECT_TRUE(game_->m_fieldSolved);
}

TEST_F(MedicalGameTest, GroupsWithoutElementsAreRightAndNoElementsIsNoGame) {
    Start({{kElement, 2000, 0, kRightAngle}, {10}, {11}});
    Play(*game_, 1);
    EXPECT_FALSE(game_->m_fieldSolved);
    EXPECT_EQ(At(1).current_state, 1) << "group 3000 has no elements";
    EXPECT_EQ(At(2).current_state, 0);
    Turn(0, 1);
    EXPECT_TRUE(game_->m_fieldSolved);

    Start({{10}, {20}});
    Play(*game_, 2);
    EXPECT_FALSE(game_->m_fieldSolved);
}

TEST_F(MedicalGameTest, AnglesSurviveASaveAndHostileTextsAreRefused) {
    Start(kMedicalBoard);
    Turn(0, 1);
    game_->OnCellAction(2);
    TLocationState host;
    ASSERT_TRUE(game_->StoreState(&host));
    EXPECT_NE(host.stateText4.find("<rotates1>"), std::string::npos) << host.stateText4;

    Start(kMedicalBoard);
    EXPECT_TRUE(game_->Activate(&host, false));
    // Saved angles keep the save text's precision.
    EXPECT_NEAR(At(0).current_angle, kRightAngle, 1e-4);
    EXPECT_NEAR(At(2).target_angle, kRightAngle, 1e-4) << "a turn under way resumes";
    Play(*game_, 5);
    EXPECT_TRUE(game_->m_fieldSolved);

    const std::string lists = "<rotates2><float_array><param>0</param></float_array></rotates2></Serialize>";
    for (const std::string& hostile : std::vector<std::string>{
             "<Serialize><rotates1><float_array><param>nan</param></float_array></rotates1>" + lists,
          "<Serialize><rotates1><float_array><param>1e30</param></float_array></rotates1>" + lists,
          "<Serialize><rotates1><float_array/></rotates1></Serialize>", std::string("<Other/>")}) {
        SCOPED_TRACE(hostile);
        Start(kMedicalBoard);
        host.stateText4 = hostile;
        EXPECT_FALSE(game_->Activate(&host, false));
        EXPECT_EQ(At(0).current_angle, 0.0f);
        EXPECT_TRUE(std::isfinite(At(0).target_angle));
    }
}

}  // namespace
