/*
 * Checks what the hint splash draws, where it can be hit and how the mouse hides it. A script step
 * is loaded and one Tick opens the splash with the step's sprites, text and buttons; the tests
 * then render it and read pixels or fields back. The background is held back for the first two
 * rendered frames, so tests that look at it draw three. The last two fixtures replay scripted
 * mouse input instead, and run the engine inside real frames.
 */
#include <algorithm>

#include "core/globals.h"
#include "dialogs/hint_behavior.h"
#include "dialogs/hint_dialog.h"
#include "gui/text.h"
#include "hint_fixture.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"

namespace {

// Opaque colours in ARGB order, the ones expected of the background and arrow sprites.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// A hint with the red background at (40, 40) and the blue arrow at (8, 80).
std::string PictureStep(const std::string& more = "") {
    // The extra elements go in just before the closing tag. A modulation range of 0 keeps the
    // arrow still, so its pixels can be read at a fixed place.
    return HintTest::Step(
        "ET_TIME_MOD", "", "ET_CHOICE_BTNS", "",
        "<hint_desc><back_spt>back</back_spt><back_positions><x>40</x><y>40</y></back_positions>"
        "<array_spt>arrow</array_spt><array_pos><x>8</x><y>80</y></array_pos>"
        "<range_arrow_modulations>0</range_arrow_modulations>" +
            more + "</hint_desc>");
}

TEST_F(HintTest, TheSplashDrawsOnlyItsArrowsInTheFirstTwoFrames) {
    ASSERT_TRUE(LoadSteps(PictureStep()));
    Tick();
    ASSERT_TRUE(Splash()->visible);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // Rendering is what counts the frames: passes 0 and 1 leave (48, 48) untouched and pass 2
        // paints it red, while the arrow is there from the start.
        Draw([&] { Splash()->Render(); });
        EXPECT_TRUE(Near(Pixel(12, 84), kBlue, 4)) << "the arrow";
        EXPECT_TRUE(Near(Pixel(48, 48), frame < 2 ? kBackground : kRed, 4)) << "the background";
    }
}

TEST_F(HintTest, AGlobalSplashFollowsTheCameraScroll) {
    ASSERT_TRUE(LoadSteps(PictureStep("<global>1</global>")));
    Tick();
    // The background at (40, 40) moves to (40 - 20, 40 + 10) = (20, 50) and covers 16 pixels each
    // way. So (24, 54) lies inside it and its unscrolled place at (44, 44) is bare.
    g_camera.offsetX = 20.0f;
    g_camera.offsetY = 10.0f;
    for (int frame = 0; frame < 3; ++frame) {
        Draw([&] { Splash()->Render(); });
    }
    // The camera is global, so its scroll is put back for whatever draws next.
    g_camera.offsetX = g_camera.offsetY = 0.0f;
    EXPECT_TRUE(Near(Pixel(24, 54), kRed, 4)) << "x minus the scroll, y plus it";
    EXPECT_TRUE(Near(Pixel(44, 44), kBackground, 4));
}

TEST_F(HintTest, TheArrowsSwingBetweenTheirEnds) {
    ASSERT_TRUE(LoadSteps(HintTest::Step(
        "ET_TIME_MOD", "", "ET_CHOICE_BTNS", "",
        "<hint_desc><array_spt>arrow</array_spt><array_pos><x>50</x><y>50</y></array_pos>"
        "<array_rotate>1.5707964</array_rotate><range_arrow_modulations>4</range_arrow_modulations>"
        "<coeff_speed_arrow_modulations>1</coeff_speed_arrow_modulations></hint_desc>")));
    Tick();
    // A reference, not a copy, so the loop below sees the position change from frame to frame.
    const CHintDialog::Arrow& arrow = Splash()->GetArrow(0);
    EXPECT_EQ(arrow.current, hgeVector(50, 50)) << "it starts at its centre";
    float lowest = 50.0f;
    float highest = 50.0f;
    Frames(60, [&](float) {
        g_hge->Gfx_BeginScene();
        Splash()->Render();
        g_hge->Gfx_EndScene();
        // The extremes are gathered over the whole run, as the frame in which the arrow turns is
        // not known beforehand.
        lowest = std::min(lowest, arrow.current.y);
        highest = std::max(highest, arrow.current.y);
        EXPECT_NEAR(arrow.current.x, 50.0f, 0.01f) << "turned a quarter: it swings up and down";
    });
    // A range of 4 about the centre 50 gives ends at 54 and 46. The tolerance allows for frames
    // that fall just short of an end.
    EXPECT_NEAR(highest, 54.0f, 1.0f);
    EXPECT_NEAR(lowest, 46.0f, 1.0f);
    EXPECT_EQ(Splash()->GetArrow(1).sprite, nullptr) << "no second arrow named";
}

TEST_F(HintTest, TheSplashIsHitOnlyOnItsBackground) {
    ASSERT_TRUE(LoadSteps(PictureStep()));
    EXPECT_FALSE(Splash()->HitTestRect(48, 48)) << "no background before a hint";
    Tick();
    // The 16 pixel background at 40 is hit up to and including 40 + 16 = 56, and 57 is outside.
    EXPECT_TRUE(Splash()->HitTestRect(48, 48));
    EXPECT_TRUE(Splash()->HitTestRect(56, 56));
    EXPECT_FALSE(Splash()->HitTestRect(57, 48));
    EXPECT_FALSE(Splash()->HitTest({48, 48})) << "the GUI manager never finds the mouse over it";
    IntRect content;
    Splash()->GetContentRect(content);
    EXPECT_EQ(content.w, 16);
    EXPECT_EQ(content.h, 16);
}

