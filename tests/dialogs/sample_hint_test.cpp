#include <string>

#include "core/globals.h"
#include "dialogs/hint_behavior.h"
#include "dialogs/hint_dialog.h"
#include "engine/hge.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "hint_fixture.h"

namespace {

// The sample game's hidden-object screen with its hint bubble, read from demo/; a hint of
// a script served here opens it at (312, 300) and the player presses its OK button.
class SampleHintTest : public HintTest {
protected:
    void SetUp() override {
        HintTest::SetUp();
        for (const char* name : {"Data/Gui/Hiding/main.xml", "Data/Gui/Hiding/hint_splash.xml",
                                 "Data/Gui/Common/common.res", "Data/Gui/Common/ok_cancel.xml"}) {
            AddSampleFile(name);
        }
        for (const char* picture : {"Data/Gui/Common/button.png", "Data/Gui/Common/button_hover.png",
                                    "Data/Gui/Common/button_pressed.png", "Data/Gui/Common/dialog.png",
                                    "Data/Gui/Common/panel.png"}) {
            Files()[picture] = Png(16, 16, 0xFF808080);
        }
        ASSERT_TRUE(g_guiManager.LoadLayer(2));
        g_hintBehavior.BindSplashButtons();
    }

    [[nodiscard]] std::string InputScript() const override { return "10 move 460 424\n12 click 460 424\n"; }

    // The frame as the program runs it: the GUI, the hint engine, then the drawing, in which
    // the bubble updates itself.
    void PlayFrames(int frames) {
        Frames(frames, [](float dt) {
            g_guiManager.Update(dt);
            g_hintBehavior.Update(dt);
            g_hge->Gfx_BeginScene();
            if (CHintDialog* splash = Splash(); splash->visible) {
                splash->Render();
            }
            g_hge->Gfx_EndScene();
        });
    }
};

TEST_F(SampleHintTest, TheSampleBubbleShowsAHintAndItsOkMovesTheTutorialOn) {
    ASSERT_NE(Splash(), nullptr);
    ASSERT_TRUE(LoadSteps(Step("ET_TIME_MOD", "", "ET_CHOICE_BTNS", "",
                               "<hint_desc><back_spt>back</back_spt><back_positions><x>312</x><y>300</y>"
                               "</back_positions><text>HINT_PICK_UP</text><ok_button>1</ok_button>"
                               "<ok_button_pos><x>136</x><y>112</y></ok_button_pos></hint_desc>") +
                          Step("FIND_OBJ", "lantern", "ET_CHOICE_BTNS")));
    PlayFrames(8);
    ASSERT_TRUE(StepShown(0));
    EXPECT_EQ(Splash()->text_desc->text, L"HINT_PICK_UP");
    EXPECT_TRUE(Splash()->FindChild("button_ok")->visible);
    EXPECT_TRUE(Splash()->visible);
    PlayFrames(8);
    EXPECT_EQ(CurrentStep(), 1) << "OK moved the tutorial on";
    EXPECT_FALSE(Splash()->visible);
}

}  // namespace
