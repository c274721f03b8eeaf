#include "physics_mode/level_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "data/records/physics_desc.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/edit_field.h"
#include "gui/globals.h"
#include "gui/gui_factory.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/tool_tip.h"
#include "mode_fixture.h"
#include "physics/manager_fixture.h"
#include "physics_mode/ability.h"
#include "physics_mode/base_game_scene.h"
#include "physics_mode/body_dialog.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"
#include "physics_mode/physics_hooks.h"
#include "physics_mode/physics_scene_file.h"
#include "physics_mode/quest_pointer.h"
#include "sample_level_fixture.h"
#include "scenes/globals.h"
#include "scenes/menu_scene_fixture.h"
#include "scenes/physics_level_list.h"
#include "scenes/scene_manager.h"
#include "services/camera.h"
#include "services/categories.h"

namespace {

namespace fs = std::filesystem;

// "action" is a toggle, as in the game's file.
std::string Button(const std::string& name) {
    return "<ctrl><type>Button</type><name>" + name +
           "</name><width>20</width><height>20</height><visible>0</visible>" +
           (name == "action" ? "<subsubtype>pressed</subsubtype>" : "") +
           "<sprites><spt>red</spt><spt>red</spt>"
           "<spt>blue</spt><spt>red</spt><spt>red</spt></sprites></ctrl>";
}

std::string ToolTip(const std::string& name) {
    return "<ctrl><class_name>CToolTip</class_name><type>Dialog</type><name>" + name +
           "</name><width>10</width><height>10</height><visible>0</visible></ctrl>";
}

// The component list at (800, 100): category rows 12 apart of a 60 by 10 template, the open
// category's icons inline below it in rows 8 apart, so its first icon covers y 110..118.
constexpr const char* kListTemplate =
    R"(<ctrl><type>Text</type><name>tmpl</name><id>1</id><width>60</width><height>10</height></ctrl>)";
constexpr const char* kComponentList =
    R"(<ctrl><type>ListBox</type><name>list_comp</name><pos x="800" y="100"/>
    <width>200</width><height>300</height><ext_path>components.xml</ext_path><text_id>1</text_id>
    <listbox_id>3</listbox_id><height_step>12</height_step></ctrl>)";
constexpr const char* kStrip = R"(<ctrl><class_name>CCompositeListBox</class_name><name>strip</name><id>3</id>
    <width>200</width><height>100</height><ext_path>strip.xml</ext_path><text_id>1</text_id>
    <height_step>8</height_step></ctrl>)";
constexpr const char* kSaveDialog = R"(<ctrl><class_name>CXDialog</class_name><type>Dialog</type>
    <name>save_scene_dialog</name><width>100</width><height>40</height><visible>0</visible><enable>0</enable>
    <ext_path>save.xml</ext_path><ok_id>1</ok_id><cancel_id>2</cancel_id></ctrl>)";
constexpr const char* kPanel = R"(<ctrl><type>BackGround</type><name>panel</name><pos x="0" y="700"/>
    <width>1024</width><height>68</height><sprites><spt>red</spt></sprites></ctrl>)";

// The instrument of category c with the action names given, a static 16 by 16 square.
std::string Instrument(const std::string& name, int category, const std::string& actions) {
    return PhysicsModeTest::Body(name, "<category>" + std::to_string(category) +
                                           "</category><entity><icon_sprite>spt_icon</icon_sprite></entity>" +
                                           PhysicsModeTest::Shapes(PhysicsModeTest::Square(0, 0)) + actions);
}

