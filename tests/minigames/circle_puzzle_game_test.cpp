// The circle puzzle on the "cell" picture of the word-game screen (32 pixels square, opaque
// on its left half, hot spot at the corner), the field at (100, 100): the turn buttons at
// (0, 0) and (64, 0), the wheel at (150, 150), the hub at (200, 200) and pieces on the
// spoke straight above the hub.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "engine/hge.h"
#include "minigames/dials_and_locks/circle_puzzle_game.h"
#include "scenes/location_state.h"
#include "scenes/profile_folder.h"
#include "scenes/wide_text.h"
#include "services/media/particle_manager.h"
#include "word_game_fixture.h"

namespace {

// One turn of the wheel in radians, pi / 3: six turns make a full circle.
constexpr float kSixth = 1.0471976f;
constexpr size_t kRightButton = 0;
constexpr size_t kLeftButton = 1;
constexpr size_t kWheel = 2;
// Cells keep the order CircleDescription() writes them in. The hub takes index 3, so the first
// piece is cell 4; a new fixed cell there would shift all these indices.
constexpr size_t kFirstPiece = 4;

// An effect that plays for 0.25 s, its particles living 0.1 s.
constexpr char kMagic[] = R"(<magic_particles><array>
    <particle><name>glint</name><dir>t/glint.ptc</dir><loop>0</loop></particle></array></magic_particles>)";
// Particles are emitted for 0.25 s and the last ones live 0.1 s more, so the effect needs at least
// 0.25 s to end. The solve test below leans on that figure.
constexpr char kGlint[] = R"(magic_particles 1
folder t { emitter glint { image square 4 rate 100 life 0.1 0.1 speed 0 0 size 4 4 loop 0 duration 0.25 } })";

// The members follow the record's order: "mutex" and the stops before "position", the rest after.
std::string CircleCell(float x, float y, const std::string& before, const std::string& after = {}) {
    return "<Sprite><States><action>cell</action></States>" + before + "<position><x>" + std::to_string(x) +
           "</x><y>" + std::to_string(y) + "</y></position>" + after + "</Sprite>";
}

std::string Mutex(int value) {
    return "<mutex>" + std::to_string(value) + "</mutex>";
}

// A piece at height y on the spoke whose stops are 60 and third (inward: below 60).
std::string CirclePiece(float y, int third = 0, const std::string& after = {}) {
    return CircleCell(200, y,
                Mutex(9) + "<second_mutex>60</second_mutex><third_mutex>" + std::to_string(third) + "</third_mutex>",
                after);
}

// The four fixed cells come first, then the pieces in list order, so PieceAt(n) is pieces[n]. The
// text in "after" goes behind the sprite list, where the sounds and effects of the whole game are
// described.
std::string CircleDescription(const std::vector<std::string>& pieces, const std::string& after = {}) {
    std::string cells = CircleCell(0, 0, Mutex(1)) + CircleCell(64, 0, Mutex(2)) + CircleCell(150, 150, Mutex(7)) + CircleCell(200, 200, Mutex(8));
    for (const std::string& piece : pieces) {
        cells += piece;
    }
    return "<Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
           "<Sprites_Desc_States>" + cells + "</Sprites_Desc_States>" + after;
}

}  // namespace

class CircleTest : public WordGameTest {
protected:
    void SetUp() override {
        WordGameTest::SetUp();
        // Both texts must be in place before LoadDeclarations(), because the declaration file
        // names the emitter file by its path.
        Files()["t/magic.xml"] = kMagic;
        Files()["t/glint.ptc"] = kGlint;
        g_particleManager.Init();
        g_particleManager.LoadDeclarations("t/magic.xml");
    }
    void TearDown() override {
        // The game goes first, while the particle manager its effect handle belongs to is still
        // up.
        game_.reset();
        g_particleManager.Shutdown();
        // The flag is global: left on by the editor test, it would carry over into later tests.
        g_cheatsOn = false;
        WordGameTest::TearDown();
    }
    // Loads into the game that already exists and does not make a new one. A test that wants a
    // fresh game replaces game_ and calls Own() itself.
    void Start(const std::string& description) {
        Describe("TWordsDesc", description);
        record_.game_type = 55;
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    TSpriteStates& At(size_t j) { return game_->Cells()[j]; }
    TSpriteStates& PieceAt(size_t n) { return At(kFirstPiece + n); }

    std::unique_ptr<CCirclePuzzleGame> game_ = std::make_unique<CCirclePuzzleGame>();
};

// Three pieces 100, 140 and 180 pixels above the hub: clicks on the outermost (frame 2),
// the innermost (5), the middle one (10) and the innermost again (15).
class CircleClickTest : public CircleTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        // Each point is the field's 100 plus the piece's place plus (8, 10), which falls in the
        // opaque left half. The innermost piece is hit at y 210 while it stands at 100, and at 270
        // once it has slid 60 pixels to 160.
        return ClickAt(2, 308, 130) + ClickAt(5, 308, 210) + ClickAt(10, 308, 170) + ClickAt(15, 308, 270);
    }
};

