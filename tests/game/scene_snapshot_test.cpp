#include <gtest/gtest.h>

#include <algorithm>

#include "data/binding/document_loader.h"
#include "data/records/scene_desc.h"
#include "game/scene_loader.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "test_game.h"
#include "world_fixture.h"

namespace {

class SceneSnapshotTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        AddDescription("vase", "<type>pot</type>" + States(State("<sprite>vase</sprite>") + State("<sprite>vase_open</sprite>")) +
                                   "<sprite>vase</sprite>");
        ListDescriptions({"vase"});
        LoadLocation();
    }
    void TearDown() override {
        g_worldObjectManager.DestroyAllObjects();
        WorldTest::TearDown();
    }
    static THOObject Record(int layer, bool disable) {
        THOObject record;
        record.name = "vase";
        record.type = CWorldObject::kSpriteObject;
        record.position = {40.0f, 50.0f};
        record.rotation = 0.5f;
        record.hide = true;
        record.hide_type = 2;
        record.receiver_mutex = 3;
        record.combi_mutex = 4;
        record.hide_mutex_secret = 5;
        record.hide_object_mutex = 6;
        record.time_secret_last = 1.5f;
        record.bonus_score = 7;
        record.manual_render = true;
        record.click_type = 8;
        record.sub_object = 9;
        record.inventory_obj = "key";
        record.current_state = 1;
        record.loop = true;
        record.layer = layer;
        record.disable = disable;
        return record;
    }
    static THOScene Scene(std::vector<THOObject> objects) {
        THOScene scene;
        TWorldField& field = scene.fields.emplace_back();
        field.index = 1;
        field.rect = {0, 0, 300, 200};
        field.objects = std::move(objects);
        return scene;
    }

    TestGame game_;
};

TEST_F(SceneSnapshotTest, CapturingGivesTheSceneBack) {
    THOScene scene = Scene({Record(4, false), Record(0, false)});
    scene.fields[0].objects[1].position = {80.0f, 10.0f};
    scene.fields[0].objects.push_back(Record(0, false));
    scene.fields[0].objects.back().name = "missing";  // skipped, the others made
    scene.CreateWorldObjects(&game_);
    THOScene captured;
    captured.CaptureWorldObjects(&game_);
    ASSERT_EQ(captured.fields.size(), 1u);
    EXPECT_EQ(captured.fields[0].index, g_worldObjectManager.fields.begin()->first) << "the field id";
    EXPECT_EQ(captured.fields[0].rect.right, 300);
    ASSERT_EQ(captured.fields[0].objects.size(), 2u);
    std::vector<std::string> written;
    for (const THOObject& object : captured.fields[0].objects) {
        const char* text = nullptr;
        THOScene one;
        one.fields.push_back({1, {0, 0, 300, 200}, {object}});
        ASSERT_TRUE(WriteXmlText("Scene", one, &text));
        written.emplace_back(text);
    }
    for (int i = 0; i < 2; ++i) {
        THOObject expected = scene.fields[0].objects[static_cast<size_t>(i)];
        if (expected.layer == 0) {
            expected.layer = 1;  // the description's layer
        }
        const char* text = nullptr;
        THOScene one;
        one.fields.push_back({1, {0, 0, 300, 200}, {expected}});
        ASSERT_TRUE(WriteXmlText("Scene", one, &text));
        EXPECT_NE(std::find(written.begin(), written.end(), std::string(text)), written.end()) << text;
    }
}

TEST_F(SceneSnapshotTest, ADisabledRecordMakesAnInactiveObjectCapturedEnabled) {
    Scene({Record(0, true)}).CreateWorldObjects(&game_);
    std::vector<CWorldObject*> objects;
    ASSERT_TRUE(g_worldObjectManager.FindObjectsByType("pot", objects, &game_));
    EXPECT_FALSE(objects[0]->active);
    THOScene captured;
    captured.CaptureWorldObjects(&game_);
    EXPECT_FALSE(captured.fields[0].objects[0].disable);
}

TEST_F(SceneSnapshotTest, ASecondSceneRaisesItsFieldIndices) {
    THOScene first = Scene({Record(0, false)});
    first.CreateWorldObjects(&game_);
    THOScene second = Scene({});
    second.fields.push_back(second.fields[0]);
    second.CreateWorldObjects(&game_);
    EXPECT_EQ(second.fields[0].index, 2);
    EXPECT_EQ(second.fields[1].index, 2) << "both raised by the one field there was before";
    EXPECT_EQ(g_worldObjectManager.fields.size(), 3u);
}

TEST_F(SceneSnapshotTest, SceneTextsRoundTripThroughTheLoaders) {
    THOScene scene = Scene({Record(0, false)});
    const char* text = nullptr;
    ASSERT_TRUE(WriteXmlText("Scene", scene, &text));
    ASSERT_TRUE(LoadSceneText(text, &game_));
    THOScene scratch;
    const char* saved = nullptr;
    ASSERT_TRUE(SaveSceneText(&saved, &game_, &scratch));
    THOScene back;
    ASSERT_TRUE(LoadXmlText(saved, "Scene", &back));
    ASSERT_EQ(back.fields.size(), 1u);
    ASSERT_EQ(back.fields[0].objects.size(), 1u);
    EXPECT_EQ(back.fields[0].objects[0].inventory_obj, "key");
    EXPECT_EQ(back.fields[0].objects[0].current_state, 1);
}

}  // namespace