class LevelEditorTest : public PhysicsScreenTest {
protected:
    void SetUp() override {
        PhysicsScreenTest::SetUp();
        Files()["components.xml"] = GuiFile(std::string(kListTemplate) + kStrip);
        Files()["strip.xml"] = GuiFile(kListTemplate);
        Files()["save.xml"] = GuiFile(
            R"(<ctrl><type>Edit</type><name>edit_template</name><id>3</id><width>60</width><height>10</height></ctrl>)");
        Files()[kLayerFile] =
            GuiFile(std::string(kPanel) + kComponentList + Button("right_rot") + Button("action") +
                    Button("delete") + Button("link") + Button("left_rot") + Button("mirror") +
                    ToolTip("tool_tip") + ToolTip("tool_tip2") + kSaveDialog);
        Files()["data/scripts/game/Categories.xml"] =
            "<Categories><Category><name>Boxes</name><n>1</n></Category>"
            "<Category><name>Fans</name><n>2</n></Category></Categories>";
        Files()["Data/Scripts/Descriptions/ButtonsDesc.xml"] =
            "<Objects><Object><Tech_name>delete</Tech_name><Name>\u041D\u0430\u0437\u0430\u0434</Name><Desc>To "
            "stock</Desc></Object></Objects>";
        Files()["Data/Scripts/Objects/Instruments.res"] =
            R"(Texture tex_icon { filename = "red.png" } Sprite spt_icon { texture = tex_icon rect = 0,0,16,16 })";
        Files()["Data/Scripts/Objects/Instruments.xml"] =
            "<bodies><body>box.xml</body><body>fan.xml</body></bodies>";
        Files()["box.xml"] = Instrument(
            "box", 1, "<actions size=\"2\"><action>leftrotation</action><action>delete</action></actions>");
        Files()["fan.xml"] = Instrument(
            "fan", 2, "<actions size=\"2\"><action>action</action><action>delete</action></actions>");
    }
    // The scene with the stock given; the component list filled for it.
    CLevelEditor& Start(int boxes, int fans = 0) {
        scene_ = dynamic_cast<CBaseGameScene*>(g_sceneManager.SetScene(kPhysicsLevel, true));
        EXPECT_NE(scene_, nullptr);
        Template("box")->instrumentCount = boxes;
        Template("fan")->instrumentCount = fans;
        scene_->editor.FillComponentList(false);
        return scene_->editor;
    }
    static CBodyTemplate* Template(const char* name) { return g_physObjectLibrary->FindTemplate(name); }
    static CBaseGui* Find(const char* name) { return g_guiManager.FindGui(kPhysicsLayer, name); }
    static CBaseListBox* List() { return dynamic_cast<CBaseListBox*>(Find("list_comp")); }
    // The placed instruments of that type (the library's prototype not counted).
    static std::vector<b2Body*> Placed(const std::string& type) {
        std::vector<b2Body*> found;
        for (b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr; body = body->m_next) {
            if (body->m_typeName == type && !body->m_prototype) {
                found.push_back(body);
            }
        }
        return found;
    }
    static hgeVector World(float x, float y) { return ScreenToWorld({x, y}); }
    static void ExpectAtScreen(const b2Body* body, float x, float y) {
        const hgeVector world = World(x, y);
        EXPECT_NEAR(body->m_position.x, world.x, 0.5f);
        EXPECT_NEAR(body->m_position.y, world.y, 0.5f);
    }
    // A static instrument of the library's type standing at the screen point.
    static b2Body* Stand(const char* type, float x, float y) {
        const hgeVector at = World(x, y);
        return g_physObjectLibrary->CreateBodyByName(type, at.x, at.y, true, false);
    }

    CBaseGameScene* scene_ = nullptr;
};

// The list shows the categories with stock, the first one open with its icons labelled by count.
TEST_F(LevelEditorTest, TheListShowsTheCategoriesInStock) {
    Start(2);
    CBaseListBox* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ItemCount(), 1);
    EXPECT_EQ(list->GetItem(0)->text, L"Boxes");
    EXPECT_EQ(list->selected, 0);
    ASSERT_EQ(list->LinkedBox()->ItemCount(), 1);
    EXPECT_EQ(list->LinkedBox()->GetItem(0)->text, L"x2");
    EXPECT_EQ(list->LinkedBox()->GetItem(0)->data, reinterpret_cast<intptr_t>(Template("box")));

    scene_->editor.editing = scene_->editor.showAll = true;
    scene_->editor.FillComponentList(true);
    ASSERT_EQ(list->ItemCount(), 2);
    EXPECT_EQ(list->GetItem(1)->text, L"Fans");
    ASSERT_EQ(list->GetItem(1)->sub_items.size(), 1u);
    EXPECT_EQ(list->GetItem(1)->sub_items.front().text, L"x0");
}

