/*
 * Tests how minigame descriptions are read and written: the large TWordsDesc with its puzzle,
 * sprite cells and match lists, and the smaller records for tile puzzles, jigsaws and letter
 * games. Members are read in a fixed order, and a missing required one stops the reading at that
 * point. For TWordsDesc, LoadXmlText still returns true then, and the later members keep their
 * initial values, so a true result does not mean that the whole text was used. The smaller records
 * return false in that case. The writing cases check member names, their order, and values that
 * must survive a round trip.
 */
#include "data/records/minigame_desc.h"

#include <gtest/gtest.h>

#include "data/binding/document_loader.h"
#include "description_fill.h"

namespace {

// The order matters for reading as well as for writing: border_spt stands before words here, and a
// text that gives it after words loses it. Fields such as user_particle1_handle and
// particle_effect_handle are missing from the list because they are never written.
const std::vector<std::string> kWordsDescNames = {"Puzzle",
                                                  "start_origin",
                                                  "border_spt",
                                                  "border_local_position",
                                                  "dynamic_border_spt",
                                                  "dynamic_border_local_position",
                                                  "Memory_Desc",
                                                  "CheckButtonNeed",
                                                  "Sprites_Desc_States",
                                                  "int_vec_array",
                                                  "user_data_string_array1",
                                                  "pre_press_array",
                                                  "points",
                                                  "Second_Sprites_Desc_States",
                                                  "final_cells",
                                                  "coeff_swap",
                                                  "user_particle1",
                                                  "user_particle2",
                                                  "user_particle_fx_delta",
                                                  "particle_effect",
                                                  "particle_effect_time",
                                                  "max_count",
                                                  "mask_boiler",
                                                  "fire_anim",
                                                  "fire_position",
                                                  "steam_def_anim",
                                                  "steam_right_anim",
                                                  "steam_wrong_anim",
                                                  "steam_position",
                                                  "steam_time",
                                                  "wait_press_demo",
                                                  "wait_demo_step",
                                                  "mask_spt",
                                                  "mask_position",
                                                  "pause_time",
                                                  "words",
                                                  "words_array",
                                                  "matrix_fill",
                                                  "type_no_demo",
                                                  "iterations_matrix",
                                                  "alpha_matrix",
                                                  "special_counters_pos",
                                                  "find_counters_interface_pos",
                                                  "bonuses_desc_array",
                                                  "bonus_matrix",
                                                  "spec_obj_matrix",
                                                  "special_objects_up",
                                                  "bonus_special_array",
                                                  "hint_anim",
                                                  "divide_anim_arroy",
                                                  "gun_anim",
                                                  "trap_anim",
                                                  "arroy_pos",
                                                  "gun_delta_pos",
                                                  "gun_delta_pos_kernel",
                                                  "gun_default_strings",
                                                  "time_spawn_period",
                                                  "time_gun_spawn",
                                                  "arroy_rotation",
                                                  "divide_min_lim",
                                                  "divide_max_lim",
                                                  "divide_life_Time",
                                                  "accept_particle",
                                                  "width",
                                                  "height",
                                                  "step",
                                                  "width_segment",
                                                  "height_segment",
                                                  "random_objects",
                                                  "min_time_limit",
                                                  "max_time_limit",
                                                  "prompt_time_min_limit",
                                                  "prompt_time_max_limit",
                                                  "prompt_life_time",
                                                  "back_counter_spt",
                                                  "wall_spt",
                                                  "back_counter_check_spt1",
                                                  "back_counter_check_spt2",
                                                  "back_counter_check_spt3",
                                                  "back_counter_check_spt4",
                                                  "back_counter_check_spt5",
                                                  "back_translate_1",
                                                  "back_translate_2",
                                                  "back_translate_3",
                                                  "back_translate_4",
                                                  "back_translate_5",
                                                  "color_cast",
                                                  "color_stat",
                                                  "user_sound1",
                                                  "user_sound2",
                                                  "super_light"};

// The members of one entry in Sprites_Desc_States. Some names, such as int_vec_array, mask_spt and
// user_sound1, also occur in kWordsDescNames, but they belong to the cell here and are set
// separately. The alpha and particle_handle of a cell are not listed, so they don't reach the
// text.
const std::vector<std::string> kCellNames = {"States",
                                             "States_Over",
                                             "States_Press",
                                             "States_Finished",
                                             "manual_render",
                                             "int_vec_array",
                                             "flip_x",
                                             "flip_x_vec",
                                             "super_alpha_coeff",
                                             "mutex",
                                             "second_mutex",
                                             "third_mutex",
                                             "dep_positions",
                                             "sequence",
                                             "brush",
                                             "paint",
                                             "cursor",
                                             "dialog",
                                             "movie",
                                             "animation",
                                             "anim_position",
                                             "mask_spt",
                                             "font",
                                             "position",
                                             "special_position",
                                             "angles_float",
                                             "current_angle_index",
                                             "need_position",
                                             "min_height",
                                             "max_height",
                                             "min_length",
                                             "first_state",
                                             "need_state",
                                             "rotate",
                                             "need_rotate",
                                             "accept_good_state",
                                             "angles",
                                             "first_angle",
                                             "need_delta_first_angle",
                                             "icon_spt",
                                             "icon_position",
                                             "drop_spt",
                                             "particle_fx",
                                             "particle_fx_delta",
                                             "press_sound",
                                             "user_sound1",
                                             "user_sound2",
                                             "fast_state_interpolate",
                                             "priority_render",
                                             "user_float1",
                                             "user_float2",
                                             "user_float3"};

TEST(WordsDesc, EveryMemberIsWrittenInItsOrder) {
    TWordsDesc desc;
    // Changes the members from their initial values so that optional ones are written too, and
    // puts at least one cell in Sprites_Desc_States, which the second check indexes.
    FillRecord(&desc);
    EXPECT_EQ(WrittenNames(desc), kWordsDescNames);
    EXPECT_EQ(WrittenNames(desc.Sprites_Desc_States[0]), kCellNames);
}

TEST(WordsDesc, OnlyPuzzleLoadsWithTheDefaults) {
    TWordsDesc desc;
    ASSERT_TRUE(LoadXmlText(R"(<TWordsDesc><Puzzle><field_data><width>400</width><height>300</height>
        <segments>12</segments><position><x>10</x><y>20</y></position></field_data></Puzzle></TWordsDesc>)",
                            "TWordsDesc", &desc));
    EXPECT_EQ(desc.Puzzle.field_data.width, 400);
    EXPECT_EQ(desc.Puzzle.field_data.segments, 12);
    EXPECT_EQ(desc.Puzzle.field_data.position, hgeVector(10, 20));
    // Nothing after Puzzle is in the text, so from here on the checks show the initial values of a
    // description: 3 for this time, 0 for the colour and -1 for the handles.
    EXPECT_EQ(desc.prompt_life_time, 3.0f);
    EXPECT_FALSE(desc.CheckButtonNeed);
    EXPECT_TRUE(desc.Sprites_Desc_States.empty());
    EXPECT_EQ(static_cast<uint32_t>(desc.color_cast), 0u);
    EXPECT_EQ(desc.user_particle1_handle, -1);
    EXPECT_EQ(desc.particle_effect_handle, -1);
    // The puzzle has a position but no user_data_position, which must equal a default-constructed
    // vector.
    EXPECT_TRUE(XmlEqual(desc.Puzzle.field_data.user_data_position, hgeVector()));
}

