/*
 * Exercises the records that describe a location, from player blocks down to games and subgames,
 * and the smaller documents for prompts, tasks, circles, history and button dumps. Most cases
 * parse a short XML text and then look at both the result and what remains in the record, because
 * the reach of a failure depends on where it happens: an incomplete game empties the Games list,
 * while an incomplete sub-location fails the whole location. LocationText builds the text shared
 * by the larger cases and can drop one required game member. The other cases cover the lookup of a
 * player block and the names and order in which members are written.
 */
#include "data/records/location_desc.h"

#include <gtest/gtest.h>

#include <string>

#include "data/binding/document_loader.h"
#include "record_fill.h"

namespace {

// These are the element names as written, odd spellings such as comlex_hidden and chield_game
// included, and they are compared in order. The game in LocationText gives its members in this
// same relative order, so a member moved here has to move there too.
const std::vector<std::string> kGameNames = {"n",
                                             "comlex_hidden",
                                             "starting_default_game_n",
                                             "return_to_game_n",
                                             "chield_game",
                                             "pre_cashe_res",
                                             "time_wait_end",
                                             "next_game",
                                             "Location",
                                             "in_lab",
                                             "no_active_continue",
                                             "disable_lab",
                                             "alone_game",
                                             "unique_name",
                                             "sub_game",
                                             "sub_game_translate",
                                             "level_time",
                                             "path",
                                             "path_inside",
                                             "path_top",
                                             "mini_game_wait_time",
                                             "hint_dialog",
                                             "back_width",
                                             "back_height",
                                             "mask_exit",
                                             "mask_exit_pos",
                                             "Backgrounds",
                                             "MusicArrayMandatory",
                                             "null_music_reaction",
                                             "SoundsBack",
                                             "game_cursor",
                                             "dialog_before",
                                             "dialog_after",
                                             "comics",
                                             "game_type",
                                             "game_time",
                                             "set_reset_pos",
                                             "reset_pos",
                                             "game_params",
                                             "game_behavior",
                                             "palette_on",
                                             "inventory_start",
                                             "game_capiton",
                                             "game_desc",
                                             "game_desc_local",
                                             "game_desc_local_inside",
                                             "game_desc_local_top",
                                             "set_second_font",
                                             "set_text_delta",
                                             "game_name_desc_global",
                                             "uni_struct",
                                             "subgames",
                                             "find_open_objects",
                                             "emotions_control",
                                             "hint_path_name",
                                             "hint_path_res",
                                             "wind_name",
                                             "inventory_finish",
                                             "kill_inventory",
                                             "pre_activated_objects",
                                             "pre_iterated_objects",
                                             "pre_accepted_objects",
                                             "activated_objects",
                                             "iterated_objects",
                                             "accepted_objects",
                                             "game_desc_cheat"};
// The nested block needs its own list because WrittenNames gives the direct members of a record:
// kGameNames holds subgames but none of the names inside it.
const std::vector<std::string> kSubGameBlockNames = {"unique_name",
                                                     "back_spt",
                                                     "back_over_spt",
                                                     "back_over_mg_special_spt",
                                                     "blur_back_spt",
                                                     "button_spt_active",
                                                     "button_spt_over",
                                                     "button_spt_press",
                                                     "button_spt_disable",
                                                     "button_skip_spt_active",
                                                     "button_skip_spt_over",
                                                     "button_skip_spt_press",
                                                     "button_skip_spt_disable",
                                                     "window_pos",
                                                     "canvas_pos",
                                                     "canvas_first_frame",
                                                     "canvas_first_game",
                                                     "canvas_last_frame",
                                                     "button_delta",
                                                     "button_skip_delta",
                                                     "category_mutex"};

// Each string is one complete element, and its index is the number that LocationText takes as
// leftOut. A member that becomes required in TGame has to be added here, or the game in the
// default text would be incomplete and its Games list would read as empty.
const std::vector<std::string> kGameRequired = {"<n>2</n>",
                                                "<starting_default_game_n>0</starting_default_game_n>",
                                                "<return_to_game_n>1</return_to_game_n>",
                                                "<path>Data/Maps/Mill/game2.xml</path>",
                                                "<back_width>1200</back_width>",
                                                "<back_height>900</back_height>"};

// A location text whose only game has the required members except the one left out.
std::string LocationText(int leftOut = -1) {
    std::string game;
    for (int i = 0; i < int(kGameRequired.size()); ++i) {
        // The default -1 equals no index, so all six elements are kept. LocationText(3) leaves out
        // the path element and keeps the other five.
        if (i != leftOut) {
            game += kGameRequired[i];
        }
    }
    // The required members are inserted right after the Game start tag, ahead of the optional
    // ones, which keeps the order of kGameNames whichever element is left out.
    return R"(<Location_Desc><TechName>Mill</TechName><Resources>Data/Maps/Mill/mill.res</Resources>
        <MusicArray size="1"><action>mill_theme</action></MusicArray>
        <Players_Desc_Blocks size="1"><block><Name>first</Name><player_index>0</player_index>
            <global_map>Data/Maps/Mill/rooms.xml</global_map><comics size="1"><action>page1</action></comics>
            <start_game>1</start_game></block></Players_Desc_Blocks>
        <Location size="1"><SubLocation><n>3</n><enable_dependes size="2"><param>1</param><param>2</param></enable_dependes>
            <Games size="1"><Game>)" +
           game + R"(<game_type>14</game_type>
                <subgames size="1"><subgame><clk_object>chest</clk_object><game>4</game>
                    <sub_game_block><back_spt>spt_back</back_spt><category_mutex>2</category_mutex></sub_game_block></subgame></subgames>
                <find_open_objects size="1"><block><find>key</find><open>chest</open></block></find_open_objects>
                <kill_inventory><list size="1"><action>key</action></list></kill_inventory>
            </Game></Games></SubLocation></Location></Location_Desc>)";
}

