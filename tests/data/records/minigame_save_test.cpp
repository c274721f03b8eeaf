/*
 * Checks that minigame save records come back unchanged after being written as XML text, and that
 * incomplete or misordered texts are refused. Most tests fill a record, turn it into text with
 * SaveText, look for a few telling fragments and load the text again under the root "Serialize".
 * Literal XML goes in where a case needs input that the writer does not produce, such as a missing
 * or misplaced member.
 */
#include "data/records/minigame_save.h"

#include <gtest/gtest.h>

#include <string>

#include "data/binding/document_loader.h"
#include "record_fill.h"

namespace {

// Works for single records and for bare vectors. A failed write is recorded without stopping the
// test, and the null check then yields an empty string, because building a std::string from a null
// pointer is undefined.
template <class T>
std::string SaveText(const T& value) {
    const char* text = nullptr;
    EXPECT_TRUE(WriteXmlText("Serialize", value, &text));
    return text == nullptr ? std::string() : std::string(text);
}

TEST(ImPrintsSave, TheTwoStateElementsAreToldApartByPlace) {
    TSerializeImPrints save;
    save.rotates.float_array = {0.5f};
    save.state = 3;
    save.positions.hge_vec_array = {hgeVector(1, 2)};
    save.states.int_array = {4, 5};
    const std::string text = SaveText(save);

    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    // The array member states is written under the same name as the scalar state, so only second
    // against fourth place separates them.
    EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"rotates", "state", "positions", "state"}));
    EXPECT_STREQ(XmlElementText(*root->FirstChildElement("state")), "3");

    TSerializeImPrints read;
    ASSERT_TRUE(LoadXmlText(text.c_str(), "Serialize", &read));
    EXPECT_EQ(read.state, 3);
    EXPECT_EQ(read.states.int_array, (std::vector<int>{4, 5}));
    EXPECT_EQ(read.positions.hge_vec_array[0], hgeVector(1, 2));

    // All four elements are here under the right names, but the array stands second and the scalar
    // last, so the read has to fail.
    TSerializeImPrints swapped;
    EXPECT_FALSE(ReadText(R"(<Serialize><rotates><float_array size="0"/></rotates>
        <state><int_array size="0"/></state><positions><hge_vec_array size="0"/><float_val size="0"/>
        <string_array size="0"/></positions><state>3</state></Serialize>)",
                          &swapped));
}

// Two games keep a bare list: the root itself carries "size" and the items.
TEST(BareListSaves, RoundTripUnderTheRoot) {
    const std::vector<TMiniGameFieldSerialize> cells = {{0, 0, 5}, {2, 1, -1}};
    const std::string text = SaveText(cells);
    EXPECT_NE(text.find("<Serialize size=\"2\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<coords>"), std::string::npos) << text;
    std::vector<TMiniGameFieldSerialize> readCells;
    ASSERT_TRUE(LoadXmlText(text.c_str(), "Serialize", &readCells));
    EXPECT_TRUE(XmlEqual(readCells, cells));

    const std::vector<TMemoryCellSave> board = {{"apple", 3}, {"pear", 7}};
    const std::string boardText = SaveText(board);
    EXPECT_NE(boardText.find("<block>"), std::string::npos) << boardText;
    std::vector<TMemoryCellSave> readBoard;
    ASSERT_TRUE(LoadXmlText(boardText.c_str(), "Serialize", &readBoard));
    EXPECT_TRUE(XmlEqual(readBoard, board));

    // The target starts with the two board items, so an empty result proves that reading replaces
    // the old content and does not append to it.
    const std::string emptyText = SaveText(std::vector<TMemoryCellSave>{});
    std::vector<TMemoryCellSave> readEmpty = board;
    ASSERT_TRUE(LoadXmlText(emptyText.c_str(), "Serialize", &readEmpty));
    EXPECT_TRUE(readEmpty.empty());
}

