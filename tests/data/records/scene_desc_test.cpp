#include "data/records/scene_desc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "data/records/edge_field_mask.h"
#include "game/scene_loader.h"
#include "record_fill.h"
#include "scene_stand_in.h"

namespace {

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

CBaseGame* const kGame = reinterpret_cast<CBaseGame*>(0x1000);

class SceneLoaders : public ::testing::Test {
protected:
    void SetUp() override { TheSceneStandIn() = {}; }
    void TearDown() override { std::filesystem::remove(path_); }

    std::string WriteFile(const char* text) {
        std::ofstream(path_) << text;
        return path_;
    }

    const std::string path_ =
        (std::filesystem::temp_directory_path() / ("scene_" + std::to_string(::getpid()) + ".xml")).string();
};

TEST(HOScene, ReadsFieldsAndObjects) {
    THOScene scene;
    ASSERT_TRUE(ReadText(kScene, &scene));
    ASSERT_EQ(scene.fields.size(), 2u);
    EXPECT_EQ(scene.fields[0].rect.right, 1024);
    EXPECT_TRUE(scene.fields[1].objects.empty());
    ASSERT_EQ(scene.fields[0].objects.size(), 2u);
    const THOObject& key = scene.fields[0].objects[0];
    EXPECT_EQ(key.name, "key");
    EXPECT_EQ(key.layer, 4);
    EXPECT_EQ(key.position, hgeVector(100, 200));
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
    EXPECT_FALSE(ReadText("<block><find>key</find></block>", &noOpen));
}

TEST(EdgeFieldMask, EmptyElementLeavesUseFalse) {
    TEdgeFieldMask mask;
    ASSERT_TRUE(ReadText("<edge_field_mask/>", &mask));
    EXPECT_FALSE(mask.use);
    EXPECT_EQ(mask.camera_coeff, 0.0f);
}

TEST(SceneRecords, EveryMemberIsWrittenInItsOrder) {
    THOObject object;
    FillRecord(&object);
    EXPECT_EQ(WrittenNames(object), kObjectNames);
    TEdgeFieldMask mask;
    FillRecord(&mask);
    EXPECT_EQ(WrittenNames(mask), kEdgeMaskNames);
}

TEST_F(SceneLoaders, SceneTextCreatesTheObjectsForTheGame) {
    ASSERT_TRUE(LoadSceneText(kScene, kGame));
    ASSERT_EQ(TheSceneStandIn().created.size(), 1u);
    EXPECT_EQ(TheSceneStandIn().created[0].game, kGame);
    EXPECT_EQ(TheSceneStandIn().created[0].scene.fields.size(), 2u);
}

TEST_F(SceneLoaders, BadSceneTextsCreateNothing) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"null", nullptr},
        {"not well-formed", "<Scene><fields size=\"0\"></Scene>"},
        {"lower-case root", "<scene><fields size=\"0\"/></scene>"},
        {"no element", "<!-- nothing -->"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(LoadSceneText(c.text, kGame));
    }
    EXPECT_TRUE(TheSceneStandIn().created.empty());
}

TEST_F(SceneLoaders, SceneFileReplacesTheTargetOnlyWhenItLoads) {
    THOScene target;
    target.fields.resize(5);
    EXPECT_FALSE(LoadSceneFile(WriteFile("<scene><fields size=\"0\"/></scene>").c_str(), &target, kGame));
    EXPECT_EQ(target.fields.size(), 5u);
    EXPECT_FALSE(LoadSceneFile("no/such/scene.xml", &target, kGame));
    EXPECT_EQ(target.fields.size(), 5u);

    ASSERT_TRUE(LoadSceneFile(WriteFile(kScene).c_str(), &target, kGame));
    EXPECT_EQ(target.fields.size(), 2u);
    EXPECT_TRUE(TheSceneStandIn().created.empty());
}

TEST_F(SceneLoaders, SceneFileWithoutTargetCreatesTheObjects) {
    ASSERT_TRUE(LoadSceneFile(WriteFile(kScene).c_str(), nullptr, nullptr));
    ASSERT_EQ(TheSceneStandIn().created.size(), 1u);
    EXPECT_EQ(TheSceneStandIn().created[0].game, nullptr);
}

TEST_F(SceneLoaders, SavedTextLoadsBackTheSameFields) {
    THOScene original;
    ASSERT_TRUE(ReadText(kScene, &original));
    TheSceneStandIn().fields = original.fields;

    const char* text = nullptr;
    THOScene scratch;
    ASSERT_TRUE(SaveSceneText(&text, kGame, &scratch));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(TheSceneStandIn().captured, std::vector<CBaseGame*>{kGame});
    EXPECT_EQ(std::string(text).rfind("<?xml version=\"1.0\" ?>", 0), 0u);

    ASSERT_TRUE(LoadSceneText(std::string(text).c_str(), kGame));
    ASSERT_EQ(TheSceneStandIn().created.size(), 1u);
    EXPECT_TRUE(XmlEqual(TheSceneStandIn().created[0].scene, original));
    EXPECT_FALSE(SaveSceneText(nullptr, kGame, &scratch));
}

TEST_F(SceneLoaders, SceneFileOfNoGameIsWrittenWithAnEmptyFieldList) {
    ASSERT_TRUE(SaveSceneFile(path_.c_str()));
    EXPECT_EQ(TheSceneStandIn().captured, std::vector<CBaseGame*>{nullptr});
    std::ifstream file(path_);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<fields size=\"0\" />"), std::string::npos) << text;
    EXPECT_FALSE(SaveSceneFile(nullptr));
}

}  // namespace
