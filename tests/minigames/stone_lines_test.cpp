// Stones on lines on the word-game screen, the field at (100, 100). The figure: three lines
// meet at P13 (200, 200) (to P6 on the right, P0 below, P2 on the left), three at P10
// (200, 500) and three cross at (400, 400). The stones pick by the "cell" picture (32 pixels
// high, its left half opaque, hot spot at the corner).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/mouse.h"
#include "minigames/drag_games/stone_lines.h"
#include "word_game_fixture.h"

namespace {

const std::vector<hgeVector> kPoints = {{200, 300}, {400, 350}, {100, 200}, {200, 600}, {350, 350},
                                        {300, 500}, {300, 200}, {100, 500}, {350, 400}, {450, 400},
                                        {200, 500}, {450, 450}, {400, 450}, {200, 200}};
constexpr hgeVector kField(100, 100);

std::string Vector(const hgeVector& v) {
    return "<x>" + std::to_string(v.x) + "</x><y>" + std::to_string(v.y) + "</y>";
}

std::string StonesCell(int mutex, const hgeVector& at, bool mask = true) {
    return "<Sprite><States><action>cell</action></States><mutex>" + std::to_string(mutex) + "</mutex>" +
           (mask ? "<mask_spt>cell</mask_spt>" : "") + "<position>" + Vector(at) + "</position></Sprite>";
}

std::string StonesDescription(const std::vector<hgeVector>& stones, bool masks = true) {
    std::string cells;
    for (int line = 0; line < CStoneLines::kLineCount; ++line) {
        cells += StonesCell(0, {0, 0}, false);
    }
    for (const hgeVector& stone : stones) {
        cells += StonesCell(1, stone, masks);
    }
    std::string points;
    for (const hgeVector& p : kPoints) {
        points += "<hge_vector>" + Vector(p) + "</hge_vector>";
    }
    return "<Puzzle><field_data><position>" + Vector(kField) +
           "</position></field_data></Puzzle>"
           "<Sprites_Desc_States>" +
           cells + "</Sprites_Desc_States><points>" + points + "</points>";
}

}  // namespace

class StoneLinesTest : public WordGameTest {
protected:
    bool Start(const std::vector<hgeVector>& stones, bool masks = true) {
        game_ = std::make_unique<CStoneLines>();
        Describe("TWordsDesc", StonesDescription(stones, masks));
        record_.game_type = 32;
        Own(*game_, {});
        if (!game_->LoadDescription(record_.path.c_str())) {
            return false;
        }
        return game_->Init();
    }
    // Stone 0 held since the pointer stood at from; the pointer then moves by step.
    void DragBy(const hgeVector& from, const hgeVector& step) {
        game_->CollectStones();
        game_->m_stones[0].held = true;
        game_->m_selectedStone = 0;
        game_->m_dragState = 1;
        game_->m_grabOffset = from - kField - game_->m_stones[0].position;
        game_->m_previousMouse = from;
        hgeVector to = from + step;
        SetMousePos(&to.x, &to.y);
        Play(*game_, 1);
    }
    hgeVector StonePosition(size_t k) { return game_->m_stones[k].position; }

    // The game lets its pictures go while the engine still runs.
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }

    std::unique_ptr<CStoneLines> game_;
};

TEST_F(StoneLinesTest, AStoneAtASharedEndLeavesAlongTheClosestLine) {
    const struct {
        hgeVector step;
        hgeVector expected;
    } cases[] = {
        {{5, 0}, {205, 200}},   // toward P6
        {{0, 5}, {200, 205}},   // toward P0
        {{-5, 0}, {195, 200}},  // toward P2
        {{4, 3}, {205, 200}},   // 37 degrees off P6's line, 53 off P0's: P6's, by the move's length
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step.x * 100 + c.step.y);
        ASSERT_TRUE(Start({{200, 200}, {200, 500}, {400, 400}}));
        DragBy({305, 310}, c.step);
        EXPECT_NEAR(StonePosition(0).x, c.expected.x, 0.01f);
        EXPECT_NEAR(StonePosition(0).y, c.expected.y, 0.01f);
    }
}

