// The save texts: the shared records as they are printed, the reader frame every text
// passes, and the template games' shared writers and readers against hostile texts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/records/minigame_save.h"
#include "hidden_object/controller/game_factory.h"
#include "minigames/framework/template_mini_game.h"
#include "minigames/save/mini_game_serialize.h"
#include "word_game_fixture.h"

namespace {

// The printed text is copied into the returned string, so the caller keeps nothing of the
// printer's buffer. A failed print is recorded as a test failure and gives an empty text, since
// building a string from a null pointer is undefined.
std::string Printed(const TiXmlDocument& document) {
    const char* text = nullptr;
    EXPECT_TRUE(DocumentToString(document, &text));
    return text != nullptr ? text : "";
}

// Writes the record through its writer into a fresh "Serialize" root, reads it back through
// its reader from the printed text, and returns the text.
template <class T, class Write, class Read>
std::string RoundTrip(const T& record, T* read, Write write, Read readFn) {
    TiXmlDocument document;
    EXPECT_TRUE(write(StartXmlDocument(&document, kSaveRoot), record));
    const std::string text = Printed(document);
    // The root returned by the parser points into this document, so the document has to live until
    // the reader is done.
    TiXmlDocument parsed;
    const TiXmlElement* root = ParseSaveText(text, &parsed);
    EXPECT_NE(root, nullptr) << text;
    EXPECT_TRUE(readFn(root, read)) << text;
    return text;
}

TEST(SharedSaveRecords, RoundTripWithTheirElementNamesAndSizes) {
    {
        TSerializeHgeVectorArray record;
        record.hge_vec_array = {hgeVector(1.5f, 2), hgeVector(-3, 4)};
        TSerializeHgeVectorArray read;
        const std::string text = RoundTrip(record, &read, WriteSerializeHgeVectorArray, ReadSerializeHgeVectorArray);
        // Pins the whole layout: the declaration, four spaces per level, the order of the
        // elements, 1.5 with its fraction but 2 without a point, and empty lists that are still
        // written, with size 0.
        EXPECT_EQ(text,
                  "<?xml version=\"1.0\" ?>\n<Serialize>\n    <hge_vec_array size=\"2\">\n        <hge_vector>\n"
                  "            <x>1.5</x>\n            <y>2</y>\n        </hge_vector>\n        <hge_vector>\n"
                  "            <x>-3</x>\n            <y>4</y>\n        </hge_vector>\n    </hge_vec_array>\n"
                  "    <float_val size=\"0\" />\n    <string_array size=\"0\" />\n</Serialize>\n");
        EXPECT_EQ(read.hge_vec_array, record.hge_vec_array);
    }
    {
        TSerializeIntArray record{{3, 0, -1}};
        TSerializeIntArray read;
        const std::string text = RoundTrip(record, &read, WriteSerializeIntArray, ReadSerializeIntArray);
        EXPECT_NE(text.find("<int_array size=\"3\">\n        <param>3</param>"), std::string::npos) << text;
        EXPECT_EQ(read.int_array, record.int_array);
    }
    {
        TSerializeOnlyHgeVectorArray record{{hgeVector(7, 8)}};
        TSerializeOnlyHgeVectorArray read;
        const std::string text =
            RoundTrip(record, &read, WriteSerializeOnlyHgeVectorArray, ReadSerializeOnlyHgeVectorArray);
        EXPECT_NE(text.find("<hge_vec_array size=\"1\">\n        <hge_vector>"), std::string::npos) << text;
        EXPECT_EQ(text.find("float_val"), std::string::npos) << text;
        EXPECT_EQ(read.hge_vec_array, record.hge_vec_array);
    }
    {
        TSerializeFloatArray record{{0.5f, -2.25f}};
        TSerializeFloatArray read;
        const std::string text = RoundTrip(record, &read, WriteSerializeFloatArray, ReadSerializeFloatArray);
        EXPECT_NE(text.find("<float_array size=\"2\">\n        <param>0.5</param>"), std::string::npos) << text;
        EXPECT_EQ(read.float_array, record.float_array);
    }
    {
        TSerializeImPrints record;
        record.state = 4;
        record.states.int_array = {2, 0};
        TSerializeImPrints read;
        const std::string text = RoundTrip(record, &read, WriteSerializeImPrints, ReadSerializeImPrints);
        EXPECT_NE(text.find("<state>4</state>"), std::string::npos) << text;
        EXPECT_EQ(read.state, 4);
        EXPECT_EQ(read.states.int_array, record.states.int_array);
    }
    {
        TMiniGameWordsSerialize record;
        record.fields = {{0, 1, 2}};
        record.findings = {"sea"};
        // Two levels carry the same element name: the outer indicies counts the entries (1 here)
        // and the one inside iv counts the cells of that entry (2, for 4 and 5).
        record.indicies = {{{4, 5}}};
        TMiniGameWordsSerialize read;
        const std::string text = RoundTrip(record, &read, WriteMiniGameWordsSerialize, ReadMiniGameWordsSerialize);
        for (const char* part : {"<fields size=\"1\">\n        <coords>\n            <x>0</x>\n            <y>1</y>\n"
                                 "            <i>2</i>",
                                 "<findings size=\"1\">\n        <action>sea</action>",
                                 "<indicies size=\"1\">\n        <iv>\n            <indicies size=\"2\">\n"
                                 "                <param>4</param>"}) {
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        }
        EXPECT_EQ(read.findings, record.findings);
        EXPECT_EQ(read.indicies[0].indicies, (std::vector<int>{4, 5}));
        EXPECT_EQ(read.fields[0].i, 2);
    }
}

TEST(SaveTextFrame, RefusesWhatIsNotASaveAndReadsWrongSizes) {
    const std::string list = "<int_array size=\"1\"><param>5</param></int_array>";
    // Every accepted text holds the single number 5, so one expected result serves the whole
    // table. In the text that is too long, kMaxSaveTextBytes spaces stand between a good list and
    // the closing tag: the XML is well formed and the length alone refuses it.
    const struct {
        const char* name;
        std::string text;
        bool reads;
    } cases[] = {
        {"no text", "", false},
        {"broken", "<Serialize>" + list, false},
        {"root in other case", "<serialize>" + list + "</serialize>", false},
        {"longer root", "<SerializeX>" + list + "</SerializeX>", false},
        {"the list missing", "<Serialize><other/></Serialize>", false},
        {"a number that is none", "<Serialize><int_array><param>five</param></int_array></Serialize>", false},
        {"a number left empty", "<Serialize><int_array><param/></int_array></Serialize>", false},
        {"nested too deeply", "<Serialize>" + std::string(5000, '<') + "</Serialize>", false},
        {"longer than any save", "<Serialize>" + list + std::string(kMaxSaveTextBytes, ' ') + "</Serialize>", false},
        {"size missing", "<Serialize><int_array><param>5</param></int_array></Serialize>", true},
        {"size wrong", "<Serialize><int_array size=\"9\"><param>5</param></int_array></Serialize>", true},
        {"size hostile", "<Serialize><int_array size=\"-99999999999\"><param>5</param></int_array></Serialize>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSerializeIntArray record;
        EXPECT_EQ(ReadSaveRecord(c.text, &record), c.reads);
        // The list length comes from the param elements and not from the size attribute: with size
        // absent, 9 or -99999999999 the result is still one number. The record is compared only
        // after an accepted read; the table says nothing about its content after a refused one.
        if (c.reads) {
            EXPECT_EQ(record.int_array, std::vector<int>{5});
        }
    }
}

// A text that is not whole UTF-8 characters is refused: the XML reader took a stray lead byte
// and the bytes after it as one character, so the found text read with a tag's "<" inside a
// word, and the text written from it no longer read. Whole characters read and write back.
TEST(SaveTextFrame, RefusesTextOfBrokenCharactersSoThatWhatReadsWritesBack) {
    std::ifstream file(KELMORA_FUZZ_FINDS "/mini-game-save-roundtrip.bin", std::ios::binary);
    const std::string found{std::istreambuf_iterator<char>(file), {}};
    // A file that cannot be opened reads as an empty string, and substr(1) below would throw on
    // it, so the test stops here first.
    ASSERT_EQ(found.size(), 281u);
    const auto text = [](const std::string& word) {
        return "<Serialize><serialize_string s=\"1\"><action>" + word +
               "</action></serialize_string></Serialize>";
    };
    // E7 opens a three-byte character, so the two bytes after it must be continuation bytes, and
    // neither a tag's bracket nor an ampersand is one. E2 82 lacks its third byte. The good case
    // has characters of two, three and four bytes beside an escaped ampersand; its literal is
    // split after A7 because the letter a would otherwise be read as a further hex digit.
    const struct {
        const char* name;
        std::string text;
        bool reads;
    } cases[] = {
        {"the fuzzer's find", found.substr(1), false},
        {"a lead byte before the tag", text("oak\xE7"), false},
        {"a lead byte before an ampersand", text("o\xE7&amp;k"), false},
        {"a lone continuation byte", text("o\x80k"), false},
        {"a character cut short", text("o\xE2\x82"), false},
        {"whole characters", text("\xC3\xA7" "a &amp; \xE2\x82\xAC \xF0\x9F\x8C\xB3"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSVecStringSerialize record;
        EXPECT_EQ(ReadSaveRecord(c.text, &record), c.reads);
        if (c.reads) {
            TSVecStringSerialize back;
            EXPECT_TRUE(ReadSaveRecord(WriteSaveRecord(record), &back));
            EXPECT_EQ(back.serialize_string, record.serialize_string);
        }
    }
}

TEST(SaveTable, NamesTheRecordOfEachTemplateGame) {
    EXPECT_EQ(SaveRecordOf(17), SaveRecord::kCellStates);
    EXPECT_EQ(SaveRecordOf(26), SaveRecord::kCellStates);
    EXPECT_EQ(SaveRecordOf(31), SaveRecord::kNoneFresh);
    for (int type : {-1, 0, 11, kGameTypeCount, 1000}) {
        EXPECT_EQ(SaveRecordOf(type), SaveRecord::kWords) << type;
    }
}

// Adds only the two overrides below to the base, so what the tests see of saving and loading is
// the base class's own code. It never counts as solved and its Restart leaves the cells alone.
class PlainTemplate : public CTemplateMiniGame {
public:
    bool IsSolved() override { return false; }
    void Restart() override {}
};

std::string Cell(float x, int states) {
    std::string names;
    for (int i = 0; i < states; ++i) {
        names += "<action>cell</action>";
    }
    return "<Sprite><States>" + names + "</States><position><x>" + std::to_string(x) +
           "</x><y>10</y></position></Sprite>";
}

}  // namespace

// Three cells of 2, 3 and 1 states, on a field of 2 by 2 squares.
class TemplateSaveTest : public WordGameTest {
protected:
    void SetUp() override {
        WordGameTest::SetUp();
        // A field of 64 by 64 with 4 segments gives the 2 by 2 squares, so field cells are
        // numbered 0 to 3. The three described sprites are a separate list, and their number has
        // nothing to do with the squares.
        Describe("TWordsDesc", "<Puzzle><field_data><width>64</width><height>64</height><segments>4</segments>"
                               "<position><x>100</x><y>100</y></position></field_data></Puzzle>"
                               "<Sprites_Desc_States>" + Cell(0, 2) + Cell(40, 3) + Cell(80, 1) +
                                   "</Sprites_Desc_States>");
        Own(*game_, {});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test indexes cells
        // that were never loaded.
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
    }
    void TearDown() override {
        // Members are destroyed only after TearDown has returned, so the game is released by hand
        // while the base fixture is still set up.
        game_.reset();
        WordGameTest::TearDown();
    }
    TSpriteStates& At(size_t j) { return game_->Cells()[j]; }

    std::unique_ptr<PlainTemplate> game_ = std::make_unique<PlainTemplate>();
};

TEST_F(TemplateSaveTest, PositionsRestoreThePlaceAndTheDrawPlace) {
    At(0).position = hgeVector(5, 6);
    At(2).position = hgeVector(-7, 8);
    const std::string text = game_->SerializeTemplateState();
    EXPECT_NE(text.find("<hge_vec_array size=\"3\">"), std::string::npos) << text;
    for (size_t j = 0; j < 3; ++j) {
        // Both places are cleared so that the checks after the read can only pass with values from
        // the text.
        At(j).position = At(j).work_position = hgeVector(0, 0);
    }
    ASSERT_TRUE(game_->DeserializeTemplateState(text));
    EXPECT_EQ(At(0).position, hgeVector(5, 6));
    EXPECT_EQ(At(0).work_position, hgeVector(5, 6));
    EXPECT_EQ(At(1).position, hgeVector(40, 10));
    EXPECT_EQ(At(2).work_position, hgeVector(-7, 8));

    // A shorter list leaves the other cells as they are; a longer one is cut to the cells.
    const char* shorter = R"(<Serialize><hge_vec_array size="1"><hge_vector><x>1</x><y>2</y></hge_vector>
        </hge_vec_array><float_val/><string_array/></Serialize>)";
    ASSERT_TRUE(game_->DeserializeTemplateState(shorter));
    EXPECT_EQ(At(0).position, hgeVector(1, 2));
    EXPECT_EQ(At(2).position, hgeVector(-7, 8));
    std::string longer = "<Serialize><hge_vec_array>";
    for (int j = 0; j < 5; ++j) {
        longer += "<hge_vector><x>" + std::to_string(j) + "</x><y>0</y></hge_vector>";
    }
    ASSERT_TRUE(game_->DeserializeTemplateState(longer + "</hge_vec_array><float_val/><string_array/></Serialize>"));
    EXPECT_EQ(At(2).position, hgeVector(2, 0));
}

// A refusal has to leave everything as it was: in all but the last text the first entry is good,
// yet cell 0 must stay at (0, 10) and state 0. That holds only if the reader checks the entire
// text before it writes to any cell.
TEST_F(TemplateSaveTest, HostileTextsChangeNoCell) {
    const auto positions = [](const std::string& x) {
        return "<Serialize><hge_vec_array><hge_vector><x>1</x><y>1</y></hge_vector><hge_vector><x>" + x +
               "</x><y>0</y></hge_vector></hge_vec_array><float_val/><string_array/></Serialize>";
    };
    const auto states = [](const std::string& second) {
        return "<Serialize><int_array><param>1</param><param>" + second + "</param></int_array></Serialize>";
    };
    // positionsRead picks the reader: true for DeserializeTemplateState, false for
    // DeserializeCellStates. 1e30 is a finite float and is still refused, so places are limited in
    // range beyond the test for nan and infinity. The text without float_val is refused although
    // its position is good.
    const struct {
        const char* name;
        std::string text;
        bool positionsRead;
    } cases[] = {
        {"position far off", positions("1e30"), true},
        {"position not a number", positions("nan"), true},
        {"position infinite", positions("inf"), true},
        {"no float_val", "<Serialize><hge_vec_array><hge_vector><x>1</x><y>1</y></hge_vector></hge_vec_array>"
                         "<string_array/></Serialize>", true},
        {"state not a number", states("x"), false},
        {"the word record", "<Serialize><fields/><findings/><indicies/></Serialize>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.positionsRead ? game_->DeserializeTemplateState(c.text) : game_->DeserializeCellStates(c.text));
        EXPECT_EQ(At(0).position, hgeVector(0, 10));
        EXPECT_EQ(At(0).current_state, 0);
        EXPECT_EQ(At(1).current_state, 0);
    }
}

// An index its cell has no name for is no reason to lose the other cells: the cell shows its
// first picture until the player turns it on.
TEST_F(TemplateSaveTest, AStateItsCellHasNoNameForIsRestoredWithTheOthers) {
    // Cell 1 has three names, so 3 is the first index past them; -1 lies before them and
    // 2147483647 is the largest 32-bit int.
    for (const int stray : {3, -1, 2147483647}) {
        SCOPED_TRACE(stray);
        const std::string text = "<Serialize><int_array><param>1</param><param>" + std::to_string(stray) +
                                 "</param></int_array></Serialize>";
        ASSERT_TRUE(game_->DeserializeCellStates(text));
        EXPECT_EQ(At(0).current_state, 1);
        // The index is stored as read and not clamped, so current_state may lie outside the cell's
        // names and has to be checked before it selects one.
        EXPECT_EQ(At(1).current_state, stray);
        EXPECT_EQ(At(2).current_state, 0) << "a shorter list leaves the last cell as it is";
    }
}

// Changing game_type on record_ reaches the game that was set up with it and switches what
// Serialize and Deserialize do: 17 selects cell states, 31 no record and 0 the word record.
TEST_F(TemplateSaveTest, StatesRoundTripAndTheTableChoosesTheRecord) {
    At(1).current_state = 2;
    record_.game_type = 17;
    const std::string text = game_->Serialize();
    EXPECT_NE(text.find("<int_array size=\"3\">"), std::string::npos) << text;
    At(1).current_state = 0;
    ASSERT_TRUE(game_->Deserialize(text));
    EXPECT_EQ(At(1).current_state, 2);

    record_.game_type = 31;
    EXPECT_EQ(game_->Serialize(), "");
    EXPECT_FALSE(game_->Deserialize(text));

    record_.game_type = 0;
    EXPECT_NE(game_->Serialize().find("<fields size="), std::string::npos);
}

// A found word that lists a cell off the field, or whose cells do not spell it, is left out
// and the other words come back. The letters run past the 2 by 2 field, so cells 4 and 5
// would spell "xs".
TEST_F(TemplateSaveTest, TheWordRecordLeavesOutWordsOffTheFieldOrNotSpelledByTheirCells) {
    game_->m_wordsDesc.words = "xseaxs";
    // The lists are matched by position: the cells under test belong to xs, the first finding, and
    // 3, 2, 1 belong to sea. The order within an entry does not count, since cells are kept as a
    // set: 1, 2, 3 in ascending order spell sea.
    const auto words = [](const std::vector<std::string>& stray) {
        std::string params;
        for (const std::string& cell : stray) {
            params += "<param>" + cell + "</param>";
        }
        return "<Serialize><fields/><findings><action>xs</action><action>sea</action></findings><indicies>"
               "<iv><indicies>" + params + "</indicies></iv><iv><indicies><param>3</param><param>2</param>"
               "<param>1</param></indicies></iv></indicies></Serialize>";
    };
    // 4 and 5 spell the word but lie past cell 3; -1 and 99999999 are off the field as well. A
    // lone 1 gives only s, and 0 listed twice gives no s at all.
    const std::vector<std::string> leftOut[] = {{"4", "5"}, {"-1", "1"}, {"1", "99999999"}, {"1"}, {"0", "0"}};
    for (const std::vector<std::string>& stray : leftOut) {
        SCOPED_TRACE(::testing::PrintToString(stray));
        game_->m_foundWords.clear();
        EXPECT_TRUE(game_->Deserialize(words(stray)));
        EXPECT_EQ(game_->m_foundWords, (std::map<std::string, std::set<int>>{{"sea", {1, 2, 3}}}));
    }
    ASSERT_TRUE(game_->Deserialize(words({"1", "0"})));
    EXPECT_EQ(game_->m_foundWords.at("xs"), (std::set<int>{0, 1}));
    // An unreadable number makes the text itself bad, unlike a readable one off the field, which
    // costs just its own word.
    EXPECT_FALSE(game_->Deserialize(words({"1", "x"}))) << "a cell that is no number refuses the text";
}
