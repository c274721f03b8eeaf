// Reading a location's main.xml, its prompts and its location-wide files.
#include <gtest/gtest.h>

#include <vector>

#include "core/engine/resource_manager.h"
#include "core/localization_table.h"
#include "data/records/location_desc.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/location_data.h"
#include "location_fixture.h"
#include "services/camera.h"
#include "services/media/scene_background.h"

namespace {

// Two sub-locations: the second waits for the first; its games start from path_top when given.
constexpr const char* kTwoSubs = R"(<Location_Desc>
    <TechName>File</TechName><Resources>Data/Maps/Quay/Quay.res</Resources>
    <Players_Desc_Blocks><block><Name>Quay</Name><player_index>0</player_index>
        <Promts>Data/Maps/Quay/Promts.xml</Promts></block></Players_Desc_Blocks>
    <Location>
        <SubLocation><n>0</n><enable_default>1</enable_default><Games>
            <Game><n>1</n><starting_default_game_n>-1</starting_default_game_n><return_to_game_n>-1</return_to_game_n>
                <path>a.xml</path><back_width>1024</back_width><back_height>768</back_height></Game>
        </Games></SubLocation>
        <SubLocation><n>1</n><enable_default>1</enable_default><enable_dependes><param>0</param></enable_dependes><Games>
            <Game><n>2</n><starting_default_game_n>-1</starting_default_game_n><return_to_game_n>-1</return_to_game_n>
                <path>b.xml</path><path_top>b_top.xml</path_top><back_width>1024</back_width><back_height>768</back_height></Game>
        </Games></SubLocation>
    </Location>
</Location_Desc>)";

using LocationData = LocationTest;

// The game whose field holds the object.
const CBaseGame* FieldOf(CWorldObject* object) {
    // Fields are searched by the object's address, and the first one holding it decides. Null
    // therefore covers two cases: no field holds the object, or the field that does has no owner.
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        if (field.objects.contains(object)) {
            return field.owner;
        }
    }
    return nullptr;
}

// A whole-location load fills two places: the location passed in, and the global object manager
// and text table. The last checks look at those globals.
TEST_F(LocationData, TheHarbourReadsWithItsPromptsObjectsAndTexts) {
    TLocation location;
    std::vector<std::string> log;
    // The load runs inside LogOf so that the count of "Location:" lines at the end covers what
    // this one call wrote.
    log = LogOf(
        [&] { EXPECT_TRUE(LoadLocationData(kPlayLocationData, "Harbour", kWholeLocation, 0, &location)); });
    EXPECT_EQ(location.TechName, "Harbour");
    EXPECT_EQ(location.Resources, "Data/Maps/Harbour/Harbour.res");
    // The size checks are ASSERTs because the lines after them index into these vectors. Going on
    // with a shorter list would read past its end.
    ASSERT_EQ(location.Location.size(), 3u);
    ASSERT_GE(location.Location[0].Games.size(), 2u);
    EXPECT_EQ(location.Location[0].Games[0].scenePath, "Data/Maps/Harbour/Subs/sub0/game1.xml");
    EXPECT_EQ(location.Location[0].Games[1].scenePath, "Data/Maps/Harbour/Subs/sub0/game2.xml");
    EXPECT_EQ(location.Location[1].Games.size(), 8u) << "the pier and one game of each find variant";
    ASSERT_EQ(location.Players_Desc_Blocks.size(), 1u);
    ASSERT_EQ(location.Players_Desc_Blocks[0].promts.size(), 3u);
    EXPECT_EQ(location.Players_Desc_Blocks[0].promts[0].token, "harbour_start");
    EXPECT_EQ(location.Players_Desc_Blocks[0].promts[1].token, "office_shell");
    EXPECT_EQ(location.Players_Desc_Blocks[0].promts[2].token, "quay_walkway");
    EXPECT_NE(g_worldObjectManager.FindObjectDesc("anchor"), nullptr);
    EXPECT_EQ(g_localizationTable.Localize("HARBOUR_TITLE"), L"The Harbour");
    EXPECT_EQ(CountLines(log, "Location:"), 0);
}

