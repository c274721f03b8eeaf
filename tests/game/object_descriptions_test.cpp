/*
 * Checks how object descriptions travel from XML text into g_worldObjectManager and out again by
 * name or type. The tests put file contents into Files(), which stands for the files the loaders
 * open, then call LoadObjectDescriptor, LoadLocation or LoadGlobalObjects and look at the result.
 * The manager is one global, so what a load leaves in it decides what the next load does: an
 * unchanged list is not read again until Clear.
 */
#include <gtest/gtest.h>

#include "core/engine/resource_manager.h"
#include "data/records/world_object_desc.h"
#include "game/object_descriptions.h"
#include "game/world_object_manager.h"
#include "world_fixture.h"

namespace {

using ObjectDescriptions = WorldTest;

// A name is required, and beside it either a sprite or an animation; one of the two is enough. The
// loader reports a refusal by returning false, as it does for an absent file and a null path.
TEST_F(ObjectDescriptions, DescriptorNeedsANameAndASpriteOrAnAnimation) {
    const struct {
        const char* name;
        const char* file;
        bool loads;
    } cases[] = {
        {"sprite", "<o><name>a</name><name_desc>t</name_desc><sprite>vase</sprite></o>", true},
        {"animation only", "<o><name>a</name><name_desc>t</name_desc><animation>spin</animation></o>", true},
        {"no name", "<o><name></name><name_desc>t</name_desc><sprite>vase</sprite></o>", false},
        {"neither", "<o><name>a</name><name_desc>t</name_desc></o>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Files()["d.xml"] = c.file;
        // Made anew in each pass, so a name or sprite read for one case cannot help the next one
        // to load.
        THidingObjectDesc desc;
        EXPECT_EQ(LoadObjectDescriptor("d.xml", &desc), c.loads);
    }
    THidingObjectDesc desc;
    EXPECT_FALSE(LoadObjectDescriptor("missing.xml", &desc));
    EXPECT_FALSE(LoadObjectDescriptor(nullptr, &desc));
}

TEST_F(ObjectDescriptions, LoadedDescriptionKeepsDefaultsAndCacheKeys) {
    // The root element is called x here and o elsewhere, and both load: this loader does not
    // insist on a root name.
    Files()["d.xml"] = "<x><name>a</name><name_desc>t</name_desc>" + States(State("<sprite>vase</sprite>")) +
                       "<sprite>lamp</sprite></x>";
    THidingObjectDesc desc;
    ASSERT_TRUE(LoadObjectDescriptor("d.xml", &desc));
    // The text sets none of these three, so they show the values a description has when its XML is
    // silent.
    EXPECT_EQ(desc.layer, 1);
    EXPECT_EQ(desc.hide_alpha, 255);
    EXPECT_EQ(desc.max_emotion, 100);
    // Sprites are looked up by hashed name. The outer sprite and the state's sprite get their own
    // keys, and a sprite that is not given leaves its key at 0.
    EXPECT_EQ(desc.sprite_key, hgeResourceManager::HashName("lamp"));
    ASSERT_EQ(desc.states.size(), 1u);
    EXPECT_EQ(desc.states[0].sprite_key, hgeResourceManager::HashName("vase"));
    EXPECT_EQ(desc.states[0].over_sprite_key, 0u);
}

TEST_F(ObjectDescriptions, LocationObjectsByNameAndTypeOnceForTheSameList) {
    AddDescription("vase", "<type>pottery</type><sprite>vase</sprite>");
    AddDescription("nameless", "<sprite></sprite>");
    // Of the three listed names only vase yields a description. An empty sprite counts as none,
    // and absent has no file; neither stops the rest of the list from loading.
    ListDescriptions({"vase", "nameless", "absent"});
    LoadLocation();
    CWorldObjectManager& m = g_worldObjectManager;
    THidingObjectDesc* vase = m.FindObjectDesc("vase");
    ASSERT_NE(vase, nullptr);
    EXPECT_EQ(m.FindObjectDescByType("pottery"), vase);
    EXPECT_EQ(m.locationDescs.size(), 1u);
    EXPECT_EQ(m.FindObjectDesc("nameless"), nullptr);
    EXPECT_EQ(m.FindObjectDesc(nullptr), nullptr);

    // Only the file's text changes, not the list. The second LoadLocation must therefore keep the
    // same pointer for vase and know nothing of the new type.
    AddDescription("vase", "<type>changed</type><sprite>vase</sprite>");
    LoadLocation();
    EXPECT_EQ(m.FindObjectDesc("vase"), vase) << "the same list is not read again";
    EXPECT_EQ(m.FindObjectDescByType("changed"), nullptr);
}

TEST_F(ObjectDescriptions, LaterDescriptionOfTheSameNameReplacesTheEarlier) {
    // File name and described name differ here: two files, first and second, both describe vase,
    // so the clash arises between the names inside them.
    Files()["data/Maps/Test/first.xml"] =
        "<o><name>vase</name><name_desc>t</name_desc><type>one</type><sprite>vase</sprite></o>";
    Files()["data/Maps/Test/second.xml"] =
        "<o><name>vase</name><name_desc>t</name_desc><type>two</type><sprite>lamp</sprite></o>";
    ListDescriptions({"first", "second"});
    LoadLocation();
    const CWorldObjectManager& m = g_worldObjectManager;
    ASSERT_NE(m.FindObjectDesc("vase"), nullptr);
    EXPECT_EQ(m.FindObjectDesc("vase")->sprite, "lamp");
    // The name leads to the later description, but the earlier one must stay alive, since a lookup
    // by its type still returns it.
    EXPECT_EQ(m.FindObjectDescByType("one")->sprite, "vase") << "still named by its type";
    EXPECT_EQ(m.FindObjectDescByType("two"), m.FindObjectDesc("vase"));
}

TEST_F(ObjectDescriptions, AtlasesScriptIsPreferredAndObjectsScriptTheFallback) {
    AddDescription("vase", "<sprite>vase</sprite>");
    ListDescriptions({"vase"});
    LoadLocation();
    EXPECT_NE(g_worldObjectManager.GetObjectSprite("vase"), nullptr) << "Objects.res without an atlas script";

    // The list stays the same, so without Clear the second LoadLocation would keep what it had and
    // the new atlas script would not be tried.
    g_worldObjectManager.Clear();
    Files()[kAtlases] = R"(Texture t { filename = "t/green.png" }
Sprite atlas_only { texture = t rect = 0,0,4,4 })";
    LoadLocation();
    EXPECT_NE(g_worldObjectManager.GetObjectSprite("atlas_only"), nullptr);
    // The scripts are not merged: once the atlas script loads, a sprite found just in the fallback
    // script is no longer available.
    EXPECT_EQ(g_worldObjectManager.GetObjectSprite("vase"), nullptr);
}

TEST_F(ObjectDescriptions, ClearForgetsEveryDescription) {
    AddDescription("vase", "<sprite>vase</sprite>");
    ListDescriptions({"vase"});
    LoadLocation();
    ASSERT_NE(g_worldObjectManager.FindObjectDesc("vase"), nullptr);
    g_worldObjectManager.Clear();
    EXPECT_EQ(g_worldObjectManager.FindObjectDesc("vase"), nullptr);
    EXPECT_EQ(g_worldObjectManager.resources, nullptr);
    // With the remembered location emptied, the following LoadLocation cannot take the unchanged
    // list for one already loaded.
    EXPECT_TRUE(g_worldObjectManager.currentLocation.empty());
    LoadLocation();
    EXPECT_NE(g_worldObjectManager.FindObjectDesc("vase"), nullptr) << "the list loads again after Clear";
}

// Supplies two separate lists, one of global objects with their parts and one of instruments, plus
// the script that defines the instruments' sprite.
class GlobalObjects : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Files()["Data/Scripts/Objects/Instruments.res"] = R"(Texture t { filename = "t/blue.png" }
Sprite hammer_spt { texture = t rect = 0,0,8,8 })";
        Files()["Data/Scripts/Objects/global_objects.xml"] =
            "<Objects><Object>g/amulet.xml</Object><Object>g/other_root.xml</Object></Objects>";
        Files()["g/amulet.xml"] =
            "<global_object><name>amulet</name><name_desc>t</name_desc><parts><part>shard_a</part>"
            "<part>shard_b</part></parts><sprite>s</sprite><desc>d</desc><scores>5</scores></global_object>";
        Files()["g/other_root.xml"] = "<global><name>stray</name></global>";
        Files()["Data/Scripts/Objects/Instruments.xml"] = "<Objects><Object>g/hammer.xml</Object></Objects>";
        Files()["g/hammer.xml"] = "<o><name>hammer</name><name_desc>t</name_desc><sprite>hammer_spt</sprite></o>";
    }
};

