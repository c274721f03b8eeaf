/*
 * These tests drive the notebook dialog through a player's saved progress and check which spread
 * is current, which controls show, what is logged and which pixels are drawn. The fixture puts the
 * page descriptions and a current player in place before it loads the dialog. A test then writes
 * spreads straight into that progress, calls Show, turns pages by click or page number, and reads
 * the same progress back. A spread is counted from 0, while pages go by the numbers in their
 * descriptions, so the two must not be mixed up.
 */
#include <string>

#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "dialogs/notepad_dialog.h"
#include "scenes/profile_manager.h"
#include "story_fixture.h"

namespace {

// Pages 1 to 7 with entries 1 and 2 drawn 16 apart; page 7's second entry names no sprite.
constexpr char kPages[] = R"(<NotePad><resources>t.res</resources>
    <delta_left><x>0</x><y>0</y></delta_left><delta_right><x>64</x><y>0</y></delta_right>
    <pages>
      <np_page><block_num>1</block_num><nodes>
        <np_node><node_num>1</node_num><sprite>red</sprite><delta><x>0</x><y>0</y></delta></np_node>
        <np_node><node_num>2</node_num><sprite>blue</sprite><delta><x>16</x><y>0</y></delta></np_node>
      </nodes></np_page>
      <np_page><block_num>7</block_num><nodes>
        <np_node><node_num>1</node_num><sprite>blue</sprite><delta><x>0</x><y>0</y></delta></np_node>
        <np_node><node_num>2</node_num><sprite>no_such_sprite</sprite><delta><x>16</x><y>0</y></delta></np_node>
      </nodes></np_page>
    </pages></NotePad>)";

class NotePadTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        Files()["data/Scripts/Notepad/pages.xml"] = kPages;
        CProfile& profile = g_profileManager.GetOrAddProfile(L"Anna");
        g_profileManager.currentName = L"Anna";
        // This points into the manager's own entry, so what a test writes here is what the dialog
        // reads. It must not be used once TearDown has cleared the profiles.
        progress = &profile.progress;
        LoadDialogs(DialogCtrl(
            "CNotePadDialog", "notepad_dialog",
            R"(<ctrl><type>Button</type><name>button_next</name><id>1</id><width>8</width><height>8</height></ctrl>
                                  <ctrl><type>Button</type><name>button_prev</name><id>2</id><width>8</width><height>8</height></ctrl>
                                  <ctrl><type>Text</type><name>text_no_notes</name><id>3</id><width>8</width><height>8</height></ctrl>)"));
        notepad = Find<CNotePadDialog>("notepad_dialog");
        // A fatal failure in SetUp keeps the test body from running, so the tests use notepad
        // without checking it.
        ASSERT_NE(notepad, nullptr);
    }
    // The profile manager is global, so the player made here would carry its spreads into the next
    // test. The cached pointer is reset along with the entries so that it cannot outlive them.
    void TearDown() override {
        g_profileManager.profiles.clear();
        g_profileManager.currentName.clear();
        g_profileManager.cachedProfile = nullptr;
        StoryTest::TearDown();
    }
    // Spreads of pages (1, 2), (3, 4), (5, 7).
    void ThreeSpreads() { progress->notePadEntries = {{1, 2, 0}, {3, 4, 0}, {5, 7, 0}}; }
    // Both flags must be set, so a control that is visible but disabled counts as not shown. The
    // name must belong to a child of the dialog, as the result of FindChild is used unchecked.
    [[nodiscard]] bool Shown(const char* button) const {
        const CBaseGui* control = notepad->FindChild(button);
        return control->visible && control->enable;
    }
    // The event is fired directly, with no look at visible or enable, so a test can also click a
    // button that is hidden.
    void Click(const char* button) { g_eventDispatcher.Fire(0, kGuiClick, notepad->FindChild(button)); }

    TProfileProgress* progress = nullptr;
    CNotePadDialog* notepad = nullptr;
};

// Starting on the middle spread gives both turns. One step forward reaches 2, the last, and two
// steps back go 2, 1, 0, the first.
TEST_F(NotePadTest, TheButtonsFollowTheSpreads) {
    ThreeSpreads();
    progress->notePadCurrentPage = 1;
    notepad->Show();
    EXPECT_TRUE(Shown("button_next"));
    EXPECT_TRUE(Shown("button_prev"));
    Click("button_next");
    EXPECT_EQ(progress->notePadCurrentPage, 2);
    EXPECT_FALSE(Shown("button_next"));
    EXPECT_TRUE(Shown("button_prev"));
    Click("button_prev");
    Click("button_prev");
    EXPECT_EQ(progress->notePadCurrentPage, 0) << "every turn is kept in the profile";
    EXPECT_TRUE(Shown("button_next"));
    EXPECT_FALSE(Shown("button_prev"));
}

TEST_F(NotePadTest, ASpreadNamingAPageTheDescriptionLacksIsLogged) {
    progress->notePadEntries = {{1, 9, 0}};
    const auto log = LogOf([&] { notepad->Show(); });
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log.front().find("no page 9"), std::string::npos) << log.front();
    // No pixel is compared here: Render only has to get through a spread whose right page has no
    // description.
    Draw([&] { notepad->Render(); });
}

