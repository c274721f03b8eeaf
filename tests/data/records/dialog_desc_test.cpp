/*
 * Reads small hand-written documents into the dialog, shop, garden, laboratory, notepad, palette
 * and hint records and checks the members one by one. Most tests go through LoadXmlText, which is
 * given the expected root name or nullptr; ReadText serves where a bare record or a failing read
 * is wanted. Documents leave out some elements on purpose, to fix which members are required and
 * which value an absent one keeps. The hint tests also cover the second stage after reading, where
 * event names are turned into numbers.
 */
#include "data/records/dialog_desc.h"

#include <gtest/gtest.h>

#include "data/binding/document_loader.h"
#include "data/records/hint_behaviour_desc.h"
#include "data/records/notepad_desc.h"
#include "data/records/shop_desc.h"
#include "description_fill.h"

namespace {

TEST(PersDialogs, ReadsAConversation) {
    TPersDialogs dialogs;
    // With nullptr as the root name the load succeeds without the caller saying what the root is
    // called.
    ASSERT_TRUE(LoadXmlText(R"(<Conversation_File><Resources>Data/talk.res</Resources>
        <Dialogs size="1"><Dialog><Conversations size="2">
            <Conversation><image><sprite>face</sprite></image><speech>hello</speech>
                <pers_name>tom</pers_name><type>2</type><talk_pos><x>10</x><y>20</y></talk_pos></Conversation>
            <Conversation><speech>bye</speech><time>5</time></Conversation>
        </Conversations><standart_alpha>1</standart_alpha></Dialog></Dialogs>
        <Static_Images size="1"><image><sprite>back</sprite></image></Static_Images></Conversation_File>)",
                            nullptr, &dialogs));
    EXPECT_EQ(dialogs.Resources, "Data/talk.res");
    ASSERT_EQ(dialogs.Dialogs.size(), 1u);
    const TPersDialog& dialog = dialogs.Dialogs[0];
    // The dialog has no such element, so this is the initial value, while standart_alpha below is
    // set by the text.
    EXPECT_FALSE(dialog.no_black_blender);
    EXPECT_TRUE(dialog.standart_alpha);
    ASSERT_EQ(dialog.Conversations.size(), 2u);
    EXPECT_EQ(dialog.Conversations[0].image.sprite, "face");
    EXPECT_EQ(dialog.Conversations[0].type, 2);
    EXPECT_EQ(dialog.Conversations[0].talk_pos, hgeVector(10, 20));
    // The first conversation gives no time and keeps the initial 2; the second one overrides it
    // with 5.
    EXPECT_EQ(dialog.Conversations[0].time, 2);
    EXPECT_EQ(dialog.Conversations[1].time, 5);
    ASSERT_EQ(dialogs.Static_Images.size(), 1u);
    EXPECT_EQ(dialogs.Static_Images[0].sprite, "back");
}

// Holds exactly the nine members a panel needs, from Sprite_Back to list_text, and none of the
// optional ones. The required-member test cuts elements out of this text by searching for their
// tags, so each name must open only one element, written without nesting another of the same name.
constexpr const char* kHintObject = R"(<Desc><Resources>Data/hint.res</Resources><Dialog>
    <Sprite_Back>back</Sprite_Back><first_position><x>0</x><y>-100</y></first_position>
    <view_position><x>0</x><y>50</y></view_position><interpolate_coeff>4</interpolate_coeff>
    <time_view>2.5</time_view><text_position><x>5</x><y>6</y></text_position><width_text>300</width_text>
    <height_text>80</height_text><list_text size="0"/></Dialog></Desc>)";

