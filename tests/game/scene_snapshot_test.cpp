/*
 * Checks the way from scene XML to live world objects and back. LoadSceneText and LoadSceneFile
 * parse a scene, CreateWorldObjects turns it into fields and objects in g_worldObjectManager that
 * belong to a game, and CaptureWorldObjects or SaveSceneText reads them back into a scene or text.
 * The location's descriptions must be loaded first, since a record names its object by
 * description. The manager is shared by all tests, so the objects are destroyed after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "data/binding/document_loader.h"
#include "data/records/scene_desc.h"
#include "game/scene_loader.h"
#include "game/scene_world_objects.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "test_game.h"
#include "world_fixture.h"

namespace {

// Two fields with a single vase in the first, so the tests can tell the number of fields from the
// number of objects.
constexpr const char* kTwoFieldScene = R"(<?xml version="1.0" ?>
<Scene><fields size="2">
    <field><index>0</index><rect><left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect>
        <objects size="1">
            <object><name>vase</name><position><x>100</x><y>200</y></position><rotation>0.5</rotation>
                <hide>1</hide><type>0</type><current_state>1</current_state></object>
        </objects></field>
    <field><index>1</index><rect><left>0</left><top>0</top><right>10</right><bottom>10</bottom></rect></field>
</fields></Scene>)";

class SceneSnapshotTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The name is vase and the type is pot, so a lookup by one cannot pass for the other. Two
        // states are given because the records below ask for current_state 1.
        AddDescription("vase", "<type>pot</type>" + States(State("<sprite>vase</sprite>") + State("<sprite>vase_open</sprite>")) +
                                   "<sprite>vase</sprite>");
        ListDescriptions({"vase"});
        LoadLocation();
    }
    // The fixture's game_ is destroyed after TearDown, so the objects made for it are gone while
    // it still exists.
    void TearDown() override {
        g_worldObjectManager.DestroyAllObjects();
        WorldTest::TearDown();
    }
    // Gives nearly every member its own value, so that one lost or swapped between scene and
    // object shows up in the written XML. Layer and disable are left to the caller because
    // creation treats them specially.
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
    // Wraps the objects in a single field with index 1 and a 300 by 200 rectangle.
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

// Compares objects by their XML text, which covers all written members at once and needs no list
// of them here. The captured order is left open: each expected text must occur somewhere among the
// captured ones.
TEST_F(SceneSnapshotTest, CapturingGivesTheSceneBack) {
    THOScene scene = Scene({Record(4, false), Record(0, false)});
    // A place of its own keeps the second vase from being mistaken for the first.
    scene.fields[0].objects[1].position = {80.0f, 10.0f};
    scene.fields[0].objects.push_back(Record(0, false));
    scene.fields[0].objects.back().name = "missing";  // skipped, the others made
    CreateWorldObjects(scene, &game_);
    THOScene captured;
    CaptureWorldObjects(captured, &game_);
    ASSERT_EQ(captured.fields.size(), 1u);
    // The captured index is the manager's key for the field, not the 1 that the scene gave.
    EXPECT_EQ(captured.fields[0].index, g_worldObjectManager.fields.begin()->first) << "the field id";
    EXPECT_EQ(captured.fields[0].rect.right, 300);
    ASSERT_EQ(captured.fields[0].objects.size(), 2u);
    std::vector<std::string> written;
    for (const THOObject& object : captured.fields[0].objects) {
        const char* text = nullptr;
        THOScene one;
        // Every object is put into an identical field, the same as for the expected texts below,
        // so two texts can differ only by the object itself.
        one.fields.push_back({1, {0, 0, 300, 200}, {object}});
        ASSERT_TRUE(WriteXmlText("Scene", one, &text));
        // Stored as a string of its own, so the comparison does not depend on how long the writer
        // keeps its text.
        written.emplace_back(text);
    }
    for (int i = 0; i < 2; ++i) {
        THOObject expected = scene.fields[0].objects[static_cast<size_t>(i)];
        // A layer of 0 in a record means that the description decides, which gives 1 here; the
        // other record's layer 4 comes back unchanged.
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

// The flag acts at creation, where it makes the object inactive. A capture does not carry it over,
// so a scene made from the snapshot would start with the object enabled.
TEST_F(SceneSnapshotTest, ADisabledRecordMakesAnInactiveObjectCapturedEnabled) {
    THOScene scene = Scene({Record(0, true)});
    CreateWorldObjects(scene, &game_);
    std::vector<CWorldObject*> objects;
    ASSERT_TRUE(g_worldObjectManager.FindObjectsByType("pot", objects, &game_));
    EXPECT_FALSE(objects[0]->active);
    THOScene captured;
    CaptureWorldObjects(captured, &game_);
    EXPECT_FALSE(captured.fields[0].objects[0].disable);
}

TEST_F(SceneSnapshotTest, CapturingKeepsTheCreationLayer) {
    THOScene scene = Scene({Record(0, false)});
    // Differs from the record's layer of 0, so the capture cannot pass by copying the ordinary
    // layer.
    scene.fields[0].objects[0].creationLayer = 3;
    CreateWorldObjects(scene, &game_);
    THOScene captured;
    CaptureWorldObjects(captured, &game_);
    ASSERT_EQ(captured.fields.size(), 1u);
    ASSERT_EQ(captured.fields[0].objects.size(), 1u);
    EXPECT_EQ(captured.fields[0].objects[0].creationLayer, 3) << "a restored movie object is made on its own layer";
}

// CreateWorldObjects writes the new indices into the scene it is given. One field exists already,
// so both new fields go from 1 to 2. The manager still holds three entries, which shows that it
// does not key them by this index.
TEST_F(SceneSnapshotTest, ASecondSceneRaisesItsFieldIndices) {
    THOScene first = Scene({Record(0, false)});
    CreateWorldObjects(first, &game_);
    THOScene second = Scene({});
    second.fields.push_back(second.fields[0]);
    CreateWorldObjects(second, &game_);
    EXPECT_EQ(second.fields[0].index, 2);
    EXPECT_EQ(second.fields[1].index, 2) << "both raised by the one field there was before";
    EXPECT_EQ(g_worldObjectManager.fields.size(), 3u);
}

// Runs the whole circle: record to text, text to live objects, objects to text and that text back
// to a record. The members checked last have therefore passed through a world object, not just
// through the XML code.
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

// The scene files' readers and writers hand the parsed scene to the game's world objects.
class SceneLoaderTest : public SceneSnapshotTest {
protected:
    // Tests that wrote no file may come here too; removing a path that does not exist merely
    // returns false.
    void TearDown() override {
        std::filesystem::remove(path_);
        SceneSnapshotTest::TearDown();
    }
    std::string WriteFile(const char* text) {
        // The stream is a temporary that closes at the end of this statement, so the text is
        // complete on disk before the path is returned.
        std::ofstream(path_) << text;
        return path_;
    }
    // Counts fields by owner; a null game counts the fields that belong to no game.
    static size_t FieldsOf(const CBaseGame* game) {
        return static_cast<size_t>(std::count_if(g_worldObjectManager.fields.begin(), g_worldObjectManager.fields.end(),
                                                 [game](const auto& entry) { return entry.second.owner == game; }));
    }
    // Looks the objects up by their type, pot, and takes a failed lookup as zero.
    [[nodiscard]] size_t Vases() {
        std::vector<CWorldObject*> objects;
        return g_worldObjectManager.FindObjectsByType("pot", objects, &game_) ? objects.size() : 0;
    }

    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    const std::string path_ =
        (std::filesystem::temp_directory_path() / ("scene_" + std::to_string(::getpid()) + ".xml")).string();
};

TEST_F(SceneLoaderTest, SceneTextCreatesTheObjectsForTheGame) {
    ASSERT_TRUE(LoadSceneText(kTwoFieldScene, &game_));
    EXPECT_EQ(FieldsOf(&game_), 2u);
    EXPECT_EQ(Vases(), 1u);
}

// Root names are case sensitive, and text without any element is refused like broken XML. The
// manager is checked after all cases, so a field left by any of them would show.
TEST_F(SceneLoaderTest, BadSceneTextsCreateNothing) {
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
        EXPECT_FALSE(LoadSceneText(c.text, &game_));
    }
    EXPECT_TRUE(g_worldObjectManager.fields.empty());
}

TEST_F(SceneLoaderTest, SceneFileReplacesTheTargetOnlyWhenItLoads) {
    THOScene target;
    // Five fields match neither an empty scene nor the two-field one, so an untouched target is
    // easy to recognise.
    target.fields.resize(5);
    EXPECT_FALSE(LoadSceneFile(WriteFile("<scene><fields size=\"0\"/></scene>").c_str(), &target, &game_));
    EXPECT_EQ(target.fields.size(), 5u);
    EXPECT_FALSE(LoadSceneFile("no/such/scene.xml", &target, &game_));
    EXPECT_EQ(target.fields.size(), 5u);

    // With a target the scene is only parsed into it, replacing its five fields by two; no live
    // objects are made, even though a game is passed.
    ASSERT_TRUE(LoadSceneFile(WriteFile(kTwoFieldScene).c_str(), &target, &game_));
    EXPECT_EQ(target.fields.size(), 2u);
    EXPECT_TRUE(g_worldObjectManager.fields.empty()) << "a target takes the scene instead of the game";
}

TEST_F(SceneLoaderTest, SceneFileWithoutTargetCreatesTheObjectsOfNoGame) {
    ASSERT_TRUE(LoadSceneFile(WriteFile(kTwoFieldScene).c_str(), nullptr, nullptr));
    // Without a target the objects are created at once, and the null game becomes the owner of
    // both fields.
    EXPECT_EQ(FieldsOf(nullptr), 2u);
    EXPECT_EQ(FieldsOf(&game_), 0u);
}

TEST_F(SceneLoaderTest, SavedTextHoldsTheGamesFields) {
    ASSERT_TRUE(LoadSceneText(kTwoFieldScene, &game_));
    const char* text = nullptr;
    THOScene scratch;
    ASSERT_TRUE(SaveSceneText(&text, &game_, &scratch));
    ASSERT_NE(text, nullptr);
    // Searching backwards from position 0 can match only at the start, so this tests that the text
    // begins with the XML declaration.
    EXPECT_EQ(std::string(text).rfind("<?xml version=\"1.0\" ?>", 0), 0u);
    // The scratch scene receives the captured fields that the text is written from.
    EXPECT_EQ(scratch.fields.size(), 2u);
    EXPECT_NE(std::string(text).find("<name>vase</name>"), std::string::npos) << text;
    EXPECT_FALSE(SaveSceneText(nullptr, &game_, &scratch));
}

}  // namespace