TEST_F(HintTest, TheSplashOffersTheButtonsAndTheTextOfItsStep) {
    ASSERT_TRUE(LoadSteps(HintTest::Step(
        "ET_TIME_MOD", "", "ET_CHOICE_BTNS", "",
        "<hint_desc><text>HINT_KEY</text><text_width>120</text_width><yes_button>1</yes_button>"
        "<yes_button_pos><x>30</x><y>4</y></yes_button_pos><no_button>1</no_button><upper_gui>1</upper_gui>"
        "</hint_desc>")));
    Tick();
    CHintDialog* splash = Splash();
    EXPECT_EQ(splash->text_desc->text, L"HINT_KEY") << "an unknown key is shown as it is";
    EXPECT_EQ(splash->text_desc->frame_rect.w, 120);
    const struct {
        const char* name;
        bool offered;
    } buttons[] = {{"button_ok", false}, {"button_yes", true}, {"button_no", true}};
    // The script asks for yes and no but not for ok. A button left out must be both hidden and
    // disabled.
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(splash->FindChild(b.name)->visible, b.offered);
        EXPECT_EQ(splash->FindChild(b.name)->enable, b.offered);
    }
    EXPECT_EQ(splash->FindChild("button_yes")->pos, hgeVector(30, 4));
    EXPECT_TRUE(splash->IsUpperGui());
    EXPECT_FALSE(splash->manual_render) << "drawn among the dialogs, above the controls";
}

TEST_F(HintTest, WithoutAPlayerTheSplashStaysOpenButLetsGoOfFreedSprites) {
    ASSERT_TRUE(LoadSteps(PictureStep()));
    Tick();
    // List, name and cached pointer are reset together, so that none of them still leads to a
    // player.
    g_profileManager.profiles.clear();
    g_profileManager.currentName.clear();
    g_profileManager.cachedProfile = nullptr;
    Splash()->Close(1);
    EXPECT_TRUE(Splash()->visible);
    EXPECT_NE(Splash()->GetArrow(0).sprite, nullptr);

    // The load fails on its resources, yet it has already freed the old ones, so the open splash
    // must drop its sprite pointers.
    EXPECT_FALSE(g_hintBehavior.Load("hints.xml", "absent.res", nullptr));
    EXPECT_TRUE(Splash()->visible) << "still open: no player to close it";
    EXPECT_EQ(Splash()->GetArrow(0).sprite, nullptr) << "but it holds no sprite of the freed resources";
    EXPECT_EQ(Splash()->back_sprite, nullptr);
    // Three frames, to get past the two that skip the background and render with both sprites
    // null.
    for (int frame = 0; frame < 3; ++frame) {
        Draw([&] { Splash()->Render(); });
    }
}

// The left button goes down over the background (44, 44), is let go, then goes down outside it.
class HidingPolicyTest : public HintTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "1 move 44 44\n3 down LBUTTON\n5 up LBUTTON\n6 move 100 100\n7 down LBUTTON\n";
    }
    // Drives the engine from real frames, so that it advances in step with the scripted input.
    void EngineFrames(int frames) {
        Frames(frames, [](float dt) { g_hintBehavior.Update(dt); });
    }
    // Whether the hint is still visible after the press outside.
    bool PressInsideThenOutside(int policy) {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function returning bool.
        EXPECT_TRUE(LoadSteps(PictureStep("<hiding_policy>" + std::to_string(policy) + "</hiding_policy>")));
        // Five frames take in the press at 3 inside the background; the three after them take in
        // the move and the press at 7 outside it.
        EngineFrames(5);
        EXPECT_TRUE(StepShown(0));
        EXPECT_TRUE(Splash()->visible) << "pressed over the background";
        EngineFrames(3);
        EXPECT_EQ(CurrentStep(), 0) << "hidden or not, the step is not closed";
        return Splash()->visible;
    }
};

TEST_F(HidingPolicyTest, APressOutsideTheBackgroundHidesTheHint) {
    EXPECT_FALSE(PressInsideThenOutside(1));
}

TEST_F(HidingPolicyTest, WithoutTheHidingPolicyTheHintStays) {
    EXPECT_TRUE(PressInsideThenOutside(0));
}

// The button goes down outside before the hint shows and is held while it shows: that press
// opened the hint's screen and leaves it up; a new press outside hides it.
class HeldPressTest : public HidingPolicyTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "1 move 100 100\n1 down LBUTTON\n8 up LBUTTON\n10 down LBUTTON\n";
    }
};

TEST_F(HeldPressTest, APressHeldFromBeforeTheHintLeavesItUp) {
    ASSERT_TRUE(LoadSteps(PictureStep("<hiding_policy>1</hiding_policy>")));
    // Seven frames end before the release at 8, so the button is down throughout while the mouse
    // rests outside the background.
    EngineFrames(7);
    EXPECT_TRUE(StepShown(0));
    EXPECT_TRUE(Splash()->visible) << "held since before the hint";
    // These frames bring the release and the press at 10, which is a new one and therefore hides
    // the hint.
    EngineFrames(3);
    EXPECT_FALSE(Splash()->visible) << "pressed anew outside it";
}

}  // namespace
