/*
 * Checks the XML form of object descriptions and of the states nested in them. Reading tests feed
 * literal XML through ReadText and cover nested lists, values for absent elements and required
 * members. Writing tests go the other way, from a record to an element or to printed text, and
 * read the result into a second, fresh record so that nothing can carry over. The two name lists
 * fix the order of the written elements, and one test covers the release of a state's byte
 * buffers, which are not part of the XML.
 */
#include "data/records/world_object_desc.h"

#include <gtest/gtest.h>

#include "record_fill.h"

namespace {

// The direct child elements of a fully filled description, in the order they are written. A nested
// list counts as one entry: states appears once here, and the elements inside its items are
// checked against kStateNames. The comparison covers the whole vector, so binding a new member in
// the middle means inserting its name at the same place in this list.
const std::vector<std::string> kDescriptionNames = {"name",
                                                    "name_desc",
                                                    "type",
                                                    "global_desc",
                                                    "on_get_title",
                                                    "on_get_desc",
                                                    "states",
                                                    "is_return",
                                                    "inventory_slot",
                                                    "particle_to_inventory",
                                                    "particle_to_inventory_delta",
                                                    "particle_combine_objects",
                                                    "accept_no_effect",
                                                    "inventory_combi",
                                                    "combi_result",
                                                    "sprite",
                                                    "mask_sprite",
                                                    "to_image_anim",
                                                    "to_shirt_anim",
                                                    "animation_descs",
                                                    "left_gui_norm_spt",
                                                    "left_gui_back_spt",
                                                    "animation_base_default",
                                                    "animation_base_block",
                                                    "animation_base_block_ni",
                                                    "animation",
                                                    "animation_selected",
                                                    "animation_block",
                                                    "animation_block_free",
                                                    "animation_no_image",
                                                    "animation_no_image_free",
                                                    "animation_accepted",
                                                    "sprite_silhouette",
                                                    "sprite_desc",
                                                    "sprite_path",
                                                    "sprite_icon",
                                                    "sprite_icon_add",
                                                    "sprite_icon_back",
                                                    "fx_icon",
                                                    "fx_icon_delta",
                                                    "drag_spt",
                                                    "inventory_max_parts",
                                                    "complete_inv_obj",
                                                    "text_inv_desc",
                                                    "parts_names",
                                                    "general_object_name",
                                                    "layer",
                                                    "decor",
                                                    "hide_alpha",
                                                    "search_magnifier",
                                                    "part_of_global_obj",
                                                    "alternative_font",
                                                    "accept_particle",
                                                    "money",
                                                    "fallen_down",
                                                    "blocked",
                                                    "hard_blocked",
                                                    "artefact",
                                                    "wall",
                                                    "mutex",
                                                    "radius_effect",
                                                    "move_particle",
                                                    "inventory_obj",
                                                    "inventory_need_obj",
                                                    "inventory_need_objects",
                                                    "inventory_need_cnt",
                                                    "inventory_use_cnt",
                                                    "inventory_always_leave",
                                                    "window_spt",
                                                    "window_spt_delta",
                                                    "min_emotion",
                                                    "max_emotion"};
// The same kind of list for a single state. Names must match the written elements exactly,
// including case, as with spritelight next to LightTypeTemplate. There is no entry for mask or
// second_mask, the buffers emptied by FreeRuntimeBuffers, so a state that started writing either
// of them would fail the order test.
const std::vector<std::string> kStateNames = {"sprite",
                                              "alpha_coeff",
                                              "over_sprite",
                                              "over_sprite_sound",
                                              "sprite_second_state",
                                              "mask_sprite",
                                              "mask_sprite_second",
                                              "sprite_drag",
                                              "spritelight",
                                              "LightTypeTemplate",
                                              "LightDelta",
                                              "particle",
                                              "trans_particle",
                                              "particle_pos",
                                              "trans_particle_pos",
                                              "particle_wait_min_limit",
                                              "particle_wait_max_limit",
                                              "particle_fire_min_limit",
                                              "particle_fire_max_limit",
                                              "particles_array",
                                              "trans_particle_time",
                                              "movie",
                                              "demo_peak",
                                              "mode",
                                              "avi_always",
                                              "mode_param",
                                              "mode_param2",
                                              "mode_param3",
                                              "mode_param4",
                                              "mode_param5",
                                              "mode_param6",
                                              "user_data_array",
                                              "mode_delta",
                                              "auto_play",
                                              "to_next_state_give",
                                              "no_hint",
                                              "hint_need",
                                              "active_obj",
                                              "iterate_obj",
                                              "accept_obj",
                                              "activated_objects",
                                              "iterated_objects",
                                              "accepted_objects",
                                              "inventory_objects",
                                              "inventory_objects_condition_without",
                                              "kill_inventory",
                                              "inventory_cast_obj",
                                              "false_inventory_click_dialog",
                                              "inventory_add_obj",
                                              "cursor",
                                              "arrow_hint_pos",
                                              "arrow_hint_rot",
                                              "arrow_state",
                                              "sound_fx",
                                              "damage_music",
                                              "loop_sound",
                                              "iterate_notebook",
                                              "note_book_block",
                                              "note_book_block_segment",
                                              "note_book_no_effect",
                                              "translate_movie",
                                              "translate_avi",
                                              "avi_pos",
                                              "scale_translate",
                                              "fast_iterate",
                                              "null_if_translate_movie",
                                              "translate_time",
                                              "hint_delta",
                                              "pre_cash_anim",
                                              "xo_exception",
                                              "serial_xo_accept",
                                              "dependes_finds",
                                              "dependes",
                                              "teleport_to_game",
                                              "fast_teleport",
                                              "hidden_fx",
                                              "hidden_fx_mask_path",
                                              "hidden_delta",
                                              "sound_desc",
                                              "last_hint",
                                              "prior_hint",
                                              "task",
                                              "sub_task"};

TEST(HidingObjectDesc, ReadsADescription) {
    THidingObjectDesc desc;
    // The three items of states are deliberately named state, states and other: all of them must
    // arrive as list items, so the element name of an item does not matter to the reader. The list
    // in animation_descs shows the simpler case, where each item is plain text and becomes a
    // string.
    ASSERT_TRUE(ReadText(R"(<object><name>key</name><name_desc>KEY_TITLE</name_desc><type>key_type</type>
        <states size="3">
            <state><sprite>spt_key</sprite><mode>ToInventory</mode></state>
            <states><sprite>spt_key_open</sprite><teleport_to_game>2</teleport_to_game></states>
            <other><activated_objects size="1"><object><type>door</type></object></activated_objects></other>
        </states>
        <animation_descs size="1"><animation><name>idle</name><states size="1"><action>key_idle</action></states></animation></animation_descs>
        <layer>3</layer><hide_alpha>128</hide_alpha><max_emotion>40</max_emotion></object>)",
                         &desc));
    EXPECT_EQ(desc.name, "key");
    EXPECT_EQ(desc.type, "key_type");
    // A true result from ReadText does not prove that the items arrived, because an optional list
    // can come back empty while its record still reads. The assertion also stops the test before
    // it indexes past the end.
    ASSERT_EQ(desc.states.size(), 3u);
    EXPECT_EQ(desc.states[0].mode, "ToInventory");
    EXPECT_EQ(desc.states[1].sprite, "spt_key_open");
    // Only the second item sets this member, so the value 2 also shows that items keep their
    // document order and are not merged.
    EXPECT_EQ(desc.states[1].teleport_to_game, 2);
    ASSERT_EQ(desc.states[2].activated_objects.size(), 1u);
    EXPECT_EQ(desc.states[2].activated_objects[0].type, "door");
    // The object in the fixture gives only its type. An absent game_n must read as -1, which keeps
    // it distinct from a written 0.
    EXPECT_EQ(desc.states[2].activated_objects[0].game_n, -1);
    ASSERT_EQ(desc.animation_descs.size(), 1u);
    EXPECT_EQ(desc.animation_descs[0].states, std::vector<std::string>{"key_idle"});
    EXPECT_EQ(desc.layer, 3);
    // The fixture has no decor element, so this checks the initial value, which is true. An absent
    // flag therefore does not mean false for this member, and a description has to write decor
    // explicitly to turn it off.
    EXPECT_TRUE(desc.decor);
    EXPECT_EQ(desc.hide_alpha, 128);
    // Also absent from the fixture, unlike max_emotion just below, so one end of the range takes
    // its initial value while the other is read as 40.
    EXPECT_EQ(desc.min_emotion, 0);
    EXPECT_EQ(desc.max_emotion, 40);
}

