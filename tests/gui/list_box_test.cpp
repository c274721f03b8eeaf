/*
 * Drives a list box with scripted mouse and keyboard input and checks its selection, events,
 * drawing and item handling. LoadList builds the list from a template text plus optional edit and
 * linked controls, and subscribes to the list's events, which land in the events vector. Each
 * input fixture overrides InputScript, whose lines begin with a frame number; the tests step
 * LayerFrames up to a point between two inputs and look at the state there. Coordinates in the
 * scripts follow from the list's position and its row height.
 */
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/globals.h"
#include "gui/edit_field.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui_fixture.h"

namespace {

// A list box at (100, 100), 200 by 100, rows 12 apart; its template text is 60 by 10, so
// item i covers x 100..160 and y 100 + 12 i .. 110 + 12 i.
constexpr const char* kTemplate =
    R"(<ctrl><type>Text</type><name>tmpl</name><id>1</id><pos x="0" y="0"/><width>60</width><height>10</height>
       <font_name>fnt</font_name></ctrl>)";
// Starts hidden and takes only the letters A and B, so the text typed by the scripts is made of
// these.
constexpr const char* kEdit =
    R"(<ctrl><type>Edit</type><name>edit</name><id>2</id><pos x="0" y="0"/><width>60</width><height>10</height>
       <visible>0</visible><font_name>fnt</font_name><available_chars>AB</available_chars></ctrl>)";
// A linked box of rows 8 apart, drawn inline below an open item.
constexpr const char* kLinked =
    R"(<ctrl><class_name>CCompositeListBox</class_name><name>sub</name><id>3</id><pos x="0" y="0"/>
       <width>200</width><height>100</height><ext_path>sub.xml</ext_path><text_id>1</text_id>
       <height_step>8</height_step></ctrl>)";

// The data is wide enough for a pointer, which the double-click test relies on.
struct Event {
    int id;
    intptr_t data;
};

class ListBoxTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseMainFont();
        // The linked box includes its own file, which must be there before any list with kLinked
        // is loaded.
        Files()["sub.xml"] = GuiFile(kTemplate);
    }

    // The children become the included file of the list, while keys go into the list's own
    // element. The list refers to its template, edit and linked controls by the ids 1, 2 and 3, so
    // a child absent from the file simply leaves that role empty.
    CBaseListBox* LoadList(const std::string& children, const std::string& keys = "") {
        Files()["list.xml"] = GuiFile(children);
        EXPECT_TRUE(LoadSplash(GuiFile(R"(<ctrl><type>ListBox</type><name>list</name><pos x="100" y="100"/>
            <width>200</width><height>100</height><ext_path>list.xml</ext_path><text_id>1</text_id>
            <edit_id>2</edit_id><height_step>12</height_step>)" +
                                       keys + "</ctrl>")));
        auto* list = dynamic_cast<CBaseListBox*>(g_guiManager.FindGui(3, "list"));
        for (const int id : std::initializer_list<int>{kListItemActivated, kGuiEditCommit, kListItemRemoved, kListItemDropped,
                             kListItemDragged}) {
            // The dispatcher keeps the address of the entry, so the entries live in a deque, which
            // does not move them as it grows.
            subscriptions_.push_back({this, id});
            g_eventDispatcher.Subscribe(0, id, list, &subscriptions_.back(), OnEvent);
        }
        return list;
    }

    [[nodiscard]] std::vector<int> EventIds() const {
        std::vector<int> ids;
        for (const Event& e : events) {
            ids.push_back(e.id);
        }
        return ids;
    }

    [[nodiscard]] int Count(int id) const {
        int n = 0;
        for (const Event& e : events) {
            n += e.id == id ? 1 : 0;
        }
        return n;
    }

    std::vector<Event> events;

private:
    struct Subscription {
        ListBoxTest* test;
        int id;
    };
    static void OnEvent(void* sender, void* subscription) {
        const auto* s = static_cast<Subscription*>(subscription);
        // The value is copied at the moment of the event, since event_data is one field of the
        // list and the next event may change it.
        s->test->events.push_back({s->id, static_cast<CBaseListBox*>(sender)->event_data});
    }

    std::deque<Subscription> subscriptions_;
};

// ---- clicks ----

class ListClickTest : public ListBoxTest {
protected:
    // Rows are 12 apart from y 100, so item 1 covers 112 to 122 and item 2 covers 124 to 134. The
    // last click is at y 190, far below the third row.
    [[nodiscard]] std::string InputScript() const override {
        return "2 click 110 115\n"  // item 1
               "6 click 110 127\n"  // item 2
               "10 click 250 190\n";  // inside the box, below the items
    }
};

