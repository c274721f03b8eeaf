/*
 * Builds the state that the hidden-object tests start from and takes it down again. Setting up
 * adds the sample files on top of the GUI fixture and makes the harbour the sole level; the
 * controller variant then also reads the HUD layer. Much of what the tests touch is global, so
 * tearing down resets those globals by hand before the base class finishes. A controller is shut
 * down ahead of that reset, and a profile is prepared just for tests that ask for one.
 */
#include "location_fixture.h"

#include <filesystem>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "game/world_object_manager.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "scenes/globals.h"
#include "scenes/location_list.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"

namespace {

// Paths are relative to the data root and are added one by one during set-up. A test that needs a
// file missing or different changes its entry afterwards.
constexpr const char* kSampleFiles[] = {
    "Data/Maps/Harbour/main.xml",
    "Data/Maps/Harbour/Harbour.res",
    "Data/Maps/Harbour/Promts.xml",
    "Data/Maps/Harbour/Localization.xml",
    "Data/Maps/Harbour/Objects.xml",
    "Data/Maps/Harbour/Objects.res",
    "Data/Maps/Harbour/Objects/anchor.xml",
    "Data/Maps/Harbour/Objects/chest.xml",
    "Data/Maps/Harbour/Objects/lantern.xml",
    "Data/Maps/Harbour/Objects/rope.xml",
    "Data/Maps/Harbour/Objects/bottle.xml",
    "Data/Maps/Harbour/Objects/shell.xml",
    "Data/Maps/Harbour/Objects/quay_rope.xml",
    "Data/Maps/Harbour/Objects/quay_bottle.xml",
    "Data/Maps/Harbour/Objects/quay_shell.xml",
    "Data/Maps/Harbour/Objects/pearl.xml",
    "Data/Maps/Harbour/Pre_Cashe_Sprites.xml",
    "Data/Maps/Harbour/Subs/sub0/game1.xml",
    "Data/Maps/Harbour/Subs/sub1/game30.xml",
    "Data/Maps/Harbour/GlobalMap.xml",
    "Data/Maps/Harbour/LevelSprites.xml",
    "Data/Maps/Harbour/Subs/sub0/game10.xml",
    "Data/Scripts/Map/Harbour/map.xml",
    "Data/Scripts/Map/Harbour/map.res",
    "Data/Scripts/Game/Circles.xml",
    "Data/Gui/Hiding/main.xml",
    "Data/Gui/Hiding/hud.xml",
    "Data/Gui/Hiding/inventory.xml",
    "Data/Gui/Hiding/finish_help.xml",
    "Data/Gui/Common/common.res",
    "Data/Gui/Common/ok_cancel.xml",
};

}  // namespace

void LocationTest::SetUp() {
    GuiTest::SetUp();
    for (const char* file : kSampleFiles) {
        AddSampleFile(file);
    }
    // The current index 0 must point into this list, so both are set together.
    g_locationList.levels = {{"Harbour", false}};
    g_currentLocationIndex = 0;
}

void LocationTest::TearDown() {
    g_sceneManager.Release();
    g_sceneManager.requestedKind = 0;
    g_sceneManager.state = CSceneManager::kRunning;
    g_worldObjectManager.Clear();
    g_location = {};
    g_locationName = nullptr;
    g_requestedLocationName.clear();
    g_locationList.levels.clear();
    g_locationReady = true;
    g_locationLoaded = true;
    GuiTest::TearDown();
}

void LocationTest::LoadHudLayer() {
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
}

// Counts matching lines, not matches: a line containing the text twice adds 1.
int LocationTest::CountLines(const std::vector<std::string>& log, const std::string& text) {
    int count = 0;
    for (const std::string& line : log) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

void ControllerTest::SetUp() {
    LocationTest::SetUp();
    LoadHudLayer();
}

void ControllerTest::TearDown() {
    // The controller goes first, while the scene, world and location globals are still as the test
    // left them.
    game.Shutdown();
    LocationTest::TearDown();
}

void ControllerTest::UseProfile(bool use) {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Widens the name character by character, which is enough because test names are plain ASCII
    // identifiers.
    const std::wstring name(test.begin(), test.end());
    if (const auto folder = PlayerFolder(name)) {
        std::filesystem::remove_all(*folder);
    }
    // The cached pointer is dropped along with the profile list, so that it cannot refer to an
    // entry that is gone.
    g_profileManager.profiles.clear();
    g_profileManager.currentName.clear();
    g_profileManager.cachedProfile = nullptr;
    if (use) {
        g_profileManager.GetOrAddProfile(name).name = name;
        g_profileManager.currentName = name;
    }
}
