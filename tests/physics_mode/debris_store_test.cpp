/*
 * Checks how debris sprites are loaded by name and where the fragments of a broken body are
 * placed. An index file pairs names with set files, and each set file names a resource script and
 * the sprites to take from it. Lookups go by name or through the name held in a body's entity, and
 * give null when no set was kept. The placement tests need no store, only a piece's index, the
 * piece count and a radius.
 */
#include "physics_mode/debris_store.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/engine/resource_manager.h"
#include "mode_fixture.h"
#include "physics_mode/entity.h"

namespace {

class DebrisStoreTest : public PhysicsModeTest {
protected:
    void SetUp() override {
        PhysicsModeTest::SetUp();
        Files()["p.png"] = Png(8, 8);
        // The script defines only a and b; the tests use "gone" for a sprite that can't be found.
        Files()["chips.res"] = R"(Texture t { filename = "p.png" }
            Sprite a { texture = t rect = 0,0,4,4 }
            Sprite b { texture = t rect = 4,0,4,4 })";
    }
    // Runs even when an assertion ends a test early. The first test has already freed the store by
    // then, so freeing twice must work.
    ~DebrisStoreTest() override { store.FreeResources(); }

    static std::string Set(const std::string& sprites) {
        return "<ExplodeCrash><Resource>chips.res</Resource>" + sprites + "</ExplodeCrash>";
    }
    static std::string Sprite(const std::string& name) { return "<sprite><name>" + name + "</name></sprite>"; }

    ExplodeCrashStore store;
};

TEST_F(DebrisStoreTest, TheFirstSetOfANameThatLoadsWins) {
    // Of the three wood entries, broken.xml yields no sprite and is passed over, three.xml is kept
    // with b and a, and one.xml comes too late. The glass set names no resource script, so it is
    // not kept.
    Files()["index.xml"] = R"(<ExplodeCrash>
        <object><name>wood</name><path>broken.xml</path></object>
        <object><name>wood</name><path>three.xml</path></object>
        <object><name>wood</name><path>one.xml</path></object>
        <object><name>glass</name><path>none.xml</path></object>
        <object><path>one.xml</path></object></ExplodeCrash>)";
    Files()["broken.xml"] = Set(Sprite("gone"));
    Files()["three.xml"] = Set(Sprite("b") + Sprite("gone") + Sprite("a"));
    Files()["one.xml"] = Set(Sprite("a"));
    Files()["none.xml"] = "<ExplodeCrash><sprite><name>a</name></sprite></ExplodeCrash>";
    store.Load("index.xml");

    const std::vector<hgeSprite*>* wood = store.Find("wood");
    ASSERT_NE(wood, nullptr);
    ASSERT_EQ(wood->size(), 2u);  // the missing sprite is skipped, the order kept
    EXPECT_EQ((*wood)[0], store.sets.at("wood").resources->GetSprite("b"));
    EXPECT_EQ(store.sets.at("wood").resourceScript, "chips.res");
    EXPECT_EQ(store.Find("glass"), nullptr);
    EXPECT_EQ(store.Find(nullptr), nullptr);
    EXPECT_NE(store.Find(""), nullptr);  // an object without name

    b2Body* body = AddBody(0, 0);
    GetBodyEntity(body)->explode = "wood";
    EXPECT_EQ(store.FindForBody(body), wood);
    // An empty name is looked up like any other and finds the set of the nameless object.
    GetBodyEntity(body)->explode.clear();
    EXPECT_NE(store.FindForBody(body), nullptr);
    EXPECT_EQ(store.FindForBody(nullptr), nullptr);

    store.FreeResources();
    EXPECT_EQ(store.Find("wood"), nullptr);
}

TEST_F(DebrisStoreTest, AMissingIndexLeavesTheStoreEmpty) {
    Files()["index.xml"] = "<ExplodeCrash><object><name>wood</name><path>one.xml</path></object></ExplodeCrash>";
    Files()["one.xml"] = Set(Sprite("a"));
    store.Load("index.xml");
    ASSERT_EQ(store.sets.size(), 1u);
    // The first index does not exist and the second has a different root element. Neither may
    // leave the wood set of the earlier load behind.
    for (const char* index : {"missing.xml", "other.xml"}) {
        SCOPED_TRACE(index);
        Files()["other.xml"] = "<Explodes/>";
        store.Load(index);
        EXPECT_TRUE(store.sets.empty());
        EXPECT_EQ(store.Find("wood"), nullptr);
    }
}

TEST(DebrisFragments, ASingleSpriteGivesOneFragmentAtTheCentre) {
    const b2Vec2 lone = DebrisFragmentOffset(0, 1, 50);
    EXPECT_FLOAT_EQ(lone.x, 0);
    EXPECT_FLOAT_EQ(lone.y, 0);
    // Three pieces: the step is a half turn; the first sits one unit out, the others at
    // the setting radius less 15.
    const b2Vec2 first = DebrisFragmentOffset(0, 3, 50);
    const b2Vec2 second = DebrisFragmentOffset(1, 3, 50);
    EXPECT_NEAR(first.x, 0, 1e-5);
    EXPECT_NEAR(first.y, -1, 1e-5);
    // Half a turn on from the first piece at (0, -1), at a distance of 50 - 15 = 35.
    EXPECT_NEAR(second.x, 0, 1e-4);
    EXPECT_NEAR(second.y, 35, 1e-4);
    // Small counts, including the lone piece, must not lead to a division by zero, which would
    // show as an infinite or NaN offset.
    for (int count = 1; count < 5; ++count) {
        for (int i = 0; i < count; ++i) {
            const b2Vec2 offset = DebrisFragmentOffset(i, count, 40);
            EXPECT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.y));
        }
    }
}

}  // namespace