// A description without its puzzle still loads with what it has; the games take it as it is.
TEST(WordsDesc, MissingPuzzleStillLoads) {
    TWordsDesc desc;
    EXPECT_TRUE(LoadXmlText("<TWordsDesc><words>abc</words></TWordsDesc>", "TWordsDesc", &desc));
    // The words are in the text, but Puzzle comes first in the reading order and its absence ends
    // the reading before they are reached.
    EXPECT_TRUE(desc.words.empty());
    // Here the puzzle is present and the root has the wrong case, and the load fails. The
    // tolerance for a missing member does not extend to the root name.
    EXPECT_FALSE(LoadXmlText("<twordsdesc><Puzzle><field_data/></Puzzle></twordsdesc>", "TWordsDesc", &desc));
}

// Puzzle and CheckButtonNeed are read first. The second cell has no position, so the list is
// emptied, including the complete first cell, and the reading ends there. The words and the 7 for
// prompt_life_time that follow are never reached.
TEST(WordsDesc, CellWithoutPositionEmptiesTheCellsAndSkipsTheRest) {
    TWordsDesc desc;
    ASSERT_TRUE(LoadXmlText(R"(<TWordsDesc><Puzzle><field_data/></Puzzle><CheckButtonNeed>1</CheckButtonNeed>
        <Sprites_Desc_States size="2">
            <Sprite><States size="1"><action>a</action></States><position><x>1</x><y>2</y></position></Sprite>
            <Sprite><States size="1"><action>b</action></States><mutex>4</mutex></Sprite>
        </Sprites_Desc_States><words>abc</words><prompt_life_time>7</prompt_life_time></TWordsDesc>)",
                            "TWordsDesc", &desc));
    EXPECT_TRUE(desc.CheckButtonNeed);
    EXPECT_TRUE(desc.Sprites_Desc_States.empty());
    EXPECT_TRUE(desc.words.empty());
    // Still the initial 3, not the 7 from the text.
    EXPECT_EQ(desc.prompt_life_time, 3.0f);
}