// Each case omits exactly one of name_desc, layer and hide_alpha and keeps the other two along
// with name. A failed read can therefore be traced to that one element. If one of these members
// became optional, its case would start to read and the test would fail.
TEST(HidingObjectDesc, LayerAndHideAlphaAreRequired) {
    // The root is called o here and object in the test above. ReadText passes whatever root it
    // finds to the reader without comparing its name.
    const struct {
        const char* name;
        const char* xml;
    } cases[] = {
        {"no layer", "<o><name>a</name><name_desc>b</name_desc><hide_alpha>255</hide_alpha></o>"},
        {"no hide_alpha", "<o><name>a</name><name_desc>b</name_desc><layer>1</layer></o>"},
        {"no name_desc", "<o><name>a</name><layer>1</layer><hide_alpha>255</hide_alpha></o>"},
    };
    for (const auto& c : cases) {
        // Adds the case name to any failure message inside the loop body; without it, all three
        // cases would report the same source line.
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each case starts from initial values and cannot pick up
        // members read by an earlier one.
        THidingObjectDesc desc;
        EXPECT_FALSE(ReadText(c.xml, &desc));
    }
}

// An item name with a leading blank would print as "< states>", which no parser reads back.
TEST(HidingObjectDesc, WrittenStatesParseBack) {
    THidingObjectDesc desc;
    // The first state stays entirely at its initial values. It must still be written as an item of
    // its own, or the second state would come back at index 0.
    desc.states.resize(2);
    desc.states[1].sprite = "second";
    THidingObjectDesc read;
    // The description leaves layer and hide_alpha untouched, and a text without either of them
    // fails to read. Success here therefore also requires the writer to put out required members
    // that still have their initial value. The temporary string lives until the end of the full
    // expression, so the pointer from c_str stays valid during the read.
    ASSERT_TRUE(ReadText(PrintedText("object", desc).c_str(), &read));
    ASSERT_EQ(read.states.size(), 2u);
    EXPECT_EQ(read.states[1].sprite, "second");
}