// The second sub-location has enable_default 1 in the text but also names sub-location 0 in
// enable_dependes. The dependency wins: it is read as disabled and locked. Its game has both path
// and path_top and gets b_top.xml, while the first game has no path_top and falls back to a.xml.
TEST_F(LocationData, DependentSubLocationsStartDisabledAndGamesPreferTheirTopScene) {
    Files()["Data/Maps/Quay/main.xml"] = kTwoSubs;
    TLocation location;
    ASSERT_TRUE(LoadLocationData(kPlayLocationData, "Quay", kWholeLocation, 0, &location));
    EXPECT_EQ(location.TechName, "Quay");  // the folder's name, whatever the file says
    ASSERT_EQ(location.Location.size(), 2u);
    EXPECT_TRUE(location.Location[0].enable_default);
    EXPECT_FALSE(location.Location[1].enable_default);
    EXPECT_EQ(location.Location[0].locked, 0);
    EXPECT_EQ(location.Location[1].locked, 1);
    EXPECT_EQ(location.Location[0].Games[0].scenePath, "a.xml");
    EXPECT_EQ(location.Location[1].Games[0].scenePath, "b_top.xml");
    EXPECT_TRUE(location.Players_Desc_Blocks[0].promts.empty());  // the prompts file is missing
}

TEST_F(LocationData, AMissingOrBrokenMainFileIsLoggedAndGivesNoLocation) {
    const struct {
        const char* name;
        const char* text;  // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"not well-formed", "<Location_Desc><TechName>Quay</TechName>"},
        {"no sub-locations", "<Location_Desc><TechName>Quay</TechName><Resources>q.res</Resources>"
                             "<Players_Desc_Blocks></Players_Desc_Blocks></Location_Desc>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files() keeps its entries between the cases, so the file is removed first. The case with
        // null text then really runs without one.
        Files().erase("Data/Maps/Quay/main.xml");
        if (c.text != nullptr) {
            Files()["Data/Maps/Quay/main.xml"] = c.text;
        }
        TLocation location;
        // Three sub-locations are put in beforehand, so the empty list expected below shows that a
        // failed load clears what the caller passed in.
        location.Location.resize(3);
        // Starting from true makes the later EXPECT_FALSE depend on the value the load returns.
        bool loaded = true;
        const auto log = LogOf(
            [&] { loaded = LoadLocationData(kPlayLocationData, "Quay", kWholeLocation, 0, &location); });
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(location.Location.empty());
        EXPECT_GE(CountLines(log, "Quay/main.xml"), 1);
    }
}

TEST_F(LocationData, OnlyTheWholeLocationIsCopiedForPlay) {
    Files()["Data/Maps/Quay/main.xml"] = kTwoSubs;
    // The result and the location-wide files are independent of each other: "7" fails yet has read
    // the objects, while the preview of "1" with game 2 succeeds without reading them.
    const struct {
        const char* subLocation;
        int game;
        bool result;
        bool objectsLoaded;
    } cases[] = {
        {"-1", 0, true, true},
        {"7", 0, false, true},   // names no sub-location: the location-wide files are still read
        {"1", 2, true, false},   // the editing preview of its game 2
        {"1", 1, false, false},  // the sub-location has no game 1 to preview
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subLocation);
        // The "anchor" description read in the first case would otherwise still be found in the
        // last two, which expect none.
        g_worldObjectManager.Clear();
        Files()["Data/Maps/Quay/Objects.xml"] = "<Objects><Object>Data/Maps/Harbour/Objects/anchor.xml</Object></Objects>";
        Files()["Data/Maps/Quay/Objects.res"] = "Sprite spt_anchor { rect = 0,0,4,4 }";
        TLocation location;
        EXPECT_EQ(LoadLocationData(kPlayLocationData, "Quay", c.subLocation, c.game, &location), c.result);
        // A successful preview still hands over both sub-locations, not just the one asked for. A
        // failure leaves the list empty, even when the location-wide files were read.
        EXPECT_EQ(location.Location.size(), c.result ? 2u : 0u);
        EXPECT_EQ(g_worldObjectManager.FindObjectDesc("anchor") != nullptr, c.objectsLoaded);
    }
}