// The reader moves forward through the members in the order of kWordsDescNames and does not go
// back. Once words has been read, a border_spt after it is passed over without an error, and the
// load still returns true.
TEST(WordsDesc, MisplacedMemberIsNotRead) {
    TWordsDesc desc;
    ASSERT_TRUE(LoadXmlText(R"(<TWordsDesc><Puzzle><field_data/></Puzzle><words>abc</words>
        <border_spt>border</border_spt></TWordsDesc>)",
                            "TWordsDesc", &desc));
    EXPECT_EQ(desc.words, "abc");
    EXPECT_TRUE(desc.border_spt.empty());
}

// A zero over the non-zero initial value is written, so it reads back as zero, not 3.
TEST(WordsDesc, PromptLifeTimeReadsBackAsWritten) {
    // Takes the initial value, zero and an ordinary value, since a writer could treat each of the
    // first two as not worth writing.
    for (float value : {3.0f, 0.0f, 1.5f}) {
        SCOPED_TRACE(value);
        TWordsDesc desc;
        desc.prompt_life_time = value;
        const auto names = WrittenNames(desc);
        // The name must be in the text for all three values, even for the initial 3, so whether it
        // is written does not depend on the value.
        EXPECT_NE(std::find(names.begin(), names.end(), "prompt_life_time"), names.end());
        TWordsDesc read;
        // The untouched Puzzle has to be in the printed text too. Without it the reading would
        // stop at the first member, and a written 0 would come back as 3.
        ASSERT_TRUE(ReadText(PrintedText("TWordsDesc", desc).c_str(), &read));
        EXPECT_EQ(read.prompt_life_time, value);
    }
}

// Colours are 32-bit ARGB ids written in hexadecimal, whatever the width of a pointer.
TEST(WordsDesc, ColoursAreReadAsHexadecimalIds) {
    // Checked at compile time. A type such as unsigned long has 8 bytes on 64-bit Linux and would
    // stop the build here.
    static_assert(sizeof(TWordsDesc::color_cast) == 4 && sizeof(TWordsDesc::color_stat) == 4);
    TWordsDesc desc;
    // One colour has no prefix and uses capitals, the other has 0x and small letters; both forms
    // must be accepted as hexadecimal.
    ASSERT_TRUE(LoadXmlText(R"(<TWordsDesc><Puzzle><field_data/></Puzzle>
        <color_cast>FFFFE0A0</color_cast><color_stat>0x00ff00</color_stat></TWordsDesc>)",
                            "TWordsDesc", &desc));
    // The value lies above 0x7FFFFFFF, the largest signed 32-bit number, so it has to be parsed as
    // unsigned to keep its top bits.
    EXPECT_EQ(static_cast<uint32_t>(desc.color_cast), 0xFFFFE0A0u);
    EXPECT_EQ(static_cast<uint32_t>(desc.color_stat), 0x00FF00u);
    TWordsDesc read;
    // Writing must use hexadecimal as well. If color_stat, 0x00FF00, were printed in decimal as
    // 65280, the reader would take those digits as 0x65280, a different colour.
    ASSERT_TRUE(ReadText(PrintedText("TWordsDesc", desc).c_str(), &read));
    EXPECT_EQ(read.color_cast, desc.color_cast);
    EXPECT_EQ(read.color_stat, desc.color_stat);
}

