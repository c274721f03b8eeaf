/*
 * Checks a slider, whose child button serves as its knob, and a tool-tip window. The slider tests
 * play scripted mouse input frame by frame and compare the percent, the knob's position and the
 * moved events that Record gathers in fired. The knob's position counts from the slider's left
 * edge, so its x on the screen is 10 more. The tool-tip tests build a window from pictures, a
 * title and a description, then check where it may stand, whether it stays shown and how its parts
 * stack up.
 */
#include <string>
#include <vector>

#include "core/globals.h"
#include "gui/button.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/rich_text.h"
#include "gui/status_check.h"
#include "gui/tool_tip.h"
#include "gui_fixture.h"

namespace {

using Fired = std::vector<std::pair<std::string, int>>;

// A slider 200 wide at (10, 10) whose knob (id 1) is a box button 8 by 8.
class SliderTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Added to the entry's text rather than replacing it, so the sprites already defined there
        // stay usable.
        Files()["t.res"] += R"(
            Texture tex_bar { filename = "bar.png" }
            Sprite bar { texture = tex_bar rect = 0,0,64,16 })";
        Files()["bar.png"] = Png(64, 16, 0xFFFF0000);
        Files()["knob.xml"] = GuiFile(R"(<ctrl><type>Button</type><name>knob</name><id>1</id>
            <width>8</width><height>8</height><subtype>box</subtype><sprites><spt>blue</spt></sprites></ctrl>)");
    }
    CStatusCheck* LoadSlider(const std::string& keys, int width = 200) {
        EXPECT_TRUE(LoadSplash(GuiFile(R"(<ctrl><type>StatusCheck</type><name>s</name><pos x="10" y="10"/>
            <width>)" + std::to_string(width) +
                                       R"(</width><height>16</height><ext_path>knob.xml</ext_path>
            <sprites><spt>bar</spt></sprites>)" + keys + "</ctrl>")));
        auto* slider = dynamic_cast<CStatusCheck*>(g_guiManager.FindGui(3, "s"));
        // From here on a moved event of this slider lands in fired, which lets the tests count
        // events as well as read values.
        Record(slider, {kGuiSliderMoved});
        return slider;
    }
    // Id 1 is the one given in knob.xml; the slider itself treats that child as its knob only when
    // act_but_id names it.
    static CBaseGui* Knob(CStatusCheck* slider) { return slider->FindChildById(1); }
};

class JumpTest : public SliderTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "2 click 85.9 14\n5 click 85.9 14\n"; }
};

TEST_F(JumpTest, APressOnTheBarMovesTheKnobThere) {
    CStatusCheck* slider = LoadSlider("<act_but_id>1</act_but_id>");
    LayerFrames(3);
    // The press is 85.9 - 10 = 75.9 into a bar 200 wide, which is 37.95 percent.
    EXPECT_EQ(slider->cur_pos_per, 37) << "the fraction is dropped";
    // The knob keeps the exact place of the press; it is not moved back to 74, the place of 37
    // percent.
    EXPECT_FLOAT_EQ(Knob(slider)->pos.x, 75.9f);
    EXPECT_EQ(fired, (Fired{{"s", kGuiSliderMoved}}));
    slider->SetPercent(37);
    // These are frames 4 to 6, so the second click of the script falls among them and yields 37
    // again.
    LayerFrames(3);
    EXPECT_EQ(fired.size(), 1u) << "no event without a change";
}

TEST_F(JumpTest, PercentRectsAndSetPercent) {
    CStatusCheck* slider = LoadSlider("<act_but_id>1</act_but_id>");
    slider->SetPercent(50);
    EXPECT_EQ(Knob(slider)->pos.x, 100.0f);
    // 33 percent of the width of 200.
    EXPECT_EQ(slider->GetPercentRect(33).w, 66);
    // Only the mouse reports a move; a percent set by code stays silent.
    EXPECT_TRUE(fired.empty());
}

