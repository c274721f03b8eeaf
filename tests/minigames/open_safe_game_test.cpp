// The safe, the door and the energy chain on the "cell" picture of the word-game screen:
// 32 pixels square, opaque on its left half, its hot spot at the corner; the field at
// (100, 100).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/records/minigame_save.h"
#include "minigames/dials_and_locks/open_safe_game.h"
#include "minigames/save/mini_game_serialize.h"
#include "scenes/location_state.h"
#include "word_game_fixture.h"

namespace {

// The cell's members follow the record's order: "mutex" before "position", the states after.
struct CellSpec {
    float x = 0.0f;
    int states = 2;
    std::string after;  // members after "position"
    int mutex = 0;
};

std::string CellXml(const CellSpec& spec) {
    std::string names;
    for (int i = 0; i < spec.states; ++i) {
        names += "<action>cell</action>";
    }
    return "<Sprite><States>" + names + "</States><mutex>" + std::to_string(spec.mutex) + "</mutex><position><x>" +
           std::to_string(spec.x) + "</x><y>0</y></position>" + spec.after + "</Sprite>";
}

std::string SafeDescription(const std::vector<CellSpec>& cells) {
    std::string list;
    for (const CellSpec& cell : cells) {
        list += CellXml(cell);
    }
    return "<Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
           "<Sprites_Desc_States>" + list + "</Sprites_Desc_States>";
}

std::string Members(int first, int need, bool acceptGood = false) {
    return "<first_state>" + std::to_string(first) + "</first_state><need_state>" + std::to_string(need) +
           "</need_state>" + (acceptGood ? "<accept_good_state>1</accept_good_state>" : "");
}

std::string MoveLine(int frame, float x, float y) {
    return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

}  // namespace

template <class Game>
class DialGameTest : public WordGameTest {
protected:
    void Start(Game& game, const std::vector<CellSpec>& cells, int gameType) {
        Describe("TWordsDesc", SafeDescription(cells));
        record_.game_type = gameType;
        Own(game, {});
        ASSERT_TRUE(game.LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game.Init());
    }
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    TSpriteStates& At(size_t j) { return game_->Cells()[j]; }

    std::unique_ptr<Game> game_ = std::make_unique<Game>();
};

// Two dials 64 pixels apart: clicks on the second at frame 2, on the first at 6 and 10 and
// again at 14.
class SafeTest : public DialGameTest<COpenSafeGame> {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickAt(2, 172, 108) + ClickAt(6, 108, 108) + ClickAt(10, 108, 108) + ClickAt(14, 108, 108);
    }
};

TEST_F(SafeTest, ClicksTurnTheDialsUntilTheSafeOpens) {
    Start(*game_, {{0, 3, Members(1, 0)}, {64, 2, Members(1, 1, true)}}, 17);
    EXPECT_EQ(At(0).current_state, 1) << "dials start at their first_state";
    Play(*game_, 4);
    EXPECT_EQ(At(1).current_state, 1) << "accept_good_state keeps a dial at its need_state";
    Play(*game_, 4);
    EXPECT_EQ(At(0).current_state, 2);
    EXPECT_FALSE(game_->m_fieldSolved);
    Play(*game_, 4);
    EXPECT_EQ(At(0).current_state, 0) << "past the last name the dial wraps to 0";
    EXPECT_TRUE(game_->m_fieldSolved);
    Play(*game_, 4);
    EXPECT_EQ(At(0).current_state, 0) << "an open safe takes no more turns";
}

// The safe is open only with every dial at its need_state: one wrong dial, in any place, the
// last one too, keeps it shut.
TEST_F(SafeTest, EveryDialMustStandAtItsNeedState) {
    Start(*game_, {{0, 3, Members(0, 2)}, {64, 3, Members(0, 1)}, {128, 3, Members(0, 0)}}, 17);
    const struct {
        std::array<int, 3> states;
        bool solved;
    } cases[] = {
        {{2, 1, 0}, true}, {{0, 1, 0}, false}, {{2, 2, 0}, false}, {{2, 1, 1}, false}, {{2, 1, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.states));
        for (size_t j = 0; j < c.states.size(); ++j) {
            At(j).current_state = c.states[j];
        }
        EXPECT_EQ(game_->IsSolved(), c.solved);
    }
}

