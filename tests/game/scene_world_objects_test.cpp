#include <gtest/gtest.h>

#include <string>

#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "game/world_object.h"

namespace {

// A movie object answers its movie name and animation parameters of its own.
class MovieObject : public CWorldObject {
public:
    [[nodiscard]] float GetAnimParamA() const override { return 0.5f; }
    [[nodiscard]] float GetAnimParamB() const override { return 1.5f; }
    void GetMovieName(std::string* name) const override { *name = "intro_movie"; }
};

template <class Object>
Object PlacedObject(const THidingObjectDesc* desc, int kind) {
    Object object;
    object.descriptor = desc;
    object.kind = kind;
    object.position = hgeVector(12.0f, -3.0f);
    object.rotation = 0.25f;
    object.hidden = true;
    object.hideType = 2;
    object.receiverMutex = 3;
    object.combiMutex = 4;
    object.hideMutexSecret = 5;
    object.hideObjectMutex = 6;
    object.currentState = 7;
    object.secretTime = 8.5f;
    object.subObject = 9;
    object.loop = true;
    object.clickType = 10;
    object.layerOrder[0] = 11;
    object.layerOrder[1] = 99;
    object.bonusScore = 12;
    object.manualRender = true;
    object.inventoryObj = "key";
    return object;
}

TEST(SceneObjectFromWorldObject, TakesTheValuesASceneSets) {
    THidingObjectDesc desc;
    desc.name = "vase";
    const CWorldObject object = PlacedObject<CWorldObject>(&desc, CWorldObject::kSpriteObject);
    THOObject record;
    record.disable = true;
    record.under_gui = true;
    record.FromWorldObject(&object);
    EXPECT_EQ(record.name, "vase");
    EXPECT_EQ(record.description, &desc);
    EXPECT_EQ(record.position, hgeVector(12.0f, -3.0f));
    EXPECT_EQ(record.rotation, 0.25f);
    EXPECT_TRUE(record.hide);
    EXPECT_EQ(record.type, CWorldObject::kSpriteObject);
    EXPECT_EQ(record.hide_type, 2);
    EXPECT_EQ(record.receiver_mutex, 3);
    EXPECT_EQ(record.combi_mutex, 4);
    EXPECT_EQ(record.hide_mutex_secret, 5);
    EXPECT_EQ(record.hide_object_mutex, 6);
    EXPECT_EQ(record.current_state, 7);
    EXPECT_EQ(record.time_secret_last, 8.5f);
    EXPECT_EQ(record.sub_object, 9);
    EXPECT_TRUE(record.loop);
    EXPECT_EQ(record.click_type, 10);
    EXPECT_EQ(record.layer, 11) << "the first of the two layer numbers";
    EXPECT_EQ(record.bonus_score, 12);
    EXPECT_TRUE(record.manual_render);
    EXPECT_EQ(record.inventory_obj, "key");
    EXPECT_EQ(record.anim_idle, 0.0f);
    EXPECT_EQ(record.anim_begin, 0.0f);
    EXPECT_FALSE(record.disable) << "a snapshot never stores an object as disabled";
    EXPECT_TRUE(record.under_gui) << "not the object's to set";
}

TEST(SceneObjectFromWorldObject, MovieObjectIsNamedByItsMovie) {
    THidingObjectDesc ownDesc;  // a movie object's own description has no name
    const MovieObject movie = PlacedObject<MovieObject>(&ownDesc, CWorldObject::kMovieObject);
    THOObject record;
    record.FromWorldObject(&movie);
    EXPECT_EQ(record.name, "intro_movie");
    EXPECT_EQ(record.type, CWorldObject::kMovieObject);
    EXPECT_EQ(record.anim_idle, 0.5f);
    EXPECT_EQ(record.anim_begin, 1.5f);
}

TEST(SceneObjectFromWorldObject, NoObjectLeavesTheRecordAlone) {
    THOObject record;
    record.name = "kept";
    record.FromWorldObject(nullptr);
    EXPECT_EQ(record.name, "kept");
    EXPECT_EQ(record.type, -1);
}

}  // namespace
