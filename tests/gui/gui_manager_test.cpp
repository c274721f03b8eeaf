/*
 * Checks how the GUI manager shares out input, hit tests and drawing among controls that are added
 * to layer 3 by code, without any GUI file. InputRecorder notes the keys and characters a control
 * receives in g_input, so a test can compare who got what and in which order. The manager and the
 * list of modal dialogs are global, and opening or closing a dialog changes both the list and the
 * focus.
 */
#include <string>
#include <vector>

#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui_fixture.h"

namespace {

// Shared by all recorders and therefore global; SetUp clears it so that one test does not see
// another's input.
std::vector<std::string> g_input;

template <class Base>
class InputRecorder : public Base {
public:
    // The name comes from a base that depends on the template parameter, so it is found only
    // through this->.
    void OnKey(int key) override { g_input.push_back(this->name + " key " + std::to_string(key)); }
    void OnChar(int ch) override { g_input.push_back(this->name + " char " + std::to_string(ch)); }
};

class GuiManagerTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        g_input.clear();
        // No file is loaded here, so the current layer has to be set by hand.
        g_guiManager.currentLayer = 3;
    }
    template <class T>
    static T* Add(const char* name) {
        auto control = std::make_unique<T>();
        control->SetName(name);
        // The layer takes ownership; the pointer returned is only for looking and is valid as long
        // as the layer keeps the control.
        return static_cast<T*>(g_guiManager.layers[3].Add(std::move(control)));
    }
};

TEST_F(GuiManagerTest, OnlyTheTopModalDialogGetsInput) {
    auto* plain = Add<InputRecorder<CBaseGui>>("plain");
    auto* first = Add<InputRecorder<CXDialog>>("first");
    auto* second = Add<InputRecorder<CXDialog>>("second");
    g_guiManager.OnKey(65);
    EXPECT_EQ(g_input, (std::vector<std::string>{"plain key 65", "first key 65", "second key 65"}));
    g_input.clear();
    g_guiManager.OpenDialog(first);
    g_guiManager.OpenDialog(second);
    EXPECT_EQ(g_focusGui, second);
    // 255 a second over 8 frames of 1/16 s is 127.5, which the alpha check below sees as 127.
    plain->coeff_visible_speed = 255.0f;
    plain->StartAppear(true);
    g_guiManager.OnKey(65);
    g_guiManager.OnChar('a');
    LayerFrames(8);
    EXPECT_EQ(g_input, (std::vector<std::string>{"second key 65", "second char 97"}));
    EXPECT_EQ(plain->alpha, 127) << "the layer's controls are still processed";
    g_guiManager.CloseDialog(second);
    EXPECT_EQ(g_focusGui, first) << "the focus goes back to the dialog below";
    g_guiManager.CloseDialog(first);
    EXPECT_EQ(g_focusGui, first) << "with no dialog left the focus stays";
    EXPECT_TRUE(g_modalDialogs.empty());
}

TEST_F(GuiManagerTest, CloseAllDialogsExceptKeepsOne) {
    auto* first = Add<CXDialog>("first");
    auto* second = Add<CXDialog>("second");
    g_guiManager.OpenDialog(first);
    g_guiManager.OpenDialog(second);
    // "first" lies below "second" here, so the dialog to keep need not be the top one.
    g_guiManager.CloseAllDialogsExcept(first);
    EXPECT_EQ(g_modalDialogs, std::vector<CXDialog*>{first});
    EXPECT_FALSE(second->visible);
    g_guiManager.CloseAllDialogsExcept(nullptr);
    EXPECT_TRUE(g_modalDialogs.empty());
    EXPECT_FALSE(first->enable);
}

TEST_F(GuiManagerTest, HitTestSkipsHiddenControlsAndTheExcludedType) {
    auto* dialog = Add<CXDialog>("dialog");
    dialog->type = 2;
    dialog->frame_rect = {0, 0, 50, 50};
    auto* hidden = Add<CBaseGui>("hidden");
    hidden->frame_rect = {0, 0, 50, 50};
    hidden->visible = false;
    CBaseGui* hit = nullptr;
    EXPECT_TRUE(g_guiManager.HitTest({10.0f, 10.0f}, 3, -1, &hit));
    EXPECT_EQ(hit, dialog);
    // With type 2 excluded only the hidden control is left under the point. The result is set to
    // null, not left at the dialog from the call before.
    EXPECT_FALSE(g_guiManager.HitTest({10.0f, 10.0f}, 3, 2, &hit));
    EXPECT_EQ(hit, nullptr);
    // Also shows that the result pointer may be null.
    EXPECT_FALSE(g_guiManager.HitTest({10.0f, 10.0f}, -1, -1, nullptr));
}

TEST_F(GuiManagerTest, ManualRenderControlsWaitForTheirPass) {
    auto rm = Load(Files()["t.res"]);
    auto* manual = Add<CBaseGui>("manual");
    manual->SetSprite(rm->GetSprite("red"));
    manual->cur_frame = 0;
    manual->manual_render = true;
    Draw([] { g_guiManager.RenderLayer(); });
    ExpectProbes({{8, 8, kBackground}});
    // The flag is global, so it is put back right after the drawing.
    g_manualRenderPass = true;
    Draw([] { g_guiManager.RenderLayer(); });
    g_manualRenderPass = false;
    ExpectProbes({{8, 8, 0xFFFF0000}});
}

}  // namespace
