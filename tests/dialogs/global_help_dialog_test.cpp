/*
 * Checks the help book: which page it opens on, when its buttons are offered, how one page fades
 * into the next and which event ends it. LoadHelp builds a small menu layer around the dialog, and
 * each test then fills the profile's helpPagesSeen before calling Show. Two kinds of index meet
 * here: help->page is a position in helpPagesSeen, and the number found there is an index into
 * page_pictures. Frames advance the fade, and turns asked for by a click are ignored until it is
 * over.
 */
#include <string>
#include <vector>

#include "dialogs/global_help_dialog.h"
#include "gui/gui_manager.h"
#include "purchase_fixture.h"
#include "scenes/profile_manager.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// The book's content: a page picture at the dialog's corner, drawn by the dialog itself.
constexpr const char* kPage = R"(<ctrl><type>BackGround</type><name>MainBackGround</name><id>30</id>
    <pos x="0" y="0"/><width>16</width><height>16</height><manual_render>1</manual_render></ctrl>)";
// Text controls serve as buttons because the tests send the click event themselves and look only
// at visible and enable. At x 40 they stay clear of the 16 pixel wide page picture and its probes.
constexpr const char* kButtons = R"(
    <ctrl><type>Text</type><name>button_next</name><id>31</id><pos x="40" y="0"/><width>8</width><height>8</height></ctrl>
    <ctrl><type>Text</type><name>button_prev</name><id>32</id><pos x="40" y="10"/><width>8</width><height>8</height></ctrl>)";

class HelpDialogTest : public PurchaseTest {
protected:
    // Pages 0 and 1 are the sprites "red" and "blue"; "gone" names no sprite.
    CGlobalHelpDialog* LoadHelp(const std::string& content = std::string(kPage) + kButtons) {
        // The content has to be in Files() before the layer loads, as the dialog's ext_path names
        // it.
        Files()["help.xml"] = GuiFile(content);
        EXPECT_TRUE(LoadMenuLayer(GuiFile(R"(
            <ctrl><class_name>CGlobalHelpDialog</class_name><type>Dialog</type><name>help_global</name><id>21</id>
              <visible>0</visible><enable>0</enable><width>64</width><height>32</height><pos x="0" y="0"/>
              <ext_path>help.xml</ext_path><pages_res>t.res</pages_res><pages>red blue gone</pages></ctrl>)")));
        return dynamic_cast<CGlobalHelpDialog*>(g_guiManager.FindGui(1, "help_global"));
    }

    static hgeSprite* ShownPicture(CGlobalHelpDialog& help) {
        return help.FindChild("MainBackGround")->CurrentSprite();
    }

    // A button counts as offered only when it is both visible and enabled, so one that is merely
    // hidden or merely disabled is reported as not offered.
    static bool Offered(CGlobalHelpDialog& help, const char* button) {
        const CBaseGui* control = help.FindChild(button);
        return control->visible && control->enable;
    }

    static void Click(CGlobalHelpDialog& help, const char* button) {
        help.FindChild(button)->FireGuiEvent(kGuiClick);
    }
};

TEST_F(HelpDialogTest, OpensOnTheLastPageAndTurnsOnePageAtATimeAfterTheFade) {
    CGlobalHelpDialog* help = LoadHelp();
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->page_pictures.size(), 3u);
    EXPECT_EQ(help->page_pictures[2], nullptr) << "a missing sprite keeps its place in the list";
    // Two pages seen give the positions 0 and 1, so the book opens at 1, where there is a page
    // before but none after.
    AddProfile(L"Anna").progress.helpPagesSeen = {0, 1};
    help->Show();
    EXPECT_EQ(help->page, 1);
    EXPECT_EQ(ShownPicture(*help), help->page_pictures[1]);
    EXPECT_FALSE(Offered(*help, "button_next"));
    EXPECT_TRUE(Offered(*help, "button_prev"));

    Click(*help, "button_prev");
    EXPECT_EQ(help->page, 0);
    EXPECT_EQ(ShownPicture(*help), help->page_pictures[0]);
    EXPECT_EQ(help->fading_picture, help->page_pictures[1]);
    EXPECT_FLOAT_EQ(help->fade_alpha, 255.0f);
    EXPECT_TRUE(Offered(*help, "button_next"));
    EXPECT_FALSE(Offered(*help, "button_prev"));

    Click(*help, "button_next");
    EXPECT_EQ(help->page, 0) << "ignored while the last turn still fades";
    LayerFrames(4);  // a quarter of a second: half way
    EXPECT_GT(help->fade_alpha, 0.0f);
    EXPECT_NE(help->fading_picture, nullptr);
    // At 16 frames a second the half-second fade takes 8 frames. Four have run, and five more go
    // one past the end, so rounding cannot leave a remainder.
    LayerFrames(5);
    EXPECT_FLOAT_EQ(help->fade_alpha, 0.0f);
    EXPECT_EQ(help->fading_picture, nullptr);
    Click(*help, "button_next");
    EXPECT_EQ(help->page, 1);
    EXPECT_EQ(ShownPicture(*help), help->page_pictures[1]);
}

TEST_F(HelpDialogTest, TheButtonsFollowThePagePosition) {
    struct Case {
        const char* what;
        std::vector<int32_t> pages;
        bool next, prev;
    };
    // The expected buttons depend on the position in the list and not on the page number: {0, 1,
    // 0} opens at position 2 although its number there is 0.
    const Case cases[] = {
        {"one page", {1}, false, false},
        {"no page", {}, false, false},
        {"last of three", {0, 1, 0}, false, true},
    };
    CGlobalHelpDialog* help = LoadHelp();
    CProfile& anna = AddProfile(L"Anna");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        anna.progress.helpPagesSeen = c.pages;
        // The list is read on Show, so the book is closed and opened again for each case.
        help->Close(0);
        LayerFrames(1);
        help->Show();
        EXPECT_EQ(Offered(*help, "button_next"), c.next);
        EXPECT_EQ(Offered(*help, "button_prev"), c.prev);
    }
    // The last case is still open at position 2. The first click goes to 1 and starts a fade, and
    // the second arrives during it.
    Click(*help, "button_prev");
    Click(*help, "button_prev");
    EXPECT_EQ(help->page, 1) << "the second turn waits for the fade";
}