TEST_F(SafeTest, ResumesFromTheSavedStatesAndRefusesAnotherRecord) {
    const std::vector<CellSpec> cells = {{0, 3, Members(0, 2)}, {64, 2, Members(0, 1)}};
    Start(*game_, cells, 17);
    At(0).current_state = 2;
    TLocationState host;
    host.stateText4 = "earlier";
    EXPECT_TRUE(game_->StoreState(&host));
    EXPECT_EQ(host.stateText1, host.stateText4) << "the one text the sub-game window keeps";
    EXPECT_NE(host.stateText4.find("<int_array size=\"2\">"), std::string::npos) << host.stateText4;
    const std::string saved = host.stateText4;

    game_ = std::make_unique<COpenSafeGame>();
    Own(*game_, {});
    ASSERT_TRUE(game_->Activate(&host, false));
    EXPECT_EQ(At(0).current_state, 2);
    EXPECT_EQ(At(1).current_state, 0);
    EXPECT_FALSE(game_->m_fieldSolved);

    game_ = std::make_unique<COpenSafeGame>();
    Own(*game_, {});
    host.stateText4 = "<Serialize><hge_vec_array/></Serialize>";
    EXPECT_FALSE(game_->Activate(&host, false));
    EXPECT_EQ(At(0).current_state, 0) << "the safe starts afresh";
    EXPECT_EQ(At(1).current_state, 0);
}

// A dial saved at a face it does not have keeps the other dials and shows its first face. The
// first dial rests at its need_position, so a click in the first frame, before the dial is
// drawn at its first face, reaches it unclamped and wraps it there; the second is clamped to
// its first face as it is picked and turns on to its second. Clicks on the first dial at
// frames 1 and 5, on the second at 9.
class SafeResumeTest : public SafeTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickAt(1, 108, 108) + ClickAt(5, 108, 108) + ClickAt(9, 172, 108);
    }
};

TEST_F(SafeResumeTest, ADialSavedAtAFaceItLacksShowsItsFirstAndTheNextClickTurnsItOn) {
    Start(*game_, {{0, 3, Members(0, 2)}, {64, 2, Members(0, 1)}}, 17);
    const struct {
        size_t dial;
        int saved;
        int clicked;
    } cases[] = {{0, 7, 0}, {0, 2147483647, 0}, {1, -2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        std::vector<int> states = {1, 1};
        states[c.dial] = c.saved;
        TLocationState host;
        host.stateText4 = WriteSaveRecord(TSerializeIntArray{states});
        game_ = std::make_unique<COpenSafeGame>();
        Own(*game_, {});
        ASSERT_TRUE(game_->Activate(&host, false));
        EXPECT_EQ(At(c.dial).current_state, c.saved);
        EXPECT_EQ(At(1 - c.dial).current_state, 1) << "the other dial is restored";
        EXPECT_EQ(LookPicture(At(c.dial), 0), At(c.dial).state_sprites.front());
        Play(*game_, 4);
        EXPECT_EQ(At(c.dial).current_state, c.clicked);
        EXPECT_EQ(At(1 - c.dial).current_state, 1);
    }
}

// Two tiles 64 pixels apart showing states 0 and 1.
class DoorTest : public DialGameTest<COpenDoorGame> {
protected:
    void StartDoor() { Start(*game_, {{0, 2, Members(0, 1)}, {64, 2, Members(1, 0)}}, 26); }
};

TEST_F(DoorTest, TwoTilesExchangeTheirPicturesAndComeBack) {
    StartDoor();
    game_->OnCellAction(0);
    EXPECT_EQ(game_->m_selectedCell, &At(0));
    game_->OnCellAction(1);
    ASSERT_EQ(game_->m_firstCell, &At(0));
    ASSERT_EQ(game_->m_secondCell, &At(1));
    Play(*game_, 2);
    EXPECT_GT(At(0).position.x, 0.0f) << "the tiles glide toward each other";
    EXPECT_LT(At(1).position.x, 64.0f);

    game_->OnCellAction(0);
    game_->OnCellAction(1);
    EXPECT_EQ(game_->m_firstCell, &At(0)) << "clicks during the exchange change nothing";
    EXPECT_EQ(game_->m_secondCell, &At(1));

    Play(*game_, 10);
    EXPECT_EQ(game_->m_firstCell, nullptr);
    EXPECT_EQ(game_->m_selectedCell, nullptr);
    EXPECT_EQ(At(0).position, hgeVector(0, 0));
    EXPECT_EQ(At(1).position, hgeVector(64, 0));
    EXPECT_EQ(At(0).current_state, 1);
    EXPECT_EQ(At(1).current_state, 0);
    EXPECT_TRUE(game_->IsJustCompleted());
}

// The first tile is clicked twice, then the second once.
class DoorClickTest : public DoorTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return MoveLine(2, 108, 108) + ClickAt(6, 108, 108) + MoveLine(14, 108, 108) + ClickAt(20, 108, 108) +
               MoveLine(28, 172, 108) + ClickAt(34, 172, 108);
    }
};