// The first icon is pressed, dragged off the list to (400, 300) and dropped: a box stands there,
// the list lost its last box and with it the category, and the ring opened around the box.
class PlacementTest : public LevelEditorTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "3 move 830 114\n4 down LBUTTON\n6 move 600 300\n9 move 500 300\n10 move 400 300\n12 up "
               "LBUTTON\n";
    }
};

TEST_F(PlacementTest, AnIconDraggedIntoTheWorldBecomesAnInstrument) {
    CLevelEditor& editor = Start(1);
    SceneFrames(9);
    EXPECT_EQ(editor.mode, CLevelEditor::kPlacing);
    ASSERT_EQ(Placed("box").size(), 1u);
    b2Body* box = Placed("box").front();
    EXPECT_EQ(editor.placedBody, box);
    EXPECT_EQ(g_inputState->activeTool, &g_bodyTool);
    EXPECT_EQ(box->m_rotation, 0.0f);
    editor.DoAction(CLevelEditor::kRotate, 1.0f, nullptr);
    EXPECT_EQ(box->m_rotation, 0.0f) << "a carried instrument does not turn";

    SceneFrames(6);
    EXPECT_EQ(editor.mode, CLevelEditor::kIdle);
    EXPECT_EQ(editor.placedBody, nullptr);
    EXPECT_TRUE(editor.stripArmed);
    EXPECT_EQ(g_bodyTool.body, nullptr);
    ExpectAtScreen(box, 400, 300);
    EXPECT_EQ(Template("box")->instrumentCount, 0);
    EXPECT_EQ(List()->ItemCount(), 0) << "the category without stock left the list";
    EXPECT_EQ(editor.selectedBody, box);
    EXPECT_EQ(editor.ringState, CLevelEditor::kRingOpen);

    // Taken back by the ring's button: the stock and the category return.
    Find("delete")->FireGuiEvent(kGuiClick);
    EXPECT_TRUE(Placed("box").empty());
    EXPECT_EQ(Template("box")->instrumentCount, 1);
    ASSERT_EQ(List()->ItemCount(), 1);
    EXPECT_EQ(List()->LinkedBox()->GetItem(0)->text, L"x1");
    EXPECT_EQ(editor.ringState, CLevelEditor::kRingClosing);
    EXPECT_EQ(editor.selectedBody, nullptr);
    // The closing ring's buttons still show; the box is freed by the next frame's step.
    SceneFrames(1);
    Find("right_rot")->FireGuiEvent(kGuiClick);
    EXPECT_EQ(editor.selectedBody, nullptr);
}

// Dropped on a control of the layer, the instrument goes back into stock.
class DropOnControlTest : public LevelEditorTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "3 move 830 114\n4 down LBUTTON\n6 move 600 300\n9 move 8 708\n10 up LBUTTON\n";
    }
};

TEST_F(DropOnControlTest, AnInstrumentDroppedOnTheGuiReturnsToStock) {
    CLevelEditor& editor = Start(2, 1);
    SceneFrames(8);
    ASSERT_EQ(Placed("box").size(), 1u);
    EXPECT_EQ(Template("box")->instrumentCount, 1);
    SceneFrames(6);
    EXPECT_TRUE(Placed("box").empty());
    EXPECT_EQ(Template("box")->instrumentCount, 2);
    EXPECT_EQ(editor.mode, CLevelEditor::kIdle);
    EXPECT_EQ(List()->LinkedBox()->GetItem(0)->text, L"x2");
}

// An instrument taken back reopens the list at its category, though another comes first.
TEST_F(LevelEditorTest, TakingBackReopensTheListAtTheCategory) {
    CLevelEditor& editor = Start(1, 1);
    ASSERT_EQ(List()->selected, 0);
    b2Body* fan = Stand("fan", 400, 300);
    editor.ringState = CLevelEditor::kRingHidden;
    editor.SelectBody(fan);
    editor.RemoveSelected();
    EXPECT_EQ(List()->selected, 1);
    ASSERT_EQ(List()->LinkedBox()->ItemCount(), 1);
    EXPECT_EQ(List()->LinkedBox()->GetItem(0)->text, L"x2");
    EXPECT_EQ(Template("fan")->instrumentCount, 2);
    EXPECT_EQ(g_openCategory, -1);
}

