// The choice game and the notebook on the "cell" picture of the word-game screen (32 pixels
// square, opaque on its left half, hot spot at its corner); the field at (100, 100).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigames/press_games/tatoo_game.h"
#include "scenes/location_state.h"
#include "template_cell_text.h"
#include "word_game_fixture.h"

namespace {

constexpr int kVariant = CTatooGame::kVariant;
constexpr int kPreview = CTatooGame::kPreview;

struct Role {
    int mutex;
    int group;
    int id;
};

// Cell j at (64 j, 0) with two states.
std::string Cells(const std::vector<Role>& roles) {
    std::string list;
    for (size_t j = 0; j < roles.size(); ++j) {
        list += CellText(64.0f * static_cast<float>(j), 0.0f, Roles(roles[j].mutex, roles[j].group, roles[j].id), {}, 2);
    }
    return list;
}

// Group 1: variants 0 (id 7) and 1 (id 1), previews 4 (id 7) and 5 (id 1); group 2: variants
// 2 (id 2) and 3 (id 3), preview 6 (id 3).
const std::vector<Role> kTatooBoard = {{kVariant, 1, 7}, {kVariant, 1, 1}, {kVariant, 2, 2}, {kVariant, 2, 3},
                                  {kPreview, 1, 7}, {kPreview, 1, 1}, {kPreview, 2, 3}};

class ChoiceGameTest : public WordGameTest {
protected:
    void Start(const std::string& words, bool noDemo = true) {
        Describe("TWordsDesc", FieldWith(Cells(kTatooBoard), "<wait_press_demo>0.1</wait_press_demo><wait_demo_step>0.2</"
                                                        "wait_demo_step><words>" + words + "</words>" +
                                                            (noDemo ? "<type_no_demo>1</type_no_demo>" : "")));
        record_.game_type = 52;
        game_ = std::make_unique<CTatooGame>();
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    std::vector<int> States() {
        std::vector<int> states;
        for (const TSpriteStates& cell : game_->Cells()) {
            states.push_back(cell.current_state);
        }
        return states;
    }

    std::unique_ptr<CTatooGame> game_;
};

TEST_F(ChoiceGameTest, AChoiceReplacesTheGroupsOtherAndShowsInItsPreviews) {
    Start("1");
    Play(*game_, 2);
    EXPECT_FALSE(game_->m_fieldSolved);
    const struct {
        int pressed;
        std::vector<int> states;
        bool solved;
    } steps[] = {
        {0, {1, 0, 0, 0, 1, 0, 0}, false},
        {3, {1, 0, 0, 1, 1, 0, 1}, false},
        {1, {0, 1, 0, 1, 0, 1, 1}, true},
        {1, {0, 1, 0, 1, 0, 1, 1}, true},  // a chosen variant again changes nothing
        {2, {0, 1, 1, 0, 0, 1, 0}, true},  // group 2 is not listed: any choice will do
        {5, {0, 1, 1, 0, 0, 1, 0}, true},  // a preview is no choice
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pressed);
        game_->OnCellAction(step.pressed);
        Play(*game_, 1);
        EXPECT_EQ(States(), step.states);
        EXPECT_EQ(game_->m_fieldSolved, step.solved);
    }
    EXPECT_FALSE(game_->IsCellActive(&game_->Cells()[4])) << "only variants take clicks";
}

// The variant with id 1 is clicked at frame 4: the click acts on the press.
class ChoiceClickTest : public ChoiceGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "2 move 172 108\n" + ClickAt(4, 172, 108); }
};

TEST_F(ChoiceClickTest, AClickChoosesOnThePress) {
    Start("1");
    Play(*game_, 6);
    EXPECT_EQ(game_->Cells()[1].current_state, 1);
    EXPECT_TRUE(game_->m_fieldSolved);
}

TEST_F(ChoiceGameTest, TheDemonstrationPressesTheCellsTheIdsNameAndChoosesThem) {
    Start("1 3", false);
    Play(*game_, 40);
    EXPECT_EQ(game_->m_state, CPressButtonsGame::kPlayerTurn);
    EXPECT_EQ(States(), (std::vector<int>{0, 1, 0, 1, 0, 1, 1}));
    EXPECT_TRUE(game_->m_fieldSolved);
}

