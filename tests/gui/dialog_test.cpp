/*
 * Checks how modal dialogs open, close and report their result, with and without opening and
 * closing effects. Dialogs are loaded hidden into layer 3 with their OK and cancel events
 * recorded; tests then call Show and Close, fire clicks or send Enter, and compare the fired
 * events with the list of modal dialogs. Without an effect, opening and closing finish inside the
 * call. With one, frames have to run before the dialog disappears, unless another dialog's opening
 * or position cuts the effect short.
 */
#include <string>
#include <vector>

#include "core/globals.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui_fixture.h"

namespace {

using Fired = std::vector<std::pair<std::string, int>>;

// A dialog of 40 by 30 at (20, 20) whose child file holds its OK (id 1) and cancel (id 2)
// buttons; keys are added to it.
std::string DialogCtrl(const std::string& name, const std::string& keys = "") {
    // The dialog starts hidden and disabled, so a test has to call Show. The ids 1 and 2 have to
    // match those in buttons.xml, as this is how the dialog finds its two buttons.
    return "<ctrl><class_name>CXDialog</class_name><type>Dialog</type><name>" + name +
           R"(</name><visible>0</visible><enable>0</enable><width>40</width><height>30</height>
           <pos x="20" y="20"/><ext_path>buttons.xml</ext_path><ok_id>1</ok_id><cancel_id>2</cancel_id>)" + keys +
           "</ctrl>";
}

// The children are plain Text controls: the dialog takes them for its buttons by id, so no button
// class is needed.
class DialogTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        Files()["buttons.xml"] = GuiFile(R"(<ctrl><type>Text</type><name>ok</name><id>1</id></ctrl>
            <ctrl><type>Text</type><name>cancel</name><id>2</id></ctrl>)");
    }
    // Loads the dialogs into the splash layer and records their events 5 and 6.
    void LoadDialogs(const std::string& ctrls) {
        // The child file is looked up while the dialog loads, so a test that replaces buttons.xml
        // has to do so before this call.
        ASSERT_TRUE(LoadSplash(GuiFile(ctrls)));
        for (const auto& control : g_guiManager.layers[3].controls) {
            Record(control.get(), {kGuiDialogOk, kGuiDialogCancel});
        }
    }
    static CXDialog* Dialog(const char* name) { return dynamic_cast<CXDialog*>(g_guiManager.FindGui(3, name)); }
};