TEST_F(ListClickTest, AReleaseOverAnItemSelectsIt) {
    CBaseListBox* list = LoadList(kTemplate);
    for (const wchar_t* text : {L"A", L"B", L"AB"}) {
        list->AddItem(text, 0, nullptr);
    }
    // Each block of four frames contains exactly one of the clicks at frames 2, 6 and 10.
    LayerFrames(4);
    EXPECT_EQ(list->selected, 1);
    LayerFrames(4);
    EXPECT_EQ(list->selected, 2);
    LayerFrames(4);
    EXPECT_EQ(list->selected, 2) << "a click beside the items keeps the selection";
    EXPECT_TRUE(events.empty());
}

// Two presses 3 pixels (or 5 pixels) apart, 5 frames (0.3125 s) apart.
class ListDoubleClickTest : public ListBoxTest, public ::testing::WithParamInterface<int> {
protected:
    // The five frames between the clicks last 0.3125 s, which is inside the time limit, so only
    // the distance decides between the two parameters.
    [[nodiscard]] std::string InputScript() const override {
        return "2 click 110 103\n"
               "7 click " + std::to_string(110 + GetParam()) + " 103\n";
    }
};

TEST_P(ListDoubleClickTest, ActivatesWithinFourPixelsAndTheTime) {
    CBaseListBox* list = LoadList(kTemplate);
    const int marker = 0;
    // The address of a local serves as the value; a field narrower than a pointer would cut it and
    // fail the comparison below.
    list->AddItem(L"A", reinterpret_cast<intptr_t>(&marker), nullptr);
    LayerFrames(7);
    EXPECT_TRUE(events.empty()) << "no double click before the second press";
    LayerFrames(10);
    if (GetParam() < 4) {
        ASSERT_GT(Count(kListItemActivated), 0);
        EXPECT_EQ(events.front().data, reinterpret_cast<intptr_t>(&marker)) << "the data holds a whole pointer";
        // The event may come in several frames. 0.35 s holds five whole frames of 1/16 s, hence
        // the upper bound.
        EXPECT_LE(Count(kListItemActivated), 5) << "only within 0.35 s of the second press";
    } else {
        EXPECT_EQ(Count(kListItemActivated), 0);
    }
}

// One value on each side of the limit of four pixels.
INSTANTIATE_TEST_SUITE_P(Distances, ListDoubleClickTest, ::testing::Values(3, 5));

// ---- dragging ----

// A press on item 0 that moves by the given distance with the button held, then a release.
class ListDragTest : public ListBoxTest, public ::testing::WithParamInterface<float> {
protected:
    // The button goes down before the pointer moves, so the movement is measured from the press at
    // x 110. With 4.9 the pointer ends at 114.9, with 5.0 at 115.
    [[nodiscard]] std::string InputScript() const override {
        return "2 move 110 104\n"
               "3 down LBUTTON\n"
               "5 move " + std::to_string(110.0f + GetParam()) + " 104\n"
               "8 up LBUTTON\n";
    }
};

TEST_P(ListDragTest, StartsAtFivePixelsAndDropsOnRelease) {
    CBaseListBox* list = LoadList(kTemplate);
    list->AddItem(L"A", 7, nullptr);
    list->AddItem(L"B", 8, nullptr);
    LayerFrames(12);
    // Below the limit the press and the release make a click, which reports no event and leaves
    // the list idle.
    if (GetParam() < 5.0f) {
        EXPECT_TRUE(events.empty()) << "a plain click";
        EXPECT_EQ(list->mode, CBaseListBox::kIdle);
        return;
    }
    // Dragging from frame 5, reported at frames 6 and 7; released at 8, dropped at 9.
    EXPECT_EQ(EventIds(), (std::vector<int>{kListItemDragged, kListItemDragged, kListItemDropped}));
    for (const Event& e : events) {
        // The drag reports and the drop all carry the value of the first item, not its index.
        EXPECT_EQ(e.data, 7);
    }
    EXPECT_EQ(list->mode, CBaseListBox::kIdle);
    EXPECT_EQ(list->dragged, -1);
}