// The quay's first game as the location editor previews it: the background pictures from
// the location's resources, the game's size, and its scene's objects, which belong to no game.
TEST_F(LocationData, ASubLocationsGameIsPreviewedForEditing) {
    // The whole location is loaded first for its object descriptions. A preview does not read
    // them, and without them the "anchor" looked up below would have no description.
    TLocation whole;
    ASSERT_TRUE(LoadLocationData(kPlayLocationData, "Harbour", kWholeLocation, 0, &whole));
    // The width is zeroed so that the 1024 expected later can only come from the preview.
    g_camera.sceneWidth = 0.0f;
    TLocation preview;
    ASSERT_TRUE(LoadLocationData(kPlayLocationData, "Harbour", "0", 1, &preview));
    // The preview takes main.res in the location's folder, not the Harbour.res that a whole load
    // for play reads from main.xml.
    EXPECT_EQ(preview.Resources, "data/Maps/Harbour/main.res");
    EXPECT_EQ(g_sceneBackground.sprite, nullptr);
    ASSERT_EQ(g_sceneBackground.extraObjects.size(), 1u);
    EXPECT_NE(g_sceneBackground.extraObjects[0], nullptr);
    EXPECT_EQ(g_camera.sceneWidth, 1024.0f);
    std::vector<CWorldObject*> anchors;
    ASSERT_TRUE(
        g_worldObjectManager.FindObjectsByDesc(g_worldObjectManager.FindObjectDesc("anchor"), anchors));
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(anchors[0]->GetPosition().x, 180.0f);
    EXPECT_EQ(FieldOf(anchors[0]), nullptr) << "of no game";

    // The same location is passed again with a game number the sub-location lacks. The load fails,
    // but only after the pictures of the preview before it have been dropped.
    EXPECT_FALSE(LoadLocationData(kPlayLocationData, "Harbour", "0", 12345, &preview));
    EXPECT_TRUE(g_sceneBackground.extraObjects.empty()) << "the last preview's pictures are gone";
    // The preview leaves its pictures, camera size, objects and fields in globals that outlive
    // this test, so they are reset here for the tests that follow.
    ReleaseLocationEditResources();
    g_camera = {};
    g_worldObjectManager.DestroyAllObjects();
    g_worldObjectManager.fields.clear();
}

// With mode 0 the Quay.res named in the file gives way to the folder's main.res, and scenePath
// stays empty even for the game that has both path and path_top.
TEST_F(LocationData, OtherModesTakeTheFoldersResourcesAndLoadNoObjects) {
    Files()["Data/Maps/Quay/main.xml"] = kTwoSubs;
    TLocation location;
    ASSERT_TRUE(LoadLocationData(0, "Quay", kWholeLocation, 0, &location));
    EXPECT_EQ(location.Resources, "data/Maps/Quay/main.res");
    EXPECT_TRUE(location.Location[1].Games[0].scenePath.empty());
    EXPECT_EQ(g_worldObjectManager.resources, nullptr);
}

// The prompt has a token, a caption, a text and a position, but it sits under a root the reader
// does not take. The location still loads, with its players block present and that block's prompt
// list empty.
TEST_F(LocationData, PromptsNeedTheirOwnRoot) {
    Files()["Data/Maps/Quay/main.xml"] = kTwoSubs;
    Files()["Data/Maps/Quay/Promts.xml"] =
        "<Prompts><promt><token>t</token><caption>c</caption><text>x</text>"
        "<position><x>1</x><y>2</y></position></promt></Prompts>";
    TLocation location;
    ASSERT_TRUE(LoadLocationData(kPlayLocationData, "Quay", kWholeLocation, 0, &location));
    EXPECT_TRUE(location.Players_Desc_Blocks[0].promts.empty());
}

// Two games share number 7 and the first of them is returned. The result is the address of the
// element in the caller's vector, so it holds only as long as that vector is not reallocated.
TEST_F(LocationData, GamesAreFoundByNumber) {
    std::vector<TGame> games(3);
    games[0].n = 4;
    games[1].n = 7;
    games[2].n = 7;
    EXPECT_EQ(FindGameDesc(games, 7), &games[1]);
    EXPECT_EQ(FindGameDesc(games, 5), nullptr);
}

TEST_F(LocationData, BackgroundSpritesSkipUnknownNamesButCountEveryName) {
    auto resources = Load(R"(Texture tex { filename = "red.png" }
        Sprite far { texture = tex rect = 0,0,4,4 }
        Sprite near { texture = tex rect = 0,0,2,2 })");
    TGame game;
    game.Backgrounds = {"far", "gone", "near"};
    // The five nulls are there to be replaced: the list ends up with just the two sprites found,
    // in the order of Backgrounds.
    std::vector<hgeSprite*> sprites(5, nullptr);
    // The result is 3 for the three names although only two sprites are stored, so it must not be
    // used as the length of the list.
    EXPECT_EQ(GetBackgroundSprites(game, resources.get(), &sprites), 3);
    EXPECT_EQ(sprites, (std::vector<hgeSprite*>{resources->GetSprite("far"), resources->GetSprite("near")}));
    // Without resources the call returns 0 and leaves the caller's list at its old size instead of
    // emptying it.
    std::vector<hgeSprite*> kept(2, nullptr);
    EXPECT_EQ(GetBackgroundSprites(game, nullptr, &kept), 0);
    EXPECT_EQ(kept.size(), 2u);
}

}  // namespace