// Dragged across a free spot onto another body and dropped there, the box jumps back to the
// last spot where it overlapped nothing; in designer mode it stays where it was dropped.
class OverlapTest : public LevelEditorTest, public ::testing::WithParamInterface<bool> {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "3 move 830 114\n4 down LBUTTON\n6 move 600 300\n9 move 400 300\n11 move 300 300\n13 up "
               "LBUTTON\n";
    }
};

TEST_P(OverlapTest, AnOverlappingDropJumpsBackInPlayOnly) {
    const bool designer = GetParam();
    CLevelEditor& editor = Start(1);
    editor.editing = designer;
    Stand("fan", 300, 300);
    SceneFrames(16);
    ASSERT_EQ(Placed("box").size(), 1u);
    b2Body* box = Placed("box").front();
    if (designer) {
        ExpectAtScreen(box, 300, 300);
    } else {
        ExpectAtScreen(box, 400, 300);
        EXPECT_FALSE(editor.CheckPlacement(box));
    }
}

INSTANTIATE_TEST_SUITE_P(PlayAndDesigner, OverlapTest, ::testing::Bool());

// The ring grows around a selected instrument, shows its allowed buttons enabled and closes
// once the mouse is more than 90 pixels away.
class RingTest : public LevelEditorTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "1 move 400 300\n30 move 400 450\n"; }
};

TEST_F(RingTest, TheRingOpensAroundTheSelectionAndClosesWhenTheMouseLeaves) {
    CLevelEditor& editor = Start(0);
    SceneFrames(2);
    b2Body* fan = Stand("fan", 400, 300);
    fan->m_enable = true;
    editor.SelectBody(fan);
    EXPECT_EQ(editor.ringState, CLevelEditor::kRingOpen);
    SceneFrames(20);
    EXPECT_FLOAT_EQ(editor.ringRadius, 90.0f);
    EXPECT_FALSE(editor.ringOvershoot);
    const struct {
        const char* name;
        bool enabled;
    } buttons[] = {{"right_rot", false}, {"action", true},    {"delete", true},
                   {"link", false},      {"left_rot", false}, {"mirror", false}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_TRUE(Find(b.name)->visible);
        EXPECT_EQ(Find(b.name)->enable, b.enabled);
    }
    EXPECT_EQ(dynamic_cast<CButton*>(Find("action"))->state, CButton::kPressed);
    // "action" sits a sixth of a turn round from the top, 65 pixels out.
    EXPECT_NEAR(Find("action")->pos.x, 400 + 65 * std::sin(2 * 3.14159265f / 6) - 10, 0.5f);

    Find("action")->FireGuiEvent(kGuiToggleOff);
    EXPECT_FALSE(fan->m_enable);
    SceneFrames(1);
    EXPECT_EQ(dynamic_cast<CButton*>(Find("action"))->state, CButton::kNormal);

    SceneFrames(20);
    EXPECT_EQ(editor.ringState, CLevelEditor::kRingHidden);
    EXPECT_EQ(editor.selectedBody, nullptr);
    EXPECT_FALSE(Find("delete")->visible);
}

// A child body gets no ring in play mode, but in designer mode; a body without "leftrotation"
// leaves "right_rot" disabled while a box, which has it, enables it.
TEST_F(LevelEditorTest, AChildGetsARingOnlyInDesignerMode) {
    CLevelEditor& editor = Start(0);
    b2Body* parent = Stand("box", 400, 300);
    b2Body* child = Stand("fan", 420, 300);
    ManagedWorld::Adopt(parent, child);
    editor.ringState = CLevelEditor::kRingHidden;
    editor.SelectBody(child);
    EXPECT_EQ(editor.selectedBody, child);
    EXPECT_EQ(editor.ringState, CLevelEditor::kRingHidden);
    editor.SelectBody(nullptr);
    editor.editing = true;
    editor.SelectBody(child);
    EXPECT_EQ(editor.ringState, CLevelEditor::kRingOpen);
    EXPECT_TRUE(Find("mirror")->enable) << "designer mode allows every action";

    editor.ringState = CLevelEditor::kRingHidden;
    editor.editing = false;
    editor.SelectBody(parent);
    EXPECT_EQ(editor.ringState, CLevelEditor::kRingOpen);
    EXPECT_TRUE(Find("right_rot")->enable);
    EXPECT_FALSE(Find("left_rot")->enable);
}