// An item removed while it is dragged (or only pressed) is no longer reported, neither as
// dragged nor dropped: its removal is the last word.
TEST_P(ListDragTest, AVanishedItemIsNotReported) {
    CBaseListBox* list = LoadList(kTemplate);
    list->AddItem(L"A", 7, nullptr);
    // Stops after the first drag report at frame 6 and before the release at frame 8, so the item
    // is removed with the button still down.
    LayerFrames(6);
    std::vector<int> expected;
    if (GetParam() >= 5.0f) {
        expected.push_back(kListItemDragged);
    }
    ASSERT_EQ(EventIds(), expected);
    list->RemoveAt(0);
    // The script's release falls into these frames. Any drag or drop reported for the removed item
    // would show up behind the removal.
    LayerFrames(6);
    expected.push_back(kListItemRemoved);
    EXPECT_EQ(EventIds(), expected);
}

// The two values lie just under the limit and exactly on it, so the limit itself counts as a drag.
INSTANTIATE_TEST_SUITE_P(Distances, ListDragTest, ::testing::Values(4.9f, 5.0f));

// ---- inline sub-lists ----

class ListSubListTest : public ListBoxTest {
protected:
    // Item 1 normally covers y 112 to 122. Two sub-items of 8 move it to 128 to 138, so a click at
    // 131 reaches it only if the open sub-list is counted.
    [[nodiscard]] std::string InputScript() const override {
        return "2 click 110 103\n"   // item 0: opens its sub-list
               "6 click 110 131\n"   // item 1, moved down by two sub-items of 8
               "10 click 110 103\n";  // item 0 again: closes
    }
};

TEST_F(ListSubListTest, ClickingAnItemOpensItsSubItemsBelowIt) {
    CBaseListBox* list = LoadList(std::string(kTemplate) + kLinked, "<listbox_id>3</listbox_id>");
    CBaseListBox* linked = list->LinkedBox();
    ASSERT_NE(linked, nullptr);
    EXPECT_TRUE(linked->drawn_by_parent);
    CListBoxBaseElement* first = list->AddItem(L"A", 1, nullptr);
    // The picture comes from the resources of the layer, which stay loaded as long as the layer
    // does.
    hgeSprite* icon = g_guiManager.Layer(3)->resources->GetSprite("red");
    first->AddSubItem(icon, 11);
    first->AddSubItem(icon, 12);
    // A sub-item without a picture is refused, so the counts below stay at two.
    EXPECT_EQ(first->AddSubItem(nullptr, 13), nullptr);
    list->AddItem(L"B", 2, nullptr);
    // Taken while everything is closed, to be compared after opening and again after closing.
    const float closedHeight = list->ItemsHeight();

    LayerFrames(4);
    EXPECT_EQ(list->selected, 0);
    EXPECT_TRUE(first->expanded);
    // Opening an item fills the linked box with its sub-items, in the order in which they were
    // added.
    ASSERT_EQ(linked->ItemCount(), 2);
    EXPECT_EQ(linked->GetItem(1)->data, 12);
    // The two rows of the linked box add 2 * 8 = 16.
    EXPECT_FLOAT_EQ(list->ItemsHeight(), closedHeight + 16.0f);
    EXPECT_EQ(list->HitItem(110, 131), 1);

    LayerFrames(4);
    EXPECT_EQ(list->selected, 0) << "an item without sub-items keeps the previous selection";
    EXPECT_TRUE(first->expanded);

    LayerFrames(4);
    EXPECT_FALSE(first->expanded);
    EXPECT_EQ(list->selected, -1) << "closing deselects while a linked box exists";
    EXPECT_FLOAT_EQ(list->ItemsHeight(), closedHeight);
}

// An item of an inline sub-list is pressed where it is drawn, below its parent item, and
// dragged away: the parent list reports the drag and the drop with the sub-item's value.
class ListSubListDragTest : public ListBoxTest {
protected:
    // Item 0 ends at y 110, so the sub-items begin at 110 and 118 and the press at 125 meets the
    // second. The move from x 110 to 150 is well over the drag limit.
    [[nodiscard]] std::string InputScript() const override {
        return "2 click 110 103\n"  // item 0: opens its sub-list, drawn from y 110, rows 8 apart
               "5 move 110 125\n"   // the second sub-item (118..128)
               "6 down LBUTTON\n"
               "8 move 150 125\n"
               "10 up LBUTTON\n";
    }
};