TEST(DialogHintObj, ReadsThePanelWithoutSecondText) {
    TDialogHintObj hint;
    ASSERT_TRUE(LoadXmlText(kHintObject, "Desc", &hint));
    EXPECT_EQ(hint.Resources, "Data/hint.res");
    EXPECT_EQ(hint.Dialog.first_position, hgeVector(0, -100));
    EXPECT_EQ(hint.Dialog.time_view, 2.5f);
    EXPECT_EQ(hint.Dialog.height_text, 80.0f);
    // An empty list with size 0 counts as present; the next test shows that dropping the element
    // altogether fails the read.
    EXPECT_TRUE(hint.Dialog.list_text.empty());
    // The second text is optional, so its width stays 0 and its list empty without failing the
    // load.
    EXPECT_EQ(hint.Dialog.width_text_second, 0.0f);
    EXPECT_TRUE(hint.Dialog.list_text_second.empty());

    TDialogHintObj wrongRoot;
    EXPECT_FALSE(LoadXmlText(R"(<desc><Resources>x</Resources></desc>)", "Desc", &wrongRoot));
}

TEST(DialogHintObj, TheFirstNineMembersAreRequired) {
    const std::string full = kHintObject;
    // A sample of the nine: a text, two numbers and the list, which is the one written as a
    // self-closing element.
    for (const char* member : {"Sprite_Back", "interpolate_coeff", "height_text", "list_text"}) {
        SCOPED_TRACE(member);
        // Each round starts from the full text again, so exactly one member is missing at a time.
        std::string text = full;
        const size_t open = text.find(std::string("<") + member);
        const size_t close = text.find(std::string("</") + member + ">");
        // An element with a closing tag ends after the two characters of "</", the name and ">",
        // hence the size plus 3: for Sprite_Back that is 11 + 3 = 14 characters past close. The
        // self-closing list_text has no such tag, so its end is the first "/>" after open, plus 2.
        const size_t end =
            close == std::string::npos ? text.find("/>", open) + 2 : close + std::string(member).size() + 3;
        text.erase(open, end - open);
        TDialogHintObj hint;
        // The gap is in the nested Dialog, yet it must fail the read of the whole object.
        EXPECT_FALSE(ReadText(text.c_str(), &hint));
    }
}

TEST(GlobalObjectStr, ReadsThePartPictures) {
    TGlobalObjectStr panel;
    ASSERT_TRUE(LoadXmlText(R"(<Global_Object><Images size="2">
        <image><part_name>key_1</part_name><sprite>k1</sprite></image>
        <image><part_name>key_2</part_name><sprite>k2</sprite></image></Images></Global_Object>)",
                            "Global_Object", &panel));
    ASSERT_EQ(panel.Images.size(), 2u);
    EXPECT_EQ(panel.Images[1].part_name, "key_2");
}

TEST(ShopingObjectDesc, CountsOnlyNamedItemsWithASprite) {
    // Either picture will do in place of the other, but nothing makes up for a missing name: the
    // last row has both pictures and is still unusable.
    const struct {
        const char* name;
        const char* sprite;
        const char* icon;
        bool usable;
    } cases[] = {
        {"rose", "rose_spt", "", true},
        {"rose", "", "rose_icon", true},
        {"rose", "", "", false},
        {"", "rose_spt", "rose_icon", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.sprite + "/" + c.icon);
        TShopingObjectDesc item;
        item.name = c.name;
        item.sprite = c.sprite;
        item.sprite_icon = c.icon;
        EXPECT_EQ(item.IsUsable(), c.usable);
    }
}

TEST(ShopingObjectDesc, ReadsAnItemFile) {
    TShopingObjectDesc item;
    ASSERT_TRUE(LoadXmlText(R"(<item><name>rose</name><name_desc>A red rose</name_desc><sprite>rose</sprite>
        <sprite_icon>rose_i</sprite_icon><price>150</price><category>2</category><shop_cnt>1</shop_cnt></item>)",
                            nullptr, &item));
    EXPECT_EQ(item.price, 150);
    EXPECT_EQ(item.category, 2);
    EXPECT_TRUE(item.IsUsable());

    // Only category is left out compared with the item above, which is enough to fail the read.
    TShopingObjectDesc noCategory;
    EXPECT_FALSE(ReadText(R"(<item><name>a</name><name_desc/><sprite>s</sprite><sprite_icon/>
        <price>1</price><shop_cnt>1</shop_cnt></item>)",
                          &noCategory));
}