// Cells: pages at 0 and 64 (and 128 where three), then the previous button, then the next.
class NotePadTest : public WordGameTest {
protected:
    void Start(int pages) {
        std::vector<Role> roles(static_cast<size_t>(pages), Role{CNotePadGame::kPage, 0, 0});
        roles.push_back({CNotePadGame::kPreviousButton, 0, 0});
        roles.push_back({CNotePadGame::kNextButton, 0, 0});
        Describe("TWordsDesc", FieldWith(Cells(roles), "<pause_time>5</pause_time>"));
        record_.game_type = 29;
        game_ = std::make_unique<CNotePadGame>();
        Own(*game_, {});
        TLocationState resumed;
        EXPECT_FALSE(game_->Activate(&resumed, true)) << "the book is read with its scene";
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    // Locked (3) or not, previous then next.
    std::vector<int> Buttons() { return {game_->m_previousButton->display_mode, game_->m_nextButton->display_mode}; }
    std::vector<bool> Shown() {
        std::vector<bool> shown;
        for (size_t j = 0; j < game_->Cells().size(); ++j) {
            shown.push_back(game_->IsCellVisible(static_cast<int>(j)));
        }
        return shown;
    }

    std::unique_ptr<CNotePadGame> game_;
};

TEST_F(NotePadTest, TheButtonsPageThroughTheBookAndLockAtItsEnds) {
    Start(3);
    EXPECT_EQ(game_->m_page, 0);
    EXPECT_EQ(Buttons(), (std::vector<int>{3, 0}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, true, true}));
    const int previous = 3;
    const int next = 4;
    const struct {
        int pressed;
        int page;
        std::vector<int> buttons;
    } steps[] = {
        {next, 1, {0, 0}}, {next, 2, {0, 3}}, {next, 2, {0, 3}}, {previous, 1, {0, 0}},
        {previous, 0, {3, 0}}, {previous, 0, {3, 0}}, {0, 0, {3, 0}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pressed);
        game_->OnCellAction(step.pressed);
        EXPECT_EQ(game_->m_page, step.page);
        EXPECT_EQ(Buttons(), step.buttons);
    }
    game_->OnCellAction(next);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, true, true}));
    Play(*game_, 4);
    EXPECT_FALSE(game_->IsCompleted());
    EXPECT_FALSE(game_->IsJustCompleted());
}

TEST_F(NotePadTest, OnePageLocksBothButtonsAndNoPagesLocksThemToo) {
    for (const int pages : {1, 0}) {
        SCOPED_TRACE(pages);
        Start(pages);
        EXPECT_EQ(Buttons(), (std::vector<int>{3, 3}));
        game_->OnCellAction(pages + 1);
        game_->OnCellAction(pages);
        EXPECT_EQ(game_->m_page, 0);
        Play(*game_, 2);
    }
}

// The next button (at 192, 0 on the field) is clicked at frame 3, before the description's
// pause of 5 s could have run: the book takes clicks from its first frame.
class NotePadClickTest : public NotePadTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "1 move 300 108\n" + ClickAt(3, 300, 108); }
};

TEST_F(NotePadClickTest, AClickOnNextTurnsThePageAtOnce) {
    Start(2);
    Play(*game_, 12);
    EXPECT_EQ(game_->m_page, 1);
    EXPECT_EQ(Buttons(), (std::vector<int>{0, 3}));
}

// The small window's reset starts the sequence game's demonstration, which the notebook never
// runs: the book stays open for clicks, back at its first page with its buttons locked as there.
TEST_F(NotePadClickTest, AfterTheResetTheBookStillTakesClicks) {
    Start(2);
    game_->OnCellAction(3);
    ASSERT_EQ(game_->m_page, 1);
    game_->ResetToStart();
    EXPECT_EQ(game_->m_page, 0);
    EXPECT_EQ(Buttons(), (std::vector<int>{3, 0}));
    Play(*game_, 12);
    EXPECT_EQ(game_->m_page, 1) << "the next button's click after the reset";
    EXPECT_EQ(Buttons(), (std::vector<int>{0, 3}));
}

}  // namespace