// Reads a single cell on its own, without the surrounding description, so a failure is reported
// directly through the result and not as an emptied list.
TEST(SpriteStates, ReadsACellWithItsDefaults) {
    TSpriteStates cell;
    ASSERT_TRUE(ReadText(R"(<Sprite><States size="2"><action>off</action><action>on</action></States>
        <States_Over size="1"><action>off_over</action></States_Over><mutex>9</mutex>
        <position><x>30</x><y>40</y></position><angles_float size="2"><param>0</param><param>1.5</param>
        </angles_float><current_angle_index>1</current_angle_index><first_state>1</first_state></Sprite>)",
                         &cell));
    EXPECT_EQ(cell.States, (std::vector<std::string>{"off", "on"}));
    EXPECT_EQ(cell.States_Over, std::vector<std::string>{"off_over"});
    EXPECT_EQ(cell.mutex, 9);
    EXPECT_EQ(cell.position, hgeVector(30, 40));
    EXPECT_EQ(cell.angles_float, (std::vector<float>{0.0f, 1.5f}));
    EXPECT_EQ(cell.current_angle_index, 1);
    EXPECT_EQ(cell.first_state, 1);
    // Neither angles, alpha nor particle_handle is in the text. They show the initial values 1,
    // 255 and -1, and angles is a different member from the angles_float list read above.
    EXPECT_EQ(cell.angles, 1);
    EXPECT_EQ(cell.alpha, 255.0f);
    EXPECT_EQ(cell.particle_handle, -1);

    TSpriteStates noStates;
    // The position is given, so the missing States causes the failure. A cell needs both, as the
    // cell without a position in the larger description shows.
    EXPECT_FALSE(ReadText("<Sprite><position><x>0</x><y>0</y></position></Sprite>", &noStates));
}

// The Puzzle record that TWordsDesc holds as its first member is loaded here as a document of its
// own, with Puzzle as the root name.
TEST(PuzzleDesc, ReadsTheTilePuzzleFile) {
    TPuzzleDesc puzzle;
    ASSERT_TRUE(
        LoadXmlText(R"(<Puzzle><field_data><width>300</width><height>300</height><segments>9</segments>
        </field_data><inactive_image>in</inactive_image><active_image>act</active_image>
        <back_position><x>-5</x><y>-6</y></back_position><user_sound2>click</user_sound2></Puzzle>)",
                    "Puzzle", &puzzle));
    EXPECT_EQ(puzzle.field_data.height, 300);
    EXPECT_EQ(puzzle.active_image, "act");
    EXPECT_EQ(puzzle.back_position, hgeVector(-5, -6));
    EXPECT_EQ(puzzle.user_sound2, "click");

    TPuzzleDesc noField;
    // The field_data element has to exist, though it may be empty: other cases pass a bare
    // field_data and load.
    EXPECT_FALSE(ReadText("<Puzzle><inactive_image>in</inactive_image></Puzzle>", &noField));
}

// This document has the root Puzzle, just like the tile puzzle, but fills a different record. The
// root name can't tell the two apart, so the caller must know which kind of file it opens.
TEST(ClassicPuzzleDesc, ReadsTheJigsawWithOneMaskPair) {
    TClassicPuzzleDesc jigsaw;
    ASSERT_TRUE(LoadXmlText(R"(<Puzzle><back>back.png</back><back_delta><x>1</x><y>2</y></back_delta>
        <Name_Puzzle>picture.png</Name_Puzzle><mask_alghorithm1>cut.png</mask_alghorithm1>
        <mask_blur1>edge.png</mask_blur1><position><x>100</x><y>50</y></position><width>400</width>
        <height>300</height><position_mini><x>900</x><y>50</y></position_mini><scale_mini>0.25</scale_mini>
        <alpha_back>128</alpha_back><particle>p</particle><particle_time>1.5</particle_time>
        <rects size="1"><rect><left>0</left><top>500</top><right>1024</right><bottom>700</bottom></rect></rects>
    </Puzzle>)",
                            "Puzzle", &jigsaw));
    EXPECT_EQ(jigsaw.mask_alghorithm1, "cut.png");
    // The text gives mask_alghorithm1 and mask_blur1 but nothing for a second pair. The load
    // succeeds and the second name stays empty, so code that uses it must expect an empty string.
    EXPECT_TRUE(jigsaw.mask_alghorithm2.empty());
    EXPECT_EQ(jigsaw.scale_mini, 0.25f);
    EXPECT_EQ(jigsaw.alpha_back, 128);
    ASSERT_EQ(jigsaw.rects.size(), 1u);
    EXPECT_EQ(jigsaw.rects[0].top, 500);
}

