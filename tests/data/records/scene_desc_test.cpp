/*
 * Checks how scene records read from XML and in which order they are written. The reading tests
 * parse a small fixture with ReadText and look at single members, including what happens when an
 * element is absent. The writing test fills a record so that no member is left at its initial
 * value and compares the child element names with the lists below.
 */
#include "data/records/scene_desc.h"

#include <gtest/gtest.h>

#include <string>

#include "data/records/edge_field_mask.h"
#include "record_fill.h"

namespace {

// Compared as a whole vector, so a missing, extra, renamed or moved element fails the test. A
// newly bound member needs its name here at the position where it is written.
const std::vector<std::string> kObjectNames = {"name",
                                               "click_type",
                                               "sub_object",
                                               "layer",
                                               "loop",
                                               "position",
                                               "rotation",
                                               "hide",
                                               "type",
                                               "anim_idle",
                                               "anim_begin",
                                               "hide_type",
                                               "receiver_mutex",
                                               "combi_mutex",
                                               "hide_mutex_secret",
                                               "hide_object_mutex",
                                               "time_secret_last",
                                               "bonus_score",
                                               "inventory_obj",
                                               "manual_render",
                                               "under_gui",
                                               "current_state",
                                               "disable"};
const std::vector<std::string> kEdgeMaskNames = {"use",        "pos_left",    "pos_top", "pos_right",
                                                 "pos_bottom", "left_spt",    "top_spt", "right_spt",
                                                 "bottom_spt", "camera_coeff"};

// The first field has two objects and the second has no objects element at all. The objects also
// leave out different members: door has no layer and key has no disable, yet both must read.
constexpr const char* kScene = R"(<?xml version="1.0" ?>
<Scene><fields size="2">
    <field><index>0</index><rect><left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect>
        <objects size="2">
            <object><name>key</name><layer>4</layer><position><x>100</x><y>200</y></position>
                <rotation>0.5</rotation><hide>1</hide><type>0</type><current_state>2</current_state></object>
            <object><name>door</name><position><x>1</x><y>2</y></position><rotation>0</rotation>
                <hide>0</hide><type>2</type><disable>1</disable></object>
        </objects></field>
    <field><index>1</index><rect><left>0</left><top>0</top><right>10</right><bottom>10</bottom></rect></field>
</fields></Scene>)";

TEST(HOScene, ReadsFieldsAndObjects) {
    THOScene scene;
    ASSERT_TRUE(ReadText(kScene, &scene));
    // Sizes are asserted rather than expected, since the lines below index into the vectors and
    // must not run on a shorter one.
    ASSERT_EQ(scene.fields.size(), 2u);
    EXPECT_EQ(scene.fields[0].rect.right, 1024);
    EXPECT_TRUE(scene.fields[1].objects.empty());
    ASSERT_EQ(scene.fields[0].objects.size(), 2u);
    const THOObject& key = scene.fields[0].objects[0];
    EXPECT_EQ(key.name, "key");
    EXPECT_EQ(key.layer, 4);
    EXPECT_EQ(key.position, hgeVector(100, 200));
    // 0.5 has an exact binary form, so plain equality works without a tolerance.
    EXPECT_EQ(key.rotation, 0.5f);
    EXPECT_TRUE(key.hide);
    EXPECT_EQ(key.type, 0);
    EXPECT_EQ(key.current_state, 2);
    EXPECT_TRUE(scene.fields[0].objects[1].disable);
}

// The object fails at its missing type; the field's objects are optional, so the field
// drops them all and the scene still reads.
TEST(HOScene, ObjectWithoutTypeEmptiesItsField) {
    THOScene scene;
    EXPECT_TRUE(ReadText(R"(<Scene><fields size="1"><field><index>0</index>
        <rect><left>0</left><top>0</top><right>1</right><bottom>1</bottom></rect>
        <objects size="2"><object><name>ok</name><position><x>1</x><y>2</y></position>
        <rotation>0</rotation><hide>0</hide><type>0</type></object><object><name>key</name>
        <position><x>1</x><y>2</y></position><rotation>0</rotation><hide>0</hide></object></objects>
        </field></fields></Scene>)",
                         &scene));
    ASSERT_EQ(scene.fields.size(), 1u);
    // The first object, ok, is complete and would read by itself. Finding the list empty shows
    // that one failing object takes its valid neighbours with it, so no partly read list remains.
    EXPECT_TRUE(scene.fields[0].objects.empty());
}

TEST(GlobalObject, EveryMemberIsRequired) {
    TGlobalObject object;
    ASSERT_TRUE(ReadText(R"(<global_object><name>amulet</name><name_desc>AMULET</name_desc>
        <parts size="2"><action>amulet_1</action><action>amulet_2</action></parts>
        <sprite>spt_amulet</sprite><desc>AMULET_DESC</desc><scores>50</scores></global_object>)",
                         &object));
    EXPECT_EQ(object.parts, (std::vector<std::string>{"amulet_1", "amulet_2"}));
    EXPECT_EQ(object.scores, 50);

    TGlobalObject partial;
    // Of the elements in the full text above, only scores is absent here. ReadText also expects
    // the text to parse without error, so a typo in the fixture would show up as a failure of its
    // own.
    EXPECT_FALSE(
        ReadText("<global_object><name>a</name><name_desc>b</name_desc><parts/><sprite>s</sprite>"
                 "<desc>d</desc></global_object>",
                 &partial));
}

TEST(BlockFindOpen, FindAndOpenAreRequired) {
    TBlockFindOpen block;
    ASSERT_TRUE(ReadText(
        "<block><find>key</find><open>chest</open><find_click_text>T</find_click_text></block>", &block));
    EXPECT_EQ(block.find, "key");
    EXPECT_EQ(block.open, "chest");
    EXPECT_EQ(block.find_click_text, "T");
    TBlockFindOpen noOpen;
    // The text is well-formed XML, so the false result comes from reading the record and not from
    // the parser.
    EXPECT_FALSE(ReadText("<block><find>key</find></block>", &noOpen));
}

TEST(EdgeFieldMask, EmptyElementLeavesUseFalse) {
    TEdgeFieldMask mask;
    // The read has to succeed with no child elements, which means that no member of the mask is
    // required.
    ASSERT_TRUE(ReadText("<edge_field_mask/>", &mask));
    EXPECT_FALSE(mask.use);
    EXPECT_EQ(mask.camera_coeff, 0.0f);
}

TEST(SceneRecords, EveryMemberIsWrittenInItsOrder) {
    THOObject object;
    // Members at their initial value can be left out of the output, so an unfilled record would
    // give a shorter list. Filling toggles bools, appends to strings and adds 7 to numbers, which
    // turns the initial camera_coeff of 0 into 7.
    FillRecord(&object);
    EXPECT_EQ(WrittenNames(object), kObjectNames);
    TEdgeFieldMask mask;
    FillRecord(&mask);
    EXPECT_EQ(WrittenNames(mask), kEdgeMaskNames);
}

}  // namespace
