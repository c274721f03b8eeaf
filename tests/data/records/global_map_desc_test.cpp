/*
 * Checks how global map records are read from XML and written back: single rooms with their
 * entries and transitions, the room list of a player block, and the advanced map and level sprite
 * lists. The fixture cases put their text in one temporary file and load it by path, while the
 * others parse a string through ReadText. Expected values are of two kinds: those given in the
 * text, and initial values such as -1 that must survive when a member is absent.
 */
#include "data/records/global_map_desc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "record_fill.h"

namespace {

// Compared element by element with the names a filled sub writes, so adding, renaming or moving a
// member of TGlobalMapSub needs the same change here.
const std::vector<std::string> kMapSubNames = {
    "name",         "sub_location",   "start_game",  "default_name_desc", "n",    "state_general",
    "state_over",   "state_inactive", "position",    "text_position",     "rect", "disable_caption",
    "disable_text", "finish_caption", "finish_text", "transition"};

// The two entries complement each other: Mill has a rect but no transition, Bridge has a
// transition but no rect, so each shows the initial values of what the other one sets.
constexpr const char* kRoom = R"(<Room><room_id>2</room_id>
    <transitions size="1"><tranisition><particle>fx_door</particle><click_radius>30</click_radius>
        <dst_room>3</dst_room></tranisition></transitions>
    <back_sprite>spt_room2</back_sprite>
    <location size="2">
        <sub><name>Mill</name><sub_location>1</sub_location><state_over><sprite>spt_over</sprite></state_over>
            <rect><left>1</left><top>2</top><right>3</right><bottom>4</bottom></rect></sub>
        <sub><name>Bridge</name><transition><dst_room>0</dst_room></transition></sub>
    </location></Room>)";

class GlobalMapFiles : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path_); }

    const char* WriteFile(const char* text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it. Each call replaces the earlier text.
        std::ofstream(path_) << text;
        return path_.c_str();
    }

    // The process id keeps test processes that run at the same time from overwriting each other's
    // file.
    const std::string path_ =
        (std::filesystem::temp_directory_path() / ("map_" + std::to_string(::getpid()) + ".xml")).string();
};

TEST_F(GlobalMapFiles, RoomReadsItsEntriesAndTransitions) {
    TGlobalMapDesc room;
    ASSERT_TRUE(room.LoadGlobalMapLocations(WriteFile(kRoom)));
    EXPECT_EQ(room.room_id, 2);
    ASSERT_EQ(room.transitions.size(), 1u);
    EXPECT_EQ(room.transitions[0].dst_room, 3);
    EXPECT_EQ(room.transitions[0].click_radius, 30.0f);
    EXPECT_EQ(room.back_sprite, "spt_room2");
    ASSERT_EQ(room.location.size(), 2u);
    const TGlobalMapSub& mill = room.location[0];
    EXPECT_EQ(mill.sub_location, 1);
    EXPECT_EQ(mill.start_game, -1);
    EXPECT_EQ(mill.n, -1);
    EXPECT_EQ(mill.state_over.sprite, "spt_over");
    EXPECT_EQ(mill.rect.bottom, 4);
    // No transition element means room -1, which stays distinct from Bridge's written room 0.
    EXPECT_EQ(mill.transition.dst_room, -1);
    const TGlobalMapSub& bridge = room.location[1];
    EXPECT_EQ(bridge.rect.right, 0);
    EXPECT_EQ(bridge.transition.dst_room, 0);
}

TEST_F(GlobalMapFiles, AbsentNumbersReadAsMinusOne) {
    TGlobalMapDesc room;
    ASSERT_TRUE(
        room.LoadGlobalMapLocations(WriteFile("<Room><location size=\"1\"><sub/></location></Room>")));
    EXPECT_EQ(room.room_id, -1);
    ASSERT_EQ(room.location.size(), 1u);
    EXPECT_EQ(room.location[0].n, -1);
    EXPECT_EQ(room.location[0].sub_location, -1);
    EXPECT_EQ(room.location[0].start_game, -1);
}