TEST(HgeVectorArraySave, EmptyListsArePresentAndNeeded) {
    TSerializeHgeVectorArray save;
    save.hge_vec_array = {hgeVector(3, 4)};
    const std::string text = SaveText(save);
    EXPECT_NE(text.find("<float_val size=\"0\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<string_array size=\"0\" />"), std::string::npos) << text;

    for (const char* element : {"<float_val size=\"0\" />", "<string_array size=\"0\" />"}) {
        SCOPED_TRACE(element);
        std::string cut = text;
        // Each pass cuts from a fresh copy, so exactly one list is missing. The searched text must
        // match the printer's spacing, since erase throws when find returns npos.
        cut.erase(cut.find(element), std::string(element).size());
        TSerializeHgeVectorArray read;
        EXPECT_FALSE(ReadXml(nullptr, &read));
        TiXmlDocument document;
        document.Parse(cut.c_str());
        EXPECT_FALSE(ReadXml(document.RootElement(), &read));
    }
}

TEST(HgeVectorArraySave, WrittenIntoAnElementReadsBack) {
    TSerializeHgeVectorArray save;
    save.hge_vec_array = {hgeVector(1.5f, -2), hgeVector(0, 768)};
    save.float_val = {0.25f};
    save.string_array = {"cell_a", ""};
    TiXmlDocument document;
    ASSERT_TRUE(WriteSerializeHgeVectorArray(StartXmlDocument(&document, "Serialize"), save));
    const char* text = nullptr;
    ASSERT_TRUE(DocumentToString(document, &text));
    TSerializeHgeVectorArray read;
    ASSERT_TRUE(LoadXmlText(text, "Serialize", &read));
    EXPECT_TRUE(XmlEqual(read, save)) << text;
    EXPECT_FALSE(WriteSerializeHgeVectorArray(nullptr, save));
}

TEST(BeerGameSave, CarriesItsEmptySecondList) {
    // array2 stays unset on purpose: its element must still be written, and its neighbours must
    // still load.
    TSerializeBeerGame save;
    save.array1.int_array = {1, 2};
    save.array3.int_array = {0, 1};
    save.array4.int_array = {1, 0};
    const std::string text = SaveText(save);
    EXPECT_NE(text.find("<array2>"), std::string::npos) << text;
    TSerializeBeerGame read;
    ASSERT_TRUE(LoadXmlText(text.c_str(), "Serialize", &read));
    EXPECT_TRUE(read.array2.int_array.empty());
    EXPECT_EQ(read.array4.int_array, (std::vector<int>{1, 0}));
}

TEST(SaveTexts, StartWithThePlainDeclaration) {
    const std::string text = SaveText(TSerializeIntArray{{7}});
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>", 0), 0u) << text;
}

TEST(SaveTexts, BadTextsRestoreNothing) {
    const struct {
        const char* name;
        const char* text;
        bool loads;
    } cases[] = {
        {"no text", nullptr, false},
        {"empty text", "", false},
        {"broken", "<Serialize><int_array size=\"1\"><param>1</param>", false},
        {"other root", "<serialize><int_array size=\"0\"/></serialize>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSerializeIntArray save{{9}};
        EXPECT_EQ(LoadXmlText(c.text, "Serialize", &save), c.loads);
        EXPECT_EQ(save.int_array, std::vector<int>{9});
    }
}

// A save that lost a member is reported by the record read, which the games test.
TEST(SaveTexts, MissingMemberFailsTheRead) {
    TMatch3Serialize save;
    EXPECT_FALSE(ReadText(R"(<Serialize><iteration_matrix size="0"/><bonus_iteration_matrix size="0"/>
        <objects_matrix size="0"/><counters_finding size="0"/><counters_finding_int size="0"/>
        <current_clicks>4</current_clicks><open_hints size="0"/></Serialize>)",
                          &save));
    // Unlike the bad texts above, this failed read leaves its mark: current_clicks is already 4
    // although accepted_counters was absent. A false result therefore does not mean an untouched
    // record.
    EXPECT_EQ(save.current_clicks, 4);
    EXPECT_EQ(save.accepted_counters, 0);
}

}  // namespace