TEST_F(CircleClickTest, PiecesSlideUnlessTheirSpokeBlocksThem) {
    Start(CircleDescription({CirclePiece(100), CirclePiece(60, 10), CirclePiece(20)}));
    Play(*game_, 4);
    EXPECT_EQ(PieceAt(2).dial_target, 0.0f) << "two pieces nearer the hub block the outermost";
    Play(*game_, 3);
    EXPECT_EQ(PieceAt(0).dial_target, 60.0f) << "nothing nearer the hub: the piece slides in";
    Play(*game_, 3);
    EXPECT_EQ(PieceAt(0).dial_value, 60.0f);
    // The dial value is the distance travelled toward the hub: 100 + 60 = 160.
    EXPECT_EQ(PieceAt(0).position, hgeVector(200, 160));
    Play(*game_, 6);
    EXPECT_EQ(PieceAt(1).dial_target, 10.0f) << "one slid-in piece nearer the hub: the stop is third_mutex";
    Play(*game_, 6);
    EXPECT_EQ(PieceAt(0).dial_target, 60.0f) << "two pieces farther out keep the slid-in piece in";
}

TEST_F(CircleTest, TheWheelTurnsTheSlidInPiecesAndLeavesTheParkedOnes) {
    Start(CircleDescription({CirclePiece(100), CirclePiece(60)}));
    // Value and target are set together, so the piece counts as slid in at once and has no slide
    // left to play.
    PieceAt(0).dial_value = PieceAt(0).dial_target = 60.0f;
    game_->OnCellAction(static_cast<int>(kRightButton));
    EXPECT_FLOAT_EQ(At(kWheel).target_angle, kSixth);
    EXPECT_FLOAT_EQ(PieceAt(0).target_angle, kSixth);
    EXPECT_EQ(PieceAt(1).target_angle, 0.0f) << "a piece at its outer stop is parked";
    Play(*game_, 20);
    EXPECT_FLOAT_EQ(PieceAt(0).current_angle, kSixth);
    hgeVector spoke(0, 1);
    spoke.Rotate(kSixth);
    // The slid-in piece is 200 - 160 = 40 pixels from the hub. The spoke vector points down the
    // screen, so it is subtracted to land above the hub; without rotation this gives (200, 160).
    const hgeVector expected = hgeVector(200, 200) - spoke * 40.0f;
    EXPECT_NEAR(PieceAt(0).position.x, expected.x, 0.01f);
    EXPECT_NEAR(PieceAt(0).position.y, expected.y, 0.01f);
    EXPECT_EQ(PieceAt(1).position, hgeVector(200, 60));

    game_->OnCellAction(static_cast<int>(kLeftButton));
    // The target is stepped back from the angle reached, one sixth less one sixth, which leaves
    // zero.
    EXPECT_FLOAT_EQ(PieceAt(0).target_angle, 0.0f) << "the other button turns back";
}

TEST_F(CircleTest, TurnSoundsQueueUpToThree) {
    // The sound does not exist, so nothing keeps playing and the queue can drain by one each
    // frame: 3, 2, then 0 after two more.
    Start(CircleDescription({CirclePiece(100)}, "<user_sound1>no_such_sound</user_sound1>"));
    for (int i = 0; i < 5; ++i) {
        game_->OnCellAction(static_cast<int>(kRightButton));
    }
    EXPECT_EQ(game_->m_pendingTurnSounds, 3);
    Play(*game_, 1);
    EXPECT_EQ(game_->m_pendingTurnSounds, 2) << "one sound a frame once the last stopped";
    Play(*game_, 2);
    EXPECT_EQ(game_->m_pendingTurnSounds, 0);
}

TEST_F(CircleTest, SolvedOnlyOnceTheSolvedEffectHasPlayed) {
    // With a needed rotation of 0 the piece is right as soon as it is slid in, without any turn of
    // the wheel.
    Start(CircleDescription({CirclePiece(100, 0, "<need_rotate>0</need_rotate>")}, "<user_particle1>glint</user_particle1>"));
    Play(*game_, 2);
    EXPECT_FALSE(game_->m_fieldSolved);
    EXPECT_FALSE(game_->m_solvedEffectStarted);
    PieceAt(0).dial_value = PieceAt(0).dial_target = 60.0f;
    Play(*game_, 1);
    EXPECT_TRUE(game_->m_solvedEffectStarted);
    EXPECT_FALSE(game_->m_fieldSolved) << "the effect plays";
    float played = 0.0f;
    // The 2 s limit ends the loop if the game never gets solved; the check after it then fails.
    while (!game_->m_fieldSolved && played < 2.0f) {
        Play(*game_, 1);
        played += g_hge->Timer_GetDelta();
    }
    EXPECT_TRUE(game_->m_fieldSolved);
    // An effect advanced twice a frame would be over after about (0.25 + 0.1) / 2 = 0.175 s, below
    // this bound.
    EXPECT_GE(played, 0.25f) << "the effect advances once a frame, at the pace of time";
}