TEST_F(GlobalMapFiles, WrongRootOrNoFileLeavesTheRecord) {
    TGlobalMapDesc room;
    // 9 is neither the initial -1 nor the 1 in the text, so finding it at the end proves that none
    // of the three failed loads touched the record.
    room.room_id = 9;
    // The root name is case-sensitive: room is not accepted for Room.
    EXPECT_FALSE(room.LoadGlobalMapLocations(WriteFile("<room><room_id>1</room_id></room>")));
    EXPECT_FALSE(room.LoadGlobalMapLocations("no/such/rooms.xml"));
    EXPECT_FALSE(room.LoadGlobalMapLocations(nullptr));
    EXPECT_EQ(room.room_id, 9);

    TGlobalRoomDesc rooms;
    EXPECT_FALSE(rooms.LoadGlobalRooms(WriteFile(kRoom)));
    EXPECT_TRUE(rooms.Rooms.empty());
}

TEST_F(GlobalMapFiles, RoomsOfAPlayerBlock) {
    TGlobalRoomDesc rooms;
    ASSERT_TRUE(rooms.LoadGlobalRooms(WriteFile(R"(<map><Rooms size="2"><room><room_id>0</room_id></room>
        <room><room_id>1</room_id><map_desc>ROOM1</map_desc></room></Rooms></map>)")));
    ASSERT_EQ(rooms.Rooms.size(), 2u);
    EXPECT_EQ(rooms.Rooms[1].map_desc, "ROOM1");
}

// A transition written with dst_room 0 keeps it: 0 differs from the initial -1.
TEST(TransitionGlobalMap, WrittenRoomZeroReadsBack) {
    TTransitionGlobalMap transition;
    transition.dst_room = 0;
    TTransitionGlobalMap read;
    // If the writer dropped zeros, the reader would find no dst_room and leave -1 here.
    ASSERT_TRUE(ReadText(PrintedText("tranisition", transition).c_str(), &read));
    EXPECT_EQ(read.dst_room, 0);
}

// BackGrounds is read, then the absent Arrow_Pos stops the reading. Level_Text therefore stays
// empty although the text has one entry for it.
TEST(GlobalMapAdvanced, MissingListFailsAndLaterListsStayEmpty) {
    TGlobalMapAdvanced map;
    EXPECT_FALSE(ReadText(R"(<Global_Map_Desc><BackGrounds size="1"><element><min_level>0</min_level>
        <max_level>5</max_level><back_spt>spt_back</back_spt></element></BackGrounds>
        <Level_Text size="1"><element><min_level>0</min_level><max_level>1</max_level></element></Level_Text>
        <Movies size="0"/></Global_Map_Desc>)",
                          &map));
    ASSERT_EQ(map.BackGrounds.size(), 1u);
    EXPECT_EQ(map.BackGrounds[0].max_level, 5);
    EXPECT_EQ(map.BackGrounds[0].pos, hgeVector(-1000, -1000));
    EXPECT_TRUE(map.Arrow_Pos.empty());
    EXPECT_TRUE(map.Level_Text.empty());
    EXPECT_TRUE(map.Movies.empty());
}

TEST(MapLevelSprites, ReadsTheSprites) {
    TMapLevelSprites sprites;
    ASSERT_TRUE(ReadText(R"(<map_level_sprites><map_level_sprites_array size="1"><level_sprite>
        <spt_name>spt_level1</spt_name><coord><x>7</x><y>8</y></coord></level_sprite>
        </map_level_sprites_array></map_level_sprites>)",
                         &sprites));
    ASSERT_EQ(sprites.map_level_sprites_array.size(), 1u);
    EXPECT_EQ(sprites.map_level_sprites_array[0].coord, hgeVector(7, 8));
    // The sprite pointer is no part of the text, so it is still null after reading.
    EXPECT_EQ(sprites.map_level_sprites_array[0].sprite, nullptr);

    TMapLevelSprites noCoord;
    EXPECT_FALSE(ReadText(R"(<map_level_sprites><map_level_sprites_array size="1"><level_sprite>
        <spt_name>s</spt_name></level_sprite></map_level_sprites_array></map_level_sprites>)",
                          &noCoord));
}

TEST(GlobalMapRecords, EveryMemberIsWrittenInItsOrder) {
    TGlobalMapSub sub;
    FillRecord(&sub);
    EXPECT_EQ(WrittenNames(sub), kMapSubNames);
}

}  // namespace
