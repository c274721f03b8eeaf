#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/records/minigame_save.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "minigames/save/mini_game_serialize.h"
#include "minigames/words/find_words.h"
#include "scenes/location_state.h"
#include "word_game_fixture.h"

namespace {

// A 3 x 3 grid of 32-pixel letters at (100, 100):
//   c a t
//   o w n
//   w o d
constexpr char kGrid[] = R"(<Puzzle><field_data><width>96</width><height>96</height><segments>9</segments>
    <position><x>100</x><y>100</y></position></field_data>
    <inactive_image>letters</inactive_image><active_image>letters</active_image><over_image>letters</over_image>
  </Puzzle><words>catownwod</words>)";

float LetterCentre(int index) {
    return 100.0f + 32.0f * static_cast<float>(index) + 16.0f;
}

// A line from one letter to another: a click on each.
std::string Line(int frame, int fromColumn, int fromRow, int toColumn, int toRow) {
    return ClickAt(frame, LetterCentre(fromColumn), LetterCentre(fromRow)) + ClickAt(frame + 3, LetterCentre(toColumn), LetterCentre(toRow));
}

std::vector<std::wstring> Items(const CBaseListBox* list) {
    std::vector<std::wstring> items;
    for (const CListBoxBaseElement& item : list->items) {
        items.push_back(item.text);
    }
    return items;
}

}  // namespace

class WordSearchTest : public WordGameTest {
protected:
    void Start(const std::string& finds) {
        Describe("TWordsDesc", kGrid);
        Own(*game_, {"finds:" + finds, "find_count:3", "char_score:10"});
        ASSERT_TRUE(game_->LoadSceneFromGame(&record_));
        ASSERT_TRUE(game_->Init());
        ASSERT_NE(game_->m_listBox, nullptr);
    }

    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }

    std::unique_ptr<CFindWords> game_ = std::make_unique<CFindWords>();
};

// "cat" left to right, "own" right to left (its letters read backwards), then a line that is
// no word and a line off the eight directions.
class WordLinesTest : public WordSearchTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return Line(3, 0, 0, 2, 0) + Line(12, 2, 1, 0, 1) + Line(21, 0, 0, 2, 2) + Line(30, 0, 0, 1, 2);
    }
};

TEST_F(WordLinesTest, LinesFindWordsForwardsAndBackwardsAndTheListShrinks) {
    Start("cat#1|own#1|cow#1");
    EXPECT_EQ(Items(game_->m_listBox), (std::vector<std::wstring>{L"cat", L"own", L"cow"}));
    Play(*game_, 10);
    EXPECT_EQ(game_->m_foundWords, (std::map<std::string, std::set<int>>{{"cat", {0, 1, 2}}}));
    EXPECT_EQ(Items(game_->m_listBox), (std::vector<std::wstring>{L"own", L"cow"}));
    Play(*game_, 9);
    EXPECT_EQ(game_->m_foundWords.count("nwo"), 1u) << "kept as the line read it";
    EXPECT_EQ(Items(game_->m_listBox), (std::vector<std::wstring>{L"cow"}));
    EXPECT_EQ(dynamic_cast<CText*>(game_->m_remainingCounter)->text, L"1");
    EXPECT_EQ(game_->GetProgressText(), "(2/3)");
    Play(*game_, 20);
    EXPECT_EQ(game_->m_foundWords.size(), 2u) << "the diagonal spells no word; the knight's move no line";
    EXPECT_FALSE(game_->m_fieldSolved);
}

// The second click of "cow" completes the list and the game.
class WordCompletionTest : public WordSearchTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return Line(3, 0, 2, 0, 0); }
};

TEST_F(WordCompletionTest, TheLastWordSolvesTheField) {
    Start("COW#1");
    Play(*game_, 10);
    EXPECT_TRUE(game_->m_listBox->items.empty());
    EXPECT_TRUE(game_->m_fieldSolved);
}

// While drawing, the line ends at the centre of the letter under the pointer, and the
// selection holds the letters it crosses, nearest the start first.
class WordSelectionTest : public WordSearchTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickAt(3, LetterCentre(2), LetterCentre(0)) + "6 move " + std::to_string(LetterCentre(0)) + " " +
               std::to_string(LetterCentre(2)) + "\n";
    }
};