// Follows one text through its nested levels: location, sub-location, game, subgame and the block
// inside it. Each list size is checked with ASSERT before the list is indexed, because indexing an
// empty vector is undefined and could end the whole test run instead of failing one case.
TEST(Location, ReadsBlocksSubLocationsAndGames) {
    TLocation location;
    ASSERT_TRUE(ReadText(LocationText().c_str(), &location));
    EXPECT_EQ(location.TechName, "Mill");
    EXPECT_EQ(location.MusicArray, std::vector<std::string>{"mill_theme"});
    ASSERT_EQ(location.Players_Desc_Blocks.size(), 1u);
    EXPECT_EQ(location.Players_Desc_Blocks[0].global_map, "Data/Maps/Mill/rooms.xml");
    EXPECT_EQ(location.Players_Desc_Blocks[0].start_game, 1);
    ASSERT_EQ(location.Location.size(), 1u);
    const TSubLocation& sub = location.Location[0];
    EXPECT_EQ(sub.n, 3);
    // The text has no enable_default, so this is the initial value: a sub-location is enabled
    // unless its text says otherwise.
    EXPECT_TRUE(sub.enable_default);
    EXPECT_EQ(sub.enable_dependes, (std::vector<int>{1, 2}));
    ASSERT_EQ(sub.Games.size(), 1u);
    const TGame& game = sub.Games[0];
    EXPECT_EQ(game.n, 2);
    EXPECT_EQ(game.back_width, 1200.0f);
    EXPECT_EQ(game.game_type, 14);
    // Neither game_time nor chield_game is in the text; 10 and -1 are the values a game starts
    // with.
    EXPECT_EQ(game.game_time, 10);
    EXPECT_EQ(game.chield_game, -1);
    ASSERT_EQ(game.subgames.size(), 1u);
    // The subgame gives a clk_object and a game but no sublocation, which reads as -1 and not as
    // the number 3 of the sub-location that holds it.
    EXPECT_EQ(game.subgames[0].sublocation, -1);
    EXPECT_EQ(game.subgames[0].sub_game_block.category_mutex, 2);
    EXPECT_TRUE(game.subgames[0].sub_game_block.canvas_first_frame);
    ASSERT_EQ(game.find_open_objects.size(), 1u);
    EXPECT_EQ(game.kill_inventory.list, std::vector<std::string>{"key"});
}

