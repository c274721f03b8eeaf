/*
 * Checks the shop from its files to the garden: which items and categories are listed, how many
 * can be bought or placed, and what dragging does. The catalogue holds the rules (Count, Buy,
 * CheckPlace and Place) and works on the player's purchases and placedItems; the dialog turns
 * mouse input into those calls. Some tests call the catalogue directly, others play an InputScript
 * whose leading numbers are frames. The layouts and item files must be in the memory files before
 * LoadShop reads them, and a player must exist before Show for anything to be offered.
 */
#include <string>
#include <utility>

#include "core/globals.h"
#include "dialogs/shop_dialog.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/rich_text.h"
#include "gui/text.h"
#include "gui/tool_tip.h"
#include "purchase_fixture.h"
#include "scenes/profile_manager.h"
#include "services/categories.h"
#include "services/translator.h"

namespace {

// An item file of the shop.
std::string Item(const std::string& name, int price, int category, int count) {
    // The item's name is also the name of its sprite, so Purchases.res must define one with that
    // name; the icon is shared by all items.
    return "<Object><name>" + name + "</name><name_desc>" + name + " title</name_desc><sprite>" + name +
           "</sprite><sprite_icon>icon</sprite_icon><price>" + std::to_string(price) + "</price><category>" +
           std::to_string(category) + "</category><shop_cnt>" + std::to_string(count) +
           "</shop_cnt></Object>";
}

// The shop fills the screen from (0, 0). Its category list stands at (10, 10), 150 by 400,
// lines 12 apart and 10 high; the open category's elements are drawn inline below its line,
// 20 apart. The garden field is x 200..400, y 200..300.
constexpr const char* kShopControls = R"(
    <ctrl><type>ListBox</type><name>list_shop</name><id>20</id><pos x="10" y="10"/><width>150</width><height>400</height>
      <ext_path>list.xml</ext_path><text_id>1</text_id><listbox_id>3</listbox_id><height_step>12</height_step></ctrl>
    <ctrl><type>Text</type><name>money_text</name><id>21</id><pos x="600" y="10"/><width>60</width><height>10</height>
      <font_name>fnt</font_name></ctrl>
    <ctrl><type>Text</type><name>scores_text</name><id>22</id><pos x="600" y="30"/><width>60</width><height>10</height>
      <font_name>fnt</font_name></ctrl>
    <ctrl><type>Text</type><name>button_in_garden</name><id>23</id><pos x="600" y="50"/><width>20</width><height>10</height></ctrl>
    <ctrl><type>Text</type><name>button_in_shop</name><id>24</id><pos x="600" y="70"/><width>20</width><height>10</height></ctrl>)";
// Its id 1 is the text_id of both the category list and the element list, which copy their lines
// from this text.
constexpr const char* kTemplate =
    R"(<ctrl><type>Text</type><name>tmpl</name><id>1</id><pos x="0" y="0"/><width>140</width><height>10</height>
       <font_name>fnt</font_name></ctrl>)";
// Its id 3 is the listbox_id of list_shop: this is the inner list that shows the items of the open
// category, reached in the tests through LinkedBox.
constexpr const char* kElements =
    R"(<ctrl><class_name>CCompositeListBox</class_name><name>elements</name><id>3</id><pos x="0" y="0"/>
       <width>150</width><height>400</height><ext_path>elements.xml</ext_path><text_id>1</text_id>
       <height_step>20</height_step></ctrl>)";

class ShopTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        UseMainFont();
        Files()["shop.xml"] = GuiFile(kShopControls);
        Files()["list.xml"] = GuiFile(std::string(kTemplate) + kElements);
        Files()["elements.xml"] = GuiFile(kTemplate);
        Files()["buttons.xml"] = GuiFile(R"(<ctrl><type>Text</type><name>ok</name><id>1</id></ctrl>
            <ctrl><type>Text</type><name>cancel</name><id>2</id></ctrl>)");
        Files()["data/scripts/game/Categories.xml"] = R"(<Categories>
            <Category><name>Розы</name><n>1</n></Category>
            <Category><name>Benches</name><n>2</n></Category>
            <Category><name>Tools</name><n>3</n></Category></Categories>)";
        // The sprite sizes are the items' footprints in the garden tests: the rose is 16 by 16,
        // the bench 16 by 8, the vase 8 by 8 and the killer 4 by 4. There is no sprite for the
        // ghost.
        Files()["Data/Scripts/Shoping/Purchases.res"] = R"(Texture tex_red { filename = "red.png" }
            Sprite icon { texture = tex_red rect = 0,0,16,16 }
            Sprite rose { texture = tex_red rect = 0,0,16,16 }
            Sprite bench { texture = tex_red rect = 0,0,16,8 }
            Sprite vase { texture = tex_red rect = 0,0,8,8 }
            Sprite killer { texture = tex_red rect = 0,0,4,4 })";
        // Two of the six entries must be dropped: missing.xml is not served, and nosprite.xml
        // holds the ghost, whose sprite does not exist.
        Files()["Data/Scripts/Shoping/Purchases.xml"] = R"(<Objects><Object>rose.xml</Object>
            <Object>bench.xml</Object><Object>vase.xml</Object><Object>killer.xml</Object>
            <Object>missing.xml</Object><Object>nosprite.xml</Object></Objects>)";
        Files()["rose.xml"] = Item("rose", 100, 1, 2);
        Files()["bench.xml"] = Item("bench", 30, 2, 3);
        // A shop_cnt of 0 means the vase is in the catalogue but there is none to buy.
        Files()["vase.xml"] = Item("vase", 10, 2, 0);
        Files()["killer.xml"] = Item("killer", 5, 3, 5);
        Files()["nosprite.xml"] = Item("ghost", 5, 3, 5);
        // One field with number 0, the number that placed items carry as their last value.
        Files()["Data/Scripts/Shoping/Garden.xml"] = R"(<garden><fields size="1"><field><n>0</n>
            <rect><left>200</left><top>200</top><right>400</right><bottom>300</bottom></rect></field></fields></garden>)";
    }

    // Loads layer 2 with the shop and its question dialog, whose OK and cancel ids are those of
    // buttons.xml. The result is null if the dialog was not made, so a test that changes the lists
    // must serve its files before calling this.
    CShopDialog* LoadShop() {
        EXPECT_TRUE(LoadHiddenObjectLayer(GuiFile(R"(
            <ctrl><class_name>CShopDialog</class_name><type>Dialog</type><name>shop_dialog</name><id>25</id><visible>0</visible>
              <enable>0</enable><width>1024</width><height>768</height><pos x="0" y="0"/><ext_path>shop.xml</ext_path></ctrl>
            <ctrl><type>Dialog</type><name>cast_shop_dialog</name><id>26</id><visible>0</visible><enable>0</enable>
              <width>40</width><height>30</height><pos x="900" y="700"/><ext_path>buttons.xml</ext_path>
              <ok_id>1</ok_id><cancel_id>2</cancel_id></ctrl>)")));
        return dynamic_cast<CShopDialog*>(g_guiManager.FindGui(2, "shop_dialog"));
    }

    static CXDialog* Question() {
        return dynamic_cast<CXDialog*>(g_guiManager.FindGui(2, "cast_shop_dialog"));
    }

    // Copies the texts in list order, so an expected vector checks both the content and the order
    // of the lines.
    static std::vector<std::wstring> Lines(CBaseListBox& list) {
        std::vector<std::wstring> texts;
        for (const CListBoxBaseElement& item : list.items) {
            texts.push_back(item.text);
        }
        return texts;
    }
};

TEST_F(ShopTest, ReadsTheItemsWithBothSpritesAndTheCategoryNamesWhole) {
    CShopDialog* shop = LoadShop();
    ASSERT_NE(shop, nullptr);
    std::vector<std::string> names;
    for (const auto& entry : shop->catalogue.items) {
        names.push_back(entry.first);
    }
    // The names come out in alphabetical order and not in the order of Purchases.xml.
    EXPECT_EQ(names, (std::vector<std::string>{"bench", "killer", "rose", "vase"}));
    EXPECT_EQ(g_categoryNames.at(1), "Розы");
    ASSERT_EQ(shop->catalogue.fields.size(), 1u);

    AddProfile(L"Anna");
    shop->Show();
    EXPECT_EQ(Lines(*shop->list_shop), (std::vector<std::wstring>{L"Розы", L"Benches", L"Tools"}))
        << "non-Latin names are converted from UTF-8 whole";
    // The first category is open after Show, so the linked list shows the rose with its shop_cnt
    // of 2.
    EXPECT_EQ(shop->list_shop->selected, 0);
    EXPECT_EQ(Lines(*shop->list_shop->LinkedBox()), (std::vector<std::wstring>{L"x2"}));
}

TEST_F(ShopTest, CountsWhatCanBeBoughtAndWhatCanBePlaced) {
    CShopDialog* shop = LoadShop();
    CProfile& anna = AddProfile(L"Anna");
    // One rose stands in the garden and one is bought but not placed; both count as owned.
    anna.progress.placedItems.push_back({"rose", 250, 250, 0});
    anna.progress.purchases["rose"] = 1;
    anna.progress.purchases["bench"] = 2;
    struct Case {
        const char* item;
        int shop, garden;
    };
    // The shop count is shop_cnt less the bought and the placed ones: 2 - 1 - 1 = 0 roses and 3 -
    // 2 = 1 bench. The garden count is what is bought and not yet placed, 1 and 2.
    for (const Case& c :
         {Case{"rose", 0, 1}, Case{"bench", 1, 2}, Case{"vase", 0, 0}, Case{"killer", 5, 0}}) {
        SCOPED_TRACE(c.item);
        const ShopItem& item = *shop->catalogue.Find(c.item);
        EXPECT_EQ(shop->catalogue.Count(item, kShopMode, &anna.progress), c.shop);
        EXPECT_EQ(shop->catalogue.Count(item, kGardenMode, &anna.progress), c.garden);
        EXPECT_EQ(shop->catalogue.Count(item, kShopMode, nullptr), 0)
            << "nothing is offered without a profile";
    }
    shop->Show();
    // A category is listed only while one of its items has a count above 0. Benches stays for its
    // one bench, although the vase has none.
    EXPECT_EQ(Lines(*shop->list_shop), (std::vector<std::wstring>{L"Benches", L"Tools"}))
        << "the roses are all owned";
    shop->button_in_garden->FireGuiEvent(kGuiClick);
    EXPECT_EQ(shop->mode, kGardenMode);
    // In the garden the counts change and so do the categories: the killer was not bought, so
    // Tools is gone.
    EXPECT_EQ(Lines(*shop->list_shop), (std::vector<std::wstring>{L"Розы", L"Benches"}));
    EXPECT_EQ(Lines(*shop->list_shop->LinkedBox()), (std::vector<std::wstring>{L"x1"}))
        << "one rose to place";
    shop->Show();
    EXPECT_EQ(shop->mode, kShopMode) << "every show starts in the shop";
}

TEST_F(ShopTest, OnlyAffordableItemsCanBePressedAndBuyingChecksMoneyAndCountAgain) {
    CShopDialog* shop = LoadShop();
    CProfile& anna = AddProfile(L"Anna");
    anna.progress.money = 90;
    shop->Show();
    LayerFrames(1);
    // The element is kept across the next frame and read again, which works because that frame
    // updates the list's elements without rebuilding them.
    CListBoxBaseElement* rose = shop->list_shop->LinkedBox()->GetItem(0);
    ASSERT_NE(rose, nullptr);
    EXPECT_FALSE(rose->enabled) << "90 does not pay 100";
    anna.progress.money = 100;
    // The element follows the money when the next frame runs, not at the moment the amount
    // changes.
    LayerFrames(1);
    EXPECT_TRUE(rose->enabled);

    const ShopItem& roseItem = *shop->catalogue.Find("rose");
    anna.progress.money = 90;
    // Calls Buy directly, past the disabled element, to show that the catalogue checks the price
    // itself and leaves money and purchases untouched when it refuses.
    std::vector<std::string> log = LogOf([&] { EXPECT_FALSE(shop->catalogue.Buy(roseItem, anna.progress)); });
    EXPECT_EQ(anna.progress.money, 90) << "money never goes negative";
    EXPECT_TRUE(anna.progress.purchases.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"Shop: 'rose' not bought: price 100, money 90, 2 left to buy"}));

    anna.progress.money = 1000;
    // Now the money is ample and the count is the obstacle: 2 owned of a shop_cnt of 2 leaves none
    // to buy.
    anna.progress.purchases["rose"] = 2;
    log = LogOf([&] { EXPECT_FALSE(shop->catalogue.Buy(roseItem, anna.progress)); });
    EXPECT_EQ(anna.progress.purchases["rose"], 2) << "no more than shop_cnt";
    EXPECT_EQ(log.size(), 1u);
}