TEST_F(GlobalObjects, LoadKeepsOneCopyOfEachGlobalObject) {
    CWorldObjectManager& m = g_worldObjectManager;
    // Loading twice shows that the second load replaces the first: one amulet remains, not two.
    for (int load = 0; load < 2; ++load) {
        m.LoadGlobalObjects();
    }
    ASSERT_EQ(m.globalObjects.size(), 1u) << "a root other than global_object is ignored; loads do not pile up";
    EXPECT_EQ(m.globalObjects[0].scores, 5);
    // Each part name leads back to the global object it belongs to, so finding shard_b is enough
    // to reach amulet.
    EXPECT_EQ(m.partToGlobal.at("shard_b"), "amulet");
    ASSERT_EQ(m.instruments.count("hammer"), 1u);
    EXPECT_NE(m.GetGlobalSprite("hammer_spt"), nullptr);
}

TEST_F(GlobalObjects, NoInstrumentClearsWhatWasLoaded) {
    // Without a sprite or an animation the only instrument is refused. That leaves no instruments,
    // and the sprite resources are then dropped as well, although their script is still there.
    Files()["g/hammer.xml"] = "<o><name>hammer</name><name_desc>t</name_desc></o>";
    g_worldObjectManager.LoadGlobalObjects();
    EXPECT_TRUE(g_worldObjectManager.instruments.empty());
    EXPECT_EQ(g_worldObjectManager.globalResources, nullptr);
}

}  // namespace
