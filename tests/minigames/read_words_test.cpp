// Word unscrambling on the word-game screen (its list "list_game" holds at most 20 words):
// letter pictures of 32 by 32 pixels from a resource script of their own, the rows from
// (100, 100) in an area 320 wide and 200 high.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/records/minigame_save.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/list_box.h"
#include "minigames/save/mini_game_serialize.h"
#include "minigames/words/read_words.h"
#include "scenes/achievement_list.h"
#include "scenes/location_state.h"
#include "scenes/progress_hooks.h"
#include "scenes/score_keeper.h"
#include "word_game_fixture.h"

namespace {

// Both names cut the same 32 by 32 corner of one texture, so the letter size the tests expect is
// 32 whichever picture is measured. Only l1 and l3 exist, so an alphabet entry naming another
// sprite has no picture behind it.
constexpr char kLetterResources[] = R"(Texture tex_l { filename = "t/cell.png" }
Sprite l1 { texture = tex_l rect = 0,0,32,32 }
Sprite l3 { texture = tex_l rect = 0,0,32,32 })";

std::string Items(const std::vector<std::string>& texts) {
    std::string items;
    for (const std::string& text : texts) {
        items += "<action>" + text + "</action>";
    }
    return items;
}

// Each entry is a letter followed by three sprite names, parted by bars. The sprite names are
// looked up in the resource script that the Resources element points to, so the two files under t/
// belong together.
std::string Letters(const std::vector<std::string>& entries) {
    return "<Letters_Desc><Resources>t/letters.res</Resources><Letters>" + Items(entries) +
           "</Letters></Letters_Desc>";
}

// There is no z here on purpose: a word with z cannot be spelled. The entries are lower case, yet
// they serve words written with capitals too.
const std::vector<std::string> kAlphabet = {"a|l1|l1|l3", "b|l1|l1|l3", "c|l1|l1|l3", "d|l1|l1|l3",
                                            "к|l1|l1|l3", "о|l1|l1|l3", "т|l1|l1|l3"};

}  // namespace

// SetUp puts the letter files in place and Start reads them through the description, so a test
// that wants another alphabet replaces t/letters.xml between the two.
class ReadWordsTest : public WordGameTest {
protected:
    void SetUp() override {
        WordGameTest::SetUp();
        // Points count only while the game has time left.
        savedHooks_ = g_progressHooks;
        // The hooks are global, hence the copy taken first. TearDown puts it back, or later tests
        // would go on seeing 600 seconds left.
        g_progressHooks.currentGameRemainingTime = [] { return std::optional<float>(600.0f); };
        Files()["t/letters.res"] = kLetterResources;
        Files()["t/letters.xml"] = Letters(kAlphabet);
    }
    // child: the game opened in a window over another game, whose list the HUD shows.
    bool Start(const std::vector<std::string>& words, bool child = false, const std::string& achievements = "") {
        // Each call makes a fresh game, so a test can call Start again to stand for a resumed
        // session with no found words and full rows.
        game_ = std::make_unique<CReadWords>();
        game_->m_isSubGame = child;
        Describe("TReadWordsDesc",
                 "<Letters>t/letters.xml</Letters><position><x>100</x><y>100</y></position>"
                 "<width>320</width><height>200</height><words>" +
                     Items(words) + "</words><user_sound1></user_sound1><user_sound2></user_sound2>");
        record_.game_type = 12;
        // With char_score 5 a word of two letters is worth 10 points. The fade settings let a
        // found row leave within the 60 frames the tests play.
        Own(*game_, {"char_score:5", "fade_out_coeff:1000", "effect_coeff:2", "achievements:" + achievements});
        // The result is kept while Init still runs: the caller learns whether the description
        // loaded, and the rows are laid out by the time a test looks at them.
        const bool loaded = game_->LoadSceneFromGame(&record_);
        game_->Init();
        return loaded;
    }
    // The letters in their present order; the row's word member keeps the solution.
    std::wstring Row(size_t r) { return CReadWords::RowText(game_->m_rows[r]); }
    // Skips the mouse: the hovered spot is set by hand and TrySwap treats it as the letter
    // pressed. Row and column -1 stand for a press outside the letters.
    void Click(int row, int column) {
        game_->m_hovered = {row, column};
        game_->TrySwap();
    }