// Games is optional: a game without a required member empties the list, not the sub-location.
TEST(Location, GameWithoutARequiredMemberEmptiesItsGames) {
    // Goes through the six required members, leaving out a different one in each pass.
    for (int leftOut = 0; leftOut < int(kGameRequired.size()); ++leftOut) {
        // Adds the omitted element to the message of a failure in this pass, which would otherwise
        // not show which member was involved.
        SCOPED_TRACE(kGameRequired[leftOut]);
        // A new record for each pass, so an empty Games list can't be left over from the pass
        // before.
        TLocation location;
        EXPECT_TRUE(ReadText(LocationText(leftOut).c_str(), &location));
        ASSERT_EQ(location.Location.size(), 1u);
        // The number 3 shows that the sub-location itself was read and kept, and that the loss is
        // limited to its games.
        EXPECT_EQ(location.Location[0].n, 3);
        EXPECT_TRUE(location.Location[0].Games.empty());
    }
}

TEST(Location, RequiredMembersFailTheLocation) {
    // Each text leaves out one of the four members and carries the other three, with the lists
    // written as bare elements. A list that may be empty must therefore still have its element in
    // the text.
    const struct {
        const char* name;
        const char* xml;
    } cases[] = {
        {"no TechName", "<L><Resources>r</Resources><Players_Desc_Blocks/><Location/></L>"},
        {"no Resources", "<L><TechName>t</TechName><Players_Desc_Blocks/><Location/></L>"},
        {"no blocks", "<L><TechName>t</TechName><Resources>r</Resources><Location/></L>"},
        {"no Location", "<L><TechName>t</TechName><Resources>r</Resources><Players_Desc_Blocks/></L>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLocation location;
        EXPECT_FALSE(ReadText(c.xml, &location));
    }
}

// The first sub-location is complete and the second has no n. The list is required here, so one
// bad entry drops the good one as well and makes the whole read return false, unlike the optional
// Games list.
TEST(Location, SubLocationWithoutNumberStopsTheLocation) {
    TLocation location;
    EXPECT_FALSE(ReadText(R"(<L><TechName>t</TechName><Resources>r</Resources><Players_Desc_Blocks size="0"/>
        <Location size="2"><SubLocation><n>0</n></SubLocation><SubLocation/></Location></L>)",
                          &location));
    // A failed read is not rolled back: members read before the failing one keep their new values.
    // Callers have to go by the result, not by whether the record looks filled.
    EXPECT_EQ(location.Resources, "r");
    EXPECT_TRUE(location.Location.empty());
}

TEST(SubLocation, ClosedSubLocationStaysClosedWhenWritten) {
    // An absent enable_default reads as true, so false has to appear in the written text. If the
    // writer left it out as an empty value, a closed sub-location would come back open after
    // saving.
    TSubLocation absent;
    ASSERT_TRUE(ReadText("<SubLocation><n>1</n></SubLocation>", &absent));
    EXPECT_TRUE(absent.enable_default);

    TSubLocation closed;
    closed.n = 1;
    closed.enable_default = false;
    TSubLocation read;
    ASSERT_TRUE(ReadText(PrintedText("SubLocation", closed).c_str(), &read));
    EXPECT_FALSE(read.enable_default);
}

// The root element is itself the list, so the target is a plain vector and not a record that holds
// one.
TEST(Promts, ReadAsAList) {
    std::vector<TPromt> promts;
    ASSERT_TRUE(ReadText(R"(<Promts size="2">
        <promt><token>first_click</token><caption>CAP</caption><text>TXT</text><position><x>10</x><y>20</y></position></promt>
        <promt><token>second</token><caption>C2</caption><text>T2</text><position><x>0</x><y>0</y></position></promt>
    </Promts>)",
                         &promts));
    ASSERT_EQ(promts.size(), 2u);
    EXPECT_EQ(promts[0].token, "first_click");
    EXPECT_EQ(promts[0].position, hgeVector(10, 20));
    // A new prompt starts at (50, 50), yet this is no fallback for reading: the text below without
    // a position fails instead of being placed there.
    EXPECT_EQ(TPromt{}.position, hgeVector(50, 50));

    std::vector<TPromt> noPosition;
    EXPECT_FALSE(ReadText(
        "<Promts><promt><token>a</token><caption>b</caption><text>c</text></promt></Promts>", &noPosition));
}