TEST_F(WordSelectionTest, TheSelectionFollowsThePointer) {
    Start("cat#1");
    Play(*game_, 8);
    EXPECT_EQ(game_->m_lineState, 1);
    EXPECT_EQ(game_->m_selection, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(game_->m_lineEnd, hgeVector(LetterCentre(0), LetterCentre(2)));
}

TEST_F(WordSearchTest, TheSaveTextKeepsTheFoundWords) {
    Start("cat#1|own#1");
    game_->m_foundWords = {{"cat", {0, 1, 2}}};
    const std::string text = game_->Serialize();
    // The activation reads the description first: the found cells are checked against its field.
    CFindWords restored;
    restored.m_puzzleDesc = game_->m_puzzleDesc;
    restored.m_wordsDesc = game_->m_wordsDesc;
    ASSERT_TRUE(restored.Deserialize(text));
    EXPECT_EQ(restored.m_foundWords, game_->m_foundWords);
    EXPECT_EQ(restored.m_savedLayout.size(), 9u);
    EXPECT_FALSE(restored.Deserialize("<serialize/>"));
    EXPECT_FALSE(restored.Deserialize("<Serialize><fields/></Serialize>")) << "lists missing";
}

// Resumed as a location's own game, the record hands the save text back in every slot: the
// activation takes it (so the location keeps the game's timer and finished sub-games) and
// builds the letters, which the fresh load would otherwise have built.
TEST_F(WordSearchTest, AWordSearchResumesFromItsOwnSave) {
    Start("cat#1|own#1");
    game_->m_foundWords = {{"cat", {0, 1, 2}}};
    TLocationState state;
    state.stateText1 = state.stateText2 = state.stateText3 = state.stateText4 = game_->Serialize();
    CFindWords resumed;
    Own(resumed, {"finds:cat#1|own#1", "find_count:3", "char_score:10"});
    ASSERT_TRUE(resumed.Activate(&state, false)) << "its own save restores the word search";
    EXPECT_EQ(resumed.m_foundWords, game_->m_foundWords);
    EXPECT_EQ(resumed.m_cells.size(), 9u) << "the letters are laid";
    EXPECT_EQ(resumed.m_letterShapes.size(), 9u) << "and can be drawn through";
    ASSERT_TRUE(resumed.Init());
    EXPECT_EQ(resumed.GetProgressText(), "(1/3)");

    TLocationState broken;
    broken.stateText4 = "<Serialize><fields/></Serialize>";
    CFindWords fresh;
    Own(fresh, {});
    EXPECT_FALSE(fresh.Activate(&broken, false)) << "a text it cannot read still builds it afresh";
}

// A found word the grid does not spell would count in the progress and be saved again: it is
// left out and the words that have their cells come back, as is a word that lists a cell off
// the field, wherever it stands in the list.
TEST_F(WordSearchTest, FoundWordsThatTheGridDoesNotSpellAreLeftOut) {
    Start("cat#1|own#1");
    const struct {
        const char* what;
        std::vector<std::string> findings;
        std::vector<std::vector<int>> cells;
        std::vector<std::string> found;
    } cases[] = {
        {"another word", {"dog", "own"}, {{0, 1, 2}, {3, 4, 5}}, {"own"}},
        {"a word over cells of other letters", {"cat"}, {{3, 4, 5}}, {}},
        {"a cell twice", {"caa"}, {{0, 1, 1}}, {}},
        {"an empty word", {""}, {{}}, {}},
        {"a word without its cells", {"cat", "own"}, {{0, 1, 2}}, {"cat"}},
        {"a cell off the field", {"cat", "own"}, {{0, 1, 2}, {3, 4, 9}}, {"cat"}},
        {"a cell off the field, first", {"own", "cat"}, {{-3, 4, 5}, {0, 1, 2}}, {"cat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMiniGameWordsSerialize record;
        record.fields = {{0, 0, 0}};
        record.findings = c.findings;
        for (const std::vector<int>& cells : c.cells) {
            record.indicies.push_back({cells});
        }
        CFindWords restored;
        restored.m_puzzleDesc = game_->m_puzzleDesc;
        restored.m_wordsDesc = game_->m_wordsDesc;
        EXPECT_TRUE(restored.Deserialize(WriteSaveRecord(record)));
        std::vector<std::string> found;
        for (const auto& [word, cells] : restored.m_foundWords) {
            found.push_back(word);
        }
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(restored.m_savedLayout.size(), 1u);
    }
}

TEST_F(WordSearchTest, AnotherRootOrNoFileIsRefused) {
    CFindWords game;
    for (const char* root : {"twordsdesc", "TWordsDescs", "Puzzle"}) {
        SCOPED_TRACE(root);
        Describe(root, kGrid);
        EXPECT_FALSE(game.LoadDescription("t/game.xml"));
    }
    EXPECT_FALSE(game.LoadDescription("t/missing.xml"));
    EXPECT_FALSE(game.LoadDescription(nullptr));
}

// The location-load thread reads descriptions while the main thread plays another game: the
// loader's game takes its resources only once the main thread first calls it.
TEST_F(WordSearchTest, DescriptionsLoadOnTwoThreads) {
    Start("cat#1");
    std::string withMask = kGrid;
    withMask.insert(withMask.find("<words>"), "<mask_spt>cell</mask_spt>");
    Describe("TWordsDesc", withMask);
    CFindWords loaded[2];
    bool results[2] = {false, false};
    std::thread loader([&] {
        for (int round = 0; round < 20; ++round) {
            results[0] = loaded[0].LoadDescription("t/game.xml");
        }
    });
    for (int round = 0; round < 20; ++round) {
        results[1] = loaded[1].LoadDescription("t/game.xml");
    }
    Play(*game_, 3);
    loader.join();
    EXPECT_TRUE(results[0]);
    EXPECT_TRUE(results[1]);
    EXPECT_EQ(loaded[0].m_wordsDesc.mask_sprite, nullptr) << "left for the main thread";
    EXPECT_NE(loaded[1].m_wordsDesc.mask_sprite, nullptr);
    Own(loaded[0], {"finds:cat#1"});
    ASSERT_TRUE(loaded[0].Init());
    EXPECT_NE(loaded[0].m_wordsDesc.mask_sprite, nullptr);
    EXPECT_EQ(loaded[0].m_puzzleDesc.field_data.segments, 9);
}

// The harbour's word search (game 13 of the sample), played on its own: "sea" left to right
// and "мир" right to left; "кот" and "rope" stay listed.
class SampleWordSearchTest : public WordGameTest {
protected:
    static float X(int column) { return 432.0f + 40.0f * static_cast<float>(column) + 20.0f; }
    static float Y(int row) { return 284.0f + 40.0f * static_cast<float>(row) + 20.0f; }
    [[nodiscard]] std::string InputScript() const override {
        return ClickAt(3, X(0), Y(0)) + ClickAt(6, X(2), Y(0)) + ClickAt(12, X(0), Y(3)) + ClickAt(15, X(2), Y(3));
    }
};

TEST_F(SampleWordSearchTest, LatinAndCyrillicWordsAreFound) {
    CFindWords game;
    // The parameters of game 13 in the harbour's main.xml.
    Own(game, {"finds:sea#1|rope#1|кот#1|мир#1", "find_count:4", "char_score:5"});
    record_.path = KELMORA_DEMO_DIR "/Data/Maps/Harbour/Subs/sub13/words.xml";
    ASSERT_TRUE(game.LoadSceneFromGame(&record_));
    ASSERT_TRUE(game.Init());
    ASSERT_EQ(game.m_cells.size(), 16u);
    EXPECT_EQ(game.m_lineColour, 0xFFFFE0A0u);
    EXPECT_EQ(game.m_foundColour, 0xFF60C0FFu);
    Play(game, 20);
    EXPECT_EQ(game.m_foundWords.count("sea"), 1u);
    EXPECT_EQ(game.m_foundWords.count("рим"), 1u);
    EXPECT_EQ(Items(game.m_listBox), (std::vector<std::wstring>{L"rope", L"кот"}));
}