TEST_F(ListSubListDragTest, AnInlineSubItemCanBePressedAndDragged) {
    CBaseListBox* list = LoadList(std::string(kTemplate) + kLinked, "<listbox_id>3</listbox_id>");
    CListBoxBaseElement* first = list->AddItem(L"A", 1, nullptr);
    hgeSprite* icon = g_guiManager.Layer(3)->resources->GetSprite("red");
    first->AddSubItem(icon, 11);
    first->AddSubItem(icon, 12);
    LayerFrames(14);
    ASSERT_FALSE(events.empty()) << "the press on the sub-item was taken";
    EXPECT_EQ(events.front().id, kListItemDragged);
    // 12 is the value of the second sub-item; a 1 would mean that the parent item was dragged
    // instead.
    EXPECT_EQ(events.front().data, 12);
    EXPECT_EQ(events.back().id, kListItemDropped);
    EXPECT_EQ(events.back().data, 12);
}

// ---- in-place edit ----

class ListEditTest : public ListBoxTest {
protected:
    // The first two lines fall into the first half of the test and the last two into the second,
    // with a new empty item added between them.
    [[nodiscard]] std::string InputScript() const override {
        return "3 type AB\n"
               "6 key ENTER\n"
               "10 type A\n"
               "12 key ESCAPE\n";
    }
};

TEST_F(ListEditTest, CommitKeepsTheTextAndCancelRemovesTheNewItem) {
    CBaseListBox* list = LoadList(std::string(kTemplate) + kEdit);
    list->AddItem(L"B", 5, nullptr);
    list->AddEmptyItem();
    EXPECT_EQ(list->mode, CBaseListBox::kEditPending);
    // Adding the item only requests the edit; the next frame opens it. The typing at frame 3
    // therefore finds the edit ready.
    LayerFrames(1);
    EXPECT_EQ(list->mode, CBaseListBox::kEditing);
    EXPECT_EQ(list->EditControl()->editing, 1);
    LayerFrames(6);
    // The empty item was put at the front, so the typed text is at index 0 and "B" has moved to 1.
    EXPECT_EQ(list->GetItem(0)->text, L"AB");
    EXPECT_EQ(list->mode, CBaseListBox::kIdle);
    EXPECT_EQ(EventIds(), (std::vector<int>{kGuiEditCommit}));

    // Emptied so that the commit of the first half does not appear in the second comparison.
    events.clear();
    list->AddEmptyItem();
    LayerFrames(8);
    // Escape takes the new item away again and reports that as a removal, without a commit.
    EXPECT_EQ(EventIds(), (std::vector<int>{kListItemRemoved}));
    EXPECT_EQ(list->ItemCount(), 2) << "the cancelled empty item is gone";
    EXPECT_EQ(list->GetItem(0)->text, L"AB");
    EXPECT_EQ(list->mode, CBaseListBox::kIdle);
}

// ---- the list operations ----

// The full form draws the template's picture under the item and again with the template; the
// reduced form draws it once. Half transparent, the picture shows how often it was drawn.
TEST_F(ListBoxTest, TheFullFormDrawsTheTemplatesPictureTwice) {
    CBaseListBox* list = LoadList(
        R"(<ctrl><type>Text</type><name>tmpl</name><id>1</id><pos x="0" y="0"/><width>16</width>
           <height>16</height><font_name>fnt</font_name><sprites><spt>red</spt></sprites></ctrl>)");
    list->AddItem(L"A", 0, nullptr);
    list->AddItem(L"A", 0, nullptr);  // probed: the first row is where the template stands
    list->SetAlpha(128);
    // Red at half strength shows as 0x80. A second drawing covers half of what is left, 0x80 +
    // 0x40 = 0xC0.
    const struct {
        int drawMode;
        uint32_t shown;
    } cases[] = {{CBaseListBox::kFull, 0xFFC00000}, {CBaseListBox::kReduced, 0xFF800000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawMode);
        list->draw_mode = c.drawMode;
        Draw([&] { list->Render(); });
        // The second row starts at y 112 and the picture is 16 by 16 from x 100, so the point lies
        // within it.
        ExpectProbes({{112, 124, c.shown}});
    }
}

