/*
 * Loads the sample main menu as layer 1 and checks two of its dialogs, the help book and the
 * mini-game groups. Each help page is one plain colour, so a single probed pixel tells which page
 * is drawn. The files and pictures must be served before the layer loads, and the frames must run
 * before drawing.
 */
#include "dialogs/global_help_dialog.h"
#include "dialogs/mini_game_dialog.h"
#include "gui/gui_manager.h"
#include "purchase_fixture.h"
#include "scenes/profile_manager.h"

namespace {

constexpr uint32_t kPageOne = 0xFF4080C0;
constexpr uint32_t kPageTwo = 0xFF40C080;

// The sample game's main menu read from demo/, with plain pictures in place of the painted
// ones: the help book shows its pages at its corner.
class SampleMenuDialogsTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        UseMainFont();
        for (const char* name : {"Data/Gui/Authorize/AuthorizeInterface.xml", "Data/Gui/Authorize/dialogs.res",
                                 "Data/Gui/Authorize/help.xml", "Data/Gui/Authorize/help.res",
                                 "Data/Gui/Authorize/mini_games.xml", "Data/Gui/Common/common.res",
                                 "Data/Gui/Common/ok_cancel.xml"}) {
            AddSampleFile(name);
        }
        Files()["Data/Gui/Authorize/help_page_1.png"] = Png(520, 340, kPageOne);
        Files()["Data/Gui/Authorize/help_page_2.png"] = Png(520, 340, kPageTwo);
        Files()["Data/Gui/Authorize/help_book.png"] = Png(16, 16, 0xFF808080);
        ASSERT_TRUE(g_guiManager.LoadLayer(1));
    }
};

TEST_F(SampleMenuDialogsTest, TheMenuHoldsTheHelpBookWithItsPagesAndTheGroups) {
    auto* help = dynamic_cast<CGlobalHelpDialog*>(g_guiManager.FindGui(1, "help_global"));
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->page_pictures.size(), 2u);
    EXPECT_NE(help->page_pictures[1], nullptr);
    // With both pages already seen, the book opens at the second one, which gives the previous
    // button a page to go back to.
    AddProfile(L"Anna").progress.helpPagesSeen = {0, 1};
    // Puts the book's corner at the screen's origin, so the probe at (10, 10) falls inside the 520
    // by 340 page.
    help->SetPos(0, 0);
    help->Show();
    LayerFrames(20);
    Draw([&] { help->Render(); });
    ExpectProbes({{10, 10, kPageTwo}});
    help->FindChild("button_prev")->FireGuiEvent(kGuiClick);
    LayerFrames(20);
    Draw([&] { help->Render(); });
    ExpectProbes({{10, 10, kPageOne}});

    auto* games = dynamic_cast<CMiniGameDialog*>(g_guiManager.FindGui(1, "mini_games_dialog"));
    ASSERT_NE(games, nullptr);
    games->Show();
    for (int group = 1; group <= CMiniGameDialog::kGroups; ++group) {
        // Anna has no game progress, so the buttons G1 up to the last group stay disabled.
        EXPECT_FALSE(games->FindChild(("G" + std::to_string(group)).c_str())->enable) << group;
    }
}

}  // namespace
