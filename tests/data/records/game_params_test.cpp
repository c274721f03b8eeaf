/*
 * Covers the game parameter record at two levels. The first tests parse text and call ReadXml and
 * WriteXml directly, to fix the defaults, what is written, and how the order of elements decides
 * what is read. The GameParamsFile tests call LoadGameParams, which fills the global g_gameParams
 * from a file on disk or from the in-memory pack. Because that global and the current folder
 * outlive a test, the fixture sets both up and puts them back.
 */
#include "data/records/game_params.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/memory_file_system.h"
#include "data/records/globals.h"
#include "record_fill.h"

namespace {

// Reads whatever root the text has, without checking its name; only LoadGameParams looks at that.
// The text needs a root element, as the result of RootElement is passed straight on.
bool ReadText(const char* text, TGameParams* params) {
    TiXmlDocument document;
    document.Parse(text);
    return ReadXml(document.RootElement(), params);
}

// The non-zero defaults are spelled out because the final comparison with a fresh record would
// still pass if a default itself were changed.
void ExpectDefaults(const TGameParams& params) {
    EXPECT_TRUE(params.global_map);
    EXPECT_EQ(params.finding_with_lantern_alpha, 255);
    EXPECT_EQ(params.black_alpha, 128.0f);
    EXPECT_EQ(params.coeff_speed_dialog_open, 250.0f);
    EXPECT_EQ(params.mini_window_coeff_open, 200.0f);
    EXPECT_EQ(params.dialog_timeByText_coeff, 0.1f);
    EXPECT_EQ(params.norm_level_skip_coeff, 1.0f);
    EXPECT_EQ(params.norm_level_hint_coeff, 1.0f);
    EXPECT_TRUE(XmlEqual(params, TGameParams{}));
}

TEST(GameParams, EmptyElementKeepsTheDefaults) {
    TGameParams params;
    EXPECT_TRUE(ReadText("<Game_Params/>", &params));
    ExpectDefaults(params);
}

TEST(GameParams, DefaultRecordWritesOnlyItsNonZeroMembers) {
    TiXmlElement element("Game_Params");
    WriteXml(&element, TGameParams{});
    // The names stand in the order they are written. Members whose default is zero or empty are
    // left out, but a non-zero default is written even though the record has not been changed.
    const std::vector<std::string> expected = {"global_map",
                                               "black_alpha",
                                               "coeff_speed_dialog_open",
                                               "finding_with_lantern_alpha",
                                               "mini_window_coeff_open",
                                               "dialog_timeByText_coeff",
                                               "norm_level_skip_coeff",
                                               "norm_level_hint_coeff"};
    EXPECT_EQ(ChildNames(element), expected);
}

TEST(GameParams, ZeroOverANonZeroDefaultIsWrittenAndReadBack) {
    TGameParams params;
    // If zeros were skipped here as they are for other members, reading would bring the defaults
    // back: an alpha of 0 would return as 255.
    params.global_map = false;
    params.finding_with_lantern_alpha = 0;
    params.black_alpha = 0.0f;
    TiXmlElement element("Game_Params");
    WriteXml(&element, params);
    TGameParams back;
    EXPECT_TRUE(ReadXml(&element, &back));
    EXPECT_FALSE(back.global_map);
    EXPECT_EQ(back.finding_with_lantern_alpha, 0);
    EXPECT_EQ(back.black_alpha, 0.0f);
}

TEST(GameParams, ReadsNestedRecordsAndLists) {
    TGameParams params;
    // The elements follow the binding order, which the reader depends on. Lists come both with a
    // size attribute, as Bubbles does, and without one, as Cursors_Particles_delta and
    // pages_notebook_first do.
    EXPECT_TRUE(ReadText(R"(<Game_Params>
        <default_player_name>Player One</default_player_name>
        <Bubbles size="2"><action>b1</action><action>b2</action></Bubbles>
        <default_settings><music_volume>70</music_volume><sound_volume>40</sound_volume>
            <full_screen>1</full_screen><custom_cursor>0</custom_cursor></default_settings>
        <ThunderStorm size="1"><desc><name>flash</name><pos><x>10</x><y>20.5</y></pos></desc></ThunderStorm>
        <Cursors_Particles_delta><hge_vector><x>-1</x><y>2</y></hge_vector></Cursors_Particles_delta>
        <pages_notebook_first><param>3</param><param>1</param></pages_notebook_first>
        <edge_field_mask><use>1</use><left_spt>edge_l</left_spt><camera_coeff>0.5</camera_coeff></edge_field_mask>
        <lost_focus_menu_dlg>1</lost_focus_menu_dlg>
    </Game_Params>)",
                         &params));
    EXPECT_EQ(params.default_player_name, "Player One");
    EXPECT_EQ(params.Bubbles, (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(params.default_settings.music_volume, 70);
    EXPECT_EQ(params.default_settings.sound_volume, 40);
    EXPECT_TRUE(params.default_settings.full_screen);
    ASSERT_EQ(params.ThunderStorm.size(), 1u);
    EXPECT_EQ(params.ThunderStorm[0].name, "flash");
    EXPECT_EQ(params.ThunderStorm[0].pos, hgeVector(10.0f, 20.5f));
    ASSERT_EQ(params.Cursors_Particles_delta.size(), 1u);
    EXPECT_EQ(params.Cursors_Particles_delta[0], hgeVector(-1.0f, 2.0f));
    // Items keep the order of the document and are not sorted.
    EXPECT_EQ(params.pages_notebook_first, (std::vector<int>{3, 1}));
    EXPECT_TRUE(params.edge_field_mask.use);
    EXPECT_EQ(params.edge_field_mask.left_spt, "edge_l");
    EXPECT_EQ(params.edge_field_mask.camera_coeff, 0.5f);
    EXPECT_TRUE(params.lost_focus_menu_dlg);
}

// The reader goes through members and elements side by side and never turns back, so one element
// out of place costs everything behind it. The cases put lost_focus_menu_dlg last to show whether
// reading got that far.
TEST(GameParams, OnlyElementsInBindingOrderAreRead) {
    const struct {
        const char* xml;
        bool random_list;
        bool global_map;
        bool lost_focus_menu_dlg;
    } cases[] = {
        {"<Game_Params><random_list>1</random_list><global_map>0</global_map>"
         "<lost_focus_menu_dlg>1</lost_focus_menu_dlg></Game_Params>",
         true, false, true},
        // global_map jumps ahead: random_list is then only offered to later members
        {"<Game_Params><global_map>0</global_map><random_list>1</random_list>"
         "<lost_focus_menu_dlg>1</lost_focus_menu_dlg></Game_Params>",
         false, false, false},
        // a default_settings without its required volumes stops every member after it
        {"<Game_Params><random_list>1</random_list><global_map>0</global_map><default_settings>"
         "<full_screen>1</full_screen></default_settings><lost_focus_menu_dlg>1</lost_focus_menu_dlg></"
         "Game_Params>",
         true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        TGameParams params;
        // The read reports success in each case, even when elements were dropped, so a caller
        // cannot tell from the result that settings were lost.
        EXPECT_TRUE(ReadText(c.xml, &params));
        EXPECT_EQ(params.random_list, c.random_list);
        EXPECT_EQ(params.global_map, c.global_map);
        EXPECT_EQ(params.lost_focus_menu_dlg, c.lost_focus_menu_dlg);
    }
}

TEST(GameParams, DefaultSettingsNeedTheirFourFirstMembers) {
    TDefSettings settings;
    TiXmlDocument document;
    document.Parse(
        "<default_settings><music_volume>1</music_volume><sound_volume>2</sound_volume>"
        "<full_screen>1</full_screen></default_settings>");
    // Only custom_cursor is missing. The read fails, but the three values before it have already
    // been stored.
    EXPECT_FALSE(ReadXml(document.RootElement(), &settings));
    EXPECT_EQ(settings.music_volume, 1);
    EXPECT_TRUE(settings.full_screen);
}

// Runs in a game folder of its own, as the program does.
class GameParamsFile : public testing::Test {
protected:
    // The old folder is remembered before the switch so TearDown can return to it. The test name
    // in the path keeps tests from sharing files, and the switch makes the relative path
    // Data/Game_Param.xml land in this folder.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        folder_ =
            std::filesystem::temp_directory_path() /
            ("kelmora_params_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder_ / "Data");
        std::filesystem::current_path(folder_);
        g_gameParams = TGameParams{};
    }
    void TearDown() override {
        g_gameParams = TGameParams{};
        // Leave the folder before deleting it, since Windows refuses to remove a current
        // directory.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load. The path is relative and relies on SetUp having changed the folder.
    static void WriteDisk(const char* text) { std::ofstream("Data/Game_Param.xml") << text; }

    // Plays the pack: a test adds a file by storing its text in files under the same path it would
    // have on disk.
    MemoryFileSystem vfs_;
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

// The third case has a truncated disk file: the pack is used instead and the 3 from the broken
// text must not show. The fourth is well formed but has the wrong root and no pack to fall back
// on, so the load fails.
TEST_F(GameParamsFile, LoadsFromTheDiskOrThePack) {
    const struct {
        const char* disk;
        const char* pack;
        bool loaded;
        int max_list_profiles;
    } cases[] = {
        {"<Game_Params><max_list_profiles>3</max_list_profiles></Game_Params>", nullptr, true, 3},
        {nullptr, "<Game_Params><max_list_profiles>4</max_list_profiles></Game_Params>", true, 4},
        {"<Game_Params><max_list_profiles>3",
         "<Game_Params><max_list_profiles>4</max_list_profiles></Game_Params>", true, 4},
        {"<GameParams><max_list_profiles>3</max_list_profiles></GameParams>", nullptr, false, 0},
        {nullptr, nullptr, false, 0},
    };
    for (const auto& c : cases) {
        // A null entry means the file does not exist there; it is replaced by a dash because a
        // std::string cannot be built from null.
        SCOPED_TRACE(std::string(c.disk ? c.disk : "-") + " | " + (c.pack ? c.pack : "-"));
        // Disk, pack and global are all cleared each round. Otherwise the 3 loaded in the first
        // case could linger and hide a failure in a later one.
        std::filesystem::remove("Data/Game_Param.xml");
        if (c.disk) {
            WriteDisk(c.disk);
        }
        vfs_.files.clear();
        if (c.pack) {
            vfs_.files["Data/Game_Param.xml"] = c.pack;
        }
        g_gameParams = TGameParams{};
        EXPECT_EQ(LoadGameParams("Data/Game_Param.xml"), c.loaded);
        EXPECT_EQ(g_gameParams.max_list_profiles, c.max_list_profiles);
        // No case mentions global_map, so it must keep its default of true whether or not the load
        // succeeds.
        EXPECT_TRUE(g_gameParams.global_map);
    }
}

TEST_F(GameParamsFile, WrongRootKeepsEveryDefault) {
    // The root differs from Game_Params only in the case of one letter, and the comparison is
    // strict. The 0 inside would turn global_map off if the content were read anyway.
    WriteDisk("<Game_params><global_map>0</global_map></Game_params>");
    EXPECT_FALSE(LoadGameParams("Data/Game_Param.xml"));
    ExpectDefaults(g_gameParams);
}

}  // namespace
