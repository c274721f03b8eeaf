#include "scenes/location_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/memory_file_system.h"

namespace {

class LocationListTest : public ::testing::Test {
protected:
    bool LoadLevels(const std::string& text) {
        files.files["Data/Scripts/Game/Maps.xml"] = text;
        return list.Load("Data/Scripts/Game/Maps.xml");
    }
    MemoryFileSystem files;
    CLocationList list;
};

std::string SampleMaps() {
    std::ifstream in(std::string(KELMORA_DEMO_DIR) + "/Data/Scripts/Game/Maps.xml", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(LocationListTest, TheSampleLevelsInOrder) {
    LoadLevels(SampleMaps());
    ASSERT_EQ(list.levels.size(), 2u);
    EXPECT_EQ(list.GetFirstLevel()->name, "Harbour");
    EXPECT_FALSE(list.FindLevel("Old_Mill")->mini_game);
    const struct {
        const char* name;
        const char* next;
        const char* previous;
    } cases[] = {
        {"Harbour", "Old_Mill", ""}, {"Old_Mill", "", "Harbour"}, {"", "Harbour", ""},
        {"harbour", "", ""},         {"Harbour ", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.GetNextLevelName(c.name), c.next);
        EXPECT_EQ(list.GetPreviousLevelName(c.name), c.previous);
    }
}

TEST_F(LocationListTest, OneLevel) {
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
