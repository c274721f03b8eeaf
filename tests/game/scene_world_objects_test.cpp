/*
 * Checks FromWorldObject, which copies a live world object into a scene record, without a manager
 * or a loaded location. Place fills an object with known values, the call copies them, and each
 * member of the record is compared. Movie objects are the exception to the rule that the record's
 * name comes from the description, and a null object must change nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "game/scene_world_objects.h"
#include "game/world_object.h"

namespace {

// The smallest object that can be created: it draws nothing, is never hit and leaves the movie and
// animation getters to the base class.
class PlainObject : public CWorldObject {
public:
    void Render() override {}
    [[nodiscard]] bool HitTest(float, float) override { return false; }
};

// A movie object answers its movie name and animation parameters of its own.
class MovieObject : public PlainObject {
public:
    [[nodiscard]] float GetAnimParamA() const override { return 0.5f; }
    [[nodiscard]] float GetAnimParamB() const override { return 1.5f; }
    void GetMovieName(std::string* name) const override { *name = "intro_movie"; }
};

// The numbers differ from one another, so a value copied into the wrong member fails its check.
// The object keeps the plain pointer to desc, which must therefore outlive it.
void Place(CWorldObject& object, THidingObjectDesc* desc, int kind) {
    object.descriptor = desc;
    object.kind = kind;
    object.position = hgeVector(12.0f, -3.0f);
    object.rotation = 0.25f;
    object.hide = true;
    object.hide_type = 2;
    object.receiver_mutex = 3;
    object.combi_mutex = 4;
    object.hide_mutex_secret = 5;
    object.hide_object_mutex = 6;
    object.stateIndex = 7;
    object.time_secret_last = 8.5f;
    object.sub_object = 9;
    object.loop = true;
    object.click_type = 10;
    object.layer = 11;
    // Far from the layer of 11, so that taking the wrong one of the two is noticed.
    object.baseLayer = 99;
    object.bonus_score = 12;
    object.manual_render = true;
    object.inventory_obj = "key";
}

TEST(SceneObjectFromWorldObject, TakesTheValuesASceneSets) {
    THidingObjectDesc desc;
    desc.name = "vase";
    PlainObject object;
    Place(object, &desc, CWorldObject::kSpriteObject);
    THOObject record;
    // Both flags are set beforehand to tell two cases apart: disable must be reset by the copy,
    // while under_gui must be left as it was.
    record.disable = true;
    record.under_gui = true;
    FromWorldObject(record, &object);
    EXPECT_EQ(record.name, "vase");
    // The record points to the same description as the object; it does not hold a copy.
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
    EXPECT_EQ(record.layer, 11) << "the layer, not the base layer";
    EXPECT_EQ(record.bonus_score, 12);
    EXPECT_TRUE(record.manual_render);
    EXPECT_EQ(record.inventory_obj, "key");
    // The base class getters answer 0 for an object that is not a movie; the movie test below sees
    // its own values in the same members.
    EXPECT_EQ(record.anim_idle, 0.0f);
    EXPECT_EQ(record.anim_begin, 0.0f);
    EXPECT_FALSE(record.disable) << "a snapshot never stores an object as disabled";
    EXPECT_TRUE(record.under_gui) << "not the object's to set";
}

TEST(SceneObjectFromWorldObject, MovieObjectIsNamedByItsMovie) {
    THidingObjectDesc ownDesc;  // a movie object's own description has no name
    MovieObject movie;
    Place(movie, &ownDesc, CWorldObject::kMovieObject);
    THOObject record;
    FromWorldObject(record, &movie);
    // The description has no name to offer, so the record can have this name only from
    // GetMovieName.
    EXPECT_EQ(record.name, "intro_movie");
    EXPECT_EQ(record.type, CWorldObject::kMovieObject);
    EXPECT_EQ(record.anim_idle, 0.5f);
    EXPECT_EQ(record.anim_begin, 1.5f);
}

TEST(SceneObjectFromWorldObject, NoObjectLeavesTheRecordAlone) {
    THOObject record;
    record.name = "kept";
    FromWorldObject(record, nullptr);
    EXPECT_EQ(record.name, "kept");
    // A type of -1 is what a new record starts with, so nothing was written before the null object
    // was noticed.
    EXPECT_EQ(record.type, -1);
}

}  // namespace