TEST(LetterGame, ReadsLettersAndWords) {
    TLettersDesc letters;
    ASSERT_TRUE(LoadXmlText(R"(<Letters_Desc><Resources>Data/letters.res</Resources><Letters size="1">
        <action>a|a_off|a_on|a_size</action></Letters></Letters_Desc>)",
                            "Letters_Desc", &letters));
    // The entry stays one string: reading does not split it at the bars, which is left to the code
    // that uses the letters.
    EXPECT_EQ(letters.Letters, std::vector<std::string>{"a|a_off|a_on|a_size"});

    // Letters is a single string in this record, here the path of a file, while in TLettersDesc
    // the member of the same name is a list.
    TReadWordsDesc words;
    ASSERT_TRUE(LoadXmlText(R"(<TReadWordsDesc><Letters>Data/letters.xml</Letters>
        <position><x>10</x><y>20</y></position><width>500</width><height>100</height>
        <words size="2"><action>cat</action><action>dog</action></words>
        <user_sound1>s1</user_sound1><user_sound2>s2</user_sound2></TReadWordsDesc>)",
                            "TReadWordsDesc", &words));
    EXPECT_EQ(words.width, 500.0f);
    EXPECT_EQ(words.words, (std::vector<std::string>{"cat", "dog"}));

    // Everything up to user_sound1 is given, so the missing user_sound2 at the end is what fails
    // the read. Both sounds are required here, whereas the tile puzzle above loads with
    // user_sound2 alone.
    TReadWordsDesc noSound;
    EXPECT_FALSE(ReadText(R"(<TReadWordsDesc><Letters>l</Letters><position><x>0</x><y>0</y></position>
        <width>1</width><height>1</height><words size="0"/><user_sound1>s</user_sound1></TReadWordsDesc>)",
                          &noSound));
}

TEST(Match3Records, RequiredMembersAndMinusOneDefaults) {
    TWordsDesc desc;
    // The four lists follow the order of kWordsDescNames. Swapping two of them would make the
    // reader pass over the one that comes too late, and its size check below would fail. Each
    // entry gives a few members and leaves the rest at initial values.
    ASSERT_TRUE(LoadXmlText(R"(<TWordsDesc><Puzzle><field_data/></Puzzle>
        <special_counters_pos size="1"><special_counter><type_name>ice</type_name><x>2</x><y>3</y>
        </special_counter></special_counters_pos>
        <find_counters_interface_pos size="1"><counter><counter_type>ice</counter_type></counter>
        </find_counters_interface_pos>
        <bonuses_desc_array size="1"><promt><index>1</index><type>0</type><animation>coin</animation>
            <param1>50</param1></promt></bonuses_desc_array>
        <special_objects_up size="1"><object><name>crate</name></object></special_objects_up></TWordsDesc>)",
                            "TWordsDesc", &desc));
    ASSERT_EQ(desc.special_counters_pos.size(), 1u);
    EXPECT_FALSE(desc.special_counters_pos[0].random);
    ASSERT_EQ(desc.find_counters_interface_pos.size(), 1u);
    // The counter gives just its type. An absent index reads as -1 and so can't be confused with a
    // written index 0; the object below follows the same rule.
    EXPECT_EQ(desc.find_counters_interface_pos[0].index, -1);
    ASSERT_EQ(desc.bonuses_desc_array.size(), 1u);
    // The parameter is kept as text, so code that needs the number 50 has to convert it.
    EXPECT_EQ(desc.bonuses_desc_array[0].param1, "50");
    ASSERT_EQ(desc.special_objects_up.size(), 1u);
    EXPECT_EQ(desc.special_objects_up[0].index, -1);

    // Read on their own, the entry records report a missing member directly: a bonus needs its
    // animation, and a special counter needs y as well as x.
    TBonusDesc noAnimation;
    EXPECT_FALSE(ReadText("<promt><index>1</index><type>0</type></promt>", &noAnimation));
    TSpecialCounter noRow;
    EXPECT_FALSE(ReadText("<special_counter><type_name>a</type_name><x>1</x></special_counter>", &noRow));
}

}  // namespace