// The rose is pressed in the open category, dragged out of the list and let go; the
// question is answered with OK.
class ShopBuyTest : public ShopTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        // The first category line covers y 10 to 20 and the rose follows 12 below, at y 22 to 32,
        // so (20, 24) hits it. (60, 30) is still inside the list, which ends at x 160, and (300,
        // 250) is outside.
        return "3 move 20 24\n"
               "4 down LBUTTON\n"
               "6 move 60 30\n"
               "8 move 300 250\n"
               "10 move 310 255\n"
               "12 up LBUTTON\n";
    }
};

TEST_F(ShopBuyTest, ARoseDraggedOutOfTheListIsBoughtWhenTheQuestionIsAnswered) {
    CShopDialog* shop = LoadShop();
    CProfile& anna = AddProfile(L"Anna");
    anna.progress.money = 250;
    shop->Show();
    // Nine frames take in the move out of the list at frame 8; the six after the check pass the
    // release at frame 12.
    LayerFrames(9);
    ASSERT_EQ(shop->dragged, shop->catalogue.Find("rose")) << "the drag starts outside the list";
    EXPECT_EQ(shop->next_category, 1);
    LayerFrames(6);
    EXPECT_EQ(Question()->state, CXDialog::kOpen) << "a drop outside the list asks first";
    // Nothing is bought or paid until the question is answered.
    EXPECT_TRUE(anna.progress.purchases.empty());
    // Close(1) is the OK answer. It takes 100 of the 250, clears the drag and refreshes the list
    // to 2 - 1 = 1 rose left.
    Question()->Close(1);
    EXPECT_EQ(anna.progress.purchases["rose"], 1);
    EXPECT_EQ(anna.progress.money, 150);
    EXPECT_EQ(shop->dragged, nullptr);
    EXPECT_EQ(Lines(*shop->list_shop->LinkedBox()), (std::vector<std::wstring>{L"x1"}));
    LayerFrames(1);
    EXPECT_EQ(dynamic_cast<CText*>(shop->money_text)->text, L"150");
}