// Absent, they read as -1; a 0 is written (it differs from the initial -1) and reads back as 0.
TEST(StateHidingObjDesc, MinusOneMembersKeepAWrittenZero) {
    TStateHidingObjDesc absent;
    // An empty state must read successfully, so a state has no required members and everything
    // below comes from initial values.
    ASSERT_TRUE(ReadText("<state/>", &absent));
    EXPECT_EQ(absent.note_book_block, -1);
    EXPECT_EQ(absent.note_book_block_segment, -1);
    EXPECT_EQ(absent.teleport_to_game, -1);

    TStateHidingObjDesc zero;
    // Zero is the critical value for these three. A writer that skipped zeros, rather than values
    // equal to the initial one, would leave the element out, and the reader would then turn 0 into
    // -1.
    zero.note_book_block = 0;
    zero.note_book_block_segment = 0;
    zero.teleport_to_game = 0;
    // This element lives on the stack and belongs to no document. WriteXml fills it and ReadXml
    // reads the same tree, so the test covers the record binding without printing or parsing any
    // text.
    TiXmlElement element("state");
    WriteXml(&element, zero);
    // A separate record starts with -1 in all three members, so the zeros expected below can only
    // have come from the element.
    TStateHidingObjDesc read;
    ASSERT_TRUE(ReadXml(&element, &read));
    EXPECT_EQ(read.note_book_block, 0);
    EXPECT_EQ(read.note_book_block_segment, 0);
    EXPECT_EQ(read.teleport_to_game, 0);
}

TEST(StateHidingObjDesc, FreeRuntimeBuffersIsSafeTwice) {
    TStateHidingObjDesc state;
    // The two buffers get different sizes, 16 and 4 bytes, and both must be empty after one call.
    state.mask.bytes.assign(16, 1);
    state.second_mask.bytes.assign(4, 1);
    state.FreeRuntimeBuffers();
    EXPECT_TRUE(state.mask.bytes.empty());
    EXPECT_TRUE(state.second_mask.bytes.empty());
    // The second call meets buffers that are already empty, so the release must not depend on
    // there being anything left to free.
    state.FreeRuntimeBuffers();
    EXPECT_TRUE(state.mask.bytes.empty());
}

TEST(WorldObjectRecords, EveryMemberIsWrittenInItsOrder) {
    THidingObjectDesc desc;
    // Filling works recursively and gives each bound list one item, which is filled in turn. One
    // call therefore prepares the description and also the nested state used in the last check.
    // Members with an initial value of -1 become 6 and decor turns false, so each differs from its
    // initial value and gets written.
    FillRecord(&desc);
    EXPECT_EQ(WrittenNames(desc), kDescriptionNames);
    // Index 0 exists only because FillRecord added an item to states; the test does not add one
    // itself. Writing that state by itself lists its own children, which the names of the
    // description do not include.
    EXPECT_EQ(WrittenNames(desc.states[0]), kStateNames);
}

}  // namespace
