/*
 * Reads GUI files from memory into layer 3 and checks the layers and controls that come out. A
 * test puts its file texts into Files(), calls LoadSplash, which parses them at once, and then
 * inspects the global g_guiManager, its layers and its control_map. Included files must therefore
 * be in the map before LoadSplash runs. Besides parsing, the tests cover name lookup, the choice
 * of a control's class, the log lines for broken files, and what must leave the shared maps when a
 * control or a layer goes.
 */
#include <memory>
#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui_factory.h"
#include "gui/gui_file.h"
#include "gui/gui_manager.h"
#include "gui_fixture.h"
#include "services/media/animation_manager.h"

namespace {

using GuiFileTest = GuiTest;

// The index matches the one that LoadSplash passes to LoadLayer; the two have to change together.
CGuiLayer& Splash() {
    return g_guiManager.layers[3];
}

// Follows one include from end to end: the outer control, the layer made from the included file,
// the serials of both and their removal.
TEST_F(GuiFileTest, ALayerLoadsWithAnIncludedFile) {
    Files()["child.xml"] = GuiFile(R"(<ctrl><type>Text</type><name>caption</name><id>1</id></ctrl>
        <ctrl><type>Text</type><name>ok</name><id>2</id><pos x="5" y="6"/></ctrl>)",
                                   R"(<pos x="10" y="20"/>)");
    // The outer offset has only an x and the included file has its own offset of (10, 20), so the
    // checks below can tell which offset reached which layer.
    ASSERT_TRUE(LoadSplash(GuiFile(R"(<ctrl><class_name>CXDialog</class_name><type>Dialog</type>
        <name>box</name><ext_path>child.xml</ext_path><visible>0</visible><enable>0</enable></ctrl>)",
                                   R"(<pos x="3"/>)")));
    EXPECT_EQ(g_guiManager.currentLayer, 3);
    EXPECT_EQ(Splash().name, "test");
    EXPECT_EQ(Splash().offset, hgeVector(3.0f, 0.0f)) << "an absent y reads 0";
    // The cast checks the class that was made, while the type number below is read from a separate
    // key; the two are independent.
    auto* box = dynamic_cast<CXDialog*>(g_guiManager.FindGui(3, "box"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->type, 2);
    CBaseGui* ok = box->FindChild("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->id, 2);
    EXPECT_EQ(ok->pos, hgeVector(5.0f, 6.0f));
    EXPECT_EQ(box->FindChild("missing"), nullptr);
    // A failed lookup by id answers -1, where the lookup by control answers null.
    EXPECT_EQ(box->FindChildIdByName("missing"), -1);
    // An included file becomes a layer of its own, which the including control knows only by
    // child_layer_id.
    CGuiLayer* child = g_guiManager.FindChildLayer(box->child_layer_id);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->id, 5);
    EXPECT_EQ(child->offset, hgeVector(10.0f, 20.0f));
    EXPECT_EQ(child->controls.size(), 2u);
    // The three are the box in the splash layer and the two texts in the child layer.
    EXPECT_EQ(g_guiManager.control_map.size(), 3u) << "every control made from a file has a serial";
    // Unloading the outer layer has to take the child layer with it, or the serials of the two
    // texts would stay in the map.
    g_guiManager.UnloadLayer();
    EXPECT_TRUE(g_guiManager.control_map.empty());
}