// In the garden the bought bench (16 by 8, held by its centre) is dragged onto the field,
// past its right edge and back, and let go there.
class GardenDragTest : public ShopTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        // The bench is the only thing owned, so Benches is the first line of the garden list and
        // the press at (20, 24) meets the bench.
        return "3 move 20 24\n"
               "4 down LBUTTON\n"
               "6 move 100 24\n"
               "8 move 300 250\n"
               "10 move 395 250\n"
               "12 move 300 250\n"
               "14 up LBUTTON\n";
    }
};

TEST_F(GardenDragTest, ABenchIsPlacedWhereItFitsAndShownRedWhereItDoesNot) {
    CShopDialog* shop = LoadShop();
    CProfile& anna = AddProfile(L"Anna");
    anna.progress.purchases["bench"] = 1;
    shop->Show();
    shop->button_in_garden->FireGuiEvent(kGuiClick);
    ASSERT_EQ(Lines(*shop->list_shop), (std::vector<std::wstring>{L"Benches"}));
    // The frame counts stop between the moves: 9 is after the move onto the field, 11 after the
    // one to x 395, 13 after the way back and 17 after the release at frame 14.
    LayerFrames(9);
    ASSERT_EQ(shop->dragged, shop->catalogue.Find("bench"));
    EXPECT_TRUE(shop->placement_valid);
    LayerFrames(2);
    EXPECT_FALSE(shop->placement_valid) << "387 + 16 is past the field's right edge at 400";
    LayerFrames(2);
    EXPECT_TRUE(shop->placement_valid);
    LayerFrames(4);
    // The stored position is the top left corner, not the pointer: 300 - 16 / 2 = 292 and 250 - 8
    // / 2 = 246. No question is asked in the garden.
    EXPECT_EQ(anna.progress.placedItems, (std::vector<TPlacedItem>{{"bench", 292, 246, 0}}));
    // The entry is removed when its count reaches 0, which leaves the map empty.
    EXPECT_TRUE(anna.progress.purchases.empty());
    EXPECT_EQ(shop->dragged, nullptr);
    EXPECT_TRUE(Lines(*shop->list_shop).empty()) << "nothing left to place";
    EXPECT_TRUE(Lines(*shop->list_shop->LinkedBox()).empty()) << "no element left to drag";
}