TEST(GardenDesc, ReadsItsPlaces) {
    TGardenDesc garden;
    ASSERT_TRUE(LoadXmlText(R"(<garden><fields size="1"><field><n>4</n>
        <rect><left>1</left><top>2</top><right>30</right><bottom>40</bottom></rect></field></fields></garden>)",
                            "garden", &garden));
    ASSERT_EQ(garden.fields.size(), 1u);
    EXPECT_EQ(garden.fields[0].n, 4);
    EXPECT_EQ(garden.fields[0].rect.bottom, 40);
}

// The flask stops at the members every object here gives, while the stone adds the optional ones,
// so one document covers both the defaults and the full form.
TEST(LaboratoryDesc, ReadsObjectsWithTheirDependencies) {
    TLaboratoryDesc lab;
    ASSERT_TRUE(LoadXmlText(R"(<Laboratory><Resources>Data/lab.res</Resources><Objects_Descs size="2">
        <object><name>flask</name><icon_spt>fi</icon_spt><element_spt>fe</element_spt>
            <position><x>100</x><y>200</y></position><particle>smoke</particle><money>50</money></object>
        <object><name>stone</name><icon_spt>si</icon_spt><element_spt>se</element_spt>
            <position><x>1</x><y>2</y></position><particle>glow</particle>
            <particle_delta><x>3</x><y>4</y></particle_delta><money>500</money>
            <dependes_objects size="1"><action>flask</action></dependes_objects><artefact>1</artefact>
            <const_particles size="1"><particle><particle_constantly>sparks</particle_constantly>
                <particle_constantly_pos><x>5</x><y>6</y></particle_constantly_pos></particle></const_particles>
        </object></Objects_Descs></Laboratory>)",
                            nullptr, &lab));
    ASSERT_EQ(lab.Objects_Descs.size(), 2u);
    // Neither element is given for the flask, so the flag stays false and the list empty.
    EXPECT_FALSE(lab.Objects_Descs[0].artefact);
    EXPECT_TRUE(lab.Objects_Descs[0].dependes_objects.empty());
    const TLabDesc& stone = lab.Objects_Descs[1];
    EXPECT_EQ(stone.particle_delta, hgeVector(3, 4));
    EXPECT_EQ(stone.money, 500);
    EXPECT_EQ(stone.dependes_objects, std::vector<std::string>{"flask"});
    EXPECT_TRUE(stone.artefact);
    // The items of this list are called particle, just like the text member of the object itself.
    // They do not clash, because the items are looked up inside const_particles.
    ASSERT_EQ(stone.const_particles.size(), 1u);
    EXPECT_EQ(stone.const_particles[0].particle_constantly, "sparks");
    // The document never mentions bought, so reading must leave it false.
    EXPECT_FALSE(stone.bought);
}

TEST(TutorialDesc, EntryWithoutGameTypeHasMinusOne) {
    TTutorialDesc tutorial;
    ASSERT_TRUE(LoadXmlText(R"(<Tutorial_Desc><Array size="2">
        <tutorial><game_type>11</game_type><text_caption>Words</text_caption></tutorial>
        <tutorial><inventory_obj>lamp</inventory_obj><anim_name>lamp_anim</anim_name></tutorial>
    </Array></Tutorial_Desc>)",
                            "Tutorial_Desc", &tutorial));
    ASSERT_EQ(tutorial.Array.size(), 2u);
    EXPECT_EQ(tutorial.Array[0].game_type, 11);
    // An absent game_type is -1 and not 0, and the entry is still read on to its later members.
    EXPECT_EQ(tutorial.Array[1].game_type, -1);
    EXPECT_EQ(tutorial.Array[1].inventory_obj, "lamp");
}