TEST_F(HelpDialogTest, ThePageBeingLeftFadesOutOverTheNewOne) {
    CGlobalHelpDialog* help = LoadHelp();
    AddProfile(L"Anna").progress.helpPagesSeen = {0, 1};
    help->Show();
    Draw([&] { help->Render(); });
    ExpectProbes({{8, 8, kBlue}, {20, 8, kBackground}});
    help->TurnPage(false);
    Draw([&] { help->Render(); });
    ExpectProbes({{8, 8, kBlue}}, 8);
    // Blue at 128 of 255 over red leaves 255 - 128 = 127 of red and 128 of blue, which is
    // 0xFF7F0080; the tolerance of 8 allows for rounding in the blend.
    help->fade_alpha = 128.0f;
    Draw([&] { help->Render(); });
    ExpectProbes({{8, 8, 0xFF7F0080}}, 8);
    LayerFrames(9);
    Draw([&] { help->Render(); });
    ExpectProbes({{8, 8, kRed}});
}

// Without a profile, without the buttons, or with a page number beyond the pictures the
// dialog opens on its frame alone.
TEST_F(HelpDialogTest, WithoutProfileButtonsOrPictureTheFrameShowsAlone) {
    CGlobalHelpDialog* bare = LoadHelp(kPage);
    bare->Show();
    EXPECT_EQ(bare->page, -1);
    EXPECT_EQ(ShownPicture(*bare), nullptr);
    AddProfile(L"Anna").progress.helpPagesSeen = {0, 1};
    // The profile now exists, but the book was opened without one and its page is still -1, so
    // this is a turn with no page to leave.
    bare->TurnPage(false);
    bare->Close(0);
    LayerFrames(1);
    bare->Show();
    bare->TurnPage(false);
    EXPECT_EQ(bare->page, 0) << "the turn itself works without the buttons";

    CGlobalHelpDialog* help = LoadHelp();
    CProfile& anna = AddProfile(L"Anna");
    anna.progress.helpPagesSeen = {0, 7};
    help->Show();
    EXPECT_EQ(ShownPicture(*help), nullptr) << "page number 7 has no picture";
    help->TurnPage(false);
    EXPECT_EQ(ShownPicture(*help), help->page_pictures[0]);
    // The page being left had no picture, so there is nothing to fade out over the new one.
    EXPECT_EQ(help->fading_picture, nullptr);
    LayerFrames(9);

    // Number 2 is within page_pictures, unlike 7 above, but its entry is null because "gone" names
    // no sprite.
    anna.progress.helpPagesSeen = {0, 2};
    help->Close(0);
    LayerFrames(1);
    help->Show();
    EXPECT_EQ(ShownPicture(*help), nullptr) << "the named sprite is missing";
    LayerFrames(2);
}

// A number of -1 differs from one beyond the pictures: 7 shows no picture but can be turned away
// from, while here the page stays at 1 and no fade starts.
TEST_F(HelpDialogTest, APageNumberOfMinusOneCannotBeTurnedAway) {
    CGlobalHelpDialog* help = LoadHelp();
    AddProfile(L"Anna").progress.helpPagesSeen = {0, -1};
    help->Show();
    help->TurnPage(false);
    EXPECT_EQ(help->page, 1);
    EXPECT_FLOAT_EQ(help->fade_alpha, 0.0f);
}

TEST_F(HelpDialogTest, EveryCloseAndTheFaderAtBlackEndWithOk) {
    CGlobalHelpDialog* help = LoadHelp();
    AddProfile(L"Anna").progress.helpPagesSeen = {0};
    // Cancel is recorded as well, so the comparison proves that neither Close(0) nor the fader's
    // end sends one.
    Record(help, {kGuiDialogOk, kGuiDialogCancel});
    help->Show();
    help->Close(0);
    LayerFrames(1);
    help->Show();
    help->Start(true, false, false);
    LayerFrames(1);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, int>>{{"help_global", kGuiDialogOk},
                                                                {"help_global", kGuiDialogOk}}));
}

}  // namespace