// The first entry of the game opens a spread whose right side is still free (-1): nothing is
// missing there.
TEST_F(NotePadTest, ASpreadWithAFreeSideIsNotLogged) {
    // The free side is once on the right and once on the left, while pages 1 and 7 are both
    // described.
    progress->notePadEntries = {{1, -1, 0}, {-1, 7, 0}};
    const auto log = LogOf([&] { notepad->Show(); });
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(NotePadTest, WithoutSpreadsBothButtonsAreHiddenAndTheNotebookSaysItIsEmpty) {
    notepad->Show();
    EXPECT_FALSE(Shown("button_next"));
    EXPECT_FALSE(Shown("button_prev"));
    EXPECT_TRUE(Shown("text_no_notes"));
}

// The first note written while the notebook is open replaces the empty notebook's words.
TEST_F(NotePadTest, TheFirstSpreadHidesTheEmptyNotebooksWords) {
    // Show runs while there are no spreads, so the words are up and only TurnToBlock can take them
    // down.
    notepad->Show();
    progress->notePadEntries = {{1, -1, 0}};
    notepad->TurnToBlock(1);
    EXPECT_FALSE(Shown("text_no_notes"));
}

TEST_F(NotePadTest, AForwardTurnNeverGoesPastTheLastSpread) {
    ThreeSpreads();
    progress->notePadCurrentPage = 2;
    notepad->Show();
    // Next is already hidden on spread 2 of 0 to 2, but the event still reaches the dialog, which
    // has to keep the page in range itself.
    Click("button_next");
    EXPECT_EQ(progress->notePadCurrentPage, 2);
}

// A saved spread past the last (a file of other spreads) draws nothing; both buttons lead back.
TEST_F(NotePadTest, ASavedSpreadPastTheLastOffersBothTurns) {
    ThreeSpreads();
    progress->notePadCurrentPage = 5;
    notepad->Show();
    EXPECT_TRUE(Shown("button_next"));
    EXPECT_TRUE(Shown("button_prev"));
    // The turn goes from 5 to 2, the last valid spread, and not to 6.
    Click("button_next");
    EXPECT_EQ(progress->notePadCurrentPage, 2) << "the last spread";
    EXPECT_FALSE(Shown("button_next"));
}

TEST_F(NotePadTest, TurningToAPageMakesItsSpreadCurrent) {
    ThreeSpreads();
    notepad->Show();
    // The argument is a page number: 7 is the right side of the third spread (5, 7), hence spread
    // 2.
    notepad->TurnToBlock(7);
    EXPECT_EQ(progress->notePadCurrentPage, 2);
    EXPECT_FALSE(Shown("button_next"));
    // No side is free in these spreads, so -1 matches nothing, just like 99, and the current
    // spread stays.
    for (const int page : {-1, 99}) {
        SCOPED_TRACE(page);
        notepad->TurnToBlock(page);
        EXPECT_EQ(progress->notePadCurrentPage, 2) << "no spread holds it";
    }
    ASSERT_NE(notepad->FindPage(7), nullptr);
    EXPECT_EQ(notepad->FindPage(7)->block_num, 7);
    // FindPage searches the descriptions and not the spreads: page 2 is in the first spread but
    // has no description.
    EXPECT_EQ(notepad->FindPage(2), nullptr);
}

// Entry 2 of page 1 is earned but entry 1 is not; entry 3 is earned but not declared.
TEST_F(NotePadTest, OnlyEarnedDeclaredEntriesAreDrawnOnTheirSide) {
    // The right side starts at x 64 and entry 2 lies 16 further on, so page 7 has its entries at
    // 64 and 80, probed 4 pixels in at 68 and 84. On the left, entry 2 starts at 16 and is probed
    // at 20. Black means nothing was drawn.
    progress->notePadEntries = {{1, 7, 0}};
    progress->notePadState.notePadPages = {{1, {2, 3}}, {7, {1, 2}}};
    notepad->Show();
    Draw([&] { notepad->Render(); });
    EXPECT_TRUE(Near(Pixel(4, 4), 0xFF000000)) << "page 1, entry 1: not earned";
    EXPECT_TRUE(Near(Pixel(20, 4), 0xFF0000FF)) << "page 1, entry 2";
    EXPECT_TRUE(Near(Pixel(68, 4), 0xFF0000FF)) << "page 7 on the right, entry 1";
    EXPECT_TRUE(Near(Pixel(84, 4), 0xFF000000)) << "page 7, entry 2: no sprite";
}

TEST_F(NotePadTest, AManualRenderControlIsDrawnOverTheEntries) {
    LoadDialogs(DialogCtrl("CNotePadDialog", "notepad_dialog",
                           R"(<ctrl><type>BackGround</type><name>under</name><id>1</id><pos x="0" y="0"/>
                                <width>16</width><height>16</height><sprites><spt>blue</spt></sprites></ctrl>
                              <ctrl><type>BackGround</type><name>over</name><id>2</id><pos x="16" y="0"/>
                                <width>16</width><height>16</height><sprites><spt>red</spt></sprites><manual_render>1</manual_render></ctrl>)"));
    // The dialogs were loaded again, so the pointer taken in SetUp no longer stands for the dialog
    // under test.
    notepad = Find<CNotePadDialog>("notepad_dialog");
    progress->notePadEntries = {{1, 7, 0}};
    progress->notePadState.notePadPages = {{1, {1, 2}}};
    notepad->Show();
    // The colours show the order: red entry 1 covers the blue plain control at 0, and the red
    // manual control covers blue entry 2 at 16.
    Draw([&] { notepad->Render(); });
    EXPECT_TRUE(Near(Pixel(4, 4), 0xFFFF0000)) << "entry 1 over the plain control";
    EXPECT_TRUE(Near(Pixel(20, 4), 0xFFFF0000)) << "the manual control over entry 2";
}

}  // namespace
