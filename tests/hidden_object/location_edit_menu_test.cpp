// The dormant location edit menu: its controls hidden, and typed names checked before they
// become folder names.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/mouse.h"
#include "data/records/location_desc.h"
#include "data/records/world_object_desc.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/edit_field.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/controller/location_edit_menu.h"
#include "location_fixture.h"

namespace {

// Runs each test on a small GUI layer of its own, with the menu under test already initialised
// against it. The tests look controls up by name in layer 2 and reach the name fields through the
// menu's save dialog, so the names in the XML below must match those used in the tests.
class LocationEditMenu : public LocationTest {
protected:
    // The base class puts the sample files in place first, then two entries are written over them.
    // The layer must be read after that and the menu initialised last, or it would meet the sample
    // screen instead of these controls.
    void SetUp() override {
        LocationTest::SetUp();
        Files()["save.xml"] = GuiFile(R"(<ctrl><type>Edit</type><name>edit_template</name><id>1</id></ctrl>
            <ctrl><type>Edit</type><name>edit_template2</name><id>2</id></ctrl>
            <ctrl><type>Edit</type><name>edit_template3</name><id>3</id></ctrl>)");
        // Replaces the sample screen. The dialog starts hidden, and its ext_path names save.xml,
        // the entry above that holds the three edit fields.
        Files()["Data/Gui/Hiding/main.xml"] =
            GuiFile(R"(<ctrl><type>BackGround</type><name>right_menu</name></ctrl>
            <ctrl><type>BackGround</type><name>MainBackGround</name></ctrl>
            <ctrl><type>ListBox</type><name>list_comp</name><width>100</width><height>100</height></ctrl>
            <ctrl><type>BackGround</type><name>panel</name><sprites><spt>red</spt></sprites></ctrl>
            <ctrl><class_name>CXDialog</class_name><type>Dialog</type><name>save_scene_dialog</name>
                <visible>0</visible><ext_path>save.xml</ext_path></ctrl>)");
        LoadHudLayer();
        menu.Init();
    }
    // Types the three texts and presses OK.
    std::vector<std::string> Confirm(const wchar_t* location, const wchar_t* subLocation) {
        // The third field gets the same text on every call; the tests vary the first two.
        const wchar_t* texts[] = {location, subLocation, L"1"};
        const char* names[] = {"edit_template", "edit_template2", "edit_template3"};
        for (int i = 0; i < 3; ++i) {
            dynamic_cast<CEditField*>(menu.saveDialog->FindChild(names[i]))->SetText(texts[i]);
        }
        // Returns what was logged while the OK event was handled, so two calls in one test can be
        // checked separately.
        return LogOf([this] { menu.saveDialog->FireGuiEvent(kGuiDialogOk); });
    }

    CLocationEditMenu menu;
};

// Besides the empty name, path parts, spaces and colons, the last case holds U+0430, a Cyrillic
// letter that looks like a Latin a. It must be refused, so being a letter in some alphabet is not
// enough.
TEST(LocationNames, OnlyLettersDigitsUnderscoresAndHyphensAreSafe) {
    const struct {
        const wchar_t* name;
        bool safe;
    } cases[] = {{L"Harbour", true}, {L"Old_Mill-2", true},  {L"", false},       {L"../Harbour", false},
                 {L"a/b", false},    {L"a b", false},        {L"C:", false},     {L"H\u0430rbour", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(IsSafeLocationName(c.name), c.safe);
    }
}

TEST_F(LocationEditMenu, ItsControlsAreHiddenWhileEditingIsOff) {
    for (const char* name : {"MainBackGround", "list_comp"}) {
        SCOPED_TRACE(name);
        CBaseGui* control = g_guiManager.FindGui(2, name);
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->visible);
        EXPECT_FALSE(control->enable);
    }
    ASSERT_NE(menu.saveDialog, nullptr);
}

TEST_F(LocationEditMenu, ItsControlsAreShownAndHiddenTogether) {
    for (const bool show : {true, false}) {
        ShowLocationEditControls(show);
        for (const char* name : {"MainBackGround", "list_comp"}) {
            SCOPED_TRACE(testing::Message() << name << (show ? " shown" : " hidden"));
            const CBaseGui* control = g_guiManager.FindGui(2, name);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->visible, show);
            EXPECT_EQ(control->enable, show);
        }
    }
}

// The first name must be refused without any main.xml appearing in the log. The second passes the
// check, and since the sample files hold no Quay, the one log line with its path shows that the
// typed name became the folder name. Using the same dialog twice also shows that a refusal does
// not block the next try.
TEST_F(LocationEditMenu, TypedNamesThatAreNoSafeFolderNamesAreRefused) {
    const auto refused = Confirm(L"../Harbour", L"-1");
    EXPECT_EQ(CountLines(refused, "refused"), 1);
    EXPECT_EQ(CountLines(refused, "main.xml"), 0);
    const auto read = Confirm(L"Quay", L"-1");
    EXPECT_EQ(CountLines(read, "refused"), 0);
    EXPECT_EQ(CountLines(read, "data/Maps/Quay/main.xml"), 1);
}

// The quay's first game previewed, its anchor dropped from the component list: made where
// the mouse is, unless the layer's panel lies there.
TEST_F(LocationEditMenu, ADroppedComponentIsMadeAtTheMouseButNotOverAControl) {
    ASSERT_TRUE(LoadLocationData(kPlayLocationData, "Harbour", kWholeLocation, 0, &g_location));
    ASSERT_TRUE(LoadLocationData(kPlayLocationData, "Harbour", "0", 1, nullptr));
    const THidingObjectDesc* anchor = g_worldObjectManager.FindObjectDesc("anchor");
    ASSERT_NE(anchor, nullptr);
    auto* list = dynamic_cast<CBaseListBox*>(g_guiManager.FindGui(2, "list_comp"));
    ASSERT_NE(list, nullptr);
    CListBoxBaseElement item;
    // The list item carries the description as an integer, so the pointer is cast to the integer
    // type wide enough to hold it.
    item.data = reinterpret_cast<intptr_t>(anchor);
    const struct {
        float x, y;
        bool made;
    } cases[] = {{300.0f, 200.0f, true}, {8.0f, 8.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        // The cases are const and the mouse call takes pointers, hence the copies.
        float x = c.x;
        float y = c.y;
        SetMousePos(&x, &y);
        // Counted afresh for each case, because the object made by the first one is still there in
        // the second.
        std::vector<CWorldObject*> before;
        static_cast<void>(g_worldObjectManager.FindObjectsByDesc(anchor, before));
        list->event_item = &item;
        list->FireGuiEvent(kListItemDropped);
        std::vector<CWorldObject*> after;
        static_cast<void>(g_worldObjectManager.FindObjectsByDesc(anchor, after));
        // With n objects before, the free spot must give n + 1 and the covered one n. Stopping
        // here on a mismatch also protects the search below, which dereferences its result.
        ASSERT_EQ(after.size(), before.size() + (c.made ? 1u : 0u));
        if (c.made) {
            // The new object is the one present after the drop but not before it.
            const auto made = std::ranges::find_if(
                after, [&](CWorldObject* o) { return std::ranges::find(before, o) == before.end(); });
            EXPECT_EQ((*made)->GetPosition().x, c.x);
            EXPECT_EQ((*made)->GetPosition().y, c.y);
        }
    }
    // The item is local to this test while the list belongs to the GUI manager, so the pointer
    // must not outlive the item.
    list->event_item = nullptr;
    ReleaseLocationEditResources();
    g_worldObjectManager.DestroyAllObjects();
    g_worldObjectManager.fields.clear();
}

}  // namespace
