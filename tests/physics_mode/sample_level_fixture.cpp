/*
 * Puts the globals a physics level reads into a known state for a test and takes them back out.
 * The setup runs in two layers: the first installs the hooks and a 1024 by 768 screen, the second
 * serves the sample files, loads the level list from them and chooses its first level. Each
 * teardown undoes its own layer and then calls the one below, so the order mirrors the setup.
 */
#include "sample_level_fixture.h"

#include "core/globals.h"
#include "mode_fixture.h"
#include "physics_mode/physics_hooks.h"
#include "scenes/globals.h"
#include "scenes/physics_level_list.h"
#include "scenes/scene_manager.h"
#include "services/categories.h"

void PhysicsScreenTest::SetUp() {
    MenuSceneTest::SetUp();
    InstallPhysicsModeHooks();
    SharedInputState();
    // The old size is saved before it is overwritten, since TearDown writes back whatever this
    // pair holds.
    savedScreen_ = {g_screenWidth, g_screenHeight};
    g_screenWidth = 1024;
    g_screenHeight = 768;
}

void PhysicsScreenTest::TearDown() {
    g_categoryNames.clear();
    g_screenWidth = savedScreen_.first;
    g_screenHeight = savedScreen_.second;
    MenuSceneTest::TearDown();
}

void SamplePhysicsLevelTest::SetUp() {
    PhysicsScreenTest::SetUp();
    for (const char* name : {"Data/Gui/Base/MainIntarface.xml",
                             "Data/Gui/Base/components.xml",
                             "Data/Gui/Base/component_strip.xml",
                             "Data/Gui/Base/tool_tip.xml",
                             "Data/Gui/Base/quest_pointer.xml",
                             "Data/Gui/Base/save_scene.xml",
                             "Data/Gui/Base/help_dialog.xml",
                             "Data/Gui/Common/ok_cancel.xml",
                             "Data/Gui/Common/common.res",
                             "Data/Scripts/Descriptions/ButtonsDesc.xml",
                             "Data/Scripts/Descriptions/InstrumentsDesc.xml",
                             "Data/Scripts/Objects/Instruments.res",
                             "Data/Scripts/Objects/Instruments.xml",
                             "Data/Scripts/Objects/Bodies/box.xml",
                             "Data/Scripts/Objects/Bodies/ball.xml",
                             "Data/Scripts/Objects/Bodies/doska.xml",
                             "Data/Scripts/Objects/Bodies/lever.xml",
                             "Data/Scripts/Objects/Bodies/fan.xml",
                             "Data/Scripts/Objects/Bodies/chain.xml",
                             "Data/Scripts/Game/PhysicsLevels.xml",
                             "Data/Scripts/Game/Categories.xml",
                             "Data/Maps/Physics/boxes_1.xml",
                             "Data/Maps/Physics/boxes_2.xml"}) {
        AddSampleFile(name);
    }
    // The game reads the categories by a lower-case name, which the disk folder finds.
    Files()["data/scripts/game/Categories.xml"] = Files()["Data/Scripts/Game/Categories.xml"];
    // A failed load ends SetUp here, so front() below is not called on a list that did not load.
    ASSERT_TRUE(g_levelList.Load("Data/Scripts/Game/PhysicsLevels.xml"));
    // The start level points into the vector of g_levelList, so it holds only while that vector is
    // neither cleared nor resized.
    g_physicsGroupStartLevel = &g_levelList.levels.front();
}

void SamplePhysicsLevelTest::TearDown() {
    // The scene's release unloads the running level, a record of the list.
    g_sceneManager.Release();
    // The pointer is dropped before levels.clear() destroys the record it points at.
    g_physicsGroupStartLevel = nullptr;
    g_physicsGroup = -1;
    g_levelList.levels.clear();
    PhysicsScreenTest::TearDown();
}