TEST_F(ShopTest, AGardenItemMustFitInsideTheField) {
    CShopDialog* shop = LoadShop();
    CProfile& anna = AddProfile(L"Anna");
    const ShopItem& bench = *shop->catalogue.Find("bench");  // 16 by 8
    struct Case {
        float x, y;
        bool allowed;
    };
    // The positions are top left corners and the field's edges still count as inside: 384 + 16 =
    // 400 and 292 + 8 = 300 fit, one more on either does not.
    for (const Case& c : {Case{384, 250, true}, Case{385, 250, false}, Case{200, 200, true},
                          Case{199, 250, false}, Case{300, 292, true}, Case{300, 293, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(shop->catalogue.CheckPlace(bench, {c.x, c.y}, anna.progress).allowed, c.allowed);
    }
    // A field number that the garden file does not define refuses every place, even one that
    // fitted before.
    shop->catalogue.fieldNumber = 5;
    EXPECT_FALSE(shop->catalogue.CheckPlace(bench, {250, 250}, anna.progress).allowed) << "no field 5";
}

TEST_F(ShopTest, ItemsDoNotOverlapAndTheKillerTakesOneBack) {
    CShopDialog* shop = LoadShop();
    CProfile& anna = AddProfile(L"Anna");
    TProfileProgress& p = anna.progress;
    const CShopCatalogue& catalogue = shop->catalogue;
    p.purchases = {{"rose", 1}, {"bench", 1}, {"killer", 1}};
    const ShopItem& rose = *catalogue.Find("rose");
    const ShopItem& bench = *catalogue.Find("bench");
    const ShopItem& killer = *catalogue.Find("killer");
    PlaceCheck check = catalogue.CheckPlace(rose, {250, 250}, p);
    ASSERT_TRUE(check.allowed);
    // Place takes the result of the check just made for the same item and spot. A new check is
    // needed once placedItems has changed, as its under value is an index into that list.
    catalogue.Place(rose, {250, 250}, check, p);
    EXPECT_EQ(p.placedItems, (std::vector<TPlacedItem>{{"rose", 250, 250, 0}}));
    EXPECT_EQ(p.purchases.count("rose"), 0u) << "the last bought rose is placed";

    // The rose covers 250 to 266 both ways, so a bench starting at (260, 260) cuts into it while
    // one starting at x 300 is clear.
    EXPECT_FALSE(catalogue.CheckPlace(bench, {260, 260}, p).allowed) << "over the rose";
    EXPECT_TRUE(catalogue.CheckPlace(bench, {300, 260}, p).allowed);
    // The spot is free and inside the field, but for the killer that is the wrong way round: it
    // has to lie over a placed item.
    EXPECT_FALSE(catalogue.CheckPlace(killer, {300, 260}, p).allowed) << "the killer needs a placed item";

    check = catalogue.CheckPlace(killer, {255, 255}, p);
    ASSERT_TRUE(check.allowed);
    // The rose is the only placed item, so the killer's check points at index 0.
    EXPECT_EQ(check.under, 0);
    catalogue.Place(killer, {255, 255}, check, p);
    EXPECT_TRUE(p.placedItems.empty());
    // The killer is used up and its entry gone, while the rose returns to the purchases and can be
    // placed again.
    EXPECT_EQ(p.purchases, (std::map<std::string, int32_t>{{"bench", 1}, {"rose", 1}}));
}

// The pointer rests on the rose: the element list's tooltip names it and its price.
class ShopToolTipTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        g_screenWidth = 1024;
        g_screenHeight = 768;
        std::string pictures;
        for (const auto& [name, id] : {std::pair{"up", 1}, std::pair{"middle", 2}, std::pair{"down", 3}}) {
            pictures += std::string("<ctrl><type>BackGround</type><name>") + name + "</name><id>" +
                        std::to_string(id) +
                        "</id><width>16</width><height>16</height><sprites><spt>red</spt>"
                        "</sprites></ctrl>";
        }
        Files()["tip.xml"] = GuiFile(pictures + R"(<ctrl><type>Text</type><name>title_text</name><id>4</id>
            <font_name>fnt</font_name></ctrl>
            <ctrl><type>RichText</type><name>desc_text</name><id>5</id><pos x="0" y="40"/><width>200</width>
            <height>40</height><font_name>fnt</font_name></ctrl>)");
        // Overwrites the elements.xml that ShopTest::SetUp served, so it must come after that
        // call. The tip's id 7 is the tool_tip_id that the test gives the element list.
        Files()["elements.xml"] = GuiFile(std::string(kTemplate) + R"(<ctrl><class_name>CToolTip</class_name>
            <name>tip</name><id>7</id><width>300</width><height>10</height><ext_path>tip.xml</ext_path></ctrl>)");
        // A translation of another price word changes nothing: the price line is the game's own.
        Files()["prices.xml"] =
            "<Translates><Word><title>ShopPrice</title><value>Price %d</value></Word></Translates>";
        EXPECT_TRUE(g_translator.Load("prices.xml"));
    }
    void TearDown() override {
        // The translator and the screen size are globals that the parent's TearDown does not
        // reset, so they are cleared here for the tests that follow.
        g_translator = CTranslator();
        g_screenWidth = g_screenHeight = 0;
        ShopTest::TearDown();
    }
    [[nodiscard]] std::string InputScript() const override { return "3 move 20 24\n"; }
};

TEST_F(ShopToolTipTest, TheTooltipShowsTheTitleAndThePrice) {
    // The same element list as kElements with a tool_tip_id added. It has to replace the file
    // before LoadShop, since the lists are read with the layer.
    Files()["list.xml"] = GuiFile(std::string(kTemplate) + R"(<ctrl><class_name>CCompositeListBox</class_name>
        <name>elements</name><id>3</id><pos x="0" y="0"/><width>150</width><height>400</height>
        <ext_path>elements.xml</ext_path><text_id>1</text_id><height_step>20</height_step>
        <tool_tip_id>7</tool_tip_id></ctrl>)");
    CShopDialog* shop = LoadShop();
    AddProfile(L"Anna");
    shop->Show();
    // The pointer reaches the rose at frame 3, which leaves three more frames for the tip to be
    // filled.
    LayerFrames(6);
    auto* tip = dynamic_cast<CToolTip*>(shop->list_shop->LinkedBox()->tool_tip);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->title_text->text, L"rose title");
    EXPECT_EQ(tip->desc_text->text, L"Цена: 100");
}

}  // namespace