TEST(Credits, ReadsAreaLayoutAndLines) {
    TCredits credits;
    ASSERT_TRUE(LoadXmlText(
        R"(<Credits><rect><left>100</left><top>50</top><right>600</right><bottom>400</bottom></rect>
        <params><int_value>3</int_value><float_value>20</float_value><float_value2>1.5</float_value2></params>
        <pair_string_array size="1"><value><float_value>24</float_value><string_value>Code</string_value>
            <string_value2>Somebody</string_value2></value></pair_string_array></Credits>)",
        "Credits", &credits));
    EXPECT_EQ(credits.rect.right, 600);
    EXPECT_EQ(credits.params.int_value, 3);
    // Must come from float_value2 and not from the 20 in the float_value next to it.
    EXPECT_EQ(credits.params.float_value2, 1.5f);
    ASSERT_EQ(credits.pair_string_array.size(), 1u);
    EXPECT_EQ(credits.pair_string_array[0].string_value2, "Somebody");
}

TEST(NodePad, ReadsPagesAndNodes) {
    TNodePad notepad;
    ASSERT_TRUE(LoadXmlText(R"(<NotePad><resources>Data/np.res</resources>
        <delta_right><x>400</x><y>0</y></delta_right><pages size="2">
        <np_page><block_num>1</block_num><nodes size="2"><np_node><node_num>0</node_num><sprite>a</sprite></np_node>
            <np_node><sprite>b</sprite><delta><x>1</x><y>2</y></delta></np_node></nodes></np_page>
        <np_page><is_turn>1</is_turn></np_page></pages></NotePad>)",
                            "NotePad", &notepad));
    // The absent delta_left stays at zero and does not keep delta_right, which follows it, from
    // being read.
    EXPECT_EQ(notepad.delta_left, hgeVector(0, 0));
    EXPECT_EQ(notepad.delta_right, hgeVector(400, 0));
    ASSERT_EQ(notepad.pages.size(), 2u);
    EXPECT_EQ(notepad.pages[0].block_num, 1);
    ASSERT_EQ(notepad.pages[0].nodes.size(), 2u);
    // The first node gives 0 as a real number, so a node without node_num has to be told apart by
    // -1. The same holds for block_num of the second page.
    EXPECT_EQ(notepad.pages[0].nodes[1].node_num, -1);
    EXPECT_EQ(notepad.pages[1].block_num, -1);
    EXPECT_TRUE(notepad.pages[1].is_turn);
}

// Brushes and their paints are elements of the same type, one nested in the other, so this covers
// the recursion with real content at both levels.
TEST(PaletteDesc, BrushesCarryTheirPaints) {
    TPaletteDesc palette;
    ASSERT_TRUE(LoadXmlText(R"(<palette_desc><back_mini>bm</back_mini><Brushes size="1">
        <element><type>2</type><mini_sprite>brush</mini_sprite><paints size="2">
            <element><type>5</type></element><element><type>6</type><big_sprite>red</big_sprite></element>
        </paints></element></Brushes><Paints size="0"/></palette_desc>)",
                            "palette_desc", &palette));
    EXPECT_EQ(palette.back_mini, "bm");
    ASSERT_EQ(palette.Brushes.size(), 1u);
    ASSERT_EQ(palette.Brushes[0].paints.size(), 2u);
    EXPECT_EQ(palette.Brushes[0].paints[1].type, 6);
    EXPECT_EQ(palette.Brushes[0].paints[1].big_sprite, "red");
    EXPECT_TRUE(palette.Paints.empty());

    // The filler gives such a list a single plain item, so the round trip is repeated here with
    // two paints under a brush, one of them carrying a sprite.
    TPaletteDesc read;
    ASSERT_TRUE(ReadText(PrintedText("palette_desc", palette).c_str(), &read));
    EXPECT_TRUE(XmlEqual(read, palette));
}