TEST_F(DialogTest, AZoomingDialogRunsItsStatesAndFiresOkWhenClosed) {
    LoadDialogs(DialogCtrl("box", "<effect_active>1</effect_active>"));
    CXDialog* box = Dialog("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->state, CXDialog::kClosed);
    box->Show();
    EXPECT_EQ(box->state, CXDialog::kZoomOpening);
    EXPECT_EQ(box->effect_value, 1.0f) << "a zoom starts at 1 %";
    EXPECT_EQ(box->effect_alpha, 0.0f);
    EXPECT_EQ(g_modalDialogs, std::vector<CXDialog*>{box});
    std::vector<int> states;
    // The limit of 60 frames keeps a dialog that never opens from hanging the test. States are
    // kept on change only, so the list does not depend on how many frames each one lasts.
    for (int frame = 0; frame < 60 && box->state != CXDialog::kOpen; ++frame) {
        LayerFrames(1);
        if (states.empty() || states.back() != box->state) {
            states.push_back(box->state);
        }
    }
    EXPECT_EQ(states, (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(box->effect_value, 100.0f);
    // Close takes 1 for OK and 0 for cancel. The state is closed at once, but the dialog stays
    // visible until the frames below have run its effect.
    box->Close(1);
    EXPECT_EQ(box->state, CXDialog::kClosed);
    EXPECT_TRUE(box->visible) << "visible while it slides out";
    LayerFrames(8);
    EXPECT_FALSE(box->visible);
    EXPECT_FALSE(box->enable);
    EXPECT_TRUE(g_modalDialogs.empty());
    EXPECT_EQ(fired, (Fired{{"box", kGuiDialogOk}}));
}

TEST_F(DialogTest, WithoutEffectsACancelCompletesAtOnce) {
    LoadDialogs(DialogCtrl("box"));
    CXDialog* box = Dialog("box");
    // No frame is run in this test, so whatever it checks has to happen within Show and Close
    // themselves.
    box->Show();
    EXPECT_EQ(box->state, CXDialog::kOpen);
    box->Show();
    EXPECT_EQ(g_modalDialogs.size(), 1u) << "an open dialog is not opened again";
    box->Close(0);
    EXPECT_FALSE(box->visible);
    EXPECT_TRUE(g_modalDialogs.empty());
    EXPECT_EQ(fired, (Fired{{"box", kGuiDialogCancel}}));
    box->Close(0);
    EXPECT_EQ(fired.size(), 1u) << "a closed dialog does not close again";
}

TEST_F(DialogTest, ItsButtonsCloseIt) {
    LoadDialogs(DialogCtrl("box"));
    CXDialog* box = Dialog("box");
    for (const char* button : {"ok", "cancel"}) {
        box->Show();
        // The click event is fired straight at the child, without mouse input. The dialog has no
        // effect and closes at once, so the next round can show it again.
        g_eventDispatcher.Fire(0, kGuiClick, box->FindChild(button));
    }
    EXPECT_EQ(fired, (Fired{{"box", kGuiDialogOk}, {"box", kGuiDialogCancel}}));
}

TEST_F(DialogTest, EnterClosesWithTheFirstUsableButton) {
    LoadDialogs(DialogCtrl("box"));
    CXDialog* box = Dialog("box");
    // OK is tried first, then cancel. In the second case OK is unusable, so Enter cancels; in the
    // third neither is usable and the dialog stays open. The last two keep both usable and block
    // Enter by the flag and by the missing focus.
    const struct {
        bool okUsable, cancelUsable, ignoreEnter, focused;
        int event;  // -1: stays open
    } cases[] = {{true, true, false, true, kGuiDialogOk},    {false, true, false, true, kGuiDialogCancel},
                 {false, false, false, true, -1},            {true, true, true, true, -1},
                 {true, true, false, false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.okUsable << c.cancelUsable << c.ignoreEnter << c.focused);
        fired.clear();
        box->Show();
        // One button is made unusable by hiding it and the other by disabling it, so both ways of
        // dropping out are covered.
        box->FindChild("ok")->SetVisible(c.okUsable);
        box->FindChild("cancel")->SetEnabled(c.cancelUsable);
        box->ignore_enter = c.ignoreEnter;
        // The other cases rely on the focus that Show leaves behind.
        if (!c.focused) {
            CBaseGui::ClearFocusGui();
        }
        // 13 is the carriage return, the character that Enter sends.
        g_guiManager.OnChar(13);
        const Fired expected = c.event == -1 ? Fired{} : Fired{{"box", c.event}};
        EXPECT_EQ(fired, expected);
        box->ignore_enter = false;
        box->close_locked = false;
        g_guiManager.CloseAllDialogsExcept(nullptr);
        // Some cases leave the dialog open, and Show does nothing on an open one. Forcing the
        // state gives the next case a fresh start; events fired by this tidying are dropped by the
        // clear at the top of the loop.
        box->state = CXDialog::kClosed;
    }
}

// Without "ok_id" and "cancel_id" the dialog has no buttons: a child without an <id> (id -1
// too) is not taken for one, and Enter leaves the dialog open.
TEST_F(DialogTest, EnterLeavesADialogWithoutButtonsOpen) {
    Files()["label.xml"] = GuiFile(R"(<ctrl><type>Text</type><name>label</name></ctrl>)");
    LoadDialogs(R"(<ctrl><class_name>CXDialog</class_name><type>Dialog</type><name>plain</name><visible>0</visible>
        <enable>0</enable><width>40</width><height>30</height><pos x="20" y="20"/><ext_path>label.xml</ext_path></ctrl>)");
    CXDialog* plain = Dialog("plain");
    ASSERT_NE(plain, nullptr);
    plain->Show();
    EXPECT_EQ(plain->GetOkButton(), nullptr);
    g_guiManager.OnChar(13);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(plain->visible);
}

TEST_F(DialogTest, OpeningADialogCompletesTheCloseOfTheOneBelow) {
    LoadDialogs(DialogCtrl("first", "<effect_active_only_alpha>1</effect_active_only_alpha>") + DialogCtrl("second"));
    CXDialog* first = Dialog("first");
    CXDialog* second = Dialog("second");
    first->Show();
    LayerFrames(2);
    first->Close(1);
    EXPECT_TRUE(first->visible) << "still fading out";
    // Showing the second dialog finishes the first one's fade within this call: it is hidden, its
    // OK fires and it leaves the modal list, with no frame run.
    second->Show();
    EXPECT_FALSE(first->visible);
    EXPECT_EQ(fired, (Fired{{"first", kGuiDialogOk}}));
    EXPECT_EQ(g_modalDialogs, std::vector<CXDialog*>{second});
}

TEST_F(DialogTest, ADialogBelowTheTopClosesWithoutItsEffect) {
    LoadDialogs(DialogCtrl("first", "<effect_active>1</effect_active>") + DialogCtrl("second"));
    CXDialog* first = Dialog("first");
    first->Show();
    Dialog("second")->Show();
    // The first dialog has a zoom effect, but with the second one above it the close is complete
    // when the call returns.
    first->Close(0);
    EXPECT_FALSE(first->visible);
    EXPECT_EQ(fired, (Fired{{"first", kGuiDialogCancel}}));
}

TEST_F(DialogTest, RefusedShowsAndLockedCloses) {
    LoadDialogs(DialogCtrl("subsublocation_dlg") + DialogCtrl("box"));
    CXDialog* box = Dialog("box");
    // Both dialogs are built from the same keys, so the name alone makes this one refuse others on
    // top of it.
    Dialog("subsublocation_dlg")->Show();
    box->Show();
    EXPECT_EQ(box->state, CXDialog::kClosed) << "not over the sub-location chooser alone";
    g_guiManager.CloseAllDialogsExcept(nullptr);
    box->Show();
    box->close_locked = true;
    // A locked dialog ignores the close altogether: it stays open and fires nothing.
    box->Close(1);
    EXPECT_EQ(box->state, CXDialog::kOpen);
    EXPECT_TRUE(fired.empty());
}

TEST_F(DialogTest, TheContentRectIsTheFirstPicture) {
    // The Text child comes first and has to be passed over. The second has type BackGround, though
    // its class is CText, and its width of 33 is the one expected back.
    Files()["buttons.xml"] = GuiFile(R"(<ctrl><type>Text</type><name>a</name></ctrl>
        <ctrl><class_name>CText</class_name><type>BackGround</type><name>back</name><width>33</width></ctrl>)");
    LoadDialogs(DialogCtrl("box"));
    // The starting width of 3 differs from 33, so the check fails if the call leaves the rectangle
    // untouched.
    IntRect rect{1, 2, 3, 4};
    Dialog("box")->GetContentRect(rect);
    EXPECT_EQ(rect.w, 33);
}

// The points are screen positions; the dialog covers (20, 20) to (60, 50), so (30, 30) is inside
// and (100, 100) outside.
struct Release {
    float pressX, pressY, releaseX, releaseY;
    bool closes;
};

class CloseBeyondTest : public DialogTest, public testing::WithParamInterface<Release> {
protected:
    // Each move stands before the button line of the same frame, so that the press and the release
    // happen at the new position.
    [[nodiscard]] std::string InputScript() const override {
        const Release& r = GetParam();
        return "5 move " + std::to_string(r.pressX) + " " + std::to_string(r.pressY) +
               "\n5 down LBUTTON\n7 move " + std::to_string(r.releaseX) + " " + std::to_string(r.releaseY) +
               "\n7 up LBUTTON\n";
    }
};

TEST_P(CloseBeyondTest, ReleasingOutsideClosesWithOk) {
    LoadDialogs(DialogCtrl("box", "<close_beyond>1</close_beyond>"));
    // The pointer starts inside the dialog, so nothing before the scripted press on frame 5 counts
    // as being outside.
    hge_->Input_SetMousePos(30.0f, 30.0f);
    Dialog("box")->Show();
    LayerFrames(9);
    const Fired expected = GetParam().closes ? Fired{{"box", kGuiDialogOk}} : Fired{};
    EXPECT_EQ(fired, expected);
}

// The last case presses inside and releases outside and still closes, so the place of the release
// decides, not that of the press.
INSTANTIATE_TEST_SUITE_P(Presses, CloseBeyondTest,
                         testing::Values(Release{100, 100, 100, 100, true}, Release{30, 30, 30, 30, false},
                                         Release{30, 30, 100, 100, true}));

}  // namespace