// The ring's rotation buttons turn the selected instrument a twelfth of a half turn each way.
TEST_F(LevelEditorTest, TheRotationButtonsTurnTheSelection) {
    CLevelEditor& editor = Start(0);
    b2Body* box = Stand("box", 400, 300);
    editor.ringState = CLevelEditor::kRingHidden;
    editor.SelectBody(box);
    Find("left_rot")->FireGuiEvent(kGuiClick);
    EXPECT_NEAR(box->m_rotation, -CLevelEditor::kRotationStep, 1e-5f);
    Find("right_rot")->FireGuiEvent(kGuiClick);
    Find("right_rot")->FireGuiEvent(kGuiClick);
    EXPECT_NEAR(box->m_rotation, CLevelEditor::kRotationStep, 1e-5f);
    Find("mirror")->FireGuiEvent(kGuiClick);
    EXPECT_TRUE(box->m_mirror);
}

// Link mode: the selected instrument's link ability takes the body under the mouse at the
// release, and both name each other; a pressed right button cancels, and the link taken on
// entering the mode is undone.
class LinkModeTest : public LevelEditorTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "1 move 400 300\n3 move 500 300\n5 down LBUTTON\n6 up LBUTTON\n10 down RBUTTON\n11 up "
               "RBUTTON\n";
    }
    static CLinkAbility* Linkable(b2Body* body) {
        auto ability = std::make_unique<CLinkAbility>();
        ability->owner = body;
        CBaseAbility* attached = GetBodyEntity(body)->abilities.emplace_back(std::move(ability)).get();
        attached->Init();
        return static_cast<CLinkAbility*>(attached);
    }
};

TEST_F(LinkModeTest, AReleaseLinksTheBodyUnderTheMouseAndTheRightButtonCancels) {
    CLevelEditor& editor = Start(0);
    b2Body* first = Stand("box", 400, 300);
    b2Body* second = Stand("box", 500, 300);
    CLinkAbility* firstLink = Linkable(first);
    CLinkAbility* secondLink = Linkable(second);
    editor.ringState = CLevelEditor::kRingHidden;
    editor.mode = CLevelEditor::kIdle;
    editor.SelectBody(first);
    Find("link")->FireGuiEvent(kGuiClick);
    EXPECT_EQ(editor.mode, CLevelEditor::kLink);
    EXPECT_EQ(editor.ringState, CLevelEditor::kRingHeld);
    SceneFrames(5);
    EXPECT_EQ(editor.mode, CLevelEditor::kLink) << "the ring holds while the mouse is away";
    EXPECT_EQ(firstLink->candidate, second);
    SceneFrames(1);
    EXPECT_EQ(editor.mode, CLevelEditor::kIdle);
    EXPECT_EQ(editor.ringState, CLevelEditor::kRingClosing);
    EXPECT_EQ(first->m_linker, second);
    EXPECT_EQ(second->m_linker, first);
    EXPECT_EQ(secondLink->partner, first);

    editor.ringState = CLevelEditor::kRingOpen;
    editor.DoAction(CLevelEditor::kLinkAction, 0.0f, nullptr);
    SceneFrames(3);
    EXPECT_EQ(editor.mode, CLevelEditor::kLink);
    SceneFrames(1);
    EXPECT_EQ(editor.mode, CLevelEditor::kIdle);
    EXPECT_EQ(editor.ringState, CLevelEditor::kRingClosing);
    EXPECT_EQ(first->m_linker, nullptr);
    EXPECT_EQ(secondLink->partner, nullptr);
}

