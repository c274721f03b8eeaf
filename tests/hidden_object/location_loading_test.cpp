// The controller loading the sample harbour: the HUD bound by name, the shared files, the
// progress, and the load's failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/engine/vector.h"
#include "gui/base_gui.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/hud/task_list.h"
#include "location_fixture.h"
#include "scenes/globals.h"
#include "scenes/location_list.h"
#include "scenes/profile.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"

namespace {

// Adds profiles kept on disk to the controller fixture. Tests write through one profile object and
// read back through another of the same name, so a value seen by the reader must have come from
// the file.
class LocationLoading : public ControllerTest {
protected:
    // A run before this one may have left the test's player folder.
    void SetUp() override {
        ControllerTest::SetUp();
        // Without this, checks that no progress was written could fail because of an old file.
        if (const auto folder = PlayerFolder(NewProfile().name)) {
            std::filesystem::remove_all(*folder);
        }
    }
    // A profile of a name of this test's own: ctest runs the tests in parallel processes.
    static CProfile NewProfile() {
        CProfile profile;
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        profile.name = std::wstring(test.begin(), test.end());
        return profile;
    }
};

TEST_F(LocationLoading, TheFirstLevelLoadsWithTheHudBoundByName) {
    // The log is captured to show at the end that no line containing "Location:" was written
    // during a good load.
    const auto log = LogOf([&] { Load(); });
    ASSERT_TRUE(game.IsLoaded());
    // The pointer checks here are assertions, since the following lines dereference them and a
    // null must end the test first.
    ASSERT_NE(g_locationName, nullptr);
    EXPECT_EQ(*g_locationName, "Harbour");
    EXPECT_EQ(g_location.TechName, "Harbour");
    ASSERT_NE(g_rightMenu, nullptr);
    ASSERT_NE(game.m_hintButton, nullptr);
    EXPECT_EQ(game.m_hintButton->GetName(), "ButtonHint");
    ASSERT_NE(game.m_scoresText, nullptr);
    EXPECT_EQ(game.m_scoresText->GetName(), "text_scores");
    ASSERT_NE(game.m_taskButton, nullptr);
    EXPECT_EQ(game.m_taskButton->GetName(), "ButtonTask");
    // Controls the sample HUD lacks are skipped.
    EXPECT_EQ(game.m_lockButton, nullptr);
    EXPECT_EQ(game.m_moneyText, nullptr);
    EXPECT_NE(g_locationResources, nullptr);
    EXPECT_NE(game.m_mapResources, nullptr);
    EXPECT_EQ(g_openCircles.size(), 2u);
    EXPECT_EQ(g_lightCircles1.size(), 1u);
    EXPECT_EQ(CountLines(log, "Location:"), 0);
}

// What the last location left asked of its next game start or cross-fade (the warm-up update,
// the cross-fade at once) is not taken over by the location loaded.
TEST_F(LocationLoading, TheLastLocationsRequestsForTheNextStartAreDropped) {
    g_warmUpRequest = true;
    g_instantCrossFade = true;
    Load();
    ASSERT_TRUE(game.IsLoaded());
    EXPECT_FALSE(g_warmUpRequest);
    EXPECT_FALSE(g_instantCrossFade);
}

// The location's data brings its tasks in place of the last location's, as for a location the
// free-play chooser picks.
TEST_F(LocationLoading, TheLocationsDataBringsItsTasks) {
    AddSampleFile("Data/Maps/Harbour/task_action.xml");
    // Plants a task of another place before the load. Finding exactly one task afterwards, with
    // the harbour's name, proves replacement: appending would leave two.
    g_taskList.tasks = {{"TASK_OF_THE_LAST_PLACE", {"TASK_LEFT_OVER"}}};
    Load();
    ASSERT_EQ(g_taskList.tasks.size(), 1u);
    EXPECT_EQ(g_taskList.tasks.front().name, "TASK_HARBOUR");
    // The base fixtures do not reset the task list, so the test empties it itself.
    g_taskList = {};
}

// Releasing the games lets go of the sprites the location's resources made for their own
// use: the next request makes a fresh one.
TEST_F(LocationLoading, ReleasingTheGamesPurgesTheLocationsOwnSprites) {
    Load();
    ASSERT_NE(g_locationResources, nullptr);
    // With sharing off, the resources make a sprite for their own use, which is the kind the
    // release must purge.
    g_locationResources->shareObjects = false;
    hgeSprite* kept = g_locationResources->GetSprite("spt_harbour_back");
    ASSERT_NE(kept, nullptr);
    // The tint marks this sprite. If the later request returned the kept one, its colour would
    // still be 0x80FF0000 and not the plain white of a fresh sprite.
    kept->SetColor(0x80FF0000);
    game.ReleaseGames();
    EXPECT_EQ(g_locationResources->GetSprite("spt_harbour_back")->GetColor(), 0xFFFFFFFFu);
    g_locationResources->shareObjects = true;
}

// Files are erased after set-up and before the load. The load must still succeed, with no open
// circles and the circle timer at its starting value of 3.
TEST_F(LocationLoading, OptionalFilesMayBeMissing) {
    for (const char* file : {"Data/Maps/Harbour/Localization.xml", "Data/Maps/Harbour/Pre_Cashe_Sprites.xml",
                             "Data/Maps/Harbour/Promts.xml", kNotePad, "Data/Scripts/Map/Harbour/map.res", kCircles}) {
        Files().erase(file);
    }
    Load();
    EXPECT_TRUE(game.IsLoaded());
    EXPECT_TRUE(g_openCircles.empty());
    EXPECT_FLOAT_EQ(game.m_circlesTimer, 3.0f);
}

TEST_F(LocationLoading, AFailedMainFileEndsTheLoadAndAsksForTheMenu) {
    // The null stands for an absent file; the other text is XML whose elements are never closed.
    // Both must end the same way.
    for (const char* text : {static_cast<const char*>(nullptr), "<Location_Desc><TechName>"}) {
        SCOPED_TRACE(text == nullptr ? "missing" : text);
        // The previous round leaves a scene request behind, which would satisfy the checks below
        // even if this round asked for nothing.
        g_sceneManager.state = CSceneManager::kRunning;
        g_sceneManager.requestedKind = 0;
        // Erased in both rounds, then put back with the broken text when there is one.
        Files().erase(kMain);
        if (text != nullptr) {
            Files()[kMain] = text;
        }
        const auto log = LogOf([&] { Load(); });
        EXPECT_FALSE(game.IsLoaded());
        EXPECT_EQ(g_sceneManager.requestedKind, 1);
        EXPECT_EQ(g_sceneManager.state, CSceneManager::kRequested);
        EXPECT_GE(CountLines(log, "main.xml"), 1);
        EXPECT_EQ(g_locationResources, nullptr);
        // Shuts the controller down so that the next round loads from a clean start.
        game.Shutdown();
    }
}

TEST_F(LocationLoading, WithoutTheHudRootOrALocationNothingIsLoaded) {
    // The HUD is still good here, so the failure comes from the empty level list alone.
    g_locationList.levels.clear();
    const auto noLevel = LogOf([&] { Load(); });
    EXPECT_FALSE(game.IsLoaded());
    EXPECT_EQ(CountLines(noLevel, "no location to load"), 1);
    game.Shutdown();
    // An empty layer has no right_menu. The file must be changed before the layer is read again,
    // and this failure has its own log line, so the two causes can be told apart.
    Files()["Data/Gui/Hiding/main.xml"] = GuiFile("");
    LoadHudLayer();
    const auto noHud = LogOf([&] { Load(); });
    EXPECT_FALSE(game.IsLoaded());
    EXPECT_EQ(g_rightMenu, nullptr);
    EXPECT_EQ(CountLines(noHud, "right_menu"), 1);
}

TEST_F(LocationLoading, ALoadAskedToStopEndsBetweenStepsAndLeavesTheProgressFileAlone) {
    CProfile profile = NewProfile();
    // The stop flag is already set when the load begins, so the location name is still null
    // afterwards. The reader then finds no progress file, which shows that a stopped load wrote
    // none.
    std::atomic<bool> stop{true};
    game.ReadProgress(&profile);
    game.LoadLocation(stop);
    EXPECT_FALSE(game.IsLoaded());
    EXPECT_EQ(g_locationName, nullptr);
    game.Shutdown();
    CProfile reader = NewProfile();
    EXPECT_FALSE(reader.LoadProgress());
}

TEST_F(LocationLoading, ANewGameStoresTheStartGameAndSavesTheProgress) {
    CProfile profile = NewProfile();
    // A value that no started game leaves behind, so the 1 found after the load must have been
    // stored by it.
    profile.progress.player1Game = -5;
    Load(&profile);
    ASSERT_TRUE(game.IsLoaded());
    EXPECT_EQ(profile.progress.player1Game, 1);
    // The loader leaves the writing to the main thread.
    CProfile early = NewProfile();
    // The profile in memory is already updated at this point, but the file must not exist until
    // the save call below.
    EXPECT_FALSE(early.LoadProgress());
    game.SaveStartedProgress();
    CProfile reader = NewProfile();
    ASSERT_TRUE(reader.LoadProgress());
    EXPECT_EQ(reader.progress.player1Game, 1);
    EXPECT_EQ(reader.progress.currentLevelName, "Harbour");
}

TEST_F(LocationLoading, ARequestedLocationWinsOverTheProgressAndIsCleared) {
    // Old_Mill is both the level at the current index 0 and the one in the saved progress, so
    // ending up in Harbour can come only from the request. The request must be empty afterwards,
    // or it would also decide the next load.
    g_locationList.levels = {{"Old_Mill", false}, {"Harbour", false}};
    CProfile profile = NewProfile();
    profile.progress.currentLevelName = "Old_Mill";
    ASSERT_TRUE(profile.SaveProgress());
    g_requestedLocationName = "Harbour";
    Load(&profile);
    ASSERT_TRUE(game.IsLoaded());
    EXPECT_EQ(*g_locationName, "Harbour");
    EXPECT_TRUE(g_requestedLocationName.empty());
}

TEST_F(LocationLoading, CirclesOfAnotherRootKeepTheListsButRestartTheTimer) {
    Load();
    ASSERT_EQ(g_openCircles.size(), 2u);
    // Set away from its starting value so that the restart to 3 can be seen even though the call
    // returns false.
    game.m_circlesTimer = 0.0f;
    Files()[kCircles] = "<Circles><Open_Pos/></Circles>";
    EXPECT_FALSE(game.LoadCircles(kCircles));
    EXPECT_EQ(g_openCircles.size(), 2u);
    EXPECT_FLOAT_EQ(game.m_circlesTimer, 3.0f);
}

TEST_F(LocationLoading, CircleAnchorsAreTheOpenCirclesMovedByTheCounterOffset) {
    Load();
    // Two open circles are loaded, so 0 and 1 are valid while -1 and 2 lie just outside either end
    // and must give false. The anchors for the valid ones share y = 292 and differ in x, 412 and
    // 636.
    const struct {
        int index;
        bool found;
        float x, y;
    } cases[] = {{-1, false, 0, 0}, {0, true, 412, 292}, {1, true, 636, 292}, {2, false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        hgeVector anchor(-1.0f, -1.0f);
        EXPECT_EQ(GetCircleAnchor(c.index, &anchor), c.found);
        if (c.found) {
            EXPECT_FLOAT_EQ(anchor.x, c.x);
            EXPECT_FLOAT_EQ(anchor.y, c.y);
        }
    }
}

// Covers both the globals and the controller's own members, because the next load in the same
// process starts from whatever is left in them. For the arrow animation, the released value is -1
// and not 0.
TEST_F(LocationLoading, ShutdownReleasesWhatTheLoadMade) {
    Load();
    game.Shutdown();
    EXPECT_EQ(g_locationResources, nullptr);
    EXPECT_EQ(game.m_mapResources, nullptr);
    EXPECT_EQ(g_rightMenu, nullptr);
    EXPECT_TRUE(g_openCircles.empty());
    EXPECT_TRUE(g_lightCircles1.empty());
    EXPECT_EQ(g_lostArrowAnimation, -1);
    EXPECT_FALSE(game.IsLoaded());
}

TEST_F(LocationLoading, AMapVisitIsKeptOnceAndWrittenEachTime) {
    // No load is needed: the visit is recorded in the manager's current profile, so one is
    // registered and made current by name.
    const CProfile named = NewProfile();
    g_profileManager.GetOrAddProfile(named.name).name = named.name;
    g_profileManager.currentName = named.name;
    g_location.TechName = "Harbour";
    // The key joins the location's name and this index, giving "Harbour2".
    g_currentLocationIndex = 2;
    game.RecordMapVisit();
    CProfile first = NewProfile();
    ASSERT_TRUE(first.LoadProgress());
    EXPECT_EQ(first.progress.mapVisitKeys, (StringSet{"Harbour2"}));
    // The second visit adds no new key, so the changed score is what shows that the file was
    // written again: the reader finds 7 while the set still holds one key.
    g_profileManager.GetCurrentProfile()->progress.score = 7;
    game.RecordMapVisit();
    CProfile second = NewProfile();
    ASSERT_TRUE(second.LoadProgress());
    EXPECT_EQ(second.progress.mapVisitKeys, (StringSet{"Harbour2"}));
    EXPECT_EQ(second.progress.score, 7);
    // This profile was registered by the test itself, and the fixture's teardown leaves the
    // profile manager alone.
    g_profileManager.profiles.clear();
    g_profileManager.currentName.clear();
    g_profileManager.cachedProfile = nullptr;
}

}  // namespace