TEST_F(JumpTest, WithoutItsKnobTheSliderIgnoresTheMouse) {
    CStatusCheck* slider = LoadSlider("<cur_pos_per>20</cur_pos_per>", 64);
    EXPECT_EQ(slider->act_but_id, CStatusCheck::kNoKnob) << "the knob's id -1 is not taken for it";
    LayerFrames(3);
    EXPECT_EQ(slider->cur_pos_per, 20);
    Draw([] { g_guiManager.RenderLayer(); });
    // Column 73 is the last of 64 columns from 10, so without a knob the bar is drawn whole and
    // not cut at 20 percent.
    ExpectProbes({{73, 12, 0xFFFF0000}});  // the full bar
}

TEST_F(SliderTest, TheBarIsCutAtTheKnobPlusTheEdge) {
    CStatusCheck* slider = LoadSlider("<act_but_id>1</act_but_id><width_edge>6</width_edge>", 64);
    slider->SetPercent(0);
    // The cut follows the knob's x and not the percent, which was just set to 0.
    Knob(slider)->SetPos(40.0f, 20.0f);  // below the bar, out of the way
    LayerFrames(1);
    Draw([] { g_guiManager.RenderLayer(); });
    // 40 + 6 leaves 46 columns of the bar, from 10 to 55.
    ExpectProbes({{10, 12, 0xFFFF0000}, {55, 12, 0xFFFF0000}, {56, 12, kBackground}});
}

class DragTest : public SliderTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        // The press at 14 is 4 columns inside the knob, which starts at 10; later moves carry the
        // knob along by that grip.
        return "2 move 14 14\n4 down LBUTTON\n6 move 64 14\n8 move 400 14\n10 move 500 14\n12 up LBUTTON\n";
    }
};

TEST_F(DragTest, DraggingTheKnobStopsAtTheEnd) {
    CStatusCheck* slider = LoadSlider("<act_but_id>1</act_but_id>");
    LayerFrames(7);
    EXPECT_EQ(slider->dragging, 1);
    // The pointer went from 14 to 64, so the knob moved 50 of 200. Placing its edge at the pointer
    // would give 27 instead.
    EXPECT_EQ(slider->cur_pos_per, 25);
    LayerFrames(2);
    // At 400 the pointer is far past the bar, and the knob is held at the bar's width of 200.
    EXPECT_EQ(Knob(slider)->pos.x, 200.0f);
    EXPECT_EQ(slider->cur_pos_per, 100);
    LayerFrames(5);
    EXPECT_EQ(slider->dragging, 0);
    EXPECT_EQ(Knob(slider)->pos.x, 200.0f);
    // One event for 25 and one for 100; the move to 500 and the release change no value and add
    // none.
    EXPECT_EQ(fired, (Fired{{"s", kGuiSliderMoved}, {"s", kGuiSliderMoved}}));
}

TEST_F(DragTest, ABarWithoutAWidthIgnoresTheKnob) {
    CStatusCheck* slider = LoadSlider("<act_but_id>1</act_but_id>", 0);
    // Long enough for the whole script, from the press to the release.
    LayerFrames(14);
    EXPECT_EQ(slider->cur_pos_per, 0) << "no value is divided by a width of 0";
    EXPECT_TRUE(fired.empty());
}