// Three separate documents with their own roots. They differ in what may be missing: circles load
// without Open_Pos, whereas a history without its vector is refused.
TEST(LocationDocuments, TasksCirclesAndHistory) {
    TTaskStruct tasks;
    ASSERT_TRUE(ReadText(R"(<root><tasks size="1"><task><name>open_gate</name>
        <sub_actions size="2"><action>a</action><action>b</action></sub_actions></task></tasks></root>)",
                         &tasks));
    ASSERT_EQ(tasks.tasks.size(), 1u);
    EXPECT_EQ(tasks.tasks[0].sub_actions, (std::vector<std::string>{"a", "b"}));

    TCirclesDesc circles;
    ASSERT_TRUE(ReadText(R"(<Circles_desc><Circle_Light1>l1</Circle_Light1><Circle_Light2>l2</Circle_Light2>
        <Circle_Open>open</Circle_Open><min_random_limit_wait>1</min_random_limit_wait>
        <max_random_limit_wait>3</max_random_limit_wait><min_random_limit_play>2</min_random_limit_play>
        <max_random_limit_play>4</max_random_limit_play>
        <Circles1_pos size="1"><hge_vector><x>5</x><y>6</y></hge_vector></Circles1_pos></Circles_desc>)",
                         &circles));
    EXPECT_EQ(circles.Circle_Open, "open");
    EXPECT_EQ(circles.max_random_limit_play, 4.0f);
    EXPECT_EQ(circles.Circles1_pos, std::vector<hgeVector>{hgeVector(5, 6)});
    // Circles1_pos is given and Open_Pos is not; the read still succeeds and leaves the second
    // list empty.
    EXPECT_TRUE(circles.Open_Pos.empty());

    THistoryCommics history;
    ASSERT_TRUE(ReadText(
        R"(<History><vector size="2"><action>p1</action><action>p2</action></vector></History>)", &history));
    EXPECT_EQ(history.vector, (std::vector<std::string>{"p1", "p2"}));
    THistoryCommics noPages;
    EXPECT_FALSE(ReadText("<History/>", &noPages));
}

TEST(PlayerBlocks, FoundByTheirPlayerIndex) {
    // The indexes are 1, 0, 1 and so differ from the positions in the vector. A lookup that used
    // the index as a subscript would return blocks[0] for 0, while the expected block is
    // blocks[1].
    std::vector<TPlayerBlockDesc> blocks(3);
    blocks[0].player_index = 1;
    blocks[1].player_index = 0;
    blocks[2].player_index = 1;  // a repeated index: the first block wins
    // The expected pointers are addresses of elements, so the function must return a pointer into
    // the vector it was given and not to a copy. They stay valid because blocks isn't resized
    // after this point. Index 2 is a valid position, but no block carries it, hence null.
    const struct {
        int index;
        const TPlayerBlockDesc* found;
    } cases[] = {{0, &blocks[1]}, {1, &blocks[0]}, {2, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(FindLocationById(blocks, c.index), c.found);
    }
    // An empty list gives null for the index 0 too, so callers must check the pointer even for the
    // first player.
    EXPECT_EQ(FindLocationById({}, 0), nullptr);
}

// Sends the dump through the pair of text functions: WriteXmlText hands the text back through a
// pointer, and LoadXmlText parses it. Both get the root name Serialize; the two must agree, since
// the loader refuses a text with another root.
TEST(ButtonsPlay, IsWrittenAsASaveText) {
    TButtonsPlay dump;
    dump.array = {"ring X Hot: 1.000000 Y Hot: 2.000000", "  "};
    const char* text = nullptr;
    ASSERT_TRUE(WriteXmlText("Serialize", dump, &text));
    TButtonsPlay read;
    ASSERT_TRUE(LoadXmlText(text, "Serialize", &read));
    EXPECT_EQ(read.array[0], dump.array[0]);
}

TEST(GameRecords, EveryMemberIsWrittenInItsOrder) {
    TGame game;
    // Filling must also give each list used below at least one element, because the last check
    // indexes subgames[0].
    FillRecord(&game);
    EXPECT_EQ(WrittenNames(game), kGameNames);
    EXPECT_EQ(WrittenNames(game.subgames[0].sub_game_block), kSubGameBlockNames);
}

}  // namespace