// Over a ring button with a description (its texts read in the ANSI code page) the tool-tip
// shows beside the mouse; not while a lesson runs.
class RingToolTipTest : public LevelEditorTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "1 move 400 300\n8 move 400 365\n"; }
};

TEST_F(RingToolTipTest, TheHoveredButtonsDescriptionShowsTheToolTip) {
    CLevelEditor& editor = Start(0);
    const std::pair<std::string, std::string> described{"\xCD\xE0\xE7\xE0\xE4", "To stock"};
    EXPECT_EQ(editor.objectDescriptions["delete"], described) << "read in the ANSI code page";
    b2Body* box = Stand("box", 400, 300);
    editor.ringState = CLevelEditor::kRingHidden;
    editor.SelectBody(box);
    SceneFrames(10);
    ASSERT_NE(g_toolTip, nullptr);
    EXPECT_EQ(dynamic_cast<CButton*>(Find("delete"))->state, CButton::kHover);
    EXPECT_TRUE(g_toolTip->visible);
    EXPECT_FLOAT_EQ(g_toolTip->pos.x, 438.0f);
    EXPECT_FLOAT_EQ(g_toolTip->pos.y, 400.0f);

    TLevelQuest quest;
    quest.type_name = "fan";
    g_toolTip->SetVisible(false);
    editor.StartQuest(quest);
    SceneFrames(1);
    EXPECT_FALSE(g_toolTip->visible);
}

// The selected instrument's editor circle in red; the level's goal in blue in designer mode.
// Both are placed at screen points: the world's y points up.
TEST_F(LevelEditorTest, RenderDrawsTheSelectionsCircleAndTheGoal) {
    CLevelEditor& editor = Start(0);
    b2Body* box = Stand("box", 40, 40);
    GetBodyEntity(box)->bodyEvents = {{0, 0.0f, 0.0f, 30.0f, ""}, {1, 20.0f, 0.0f, 6.0f, ""}};
    editor.ringState = CLevelEditor::kRingHidden;
    editor.SelectBody(box);
    b2World* world = g_physicsManager.mainWorld;
    const hgeVector goal = World(100, 100);
    world->m_finalX = goal.x;
    world->m_finalY = goal.y;
    world->m_finalRadius = 8.0f;
    Draw([&] { editor.Render(); });
    ExpectProbes({{60, 40, 0xFFFF0000}, {40, 40, kBackground}, {100, 100, kBackground}});
    editor.editing = true;
    Draw([&] { editor.Render(); });
    ExpectProbes({{60, 40, 0xFFFF0000}, {100, 100, 0xFF0000FF}});
}

// The GUI files' "CBodyDialog" is made, but without a body it never opens.
TEST_F(LevelEditorTest, ABodyDialogWithoutItsBodyStaysShut) {
    std::unique_ptr<CBaseGui> made(CreateGuiByClass("CBodyDialog"));
    auto* dialog = dynamic_cast<CBodyDialog*>(made.get());
    ASSERT_NE(dialog, nullptr);
    dialog->visible = false;
    dialog->Show();
    EXPECT_FALSE(dialog->visible);
}

// In designer mode a chosen list entry takes a typed count: its label becomes the text, the
// stock its number (0 for a text that is not one).
TEST_F(LevelEditorTest, ATypedCountSetsTheLabelAndTheStock) {
    CLevelEditor& editor = Start(0);
    editor.editing = editor.showAll = true;
    editor.FillComponentList(true);
    auto* dialog = dynamic_cast<CXDialog*>(Find("save_scene_dialog"));
    auto* edit = dynamic_cast<CEditField*>(dialog->FindChild("edit_template"));
    ASSERT_NE(edit, nullptr);
    for (const auto& [typed, count] : {std::pair{L"7", 7}, std::pair{L"many", 0}}) {
        SCOPED_TRACE(count);
        CBaseListBox* strip = List()->LinkedBox();
        strip->selected = 0;
        strip->FireGuiEvent(kListItemActivated);
        EXPECT_EQ(editor.mode, CLevelEditor::kCountEntry);
        EXPECT_TRUE(dialog->visible);
        edit->SetText(typed);
        dialog->Close(1);
        EXPECT_EQ(strip->GetItem(0)->text, typed);
        EXPECT_EQ(Template("box")->instrumentCount, count);
        EXPECT_EQ(editor.countEntry, nullptr);
        EXPECT_FALSE(dialog->visible);
    }
}