TEST_F(ListBoxTest, ScrollingStaysWithinTheContent) {
    CBaseListBox* list = LoadList(kTemplate);
    list->AddItem(L"A", 0, nullptr);
    list->ScrollBy(-50.0f);
    EXPECT_EQ(list->scroll_offset, 0.0f) << "a list shorter than the box does not scroll";
    for (int i = 1; i < 20; ++i) {
        list->AddItem(L"B", 0, nullptr);
    }
    // 20 rows: 10 + 19 * 12 = 238 high in a box of 100.
    const struct {
        float delta;
        // Each step starts where the last one ended, and a negative delta scrolls down: 0 to 30,
        // then stopped at 238 - 100 = 138, back by 1 to 137, then stopped at 0.
        float offset;
    } steps[] = {{-30.0f, 30.0f}, {-1000.0f, 138.0f}, {1.0f, 137.0f}, {1000.0f, 0.0f}};
    for (const auto& step : steps) {
        list->ScrollBy(step.delta);
        EXPECT_EQ(list->scroll_offset, step.offset) << step.delta;
    }
}

TEST_F(ListBoxTest, AddingAndRemovingItems) {
    CBaseListBox* list = LoadList(kTemplate);
    // An empty text is refused and gives null; empty rows are made by AddEmptyItem.
    EXPECT_EQ(list->AddItem(L"", 1, nullptr), nullptr);
    list->AddItem(L"A", 1, nullptr);
    list->AddItem(L"B", 2, nullptr);
    // The search compares the value given to AddItem, not the position: 2 belongs to the item at
    // index 1.
    EXPECT_EQ(list->FindItemByControl(2), list->GetItem(1));
    EXPECT_EQ(list->FindItemByControl(0), nullptr);
    EXPECT_EQ(list->GetItem(2), nullptr);
    list->selected = 1;
    list->RemoveAt(5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(list->selected, -1) << "a removal past the end still clears the selection";
    list->selected = 0;
    // The index stays while the item behind it moves up, so the selection passes from value 1 to
    // value 2.
    list->EraseSelectedItem();
    EXPECT_EQ(list->selected, 0) << "the following item is now selected";
    EXPECT_EQ(list->GetItem(0)->data, 2);
    list->RemoveSelectedItem();
    // The only event comes from RemoveSelectedItem; EraseSelectedItem and the removal past the end
    // reported nothing.
    EXPECT_EQ(EventIds(), (std::vector<int>{kListItemRemoved}));
    EXPECT_EQ(list->ItemCount(), 0);
}

TEST_F(ListBoxTest, WithoutWidthStepAllColumnsShareOneX) {
    CBaseListBox* list = LoadList(kTemplate, "<max_in_column>2</max_in_column>");
    EXPECT_EQ(list->max_in_column, 2);
    // The step between columns is 0 unless the file gives one; it is not derived from the width of
    // the list.
    EXPECT_EQ(list->width_step, 0.0f);
}

TEST_F(ListBoxTest, AnAdoptedGeometryIsGivenBack) {
    CBaseListBox* list = LoadList(std::string(kTemplate) + kLinked, "<listbox_id>3</listbox_id>");
    CBaseListBox* linked = list->LinkedBox();
    // The linked box has rows of 8 at x 0 in its file; it now takes over the list's rows of 12 and
    // its position at x 100.
    linked->AdoptGeometry(list);
    EXPECT_EQ(linked->height_step, 12.0f);
    EXPECT_EQ(linked->pos.x, 100.0f);
    // Adopting its own geometry must not replace the remembered one, or the restore below would
    // give back 12 and 100 in place of 8 and 0.
    linked->AdoptGeometry(linked);
    linked->RestoreGeometry();
    EXPECT_EQ(linked->height_step, 8.0f);
    EXPECT_EQ(linked->pos.x, 0.0f);
}

TEST_F(ListBoxTest, EnableChainSwitchesTheListAndItsLinkedBox) {
    CBaseListBox* list = LoadList(std::string(kTemplate) + kLinked, "<listbox_id>3</listbox_id>");
    CBaseListBox* linked = list->LinkedBox();
    ASSERT_NE(linked, nullptr);
    CBaseGui* tmpl = list->FindChildById(1);
    ASSERT_NE(tmpl, nullptr);

    // The chain runs from the list to the box it links to; the template is a child but no part of
    // it.
    list->EnableChain(false);
    EXPECT_FALSE(list->enable);
    EXPECT_FALSE(linked->enable);
    EXPECT_TRUE(tmpl->enable) << "only the chain is switched, not every child";

    list->EnableChain(true);
    EXPECT_TRUE(list->enable);
    EXPECT_TRUE(linked->enable);

    // A control without a linked box switches just itself, and the call does not reach up to the
    // parent.
    tmpl->EnableChain(false);
    EXPECT_FALSE(tmpl->enable);
    EXPECT_TRUE(list->enable);
}

}  // namespace
