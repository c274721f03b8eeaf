/*
 * Runs CLocationList over level lists held as XML text in memory and checks which levels it keeps,
 * in what order, and what it answers for the first, next and previous level. A test hands its text
 * to LoadLevels, which stores it and loads it under the same path, and then asks the list by name.
 * The sample's file is also read a second way, by a regular expression, so that the two readings
 * can be compared.
 */
#include "scenes/location_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/memory_file_system.h"

namespace {

class LocationListTest : public ::testing::Test {
protected:
    // Storing overwrites the text before, so one test can load several texts in turn into the same
    // list.
    bool LoadLevels(const std::string& text) {
        files.files["Data/Scripts/Game/Maps.xml"] = text;
        return list.Load("Data/Scripts/Game/Maps.xml");
    }
    MemoryFileSystem files;
    CLocationList list;
};

// A sample file that cannot be opened gives an empty string, which then fails the check for at
// least two names.
std::string SampleMaps() {
    std::ifstream in(std::string(KELMORA_DEMO_DIR) + "/Data/Scripts/Game/Maps.xml", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The sample's levels in the order of its Maps.xml, read here as plain text, so a location
// added to the sample needs no change of this test.
std::vector<std::string> SampleLevelNames() {
    const std::string text = SampleMaps();
    const std::regex name("<name>([^<]*)</name>");
    std::vector<std::string> names;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), name); match != std::sregex_iterator(); ++match) {
        names.push_back((*match)[1]);
    }
    return names;
}

TEST_F(LocationListTest, TheSampleLevelsInOrder) {
    LoadLevels(SampleMaps());
    const std::vector<std::string> names = SampleLevelNames();
    ASSERT_GE(names.size(), 2u) << "the sample has the harbour and the old mill at least";
    ASSERT_EQ(list.levels.size(), names.size());
    EXPECT_EQ(list.GetFirstLevel()->name, "Harbour");
    EXPECT_FALSE(list.FindLevel("Old_Mill")->mini_game);
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(list.levels[i].name, names[i]);
        EXPECT_EQ(list.GetNextLevelName(names[i]), i + 1 < names.size() ? names[i + 1] : "");
        EXPECT_EQ(list.GetPreviousLevelName(names[i]), i > 0 ? names[i - 1] : "");
    }
    // Names are matched exactly, so another case or a trailing space finds nothing, while the
    // empty name stands before the first level and has it as its next.
    const struct {
        const char* name;
        const char* next;
    } unlisted[] = {{"", "Harbour"}, {"harbour", ""}, {"Harbour ", ""}};
    for (const auto& c : unlisted) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.GetNextLevelName(c.name), c.next);
        EXPECT_EQ(list.GetPreviousLevelName(c.name), "");
    }
}

TEST_F(LocationListTest, OneLevel) {
    // A mini_game of 2 still counts as set. The second level has no name element and the third an
    // empty one.
    LoadLevels("<Levels><Level><name>Only</name><mini_game>2</mini_game></Level><Level><mini_game>1</mini_game>"
               "</Level><Level><name/></Level></Levels>");
    ASSERT_EQ(list.levels.size(), 1u) << "levels without a name are left out";
    EXPECT_TRUE(list.levels[0].mini_game);
    EXPECT_EQ(list.GetNextLevelName(""), "Only");
    EXPECT_EQ(list.GetNextLevelName("Only"), "");
    EXPECT_EQ(list.GetPreviousLevelName("Only"), "");
}

TEST_F(LocationListTest, AMissingOrBrokenFileLeavesTheListEmpty) {
    for (const char* text : {"<Maps><Level><name>A</name></Level></Maps>", "<Levels><Level>", ""}) {
        SCOPED_TRACE(text);
        LoadLevels(text);
        EXPECT_EQ(list.GetFirstLevel(), nullptr);
        EXPECT_EQ(list.FindLevel("A"), nullptr);
        EXPECT_EQ(list.GetNextLevelName(""), "");
        EXPECT_EQ(list.GetPreviousLevelName("A"), "");
    }
}

}  // namespace