    void TearDown() override {
        // The game goes first, so that its destructor still runs with the hooks and the base
        // fixture in place.
        game_.reset();
        g_progressHooks = savedHooks_;
        WordGameTest::TearDown();
    }

    std::unique_ptr<CReadWords> game_;
    ProgressHooks savedHooks_;
};

// The shuffle is random, so each word is drawn 20 times, and the multisets show that letters are
// only moved, never lost or doubled. For two letters the rule leaves one outcome, "ab" to "ba",
// which other tests rely on to solve a row with a single known swap.
TEST_F(ReadWordsTest, AShuffleNeverStartsAsTheWordDoes) {
    for (const std::wstring word : {L"ab", L"abc", L"abcd", L"кот"}) {
        SCOPED_TRACE(word.size());
        for (int i = 0; i < 20; ++i) {
            const std::wstring shuffled = CReadWords::ShuffleWord(word);
            EXPECT_NE(shuffled[0], word[0]);
            EXPECT_EQ(std::multiset<wchar_t>(shuffled.begin(), shuffled.end()),
                      std::multiset<wchar_t>(word.begin(), word.end()));
        }
    }
    // One letter has no other order, so the rule about the first letter gives way and the word
    // comes back as it is.
    EXPECT_EQ(CReadWords::ShuffleWord(L"a"), L"a");
}

TEST_F(ReadWordsTest, EachSpelledWordGetsARow) {
    ASSERT_TRUE(Start({"ab", "Cab", "abz", "кот"}));
    ASSERT_EQ(game_->m_rows.size(), 3u) << "z has no letter picture";
    EXPECT_EQ(game_->m_rows[0].word, L"ab");
    EXPECT_EQ(Row(0), L"ba");
    EXPECT_EQ(game_->m_rows[1].word, L"Cab");
    EXPECT_EQ(game_->m_rows[2].word, L"кот");
    EXPECT_EQ(game_->m_letterWidth, 32.0f);
    // The total counts the words that got a row, not the four listed.
    EXPECT_EQ(game_->GetProgressText(), "(0/3)");
}

TEST_F(ReadWordsTest, LetterEntriesWithoutTheirPicturesAreLeftOut) {
    // Only d survives: a and b have too few pictures, c names a sprite the script lacks, and e has
    // none. Of the words below, only "dd" can then be spelled.
    Files()["t/letters.xml"] = Letters({"a|l1", "b|l1|l1", "c|l1|l1|nothing", "d|l1|l1|l3", "e"});
    ASSERT_TRUE(Start({"ad", "bd", "cd", "dd"}));
    ASSERT_EQ(game_->m_letters.size(), 1u);
    EXPECT_EQ(game_->m_letterHeight, 32.0f);
    // "dd" shuffles into itself: found at once and never shown.
    EXPECT_TRUE(game_->m_rows.empty());
    EXPECT_EQ(game_->m_foundWords, std::set<std::string>{"dd"});
}

TEST_F(ReadWordsTest, ClicksSelectAndSwapWithinARow) {
    ASSERT_TRUE(Start({"abc", "abd"}));
    Click(0, 0);
    EXPECT_EQ(game_->m_selected, (CReadWords::Spot{0, 0}));
    Click(1, 2);
    EXPECT_EQ(game_->m_selected, (CReadWords::Spot{1, 2})) << "a letter of another row moves the selection";
    Click(1, 2);
    EXPECT_FALSE(game_->m_selected.Valid()) << "the selected letter again clears it";
    Click(0, 1);
    // The click before this one selected a letter, so there is a selection to clear.
    Click(-1, -1);
    EXPECT_FALSE(game_->m_selected.Valid()) << "outside the letters clears it";

    // A shuffle of three letters is not fixed, so the test reads the row first and expects the
    // outer two letters exchanged around the middle one.
    const std::wstring before = Row(0);
    Click(0, 0);
    Click(0, 2);
    EXPECT_EQ(Row(0), (std::wstring{before[2], before[1], before[0]}));
    EXPECT_EQ(game_->m_movingPieces.size(), 2u);
    EXPECT_EQ(game_->m_gliding.row, 0);
    EXPECT_FALSE(game_->m_selected.Valid());
}