// A tool-tip 300 wide on the logical screen of a 1920x1080 full screen, which the view
// scales: the tip keeps to the 1024x768 it is laid out on, not to the desktop's pixels.
class ToolTipTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseMainFont();
        g_screenWidth = 1920;
        g_screenHeight = 1080;
    }
    void TearDown() override {
        // These globals outlive the test, so they are put back to 0 for the tests that follow.
        g_screenWidth = g_screenHeight = 0;
        GuiTest::TearDown();
    }
    CToolTip* LoadTip(const std::string& pictures) {
        Files()["tip.xml"] = GuiFile(pictures + R"(<ctrl><type>Text</type><name>title_text</name><id>4</id>
            <font_name>fnt</font_name></ctrl>
            <ctrl><type>RichText</type><name>desc_text</name><id>5</id><pos x="0" y="40"/><width>20</width>
            <height>40</height><font_name>fnt</font_name></ctrl>)");
        EXPECT_TRUE(LoadSplash(GuiFile(R"(<ctrl><class_name>CToolTip</class_name><name>tip</name>
            <width>300</width><height>10</height><ext_path>tip.xml</ext_path></ctrl>)")));
        return dynamic_cast<CToolTip*>(g_guiManager.FindGui(3, "tip"));
    }
    static std::string Picture(const char* name, int id) {
        return std::string("<ctrl><type>BackGround</type><name>") + name + "</name><id>" + std::to_string(id) +
               "</id><width>16</width><height>16</height><sprites><spt>red</spt></sprites></ctrl>";
    }
};

TEST_F(ToolTipTest, SetPosKeepsTheWindowOnTheScreen) {
    CToolTip* tip = LoadTip(Picture("up", 1) + Picture("middle", 2) + Picture("down", 3));
    ASSERT_NE(tip, nullptr);
    const struct {
        // The right limit is 1024 - 300 = 724. The lower one is 768 - 100 = 668: the tip counts as
        // 100 high, its middle height before a description is set, not as the 10 of its layout.
        float x, y, wantX, wantY;
    } cases[] = {{-5, 700, 0, 668}, {900, 10, 724, 10}, {100, -3, 100, 0}};
    for (const auto& c : cases) {
        tip->MoveTo(c.x, c.y);
        EXPECT_EQ(tip->pos, hgeVector(c.wantX, c.wantY));
    }
    EXPECT_TRUE(tip->IsModeless());
    tip->Show();
    EXPECT_TRUE(g_modalDialogs.empty());
    EXPECT_TRUE(tip->visible);
}

// Its owner shows it by visibility alone, every frame or once; it must not close itself.
TEST_F(ToolTipTest, AToolTipShownByItsOwnerStaysShownAtFullAlpha) {
    CToolTip* tip = LoadTip(Picture("up", 1) + Picture("middle", 2) + Picture("down", 3));
    ASSERT_NE(tip, nullptr);
    tip->SetVisible(true);
    tip->SetEnabled(true);
    // 60 frames are 3.75 s, time enough for a timed closing or fade to show.
    LayerFrames(60);
    EXPECT_TRUE(tip->visible);
    EXPECT_TRUE(tip->enable);
    EXPECT_EQ(tip->effect_alpha, 255.0f);
    tip->SetVisible(false);
    LayerFrames(2);
    EXPECT_FALSE(tip->visible);
}

TEST_F(ToolTipTest, TheMiddleGrowsToTheDescription) {
    CToolTip* tip = LoadTip(Picture("up", 1) + Picture("middle", 2) + Picture("down", 3));
    ASSERT_EQ(tip->SetDesc(L"AAAA BBBB"), tip->desc_text);
    EXPECT_EQ(tip->desc_text->layout_lines.size(), 2u);
    EXPECT_EQ(tip->middle_height, 56.0f);  // 40 + 2 lines of 8
    tip->SetTitle(L"AB");
    EXPECT_EQ(tip->title_text->text, L"AB");
    // The middle's height and the bottom picture's place are read after a draw, while
    // middle_height is already known after SetDesc.
    Draw([&] { tip->Render(); });
    EXPECT_EQ(tip->middle->frame_rect.h, 56);
    // The top picture is 16 high and the middle 56, so the bottom one starts at 72.
    EXPECT_EQ(tip->down->pos, hgeVector(0.0f, 72.0f));
}

TEST_F(ToolTipTest, WithoutItsBottomPictureSetDescChangesNothing) {
    CToolTip* tip = LoadTip(Picture("up", 1) + Picture("middle", 2));
    EXPECT_EQ(tip->SetDesc(L"A"), nullptr);
    EXPECT_EQ(tip->middle_height, 100.0f);
}

}  // namespace