// A child is found by name through its id; one without an <id> is found by its name, not
// taken for the first other child without one.
TEST_F(GuiFileTest, AChildWithoutAnIdIsFoundByItsName) {
    Files()["child.xml"] = GuiFile(R"(<ctrl><type>Text</type><name>caption</name></ctrl>
        <ctrl><type>Text</type><name>plain</name></ctrl>)");
    ASSERT_TRUE(LoadSplash(GuiFile(R"(<ctrl><class_name>CXDialog</class_name><type>Dialog</type>
        <name>box</name><ext_path>child.xml</ext_path><visible>0</visible><enable>0</enable></ctrl>)")));
    CBaseGui* box = g_guiManager.FindGui(3, "box");
    ASSERT_NE(box, nullptr);
    for (const char* name : {"caption", "plain"}) {
        SCOPED_TRACE(name);
        CBaseGui* found = box->FindChild(name);
        ASSERT_NE(found, nullptr);
        // A result that is not null would not be enough: a lookup that took the first child
        // without an id would answer "caption" for "plain" as well.
        EXPECT_EQ(found->name, name);
    }
    EXPECT_EQ(box->FindChild("missing"), nullptr);
}

TEST_F(GuiFileTest, FindGuiAnswersTheFirstOfTwoNamesakes) {
    ASSERT_TRUE(LoadSplash(GuiFile(R"(<ctrl><type>Text</type><name>twin</name><id>1</id></ctrl>
        <ctrl><type>Text</type><name>twin</name><id>2</id></ctrl>)")));
    ASSERT_NE(g_guiManager.FindGui(3, "twin"), nullptr);
    // The order in the file decides: the twin with id 1 stands first.
    EXPECT_EQ(g_guiManager.FindGui(3, "twin")->id, 1);
    // A null name, a negative layer index and a layer without such a control all give null, so a
    // caller needs just one check.
    EXPECT_EQ(g_guiManager.FindGui(3, nullptr), nullptr);
    EXPECT_EQ(g_guiManager.FindGui(-1, "twin"), nullptr);
    EXPECT_EQ(g_guiManager.FindGui(2, "twin"), nullptr);
}

TEST_F(GuiFileTest, KeysAreReadAsTheFileGivesThem) {
    // One control carries the odd spellings together: a lower-case type, a position without y, an
    // empty element, an unknown sprite, a number with a letter behind it, a visible of 2 and a
    // sound without any content.
    ASSERT_TRUE(LoadSplash(GuiFile(R"(<ctrl><type>text</type><name>pic</name>
        <width>8</width><height>4</height><pos x="10"/><select_spt>blue</select_spt><empty_key/>
        <sprites><spt>red</spt><spt>blue</spt><spt>nothing</spt></sprites>
        <delta_second x="30" y="-2"/><id>7x</id><visible>2</visible><game_type></game_type>
        <sounds><sound><name>tick</name><loop>1</loop><period_min>0.5</period_min></sound><sound/></sounds>
        </ctrl>)")));
    CBaseGui* pic = g_guiManager.FindGui(3, "pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->type, 5) << "type names are compared without regard to case";
    EXPECT_EQ(pic->pos, hgeVector(10.0f, 0.0f));
    EXPECT_EQ(pic->home_pos, pic->pos) << "the load pass ran";
    EXPECT_EQ(pic->frame_rect.w, 8);
    EXPECT_EQ(pic->base_rect.h, 4);
    EXPECT_EQ(pic->GetProperty("select_spt"), "blue");
    // An empty key and an absent one both read as an empty string, so GetProperty cannot tell them
    // apart.
    EXPECT_EQ(pic->GetProperty("empty_key"), "");
    EXPECT_EQ(pic->GetProperty("never"), "");
    EXPECT_EQ(pic->animations.size(), 3u) << "one animation per entry, an unknown sprite gives an empty one";
    // The picture starts at the first entry, although select_spt names "blue", the second.
    EXPECT_EQ(pic->cur_anim, 0);
    EXPECT_EQ(pic->cur_frame, 0);
    EXPECT_EQ(pic->delta_second, hgeVector(30.0f, -2.0f));
    EXPECT_EQ(pic->id, 7) << "numbers are read up to the first non-digit";
    // The file gives 2 here: a flag is on for this value too, not just for 1.
    EXPECT_TRUE(pic->visible);
    // An empty element read as a number gives 0.
    EXPECT_EQ(pic->game_type, 0);
    // The empty <sound/> still takes a place in the list, so the indices of the sounds match their
    // order in the file.
    ASSERT_EQ(pic->sounds.sounds.size(), 2u);
    EXPECT_EQ(pic->sounds.sounds[0].name, "tick");
    EXPECT_TRUE(pic->sounds.sounds[0].loop);
    EXPECT_EQ(pic->sounds.sounds[0].period_min, 0.5f);
    EXPECT_FALSE(pic->sounds.sounds[1].loop);
}

TEST_F(GuiFileTest, AnEmptyControlListGivesAnEmptyLayer) {
    // An empty <ctrls> is a valid file. Only a file without the element is refused, as the cases
    // for broken files show.
    EXPECT_TRUE(LoadSplash(GuiFile("")));
    EXPECT_TRUE(Splash().controls.empty());
}

TEST_F(GuiFileTest, ClassNameDecidesAndAnUnknownTypeStillMakesTheControl) {
    std::vector<std::string> log;
    // A failing ASSERT inside the lambda leaves only the lambda, so the checks after it still run.
    log = LogOf([&] {
        // The controls differ in which key is usable: "a" has a class and a type that disagree,
        // "b" a known class with an unknown type, "c" and "d" the same unknown class, "e" only an
        // unknown type, "f" neither key, and "g" only a known type.
        ASSERT_TRUE(LoadSplash(GuiFile(R"(<ctrl><class_name>CText</class_name><type>Dialog</type><name>a</name></ctrl>
            <ctrl><class_name>CXDialog</class_name><type>Gadget</type><name>b</name><visible>0</visible></ctrl>
            <ctrl><class_name>CShopDialog</class_name><name>c</name></ctrl>
            <ctrl><class_name>CShopDialog</class_name><name>d</name></ctrl>
            <ctrl><type>Gadget</type><name>e</name></ctrl>
            <ctrl><name>f</name></ctrl>
            <ctrl><type>Text</type><name>g</name></ctrl>)")));
    });
    EXPECT_EQ(g_guiManager.FindGui(3, "a")->type, 2) << "a text made by class and drawn as a dialog";
    ASSERT_NE(dynamic_cast<CXDialog*>(g_guiManager.FindGui(3, "b")), nullptr);
    // An unknown type name is stored as -1 and does not stop the class from being made.
    EXPECT_EQ(g_guiManager.FindGui(3, "b")->type, -1);
    for (const char* name : {"c", "d", "e", "f"}) {
        EXPECT_EQ(g_guiManager.FindGui(3, name), nullptr) << name;
    }
    EXPECT_NE(g_guiManager.FindGui(3, "g"), nullptr) << "the rest of the file loads";
    // Four controls are skipped but three lines are logged, since "c" and "d" share a class name
    // and each name is reported once. For "e" the type stands in for the absent class name, and
    // for "f" the name is empty.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "GUI file Data/Gui/Splash/main.xml: no control class for 'CShopDialog'; skipped",
                       "GUI file Data/Gui/Splash/main.xml: no control class for 'Gadget'; skipped",
                       "GUI file Data/Gui/Splash/main.xml: no control class for ''; skipped"}));
}

TEST_F(GuiFileTest, BrokenFilesAreLoggedOnceAndSkipped) {
    Files()["loop.xml"] = GuiFile(R"(<ctrl><type>Text</type><name>inner</name><ext_path>loop.xml</ext_path></ctrl>)");
    // Only <ctrls> is absent here; one lacking part is enough to refuse the file.
    Files()["short.xml"] = R"(<gui><Resources>t.res</Resources><pos/></gui>)";
    Files()["other.xml"] = "<layout/>";
    const struct {
        const char* include;
        const char* line;
    } cases[] = {
        {"missing.xml", "GUI file missing.xml cannot be read; skipped"},
        {"loop.xml", "GUI file loop.xml includes itself; skipped"},
        {"short.xml", "GUI file short.xml lacks <Resources>, <pos> or <ctrls>; skipped"},
        {"other.xml", "GUI file other.xml is no GUI file; skipped"},
    };
    // Each broken file is included by a control that has a sibling after it, so the case also
    // shows that reading goes on behind the failed include.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.include);
        const std::vector<std::string> log = LogOf([&] {
            ASSERT_TRUE(LoadSplash(GuiFile(std::string("<ctrl><type>Text</type><name>host</name><ext_path>") +
                                           c.include + "</ext_path></ctrl><ctrl><type>Text</type><name>next</name></ctrl>")));
        });
        // The whole log is compared, so a second line for the same file would fail the case. This
        // matters for loop.xml, which is met again while it is being read.
        EXPECT_EQ(log, std::vector<std::string>{c.line});
        EXPECT_NE(g_guiManager.FindGui(3, "next"), nullptr) << "the rest of the layer loads";
        // The layer is emptied after each case, so a "next" left over from the case before cannot
        // satisfy the check.
        g_guiManager.UnloadLayer();
    }
    // A broken include still lets LoadLayer succeed, but an unreadable file of the layer itself
    // makes it return false.
    Files().erase(kSplashFile);
    const std::vector<std::string> log = LogOf([&] { EXPECT_FALSE(g_guiManager.LoadLayer(3)); });
    EXPECT_EQ(log, std::vector<std::string>{"GUI file Data/Gui/Splash/main.xml cannot be read; skipped"});
}

TEST_F(GuiFileTest, AFailedReadLeavesTheLayerAsItWas) {
    ASSERT_TRUE(LoadSplash(GuiFile(R"(<ctrl><type>Text</type><name>kept</name></ctrl>)")));
    // This text lacks <Resources>, so it is refused. The old controls may go only once the new
    // file has been accepted, or the screen would be left empty.
    const std::vector<std::string> log = LogOf([&] { EXPECT_FALSE(LoadSplash("<gui><pos/><ctrls/></gui>")); });
    EXPECT_EQ(log.size(), 1u);
    EXPECT_NE(g_guiManager.FindGui(3, "kept"), nullptr);
}

// The dialogs register their classes from above the GUI; the last registration of a name wins.
class RegisteredPanel : public CXDialog {};
// Stands for the earlier registration. It is a sibling of RegisteredPanel and not a base of it, so
// the cast in the test fails if this one is made.
class ReplacedPanel : public CXDialog {};

TEST_F(GuiFileTest, ARegisteredClassIsMadeByItsName) {
    // The cast gives the lambda the return type CBaseGui*; without it the lambda would return a
    // pointer to the derived class.
    RegisterGuiClass("CRegisteredPanel", [] { return static_cast<CBaseGui*>(new ReplacedPanel); });
    RegisterGuiClass("CRegisteredPanel", [] { return static_cast<CBaseGui*>(new RegisteredPanel); });
    // Neither control has a <type>: the class name alone is enough to make it.
    ASSERT_TRUE(LoadSplash(GuiFile(R"(<ctrl><class_name>CRegisteredPanel</class_name><name>panel</name></ctrl>
        <ctrl><class_name>CButton</class_name><name>plain</name></ctrl>)")));
    EXPECT_NE(dynamic_cast<RegisteredPanel*>(g_guiManager.FindGui(3, "panel")), nullptr);
    EXPECT_NE(g_guiManager.FindGui(3, "plain"), nullptr) << "the built-in classes come first";
}

// A second load must not leave its first light animation behind.
TEST_F(GuiFileTest, ASecondLoadReleasesTheLightAnimation) {
    // The animation is reached in three steps: the list gives a name and a path, the file at that
    // path gives the resource script and the part, and the script defines the frames.
    Files()["t/Animations.xml"] = R"(<Animations>
        <Animation><name>glow</name><path>t/glow.xml</path></Animation></Animations>)";
    Files()["t/glow.xml"] = R"(<Animation><Resource path="t/glow.res"><part><name>glow</name></part></Resource></Animation>)";
    Files()["t/glow.res"] = R"(Animation glow { texture = tex_red rect = 0,0,8,8 frames = 2 fps = 10 }
        Texture tex_red { filename = "red.png" })";
    // The list is loaded ahead of the splash file so that the name in <gui_anim> can be resolved;
    // -1 below would mean that it was not found.
    g_animationManager.LoadAnimations("t/Animations.xml");
    ASSERT_TRUE(LoadSplash(GuiFile(R"(<ctrl><type>Text</type><name>lamp</name><gui_anim>glow</gui_anim></ctrl>)")));
    CBaseGui* lamp = g_guiManager.FindGui(3, "lamp");
    ASSERT_NE(lamp->gui_anim, -1);
    // LoadSplash has already run the load pass, so this is the second one. A single instance
    // afterwards means that the first was released; two would mean that it was left behind.
    lamp->Load();
    EXPECT_EQ(g_animationManager.instances.size(), 1u);
    g_guiManager.UnloadLayer();
    EXPECT_TRUE(g_animationManager.instances.empty());
    // The animation manager is global and GuiTest::TearDown makes no call on it, so the test
    // releases what it loaded.
    g_animationManager.ReleaseAll();
}

// A new picture replaces only the animations: the control keeps its children, its sounds and
// its place in the control map (a picture changed in play is not a control taken down).
TEST_F(GuiFileTest, ANewPictureKeepsTheChildrenSoundsAndSerial) {
    Files()["child.xml"] = GuiFile(R"(<ctrl><type>Text</type><name>caption</name><id>1</id></ctrl>)");
    ASSERT_TRUE(LoadSplash(GuiFile(R"(<ctrl><type>Text</type><name>host</name><ext_path>child.xml</ext_path>
        <sounds><sound><name>tick</name></sound></sounds><sprites><spt>red</spt></sprites></ctrl>)")));
    CBaseGui* host = g_guiManager.FindGui(3, "host");
    ASSERT_NE(host, nullptr);
    // The new picture comes from a separate reading of the script, not from the resources of the
    // layer.
    auto rm = Load(Files()["t.res"]);
    host->SetSprite(rm->GetSprite("blue"));
    ASSERT_NE(host->GetCurrentAnimation(), nullptr);
    // A plain sprite becomes an animation of a single frame.
    EXPECT_EQ(host->GetCurrentAnimation()->frames.size(), 1u);
    EXPECT_NE(host->FindChild("caption"), nullptr);
    ASSERT_EQ(host->sounds.sounds.size(), 1u);
    EXPECT_EQ(host->sounds.sounds[0].name, "tick");
    EXPECT_EQ(g_guiManager.control_map.count(host->serial), 1u);
}

// A control deleted without its Clear (taken out of its layer by code) leaves the control map
// all the same: a radio box checked afterwards looks for its group through the map and must
// not reach the freed control.
TEST_F(GuiFileTest, AControlDeletedWithoutItsClearLeavesTheControlMap) {
    Files()["child.xml"] = GuiFile(R"(<ctrl><type>Text</type><name>caption</name><id>1</id></ctrl>)");
    ASSERT_TRUE(LoadSplash(GuiFile(R"(<ctrl><class_name>CXDialog</class_name><type>Dialog</type>
        <name>box</name><ext_path>child.xml</ext_path></ctrl>
        <ctrl><type>CheckBox</type><name>radio</name><mutex>1</mutex></ctrl>
        <ctrl><type>CheckBox</type><name>other</name><mutex>1</mutex></ctrl>)")));
    const CBaseGui* box = g_guiManager.FindGui(3, "box");
    auto* radio = dynamic_cast<CCheckBox*>(g_guiManager.FindGui(3, "radio"));
    auto* other = dynamic_cast<CCheckBox*>(g_guiManager.FindGui(3, "other"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(other, nullptr);
    // The serial is copied now because box dangles once the control is erased.
    const int32_t serial = box->serial;
    // The layer owns its controls through unique_ptr, so erasing the entry destroys the box at
    // once, without a Clear.
    std::erase_if(Splash().controls, [&](const std::unique_ptr<CBaseGui>& control) { return control.get() == box; });
    EXPECT_EQ(g_guiManager.control_map.count(serial), 0u);
    // "other" is checked first so that checking "radio" has something to switch off, which makes
    // it search the group through the map.
    other->SetChecked(true);
    radio->SetChecked(true);
    EXPECT_FALSE(other->IsChecked()) << "the group is still the layer";
    EXPECT_TRUE(radio->IsChecked());
}

// A screen left and read again, as a scene does on its way back: the old controls, those of
// the child layer that holds a radio group too, leave the map with their layer.
TEST_F(GuiFileTest, AScreenReadAgainLeavesOnlyItsNewControlsInTheControlMap) {
    Files()["group.xml"] = GuiFile(R"(<ctrl><type>CheckBox</type><name>a</name><id>1</id><mutex>1</mutex></ctrl>
        <ctrl><type>CheckBox</type><name>b</name><id>2</id><mutex>1</mutex></ctrl>)");
    const std::string screen = GuiFile(R"(<ctrl><class_name>CXDialog</class_name><type>Dialog</type>
        <name>box</name><ext_path>group.xml</ext_path></ctrl>)");
    ASSERT_TRUE(LoadSplash(screen));
    g_guiManager.UnloadLayer();
    ASSERT_TRUE(LoadSplash(screen));
    // This load has no UnloadLayer before it, so both ways of replacing a screen are covered:
    // unloading first and reading over the old one.
    ASSERT_TRUE(LoadSplash(screen));
    // These are the box and its two check boxes; each earlier load that left its controls behind
    // would add three more.
    EXPECT_EQ(g_guiManager.control_map.size(), 3u);
    CBaseGui* box = g_guiManager.FindGui(3, "box");
    ASSERT_NE(box, nullptr);
    auto* a = dynamic_cast<CCheckBox*>(box->FindChild("a"));
    auto* b = dynamic_cast<CCheckBox*>(box->FindChild("b"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->SetChecked(true);
    b->SetChecked(true);
    EXPECT_FALSE(a->IsChecked()) << "the group is the child layer";
    EXPECT_TRUE(b->IsChecked());
}

}  // namespace