TEST_F(DoorClickTest, ClickingTheSelectedTileAgainDeselectsIt) {
    StartDoor();
    Play(*game_, 14);
    EXPECT_EQ(game_->m_selectedCell, &At(0));
    Play(*game_, 12);
    EXPECT_EQ(game_->m_selectedCell, nullptr);
    Play(*game_, 24);
    EXPECT_EQ(game_->m_selectedCell, &At(1)) << "the second tile is selected alone, no exchange";
    EXPECT_EQ(game_->m_firstCell, nullptr);
    EXPECT_EQ(At(0).current_state, 0);
}

// Opaque halves span x to x + 16: cells 14 apart touch, cells 20 apart do not.
class EnergyTest : public DialGameTest<CEnergyChain> {};

TEST_F(EnergyTest, EnergyPassesOnlyThroughAConnectorTouchingBothCells) {
    constexpr int kSource = 1;
    constexpr int kSink = 2;
    constexpr int kConnector = 3;
    const CellSpec source{0, 2, "", kSource};
    const CellSpec tile{14, 2, "", 0};
    const CellSpec sink{28, 2, "", kSink};
    const struct {
        const char* name;
        std::vector<CellSpec> cells;
        bool tileLit;
        bool solved;
    } cases[] = {
        {"source, tile, sink touching without connectors", {source, tile, sink}, false, false},
        {"a connector between source and tile only", {source, tile, sink, {8, 2, "", kConnector}}, true, false},
        {"connectors along the whole chain",
         {source, tile, sink, {8, 2, "", kConnector}, {22, 2, "", kConnector}}, true, true},
        {"a connector touching the tile but not the source", {source, tile, sink, {22, 2, "", kConnector}}, false,
         false},
        {"no source", {tile, sink, {22, 2, "", kConnector}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game_ = std::make_unique<CEnergyChain>();
        Start(*game_, c.cells, 31);
        Play(*game_, 1);
        const size_t tileIndex = c.cells[0].mutex == kSource ? 1 : 0;
        EXPECT_EQ(game_->IsLit(&At(tileIndex)), c.tileLit);
        EXPECT_EQ(game_->m_fieldSolved, c.solved);
    }
}

TEST_F(EnergyTest, ALitSinkKeepsTheChainDoneAndItKeepsNoSave) {
    Start(*game_, {{0, 2, "", 1}, {14, 2, "", 0}, {28, 2, "", 2}, {8, 2, "", 3}, {22, 2, "", 3}}, 31);
    Play(*game_, 1);
    ASSERT_TRUE(game_->m_fieldSolved);
    EXPECT_EQ(At(3).current_state, 1) << "a connector that passes energy shows its state 1";
    At(4).position = hgeVector(300, 300);
    Play(*game_, 2);
    EXPECT_FALSE(game_->IsLit(&At(2)));
    EXPECT_TRUE(game_->m_fieldSolved);
    EXPECT_FALSE(game_->IsCellActive(&At(0)));
    EXPECT_TRUE(game_->IsCellActive(&At(1)));

    TLocationState host;
    host.stateText4 = "earlier";
    EXPECT_FALSE(game_->StoreState(&host));
    EXPECT_EQ(host.stateText4, "earlier") << "a game without a save keeps the host's text";
    EXPECT_FALSE(game_->Activate(&host, false));
}