// Saving in the start mode writes the scene under "data/Maps/<name>/" of the user-data folder
// and marks every body static; names that could leave that folder are refused.
TEST_F(LevelEditorTest, TheDesignersSaveStaysInTheUserDataFolder) {
    CLevelEditor& editor = Start(0);
    ASSERT_EQ(editor.mode, CLevelEditor::kStart);
    b2Body* box = Stand("box", 400, 300);
    auto* dialog = dynamic_cast<CXDialog*>(Find("save_scene_dialog"));
    auto* edit = dynamic_cast<CEditField*>(dialog->FindChild("edit_template"));
    const fs::path maps = root_ / "data" / "Quorvane Games" / "Kelmora" / "data" / "Maps";
    for (const wchar_t* hostile : {L"..", L".", L"../up", L"a/b", L"/tmp/x", L"a\\b", L"caf\u00e9", L"a b"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(hostile)));
        edit->SetText(hostile);
        const std::vector<std::string> log = LogOf([&] { editor.OnSceneDialogClosed(dialog); });
        EXPECT_FALSE(fs::exists(maps)) << "nothing was made";
        EXPECT_EQ(log.size(), 1u);
    }
    EXPECT_FALSE(box->m_bodyStatic);

    edit->SetText(L"lab-2_x");
    editor.OnSceneDialogClosed(dialog);
    const fs::path file = maps / "lab-2_x" / "lab-2_x.xml";
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(box->m_bodyStatic);
    TB2Scene reread;
    ASSERT_TRUE(LoadXmlWithPackFallback(file.c_str(), "Scene", &reread));
    ASSERT_EQ(reread.Physics.Worlds.size(), 1u);
    const auto& bodies = reread.Physics.Worlds[0].Bodies;
    const auto saved =
        std::find_if(bodies.begin(), bodies.end(), [](const TBodyDesc& b) { return b.type_name == "box"; });
    ASSERT_NE(saved, bodies.end()) << "the box is in the file";
    EXPECT_NEAR(saved->pos.x, box->m_position.x, 0.01f);
    EXPECT_NEAR(saved->pos.y, box->m_position.y, 0.01f);
    EXPECT_TRUE(saved->body_static);
    // And it loads back as a level's scene: the box at its place.
    const b2Vec2 place = box->m_position;
    g_physicsManager.ClearWorld();
    ASSERT_TRUE(LoadPhysicsSceneFile(file.c_str()));
    bool reloaded = false;
    for (const b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr; body = body->m_next) {
        reloaded = reloaded || (body->m_typeName == "box" && (body->m_position - place).Length() < 0.01f);
    }
    EXPECT_TRUE(reloaded);
    // Saved again into the folder that exists now.
    editor.OnSceneDialogClosed(dialog);
    EXPECT_TRUE(fs::is_regular_file(file));
}

// The level's lesson: the quest pointer hears the editor's actions.
TEST_F(LevelEditorTest, TheQuestHearsTheEditorsActions) {
    CLevelEditor& editor = Start(0);
    b2Body* box = Stand("box", 400, 300);
    box->m_bodyStatic = false;
    TLevelQuest quest;
    quest.type_name = "box";
    quest.action = CLevelEditor::kMirror;
    quest.final_text = "done";
    editor.StartQuest(quest);
    editor.mode = CLevelEditor::kIdle;
    SceneFrames(4);
    ASSERT_EQ(g_questStep, kQuestUse);
    EXPECT_TRUE(g_questPointer->visible);
    editor.ringState = CLevelEditor::kRingHidden;
    editor.SelectBody(box);
    Find("mirror")->FireGuiEvent(kGuiClick);
    EXPECT_EQ(g_questStep, kQuestFinish);
}