TEST_F(ReadWordsTest, AFoundRowScoresFadesAndLeaves) {
    ASSERT_TRUE(Start({"ab", "cd"}));
    // The score keeper is global and may hold points already, so only the gain is compared.
    const int score = g_scoreKeeper.score;
    Click(0, 0);
    Click(0, 1);
    EXPECT_EQ(Row(0), L"ab");
    EXPECT_EQ(g_scoreKeeper.score - score, 10) << "char_score times the word's length";
    // The solved row stays in the list while it fades; it is removed, and the index set back to
    // -1, only when the fade ends.
    EXPECT_EQ(game_->m_fadingRow, 0);
    EXPECT_EQ(game_->m_foundWords, std::set<std::string>{"ab"});
    Play(*game_, 60);
    EXPECT_EQ(game_->m_fadingRow, -1);
    ASSERT_EQ(game_->m_rows.size(), 1u) << "the rows below moved up";
    EXPECT_EQ(game_->m_rows[0].word, L"cd");
    EXPECT_FALSE(game_->IsCompleted());
    // "cd" has moved up to row 0, so the same two clicks solve it.
    Click(0, 0);
    Click(0, 1);
    Play(*game_, 60);
    EXPECT_TRUE(game_->m_rows.empty());
    EXPECT_TRUE(game_->IsCompleted());
}

TEST_F(ReadWordsTest, AGameOpenedOverAnotherSolvesWithoutTouchingThatGamesList) {
    ASSERT_TRUE(Start({"ab", "cd"}, true));
    CBaseListBox* list = game_->m_listBox;
    ASSERT_NE(list, nullptr);
    // One foreign item stands for the parent game's list. If the game wrote its words there, or
    // judged its end by that list, the count, the text or the completion checks below would fail.
    list->ClearItems();
    list->AddItem(L"shell", 0, nullptr);
    for (int word = 0; word < 2; ++word) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(game_->IsCompleted());
        Click(0, 0);
        Click(0, 1);
        Play(*game_, 60);
        ASSERT_EQ(list->ItemCount(), 1);
        EXPECT_EQ(list->items.front().text, L"shell") << "the parent's list stays as it was";
    }
    EXPECT_TRUE(game_->m_rows.empty());
    EXPECT_TRUE(game_->IsCompleted()) << "solved by its own rows";
}

TEST_F(ReadWordsTest, FoundWordsAreSavedAsUtf8AndLeaveTheRowsOnResume) {
    ASSERT_TRUE(Start({"ab", "кот"}));
    // Set by hand instead of played, so the row of this word is still there when the state is
    // stored.
    game_->m_foundWords = {"кот"};
    TLocationState state;
    ASSERT_TRUE(game_->StoreState(&state));
    EXPECT_NE(state.stateText4.find("\xD0\xBA\xD0\xBE\xD1\x82"), std::string::npos) << state.stateText4;

    ASSERT_TRUE(Start({"ab", "кот"}));
    ASSERT_TRUE(game_->Deserialize(state.stateText4));
    // Start has already laid out both rows; this second Init lays them out again with the restored
    // words left out. Progress then counts one found word plus one row left, "(1/2)".
    game_->Init();
    ASSERT_EQ(game_->m_rows.size(), 1u);
    EXPECT_EQ(game_->m_rows[0].word, L"ab");
    EXPECT_EQ(game_->GetProgressText(), "(1/2)");
    EXPECT_FALSE(game_->Deserialize("<Serialize><broken"));
}

