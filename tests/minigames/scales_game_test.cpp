// The balance on the "cell" picture of the word-game screen (32 pixels square, opaque on its
// left half, hot spot at the corner), the field at (100, 100): arms of 100 pixels tilting at
// most 0.2 radians, the pivot at (200, 100), the pans at (100, 150) and (300, 150). Weight A
// (mass 2) waits at (0, 300), B (mass 1) at (50, 300); their spots are (100, 140) and
// (110, 140) on the left pan, (300, 140) and (310, 140) on the right one. The fixed weight F
// (mass 1) lies on the left pan's spot (120, 140) where the description has it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "minigames/drag_games/scales_game.h"
#include "scenes/location_state.h"
#include "word_game_fixture.h"

namespace {

// These indices follow the order in which ScalesDescription lists its cells, with the beam at 0.
// Reordering the cells there breaks every use of At. Index 5 exists only when the fixed weight is
// included.
constexpr size_t kLeftPan = 1;
constexpr size_t kRightPan = 2;
constexpr size_t kWeightA = 3;
constexpr size_t kWeightB = 4;
constexpr size_t kF = 5;
constexpr float kTilt = 0.2f;

std::string ScalesVector(const char* name, float x, float y) {
    return std::string("<") + name + "><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y></" + name + ">";
}

// Despite the name, mutex is no lock here but tells the parts apart: 1 for a weight, 2 for the
// beam, 3 for the left pan and 4 for the right one. The optional entries carry a weight's spots.
std::string ScalesCell(int mutex, int second, hgeVector position, const std::string& entries = {}) {
    return "<Sprite><States><action>cell</action></States>" + entries + "<mutex>" + std::to_string(mutex) +
           "</mutex><second_mutex>" + std::to_string(second) + "</second_mutex>" +
           ScalesVector("position", position.x, position.y) + "</Sprite>";
}

// The first entry holds the left spot along with the mass and the fixed flag; the second holds
// only the right spot. That spot lies 200 pixels further on, as two arms of 100 keep the pans that
// far apart.
std::string Weight(hgeVector home, float leftX, float mass, bool fixed = false) {
    return ScalesCell(1, 0, home,
                "<int_vec_array><v>" + ScalesVector("vec_value", leftX, 140) + "<float_value>" + std::to_string(mass) +
                    "</float_value><bool_value>" + (fixed ? "1" : "0") + "</bool_value></v><v>" +
                    ScalesVector("vec_value", leftX + 200, 140) + "</v></int_vec_array>");
}

// Cell positions are relative to the field, so a screen point is the cell's position plus (100,
// 100). The closing entry gives the arm length and the greatest tilt. The fixed weight's home
// equals its left spot, so it weighs on the left pan from the start.
std::string ScalesDescription(bool withFixed = true) {
    std::string cells = ScalesCell(2, 1, {200, 100}) + ScalesCell(3, 0, {100, 150}) + ScalesCell(4, 0, {300, 150}) +
                        Weight({0, 300}, 100, 2) + Weight({50, 300}, 110, 1);
    if (withFixed) {
        cells += Weight({120, 140}, 120, 1, true);
    }
    return "<Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
           "<Sprites_Desc_States>" + cells + "</Sprites_Desc_States><int_vec_array><v><float_value>100</float_value>"
           "<float_value2>" + std::to_string(kTilt) + "</float_value2></v></int_vec_array>";
}

}  // namespace