// The sample physics level as a player meets it, its stock given as the level would: the
// box is taken from the list to the lesson's spot, turned with the ring (the lesson's action),
// and taken back with the ring. The pointer waits at the list, then goes to the box, then to
// the foot of the screen, then away.
class SampleLevelTest : public SamplePhysicsLevelTest {
protected:
    // The box dropped at (412, 578) on the screen, inside the lesson's spot of radius 60
    // around the world's (-100, 152), that screen point, just above the plate;
    // the ring of radius 90 puts "right_rot" 65 pixels out a sixth of a turn from the top and
    // "delete" 65 pixels below.
    // As the program's frame callback: the hovered button is found afresh every frame.
    void PlayFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            g_hoverButton = nullptr;
            g_mouseOverButton = false;
            g_heldButtons.clear();
            SceneFrames(1);
        }
    }
    [[nodiscard]] std::string InputScript() const override {
        return "3 move 900 100\n"
               "4 down LBUTTON\n"
               "6 move 600 300\n"
               "9 move 300 250\n"
               "10 move 412 578\n"
               "14 up LBUTTON\n"
               "30 move 468 546\n"
               "34 click 468 546\n"
               "60 move 412 643\n"
               "64 click 412 643\n";
    }
};

TEST_F(SampleLevelTest, TheLessonsBoxIsPlacedTurnedAndTakenBack) {
    auto* scene = dynamic_cast<CBaseGameScene*>(g_sceneManager.SetScene(kPhysicsLevel, true));
    ASSERT_NE(scene, nullptr);
    auto* help = dynamic_cast<CXDialog*>(g_guiManager.FindGui(kPhysicsLayer, "help_dialog"));
    ASSERT_NE(help, nullptr) << "the level opens with its help";
    help->Close(1);
    CBodyTemplate* box = g_physObjectLibrary->FindTemplate("box");
    ASSERT_NE(box, nullptr);
    box->instrumentCount = 1;
    scene->editor.FillComponentList(false);
    ASSERT_NE(g_questPointer, nullptr);
    auto placedBoxes = [] {
        std::vector<b2Body*> found;
        for (b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr; body = body->m_next) {
            if (body->m_typeName == "box" && !body->m_prototype) {
                found.push_back(body);
            }
        }
        return found;
    };

    // The lesson has no take text: the pointer shows the spot (the screen's 412, 578) at once.
    PlayFrames(3);
    EXPECT_EQ(g_questStep, kQuestPlace);
    EXPECT_TRUE(g_questPointer->visible);
    EXPECT_NEAR(g_questPointer->pos.x, 412.0f, 1.0f);
    EXPECT_NEAR(g_questPointer->pos.y, 578.0f, 1.0f);

    PlayFrames(16);
    ASSERT_EQ(placedBoxes().size(), 1u);
    b2Body* placed = placedBoxes().front();
    const hgeVector dropped = ScreenToWorld({412.0f, 578.0f});
    EXPECT_NEAR(placed->m_position.x, dropped.x, 0.5f);
    EXPECT_NEAR(placed->m_position.y, dropped.y, 0.5f);
    EXPECT_EQ(box->instrumentCount, 0);
    EXPECT_EQ(g_questStep, kQuestUse);
    EXPECT_EQ(g_questTarget, placed);
    EXPECT_EQ(scene->editor.ringState, CLevelEditor::kRingOpen);

    PlayFrames(20);
    EXPECT_NEAR(placed->m_rotation, CLevelEditor::kRotationStep, 1e-4f);
    EXPECT_EQ(g_questStep, kQuestNone) << "no final text: the lesson ends with the turn";
    EXPECT_FALSE(g_questPointer->visible);

    PlayFrames(30);
    EXPECT_TRUE(placedBoxes().empty());
    EXPECT_EQ(box->instrumentCount, 1);
    EXPECT_EQ(dynamic_cast<CBaseListBox*>(g_guiManager.FindGui(kPhysicsLayer, "list_comp"))->ItemCount(), 1);
    PlayFrames(60);
    EXPECT_EQ(g_questStep, kQuestNone);
    EXPECT_FALSE(g_questPointer->visible);
}

}  // namespace