TEST_F(StoneLinesTest, InsideALineTheStoneGoesToTheStartUnlessTheMoveLeadsAway) {
    const struct {
        hgeVector stone;
        hgeVector step;
        hgeVector expected;
    } cases[] = {
        {{250, 200}, {0, 5}, {255, 200}},   // square to the line: toward its start, P6
        {{250, 200}, {-3, 4}, {245, 200}},  // away from the start: toward its end, P13
        {{300, 200}, {-5, 0}, {295, 200}},  // at the start: toward the end whatever the move
        {{300, 200}, {5, 0}, {295, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stone.x * 1000 + c.step.x * 10 + c.step.y);
        ASSERT_TRUE(Start({c.stone, {200, 500}, {400, 400}}));
        DragBy(kField + c.stone + hgeVector(5, 10), c.step);
        EXPECT_NEAR(StonePosition(0).x, c.expected.x, 0.01f);
        EXPECT_NEAR(StonePosition(0).y, c.expected.y, 0.01f);
    }
}

TEST_F(StoneLinesTest, AStoneKeepsOffOthersAndIgnoresJumps) {
    const struct {
        const char* what;
        hgeVector other;
        hgeVector step;
    } cases[] = {
        {"the step would come within the other stone's height", {236, 200}, {5, 0}},
        {"a jump of 30 pixels", {200, 500}, {30, 0}},
        {"a jump of 30 pixels down", {200, 500}, {1, -30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Start({{200, 200}, c.other, {400, 400}}));
        DragBy({305, 310}, c.step);
        EXPECT_EQ(StonePosition(0), hgeVector(200, 200));
        EXPECT_EQ(game_->m_pointerPoint, hgeVector(307, 310))
            << "the pointer stands two pixels right of the grab";
        hgeVector pointer;
        GetMousePos(&pointer.x, &pointer.y);
        EXPECT_EQ(pointer, game_->m_pointerPoint);
    }
}

TEST_F(StoneLinesTest, AStoneWithoutAMaskPictureFailsTheLoad) {
    EXPECT_FALSE(Start({{200, 200}, {200, 500}, {400, 400}}, false));
}

// A click on the stone at the crossing picks it up (frame 2) and puts it down (frame 3).
class StoneLinesClickTest : public StoneLinesTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return ClickAt(2, 505, 510); }
};

TEST_F(StoneLinesClickTest, ReleasingAStoneWithEveryLineCoveredSolves) {
    ASSERT_TRUE(Start({{200, 200}, {200, 500}, {400, 400}}));
    Play(*game_, 2);
    EXPECT_EQ(game_->m_dragState, 1);
    EXPECT_FALSE(game_->IsSolved()) << "not examined while a stone is held";
    for (const auto& line : game_->m_lines) {
        EXPECT_TRUE(line.occupied);
    }
    Play(*game_, 1);
    EXPECT_EQ(game_->m_dragState, 0);
    EXPECT_TRUE(game_->IsSolved());
    for (size_t k = 0; k < CStoneLines::kLineCount; ++k) {
        EXPECT_TRUE(game_->Cells()[k].input_enabled) << "an occupied line's picture is shown";
    }
}

TEST_F(StoneLinesClickTest, ALineWithoutAStoneLeavesThePuzzleOpen) {
    ASSERT_TRUE(Start({{200, 200}, {250, 500}, {400, 400}}));
    Play(*game_, 3);
    EXPECT_FALSE(game_->IsSolved());
    EXPECT_FALSE(game_->m_lines[4].occupied);
    EXPECT_FALSE(game_->Cells()[4].input_enabled);
    EXPECT_TRUE(game_->m_lines[5].occupied);
}