class ScalesTest : public WordGameTest {
protected:
    void TearDown() override {
        // The game is destroyed while the base fixture is still up.
        game_.reset();
        WordGameTest::TearDown();
    }
    void Start(const std::string& description) {
        Describe("TWordsDesc", description);
        record_.game_type = 71;
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    // Looks the cell up in the current game each time, so it stays right after a test has replaced
    // game_. A reference kept across such a change would dangle.
    TSpriteStates& At(size_t j) { return game_->Cells()[j]; }

    std::unique_ptr<CScalesGame> game_ = std::make_unique<CScalesGame>();
};

TEST_F(ScalesTest, TheBeamSwingsTowardTheHeavierSideWithAKickThatEasesOff) {
    Start(ScalesDescription());
    Play(*game_, 1);
    // A and B wait on no pan, so F alone decides: a left share of 100 percent gives the full tilt,
    // and a negative angle means left side down.
    EXPECT_FLOAT_EQ(game_->m_targetAngle, -kTilt) << "all the mass lies on the left pan";
    EXPECT_EQ(game_->m_beamAngle, 0.0f) << "a new swing moves from the next frame on";
    // One frame lasts 1/16 second here: 1000 - 400 / 16 = 975.
    EXPECT_FLOAT_EQ(game_->m_beamSpeed, 975.0f) << "kick 1000 for a full swing, easing at 400 per second";
    Play(*game_, 1);
    // The speed counts thousandths of a radian per second, so this frame turns the beam by 0.975 /
    // 16, about 0.061. At that pace the limit of 0.2 is reached within a few frames, and the ten
    // played next are ample.
    EXPECT_NEAR(game_->m_beamAngle, -0.975f * 0.0625f, 1e-5f);
    Play(*game_, 10);
    EXPECT_FLOAT_EQ(game_->m_beamAngle, -kTilt);
    EXPECT_FALSE(game_->m_beamMoving);
    // A full tilt moves a pan by 100 * sin(0.2), about 19.9 pixels, so 19 is a bound just inside
    // it.
    EXPECT_GT(At(kLeftPan).position.y, 150.0f + 19.0f) << "the left pan hangs lower";
    EXPECT_LT(At(kRightPan).position.y, 150.0f - 19.0f);
    EXPECT_FLOAT_EQ(At(0).current_angle, -kTilt) << "the beam part turns with the beam";
}

TEST_F(ScalesTest, EmptyPansWeighHalfAndHalfAndACarriedWeightCountsNowhere) {
    Start(ScalesDescription(false));
    // A value no mass can have, to show whether the call wrote its outputs.
    float left = -1.0f;
    float right = -1.0f;
    EXPECT_EQ(game_->LeftSharePercent(&left, &right), 50.0f);
    EXPECT_EQ(left, -1.0f) << "not written without mass";
    At(kWeightA).position = hgeVector(100, 140);
    At(kWeightB).position = hgeVector(310, 140);
    // Mass 2 on the left against 1 on the right: 2 of 3, or 66.7 percent.
    EXPECT_NEAR(game_->LeftSharePercent(&left, &right), 200.0f / 3.0f, 1e-4f);
    EXPECT_EQ(left, 2.0f);
    EXPECT_EQ(right, 1.0f);
    // A still lies at its left spot, but being carried takes it out of the sum. Only B on the
    // right is left, so the share falls to 0.
    game_->m_carriedWeight = &At(kWeightA);
    EXPECT_EQ(game_->LeftSharePercent(&left, &right), 0.0f);
    Play(*game_, 1);
    EXPECT_FLOAT_EQ(game_->m_targetAngle, kTilt) << "the beam swings toward the others' balance";
}

TEST_F(ScalesTest, ADropLandsOnThePanWithin90PixelsOfItsShownSpot) {
    Start(ScalesDescription());
    game_->m_beamAngle = -kTilt;
    // The pans move in opposite ways: the left spot is shown at its level place minus this offset,
    // the right one at its level place plus it. The cases measure from the shown places, while the
    // weight is stored at the level one.
    const hgeVector offset = game_->PanOffset();
    struct Case {
        const char* what;
        hgeVector at;
        hgeVector lands;
    };
    const Case cases[] = {
        {"near the left spot as shown", hgeVector(100, 140) - offset + hgeVector(80, 0), {100, 140}},
        {"near the right spot as shown", hgeVector(300, 140) + offset + hgeVector(0, 85), {300, 140}},
        {"near neither", {200, 300}, {0, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // DropWeight works on the carried weight, so each case picks A up again.
        game_->m_carriedWeight = &At(kWeightA);
        At(kWeightA).position = c.at;
        game_->DropWeight();
        EXPECT_EQ(At(kWeightA).position, c.lands);
    }
    // The right spot is moved to within reach of the left one: a drop at x 140 is 40 pixels
    // sideways from both.
    At(kWeightA).int_vec_array[1].vec_value = hgeVector(180, 140);
    At(kWeightA).position = hgeVector(140, 140);
    game_->m_carriedWeight = &At(kWeightA);
    game_->DropWeight();
    EXPECT_EQ(At(kWeightA).position, hgeVector(100, 140)) << "near both spots: the left one is tried first";
}

// A is taken at its home (104, 410), carried by (300, -160) and let go over the right pan;
// then a press on the fixed weight.
class ScalesDragTest : public ScalesTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        // Less the field's corner, the press at (104, 410) is (4, 310), inside the opaque left
        // half of A's picture at (0, 300). The carry then takes A to (300, 140), its right spot
        // with the beam level; the tilt shifts the shown spot by only some 20 pixels, well within
        // reach.
        return "2 move 104 410\n3 down LBUTTON\n5 move 404 250\n6 up LBUTTON\n10 click 224 250\n";
    }
};

TEST_F(ScalesDragTest, AWeightCarriedOverAPanLiesOnItAndTheFixedOneStays) {
    Start(ScalesDescription());
    Play(*game_, 3);
    EXPECT_EQ(game_->m_dragState, CScalesGame::kCarrying);
    EXPECT_EQ(game_->m_carriedWeight, &At(kWeightA));
    Play(*game_, 3);
    EXPECT_EQ(game_->m_dragState, CScalesGame::kPutDown);
    EXPECT_EQ(At(kWeightA).position, hgeVector(300, 140));
    EXPECT_EQ(game_->WhichPan(&At(kWeightA)), 2);
    // Putting down is a state of its own that lasts one frame before the game is idle again.
    Play(*game_, 1);
    EXPECT_EQ(game_->m_dragState, CScalesGame::kIdle);
    // Runs past the click of frame 10, so the press on F has been handled when the checks are
    // made.
    Play(*game_, 5);
    EXPECT_EQ(game_->m_carriedWeight, nullptr) << "the fixed weight is never picked up";
    EXPECT_EQ(At(kF).position, hgeVector(120, 140));
}

TEST_F(ScalesTest, SolvedWhenEveryWeightLiesOnAPanBalancedAndTheBeamRestsLevel) {
    Start(ScalesDescription());
    At(kWeightA).position = hgeVector(300, 140);
    Play(*game_, 20);
    EXPECT_FALSE(game_->m_fieldSolved) << "B is on no pan";
    // B joins F on the left: 1 + 1 against A's 2, an even balance.
    At(kWeightB).position = hgeVector(110, 140);
    EXPECT_FALSE(game_->IsSolved()) << "balanced, but the beam rests at the old tilt";
    Play(*game_, 1);
    EXPECT_FALSE(game_->IsSolved()) << "balanced, but the beam still swings";
    Play(*game_, 20);
    EXPECT_EQ(game_->m_beamAngle, 0.0f);
    EXPECT_TRUE(game_->m_fieldSolved);

    // F leaves the pan and B takes over its share with mass 2, so the sums stay even at 2 to 2.
    // Only the rule that every weight, fixed ones included, must lie on a pan can now fail.
    At(kF).position = hgeVector(120, 300);
    At(kWeightB).int_vec_array[0].float_value = 2.0f;
    Play(*game_, 30);
    EXPECT_EQ(game_->m_beamAngle, 0.0f);
    EXPECT_FALSE(game_->IsSolved()) << "balanced and level, but the fixed weight lies on no pan";
}

TEST_F(ScalesTest, RestartSendsTheWeightsHomeAndTheBeamSwingsBack) {
    Start(ScalesDescription(false));
    At(kWeightA).position = hgeVector(100, 140);
    Play(*game_, 20);
    ASSERT_FLOAT_EQ(game_->m_beamAngle, -kTilt);
    game_->ResetToStart();
    EXPECT_EQ(At(kWeightA).position, hgeVector(0, 300));
    // Without the fixed weight the pans are empty after a restart, which counts as half and half
    // and calls for a level beam.
    EXPECT_EQ(game_->m_targetAngle, 0.0f);
    EXPECT_FLOAT_EQ(game_->m_beamAngle, -kTilt) << "no jump";
    Play(*game_, 20);
    EXPECT_EQ(game_->m_beamAngle, 0.0f);
}

TEST_F(ScalesTest, TheSaveKeepsPlacesAndAnglesAndRefusesOrClampsHostileOnes) {
    Start(ScalesDescription());
    At(kWeightA).position = hgeVector(300, 140);
    // Three frames leave the beam in mid-swing, so the saved angle is not zero and a lost one
    // would show.
    Play(*game_, 3);
    TLocationState host;
    ASSERT_TRUE(game_->StoreState(&host));
    const float beam = game_->m_beamAngle;
    ASSERT_NE(beam, 0.0f);

    // Each call starts from a new game that gets its state only through Activate and Init, so
    // nothing of the earlier one can hide a failed restore.
    const auto restore = [this](const std::string& text) {
        game_ = std::make_unique<CScalesGame>();
        Own(*game_, {});
        TLocationState saved;
        saved.stateText4 = text;
        EXPECT_FALSE(game_->Activate(&saved, false));
        EXPECT_TRUE(game_->Init());
    };
    restore(host.stateText4);
    EXPECT_EQ(At(kWeightA).position, hgeVector(300, 140));
    EXPECT_NEAR(game_->m_beamAngle, beam, 1e-5f);
    EXPECT_FALSE(game_->m_settleAtOnce) << "a resumed game goes on from its angle";

    const size_t angles = host.stateText4.find("<float_val");
    ASSERT_NE(angles, std::string::npos) << host.stateText4;
    // Skips the 7 characters of the opening param tag, so that value and end enclose just the
    // first angle, the beam's.
    const size_t value = host.stateText4.find("<param>", angles) + 7;
    const size_t end = host.stateText4.find("</param>", value);
    std::string steep = host.stateText4;
    steep.replace(value, end - value, "-50");
    restore(steep);
    EXPECT_FLOAT_EQ(game_->m_beamAngle, -kTilt) << "never beyond the tilt limit";

    std::string hostile = host.stateText4;
    // Unlike a finite angle that is too steep, an infinite one makes the game refuse the whole
    // save, places included.
    hostile.replace(value, end - value, "inf");
    restore(hostile);
    EXPECT_TRUE(game_->m_settleAtOnce);
    EXPECT_EQ(At(kWeightA).position, hgeVector(0, 300)) << "the description's layout";
    Play(*game_, 1);
    EXPECT_FLOAT_EQ(game_->m_beamAngle, -kTilt) << "the beam shows its tilt at once";

    std::string short_angles = host.stateText4;
    const size_t second = short_angles.find("<param>", end);
    // Erases the second angle with its closing tag of 8 characters. The stored size is lowered to
    // 1 as well, so that the list agrees with its count and only the missing angle is tested.
    short_angles.erase(second, short_angles.find("</param>", second) + 8 - second);
    const size_t size = short_angles.find("size=\"2\"", angles);
    ASSERT_NE(size, std::string::npos);
    short_angles.replace(size, 8, "size=\"1\"");
    restore(short_angles);
    EXPECT_EQ(At(kWeightA).position, hgeVector(300, 140)) << "the places still count";
    EXPECT_TRUE(game_->m_settleAtOnce) << "one angle is no pair: the beam takes its tilt at once";
}
