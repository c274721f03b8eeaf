/*
 * Checks the laboratory shop: which items its strip offers, what a purchase changes and how prices
 * are shown. The fixture serves the item list, the sprites and the dialog's controls from memory;
 * a test then loads the dialog, adds a profile with money and calls Show. Buying takes two steps,
 * Select and then Buy, because the dialog picks up the strip's selection during a frame. Money and
 * bought counts live in the profile's progress, and the dialog's own bought flags are derived from
 * them on Show.
 */
#include <string>
#include <vector>

#include "core/globals.h"
#include "data/records/world_object_desc.h"
#include "dialogs/laboratory_dialog.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "gui/play_hooks.h"
#include "gui/text.h"
#include "purchase_fixture.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"

namespace {

// A flask, a burner that needs the flask, and a stone that is an artefact.
constexpr const char* kLaboratory = R"(<Laboratory><Resources>lab.res</Resources><Objects_Descs size="3">
    <object><name>flask</name><icon_spt>flask_i</icon_spt><element_spt>flask_e</element_spt>
        <position><x>20</x><y>40</y></position><particle></particle><money>50</money></object>
    <object><name>burner</name><icon_spt>burner_i</icon_spt><element_spt>burner_e</element_spt>
        <position><x>300</x><y>200</y></position><particle></particle><money>80</money>
        <dependes_objects size="1"><action>flask</action></dependes_objects></object>
    <object><name>stone</name><icon_spt>stone_i</icon_spt><element_spt>stone_e</element_spt>
        <position><x>500</x><y>200</y></position><particle></particle><money>30</money>
        <artefact>1</artefact></object></Objects_Descs></Laboratory>)";

class LaboratoryTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        UseMainFont();
        // The dialog is given no path to its item list, so the list has to be in the files under
        // this name before the dialog is used.
        Files()["Data/Scripts/Game/Laboratory/Laboratory.xml"] = kLaboratory;
        // The six sprites share one red 16 by 16 picture, which lets the pixel probes look for
        // plain red at an item's position.
        std::string script = R"(Texture tex_red { filename = "red.png" })";
        for (const char* sprite : {"flask_i", "flask_e", "burner_i", "burner_e", "stone_i", "stone_e"}) {
            script += std::string("\nSprite ") + sprite + " { texture = tex_red rect = 0,0,16,16 }";
        }
        Files()["lab.res"] = script;
        // The strip takes its children from this file, and its template_text_id names the hidden
        // "counter" text in it.
        Files()["strip.xml"] = GuiFile(R"(
            <ctrl><type>Text</type><name>counter</name><id>20</id><pos x="0" y="0"/><width>20</width><height>10</height>
                <visible>0</visible><font_name>fnt</font_name></ctrl>)");
        // The buy control is a plain text here: the tests call Buy directly and read only its
        // enable flag.
        Files()["lab.xml"] = GuiFile(R"(
            <ctrl><type>Text</type><name>button_buy</name><id>21</id><pos x="700" y="10"/><width>20</width><height>10</height></ctrl>
            <ctrl><type>Text</type><name>money_text</name><id>22</id><pos x="700" y="30"/><width>60</width><height>10</height>
                <font_name>fnt</font_name></ctrl>
            <ctrl><type>Text</type><name>money_need_text</name><id>23</id><pos x="700" y="50"/><width>60</width><height>10</height>
                <font_name>fnt</font_name><second_font_name>fnt_main</second_font_name></ctrl>
            <ctrl><class_name>CMultiElement</class_name><name>shoping</name><id>24</id><pos x="100" y="700"/>
                <width>200</width><height>20</height><ext_path>strip.xml</ext_path><horizontal>1</horizontal>
                <width_segment>20</width_segment><max_visible>3</max_visible>
                <template_text_id>counter</template_text_id></ctrl>)");
        // The inventory is kept per location; the artefact test looks into store 0.
        g_currentLocationIndex = 0;
    }

    CLaboratoryDialog* LoadLaboratory() {
        // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. On
        // failure the caller gets whatever the lookup finds, so tests check the pointer.
        EXPECT_TRUE(LoadHiddenObjectLayer(GuiFile(R"(
            <ctrl><class_name>CLaboratoryDialog</class_name><type>Dialog</type><name>laboratory_dialog</name><id>25</id>
              <visible>0</visible><enable>0</enable><width>1024</width><height>768</height><pos x="0" y="0"/>
              <ext_path>lab.xml</ext_path></ctrl>)")));
        return dynamic_cast<CLaboratoryDialog*>(g_guiManager.FindGui(2, "laboratory_dialog"));
    }

    static CMultiElement& Strip(CLaboratoryDialog& lab) {
        return *dynamic_cast<CMultiElement*>(lab.FindChild("shoping"));
    }

    // Names in strip order, so a comparison also fixes where a newly offered item is placed.
    static std::vector<std::string> Offered(CLaboratoryDialog& lab) {
        std::vector<std::string> names;
        for (const StripElement& element : Strip(lab).elements) {
            names.push_back(element.name);
        }
        return names;
    }

    // Selects the named element and lets one frame choose it.
    void Select(CLaboratoryDialog& lab, const std::string& name) {
        // FindElementIndex gives -1 for a name that is not offered, so the item has to be in the
        // strip for the selection to mean anything.
        Strip(lab).selected = Strip(lab).FindElementIndex(name);
        LayerFrames(1);
    }
};

// The burner depends on the flask, so it is missing at first. Buying the flask for 50 of 200
// leaves 150, records one purchase, takes the flask off the strip and appends the burner after the
// stone.
TEST_F(LaboratoryTest, AnItemIsOfferedOnceWhatItDependsOnIsBought) {
    CLaboratoryDialog* lab = LoadLaboratory();
    ASSERT_NE(lab, nullptr);
    CProfile& anna = AddProfile(L"Anna");
    anna.progress.money = 200;
    lab->Show();
    EXPECT_EQ(Offered(*lab), (std::vector<std::string>{"flask", "stone"}));
    Draw([&] { lab->Render(); });
    // The flask's picture will stand at (20, 40); before the purchase this point is still
    // background.
    ExpectProbes({{25, 45, kBackground}});
    Select(*lab, "flask");
    ASSERT_TRUE(lab->Buy());
    EXPECT_EQ(Offered(*lab), (std::vector<std::string>{"stone", "burner"}));
    EXPECT_EQ(anna.progress.money, 150);
    EXPECT_EQ(anna.progress.purchases, (std::map<std::string, int32_t>{{"flask", 1}}));
    EXPECT_TRUE(lab->desc.Objects_Descs[0].bought);
    EXPECT_TRUE(lab->desc.Objects_Descs[0].effect_running);
    EXPECT_EQ(lab->effects[0].buying.GetAlpha(), 0.0f) << "the picture fades in";
    LayerFrames(1);
    // One frame into the fade the alpha must lie strictly between its ends, which rules out a jump
    // straight to the full picture.
    EXPECT_GT(lab->effects[0].buying.GetAlpha(), 0.0f);
    EXPECT_LT(lab->effects[0].buying.GetAlpha(), 255.0f);
    LayerFrames(40);
    EXPECT_FALSE(lab->desc.Objects_Descs[0].effect_running) << "the buying effect ends, the picture stays";
    Draw([&] { lab->Render(); });
    // The position is the picture's top left corner: 16 pixels from (20, 40) cover x 20 to 35 and
    // y 40 to 55, so the first two points are red and (37, 57) is outside.
    ExpectProbes({{21, 41, 0xFFFF0000}, {34, 54, 0xFFFF0000}, {37, 57, kBackground}});

    lab->Close(1);
    LayerFrames(1);
    // The flag is cleared by hand, so only the profile's purchase count can set it again when the
    // dialog is shown.
    lab->desc.Objects_Descs[0].bought = false;
    lab->Show();
    EXPECT_TRUE(lab->desc.Objects_Descs[0].bought) << "read back from the bought counts";
    EXPECT_EQ(Offered(*lab), (std::vector<std::string>{"stone", "burner"}));
}

// An offered item flies into the strip with its object's "particle_to_inventory" effect.
TEST_F(LaboratoryTest, AnOfferedItemFliesIntoTheStrip) {
    g_playHooks.findObjectDesc = [](const std::string& name) -> const THidingObjectDesc* {
        // Static, because the hook returns a pointer that has to stay valid after the call.
        static THidingObjectDesc flask;
        flask.particle_to_inventory = "fly_in";
        return name == "flask" ? &flask : nullptr;
    };
    CLaboratoryDialog* lab = LoadLaboratory();
    ASSERT_NE(lab, nullptr);
    AddProfile(L"Anna");
    lab->Show();
    const int flask = Strip(*lab).FindElementIndex("flask");
    ASSERT_NE(flask, -1);
    EXPECT_EQ(Strip(*lab).elements[static_cast<size_t>(flask)].layers.front().fly_time, 2.0f);
}

TEST_F(LaboratoryTest, ThePriceShowsWithTheSecondFontAndNoBuyingWhenMoneyIsShort) {
    CLaboratoryDialog* lab = LoadLaboratory();
    CProfile& anna = AddProfile(L"Anna");
    auto* need = dynamic_cast<CText*>(lab->FindChild("money_need_text"));
    CBaseGui* buy = lab->FindChild("button_buy");
    struct Case {
        int money;
        bool affordable;
    };
    // The price is 50, so the second case checks the boundary: money equal to the price is enough.
    for (const Case& c : {Case{40, false}, Case{50, true}}) {
        SCOPED_TRACE(c.money);
        anna.progress.money = c.money;
        lab->Show();
        Select(*lab, "flask");
        EXPECT_EQ(need->text, L"50");
        EXPECT_EQ(need->use_primary_font, c.affordable);
        EXPECT_EQ(buy->enable, c.affordable);
        EXPECT_EQ(dynamic_cast<CText*>(lab->FindChild("money_text"))->text, std::to_wstring(c.money));
        lab->Close(0);
        // A frame lets the close take effect before the next case shows the dialog again.
        LayerFrames(1);
    }
}

// The flask is chosen while 50 is enough, then the money drops to 10. Buy must compare again
// instead of relying on the earlier choice: it returns false, changes neither money nor purchases
// and logs the refusal.
TEST_F(LaboratoryTest, BuyingChecksTheMoneyAgain) {
    CLaboratoryDialog* lab = LoadLaboratory();
    CProfile& anna = AddProfile(L"Anna");
    anna.progress.money = 50;
    lab->Show();
    Select(*lab, "flask");
    ASSERT_NE(lab->selected, nullptr);
    anna.progress.money = 10;
    const std::vector<std::string> log = LogOf([&] { EXPECT_FALSE(lab->Buy()); });
    EXPECT_EQ(anna.progress.money, 10);
    EXPECT_TRUE(anna.progress.purchases.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"Laboratory: 'flask' not bought: price 50, money 10"}));
}

// An artefact can be bought repeatedly: two stones at 30 take 100 down to 40 and give a count of 2
// both in the purchases and in the inventory. Its bought flag stays false, which keeps it on the
// strip.
TEST_F(LaboratoryTest, AnArtefactGoesToTheInventoryAndStaysOnOffer) {
    CLaboratoryDialog* lab = LoadLaboratory();
    CProfile& anna = AddProfile(L"Anna");
    anna.progress.money = 100;
    lab->Show();
    for (int i = 0; i < 2; ++i) {
        Select(*lab, "stone");
        ASSERT_TRUE(lab->Buy());
    }
    EXPECT_EQ(Offered(*lab), (std::vector<std::string>{"flask", "stone"}));
    EXPECT_EQ(anna.progress.purchases["stone"], 2);
    EXPECT_EQ(anna.progress.money, 40);
    const InventoryItem* held =
        anna.progress.GetItemStore(0).FindInventoryItem("stone", CInventoryItemStore::kMainList);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->count, 2);
    EXPECT_FALSE(lab->desc.Objects_Descs[2].bought);
}

}  // namespace