// The lookup is exact: a change of case or a trailing space gives -1, as does the empty name.
TEST(HintEvents, NamesMapToTheirNumbersExactly) {
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"ET_ACTIVE_DLG", 0},   {"ET_TIME", 2},
        {"DRAG_COMBI_OBJ", 11}, {"FIND_OBJ", 13},
        {"ET_MAP_OPEN", 31},    {"et_time", -1},
        {"ET_TIME ", -1},       {"", -1},
        {"ET_Time", -1},        {"FIND_OBJ_WITH_INVENTORY", 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HintEventNumber(c.name), c.number);
    }
    // A name's number is its index in kHintEventNames, so reordering the table renumbers the
    // events. The loop also fails on a duplicate name, since one name cannot return two indexes.
    for (size_t i = 0; i < kHintEventNames.size(); ++i) {
        EXPECT_EQ(HintEventNumber(kHintEventNames[i]), static_cast<int>(i));
    }
}

// Reading stores the event names only. The numbers stay -1 until ResolveEvents is called on each
// step, so code that uses them has to make that call after loading.
TEST(HintBehavior, ReadsBlocksAndResolvesEvents) {
    THintBehavior hints;
    ASSERT_TRUE(LoadXmlText(R"(<hint_behavior><Blocks size="1"><Block><steps size="2">
        <step><type_action>ET_ACTIVE_DLG</type_action><close_type>ET_CHOICE_BTNS</close_type>
            <param1>inventory</param1><hint_desc><text>HINT_1</text><time_close>2.5</time_close>
            <hiding_policy>1</hiding_policy></hint_desc></step>
        <step><type_action>Et_Time</type_action><close_type>ET_OBJ_IN_RADIUS</close_type><param2>ball</param2>
            <radius>30</radius><radius_in_pos><x>100</x><y>200</y></radius_in_pos></step>
    </steps></Block></Blocks></hint_behavior>)",
                            "hint_behavior", &hints));
    ASSERT_EQ(hints.Blocks.size(), 1u);
    auto& steps = hints.Blocks[0].steps;
    ASSERT_EQ(steps.size(), 2u);
    for (TStepHint& step : steps) {
        EXPECT_EQ(step.type_action_event, -1);
        step.ResolveEvents();
    }
    EXPECT_EQ(steps[0].type_action_event, 0);
    EXPECT_EQ(steps[0].close_type_event, 3);
    EXPECT_EQ(steps[0].hint_desc.time_close, 2.5f);
    EXPECT_EQ(steps[0].hint_desc.hiding_policy, 1);
    // Et_Time differs from ET_TIME in case and stays unresolved. The close event of the same step
    // is looked up on its own and still gets its 5.
    EXPECT_EQ(steps[1].type_action_event, -1);
    EXPECT_EQ(steps[1].close_type_event, 5);
    EXPECT_EQ(steps[1].radius, 30.0f);
    EXPECT_EQ(steps[1].radius_in_pos, hgeVector(100, 200));
}

TEST(HintBehavior, WindowWithoutArrowMembersSwingsTenAtATenth) {
    TStepHint step;
    ASSERT_TRUE(ReadText(R"(<step><type_action>ET_OK</type_action><close_type>ET_OK</close_type>
        <hint_desc><array_spt>arrow</array_spt></hint_desc></step>)",
                         &step));
    // The window is given but its arrow members are not, so these are the initial values of the
    // record, neither of them zero.
    EXPECT_EQ(step.hint_desc.range_arrow_modulations, 10.0f);
    EXPECT_EQ(step.hint_desc.coeff_speed_arrow_modulations, 0.1f);

    // The missing hint_desc is not what fails here, since the second step of the test above loads
    // without one; close_type is the required member.
    TStepHint noClose;
    EXPECT_FALSE(ReadText("<step><type_action>ET_OK</type_action></step>", &noClose));
}

}  // namespace
