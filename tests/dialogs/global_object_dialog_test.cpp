/*
 * Checks the dialog that assembles a global object from the parts a player has collected in
 * different locations. The part list is read from an XML file when the dialog loads; each Show
 * then picks the collected ones from the current profile into the dialog's drawn list, which
 * Render paints. Files and resources must therefore be in place before LoadDialog, and the profile
 * before Show. The menu button is tested through the scene manager's global request fields, which
 * the fixture resets before and after each test.
 */
#include <string>
#include <vector>

#include "dialogs/global_object_dialog.h"
#include "gui/gui_manager.h"
#include "purchase_fixture.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"

namespace {

class GlobalObjectTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        // Red and blue tell the parts apart in the probes, and part_c is 8 wide instead of 16. No
        // sprite called part_missing is defined, which makes "rope" the part that can be collected
        // but not painted.
        UseMainResources(R"(Texture tex_red { filename = "red.png" }
            Sprite part_a { texture = tex_red rect = 0,0,16,16 }
            Texture tex_blue { filename = "blue.png" }
            Sprite part_b { texture = tex_blue rect = 0,0,16,16 }
            Sprite part_c { texture = tex_red rect = 0,0,8,8 })");
        Files()["Data/Scripts/Global_Object/Global_Object.xml"] = R"(<Global_Object><Images size="4">
            <image><part_name>anchor</part_name><sprite>part_a</sprite><pos><x>10</x><y>20</y></pos></image>
            <image><part_name>shell</part_name><sprite>part_b</sprite><pos><x>30</x><y>20</y></pos></image>
            <image><part_name>wheel</part_name><sprite>part_c</sprite><pos><x>50</x><y>20</y></pos></image>
            <image><part_name>rope</part_name><sprite>part_missing</sprite><pos><x>70</x><y>20</y></pos></image>
            </Images></Global_Object>)";
        Files()["glob.xml"] =
            GuiFile(R"(<ctrl><type>Text</type><name>button_Menu</name><id>20</id><pos x="0" y="0"/>
            <width>20</width><height>10</height></ctrl>)");
        g_sceneManager.requestedKind = 0;
        g_sceneManager.state = CSceneManager::kRunning;
    }
    void TearDown() override {
        g_sceneManager.requestedKind = 0;
        g_sceneManager.state = CSceneManager::kRunning;
        PurchaseTest::TearDown();
    }

    // The dialog starts hidden and disabled at (100, 100). The result is null if the control was
    // not created as the expected class, so callers assert on it before use.
    CGlobalObjectDialog* LoadDialog() {
        EXPECT_TRUE(LoadHiddenObjectLayer(GuiFile(R"(
            <ctrl><class_name>CGlobalObjectDialog</class_name><type>Dialog</type><name>glob_obj_dlg</name><id>21</id>
              <visible>0</visible><enable>0</enable><width>200</width><height>100</height><pos x="100" y="100"/>
              <ext_path>glob.xml</ext_path></ctrl>)")));
        return dynamic_cast<CGlobalObjectDialog*>(g_guiManager.FindGui(2, "glob_obj_dlg"));
    }

    // The list points at entries of the dialog's parts, so the names come out in drawing order.
    static std::vector<std::string> Drawn(const CGlobalObjectDialog& dialog) {
        std::vector<std::string> names;
        for (const CGlobalObjectDialog::Part* part : dialog.drawn) {
            names.push_back(part->image.part_name);
        }
        return names;
    }
};

TEST_F(GlobalObjectTest, OnlyTheCollectedPartsAreDrawnAsOfTheLastShow) {
    CGlobalObjectDialog* dialog = LoadDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->parts.size(), 4u);
    CProfile& anna = AddProfile(L"Anna");
    // The parts come from two locations and are expected in the order of the XML file, not grouped
    // by location; "shell", found later, lands between the other two for the same reason.
    anna.progress.globalObjectsFound = {{"harbour", {"anchor"}}, {"forest", {"wheel"}}};
    dialog->Show();
    EXPECT_EQ(Drawn(*dialog), (std::vector<std::string>{"anchor", "wheel"}));
    EXPECT_NE(dialog->drawn[0]->sprite, nullptr);
    anna.progress.globalObjectsFound["harbour"].insert("shell");
    LayerFrames(2);
    EXPECT_EQ(Drawn(*dialog), (std::vector<std::string>{"anchor", "wheel"})) << "read again at the next show";
    dialog->Close(0);
    // One frame lets the close take effect before the dialog is shown again.
    LayerFrames(1);
    dialog->Show();
    EXPECT_EQ(Drawn(*dialog), (std::vector<std::string>{"anchor", "shell", "wheel"}));
    EXPECT_NE(dialog->drawn[1]->sprite, nullptr);
    LayerFrames(2);
}

TEST_F(GlobalObjectTest, TheCollectedPartsAreDrawnAtTheirPlacesScaledAboutTheCentre) {
    CGlobalObjectDialog* dialog = LoadDialog();
    // At the origin, screen positions equal those in the XML file, so the probes below can use
    // them directly.
    dialog->SetPos(0, 0);
    AddProfile(L"Anna").progress.globalObjectsFound = {{"harbour", {"anchor", "wheel", "rope"}}};
    dialog->Show();
    ASSERT_EQ(dialog->drawn.size(), 3u);
    EXPECT_EQ(dialog->drawn[2]->sprite, nullptr) << "a part without a sprite is kept but not drawn";
    constexpr uint32_t kRed = 0xFFFF0000;
    Draw([&] { dialog->Render(); });
    // The anchor covers x 10 to 26 and y 20 to 36, so (25, 35) is its last pixel, and (57, 27) is
    // that of the wheel. The point (35, 25) lies where the shell would be, which was not
    // collected.
    ExpectProbes({{12, 22, kRed}, {25, 35, kRed}, {35, 25, kBackground}, {52, 22, kRed}, {57, 27, kRed}});
    dialog->effect_value = 50.0f;  // half way through its zoom
    Draw([&] { dialog->Render(); });
    // At half size, the dialog of 200 by 100 moves its parts by (50, 25): the anchor covers
    // (55, 35) to (63, 43).
    ExpectProbes({{56, 36, kRed}, {62, 42, kRed}, {12, 22, kBackground}, {64, 44, kBackground}});
}

TEST_F(GlobalObjectTest, WithoutAProfileOrAFileNothingIsDrawn) {
    // The file has to go before the dialog is loaded, since the part list is read then and not at
    // Show.
    Files().erase("Data/Scripts/Global_Object/Global_Object.xml");
    CGlobalObjectDialog* dialog = LoadDialog();
    EXPECT_TRUE(dialog->parts.empty());
    dialog->Show();
    EXPECT_TRUE(dialog->drawn.empty());
}

TEST_F(GlobalObjectTest, TheMenuButtonAsksForTheMainMenu) {
    CGlobalObjectDialog* dialog = LoadDialog();
    dialog->Show();
    // The event is fired on the control itself, so the test needs no mouse input and no hit
    // testing.
    dialog->FindChild("button_Menu")->FireGuiEvent(kGuiClick);
    EXPECT_EQ(g_sceneManager.requestedKind, 1);
    EXPECT_EQ(g_sceneManager.state, CSceneManager::kRequested);
}

}  // namespace