TEST_F(ReadWordsTest, ARefusedTextThatParsesEmptiesTheFoundWords) {
    // The found word is set after Start, so its row is still there and the total is two rows plus
    // the found words. "(1/3)" therefore means the set was left alone, "(0/2)" that it was
    // emptied.
    const struct {
        const char* what;
        const char* text;
        const char* progress;
    } cases[] = {
        {"another root", "<Other><serialize_string/></Other>", "(0/2)"},
        {"a text that does not parse", "<Serialize><broken", "(1/3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Start({"ab", "кот"}));
        game_->m_foundWords = {"ab"};
        EXPECT_FALSE(game_->Deserialize(c.text));
        EXPECT_EQ(game_->GetProgressText(), c.progress);
    }
}

// A found word the description does not have would count in the progress text and be
// saved again: it is left out, and the words of the game come back.
TEST_F(ReadWordsTest, SavedWordsTheDescriptionDoesNotHaveAreLeftOut) {
    // Init does not run after Deserialize, so both rows remain and the total is two plus the words
    // accepted. One accepted word gives "(1/3)"; a stray word let through, or "AB" and "ab"
    // counted apart, would give "(2/4)".
    const struct {
        const char* what;
        std::vector<std::string> found;
        const char* progress;
    } cases[] = {
        {"another word", {"ab", "dab"}, "(1/3)"},
        {"another word before the game's", {"dab", "ab"}, "(1/3)"},
        {"a word twice in other cases", {"AB", "ab"}, "(1/3)"},
        {"an empty word", {""}, "(0/2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Start({"ab", "кот"}));
        TSVecStringSerialize record;
        record.serialize_string = c.found;
        EXPECT_TRUE(game_->Deserialize(WriteSaveRecord(record)));
        EXPECT_EQ(game_->GetProgressText(), c.progress);
    }
    ASSERT_TRUE(Start({"ab", "кот"}));
    TSVecStringSerialize record;
    record.serialize_string = {"AB", "кот"};
    EXPECT_TRUE(game_->Deserialize(WriteSaveRecord(record))) << "found words are matched as the rows are, in any case";
}

// The play time runs with the game, so "speed" is judged on it; an open dialog holds the
// finish back.
TEST_F(ReadWordsTest, ASolvedGameJudgesItsEndAndSpeedAndWaitsForAnOpenDialog) {
    // Both achievements are registered under the names the game's parameter uses, so that "quick"
    // is missing at the end because it was not earned, not because it is unknown.
    for (const char* name : {"solved", "quick"}) {
        TAchievement achievement;
        achievement.name = name;
        g_achievementList.records.push_back(achievement);
    }
    ASSERT_TRUE(Start({"ab"}, false, "end#x%solved|speed$1#100%quick"));
    // Play time has to pass one second before the word is solved, or the speed condition could be
    // met.
    Play(*game_, 90);
    EXPECT_GT(game_->m_playTime, 1.0f);
    Click(0, 0);
    Click(0, 1);
    Play(*game_, 60);
    ASSERT_TRUE(game_->m_rows.empty());
    CXDialog dialog;
    g_modalDialogs.push_back(&dialog);
    game_->Update(1.0f / 60.0f);
    EXPECT_FALSE(game_->IsCompleted()) << "held back while the dialog is open";
    // The list holds a plain pointer to a local dialog, so it must be taken out before the dialog
    // goes out of scope.
    std::erase(g_modalDialogs, &dialog);
    game_->Update(1.0f / 60.0f);
    EXPECT_TRUE(game_->IsCompleted());
    EXPECT_EQ(game_->m_awardedAchievements, std::set<std::string>{"solved"}) << "two seconds are too slow for quick";
    // The achievement list is global; emptying it keeps these two records out of later tests.
    g_achievementList.Release();
}