TEST_F(CircleTest, TheSolvedEffectStandsAtItsOffsetNotFromTheField) {
    Start(CircleDescription({CirclePiece(100)}, "<user_particle1>glint</user_particle1>"
                                                "<user_particle_fx_delta><x>30</x><y>40</y></user_particle_fx_delta>"));
    ASSERT_NE(game_->m_wordsDesc.user_particle1_handle, -1);
    Play(*game_, 1);
    float at[2] = {};
    ASSERT_NE(g_particleManager.GetPosition(game_->m_wordsDesc.user_particle1_handle, at), nullptr);
    // Counted from the field at (100, 100), the effect would stand at (130, 140).
    EXPECT_EQ(at[0], 30.0f);
    EXPECT_EQ(at[1], 40.0f);
}

TEST_F(CircleTest, TheSaveRestoresEveryCellAndRefusesHostileValues) {
    Start(CircleDescription({CirclePiece(100), CirclePiece(60)}));
    PieceAt(0).dial_value = 30.0f;
    PieceAt(0).dial_target = 60.0f;
    PieceAt(0).current_angle = 0.5f;
    PieceAt(0).target_angle = kSixth;
    // A dial value of 30 would put the piece at (200, 130). This place is off that path, so
    // finding it again shows that the position itself was saved.
    PieceAt(0).position = hgeVector(210, 150);
    TLocationState host;
    game_->StoreState(&host);
    // Four fixed cells and two pieces make the six positions.
    for (const char* list : {"<array1>", "<array4>", "<hge_vec_array size=\"6\">", "<array5>"}) {
        EXPECT_NE(host.stateText4.find(list), std::string::npos) << list << host.stateText4;
    }

    game_ = std::make_unique<CCirclePuzzleGame>();
    Own(*game_, {});
    // Activate() has built the cells from the record although it returns false, which is why the
    // pieces can be read without Start().
    EXPECT_FALSE(game_->Activate(&host, false)) << "the controller also builds it from its record";
    EXPECT_EQ(PieceAt(0).dial_value, 30.0f);
    EXPECT_EQ(PieceAt(0).dial_target, 60.0f);
    EXPECT_EQ(PieceAt(0).current_angle, 0.5f);
    EXPECT_NEAR(PieceAt(0).target_angle, kSixth, 1e-4f) << "as precise as the text's numbers";
    EXPECT_EQ(PieceAt(0).position, hgeVector(210, 150));

    std::string hostile = host.stateText4;
    // The search text is 17 characters long. If the saved form changes and it is not found,
    // replace() throws, so the test cannot pass on an unaltered text.
    hostile.replace(hostile.find("<param>30</param>"), 17, "<param>inf</param>");
    game_ = std::make_unique<CCirclePuzzleGame>();
    Own(*game_, {});
    host.stateText4 = hostile;
    EXPECT_FALSE(game_->Activate(&host, false));
    // Activate() returned false for the good text too, so this call is what shows the refusal.
    EXPECT_FALSE(game_->Deserialize(hostile));
    EXPECT_EQ(PieceAt(0).dial_value, 0.0f);
    // The saved position (210, 150) was valid, yet it is not applied either: one bad number
    // rejects the whole text.
    EXPECT_EQ(PieceAt(0).position, hgeVector(200, 100));
}

// A right click on the first piece, the left arrow twice, then G; with and without cheats.
class CircleEditorTest : public CircleTest, public ::testing::WithParamInterface<bool> {
protected:
    [[nodiscard]] std::string InputScript() const override {
        // The point lies on the first piece at its outer stop. The two LEFT keys are separate
        // presses, two frames apart.
        return "2 move 308 210\n3 down RBUTTON\n4 up RBUTTON\n5 key LEFT\n7 key LEFT\n9 key G\n";
    }
};

TEST_P(CircleEditorTest, WritesIntoTheUserDataFolderOnlyWithCheats) {
    g_cheatsOn = GetParam();
    Start(CircleDescription({CirclePiece(100)}));
    const std::filesystem::path file = EncodeUtf8(GetAppDataFolder()) + "/circle.xml";
    // Two frames past the last key, so that G has been handled.
    Play(*game_, 11);
    EXPECT_FALSE(std::filesystem::exists("circle.xml")) << "never into the working folder";
    ASSERT_EQ(std::filesystem::exists(file), GetParam());
    if (GetParam()) {
        EXPECT_EQ(game_->m_adjustedPiece, &PieceAt(0));
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The hot spot starts at the picture's corner, and each press of LEFT adds one to its x: 0
        // + 2 = 2.
        EXPECT_NE(text.find("<action>cell X Hot: 2.000000 Y Hot: 0.000000</action>"), std::string::npos) << text;
        EXPECT_NE(text.find("<action>cell Need Rotate : 0.000000</action>"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Cheats, CircleEditorTest, ::testing::Bool());
