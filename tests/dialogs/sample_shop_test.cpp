/*
 * Runs the sample's own shop files through a whole purchase and through the item tooltip. The
 * fixture serves the layouts, scripts and stand-alone pictures, then each test loads layer 2,
 * makes a player and shows the shop. Mouse input comes from InputScript, whose leading numbers are
 * frames, so the counts given to LayerFrames decide which part of the script has happened at each
 * check.
 */
#include <string>

#include "dialogs/shop_dialog.h"
#include "gui/rich_text.h"
#include "gui/text.h"
#include "gui/tool_tip.h"
#include "gui/gui_manager.h"
#include "purchase_fixture.h"
#include "scenes/profile_manager.h"

namespace {

// The sample game's hidden-object screen with its shop, read from demo/; the pictures the
// generators paint are plain squares here.
class SampleShopTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        UseMainFont();
        // These come from the real sample, so a change to its layout can move the points in the
        // input scripts, and a change to its prices alters the sums below.
        for (const char* name : {"Data/Gui/Hiding/main.xml",
                                 "Data/Gui/Hiding/inventory.xml",
                                 "Data/Gui/Common/common.res",
                                 "Data/Gui/Shop/buy_question.xml",
                                 "Data/Gui/Shop/shop.res",
                                 "Data/Gui/Shop/shop.xml",
                                 "Data/Gui/Shop/shop_list.xml",
                                 "Data/Gui/Shop/shop_items.xml",
                                 "Data/Gui/Shop/shop_tip.xml",
                                 "Data/Gui/Shop/laboratory.xml",
                                 "Data/Gui/Shop/laboratory_strip.xml",
                                 "Data/Gui/Shop/global_object.xml",
                                 "Data/Scripts/Game/Categories.xml",
                                 "Data/Scripts/Shoping/Purchases.xml",
                                 "Data/Scripts/Shoping/Purchases.res",
                                 "Data/Scripts/Shoping/Objects/rose.xml",
                                 "Data/Scripts/Shoping/Objects/bench.xml",
                                 "Data/Scripts/Shoping/Objects/killer.xml",
                                 "Data/Scripts/Shoping/Garden.xml",
                                 "Data/Scripts/Game/Laboratory/Laboratory.xml",
                                 "Data/Scripts/Game/Laboratory/Laboratory.res",
                                 "Data/Scripts/Global_Object/Global_Object.xml"}) {
            AddSampleFile(name);
        }
        // The picture size is the same for all, as the tests look at state and text and not at
        // pixels.
        for (const char* picture :
             {"Data/Sprites/Shop/rose.png", "Data/Sprites/Shop/rose_icon.png", "Data/Sprites/Shop/bench.png",
              "Data/Sprites/Shop/bench_icon.png", "Data/Sprites/Shop/killer.png",
              "Data/Gui/Shop/shop_back.png", "Data/Gui/Shop/lawn.png", "Data/Gui/Common/button.png",
              "Data/Gui/Common/button_hover.png", "Data/Gui/Common/button_pressed.png",
              "Data/Gui/Common/dialog.png", "Data/Gui/Common/panel.png", "Data/Gui/Authorize/achievement_tip.png"}) {
            Files()[picture] = Png(16, 16, 0xFF808080);
        }
    }

    // Presses the rose of the open flower category, drags it onto the lawn, lets go and
    // answers the question with OK.
    [[nodiscard]] std::string InputScript() const override {
        // The press is at frame 4 and the release at frame 12, with the moves between them on
        // separate frames so that the drag is seen on its way. The click at frame 20 falls on the
        // question's OK button at (432, 464).
        return "3 move 60 130\n"
               "4 down LBUTTON\n"
               "6 move 200 130\n"
               "8 move 600 400\n"
               "10 move 610 410\n"
               "12 up LBUTTON\n"
               "18 move 432 464\n"
               "20 click 432 464\n";
    }
};

TEST_F(SampleShopTest, TheSampleShopSellsARose) {
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    auto* shop = dynamic_cast<CShopDialog*>(g_guiManager.FindGui(2, "shop_dialog"));
    ASSERT_NE(shop, nullptr);
    // The three items are the rose, the bench and the killer served above.
    EXPECT_EQ(shop->catalogue.items.size(), 3u);
    EXPECT_EQ(shop->catalogue.fields.size(), 1u);
    ASSERT_NE(g_guiManager.FindGui(2, "laboratory_dialog"), nullptr);
    ASSERT_NE(g_guiManager.FindGui(2, "glob_obj_dlg"), nullptr);
    CProfile& anna = AddProfile(L"Anna");
    // Enough for the rose at 100, leaving 200 after the purchase.
    anna.progress.money = 300;
    shop->Show();
    // Sixteen frames take in the release at frame 12 but stop before the pointer moves to OK at
    // frame 18, so the question is caught while it is open.
    LayerFrames(16);
    auto* question = dynamic_cast<CXDialog*>(g_guiManager.FindGui(2, "cast_shop_dialog"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->state, CXDialog::kOpen) << "the drop onto the lawn asks first";
    // Reaches frame 24, past the click on OK at frame 20.
    LayerFrames(8);
    EXPECT_EQ(anna.progress.purchases, (std::map<std::string, int32_t>{{"rose", 1}}));
    EXPECT_EQ(anna.progress.money, 200);
    EXPECT_EQ(shop->dragged, nullptr);
}

// The pointer rests on the rose of the open flower category.
class SampleShopTipTest : public SampleShopTest {
protected:
    // Replaces the drag with a single move; the files and pictures are those of the parent
    // fixture.
    [[nodiscard]] std::string InputScript() const override { return "3 move 60 130\n"; }
};

TEST_F(SampleShopTipTest, TheRoseUnderThePointerShowsItsNameAndPrice) {
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    auto* shop = dynamic_cast<CShopDialog*>(g_guiManager.FindGui(2, "shop_dialog"));
    ASSERT_NE(shop, nullptr);
    AddProfile(L"Anna");
    shop->Show();
    // The pointer arrives at frame 3, which leaves a few frames for the tip to appear.
    LayerFrames(6);
    ASSERT_NE(shop->list_shop, nullptr);
    ASSERT_NE(shop->list_shop->LinkedBox(), nullptr);
    // The tip hangs on the linked box, the list of items in the open category, and not on the
    // category list that holds it.
    auto* tip = dynamic_cast<CToolTip*>(shop->list_shop->LinkedBox()->tool_tip);
    ASSERT_NE(tip, nullptr) << "the item list has a tip";
    EXPECT_TRUE(tip->visible);
    ASSERT_NE(tip->title_text, nullptr);
    ASSERT_NE(tip->desc_text, nullptr);
    EXPECT_EQ(tip->title_text->text, L"Роза · Rose");
    // Searches for the number alone, so the wording around the price may change without failing
    // the test.
    EXPECT_NE(tip->desc_text->text.find(L"100"), std::wstring::npos) << "the rose's price";
}

}  // namespace
