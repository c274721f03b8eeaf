/*
 * Checks the base GUI control: presses, hit tests, animations, alpha, fades, glides, sounds and
 * showing by game type. Most tests set the fields of a bare control by hand, step it with Process
 * or Update on the fixture's frame clock and read the fields back. The press test instead loads a
 * layout into the global GUI manager and feeds it scripted input, and one glide test puts the
 * control in a layer to bring the layer's offset into play.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/sprite.h"
#include "gui/globals.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"
#include "gui_fixture.h"

namespace {

using BaseGuiTest = GuiTest;

// Three pictures of 16 by 16: "near" at (0, 0), "far" at (60, 60), "hidden" at (0, 0).
class PressTest : public GuiTest {
protected:
    // The point (8, 8) lies within "near" and outside "far", which starts at (60, 60).
    [[nodiscard]] std::string InputScript() const override { return "3 move 8 8\n3 down LBUTTON\n8 up LBUTTON\n"; }
};

TEST_F(PressTest, APressFires16OnEveryVisibleControlAnd15OnThoseMissed) {
    ASSERT_TRUE(LoadSplash(GuiFile(R"(<ctrl><type>Text</type><name>near</name><width>16</width><height>16</height><sprites><spt>red</spt></sprites></ctrl>
        <ctrl><type>Text</type><name>far</name><pos x="60" y="60"/><width>16</width><height>16</height><sprites><spt>red</spt></sprites></ctrl>
        <ctrl><type>Text</type><name>hidden</name><visible>0</visible></ctrl>)")));
    for (const char* name : {"near", "far", "hidden"}) {
        Record(g_guiManager.FindGui(3, name), {15, 16});
    }
    // These two frames come before the script's press at 3, and the four after them end before its
    // release at 8, so the button is still held at the last check.
    LayerFrames(2);
    EXPECT_TRUE(fired.empty()) << "no press yet";
    LayerFrames(4);
    using Fired = std::vector<std::pair<std::string, int>>;
    // The control that was missed gets 15 first and then 16 like the one that was hit, and the
    // hidden one gets neither.
    EXPECT_EQ(fired, (Fired{{"near", 16}, {"far", 15}, {"far", 16}})) << "once, though the button stays down";
}

TEST_F(BaseGuiTest, HitEdgesAreInclusive) {
    CBaseGui control;
    control.pos = {10.0f, 20.0f};
    // Relative to pos, so the control covers x from 10 to 15 and y from 20 to 28, with both ends
    // counting as hits.
    control.frame_rect = {0, 0, 5, 8};
    const struct {
        float x, y;
        bool hit;
    } cases[] = {{10.0f, 20.0f, true},  {15.0f, 28.0f, true},   {15.01f, 28.0f, false},
                 {15.0f, 28.01f, false}, {9.99f, 20.0f, false}, {12.0f, 19.99f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(control.HitTest({c.x, c.y}), c.hit);
        EXPECT_EQ(control.HitTestRect(c.x, c.y), c.hit);
    }
    // The width of 5 is halved to 2 and not 2.5, which gives 10 + 2 = 12, and the height of 8
    // gives 20 + 4 = 24.
    EXPECT_EQ(control.GetCentre(), hgeVector(12.0f, 24.0f)) << "halves in whole numbers";
}

TEST_F(BaseGuiTest, AnimationsChangeOnlyWhenSelected) {
    auto rm = Load(Files()["t.res"]);
    CBaseGui control;
    control.resources = rm.get();
    EXPECT_EQ(control.AddAnimation({nullptr}), -1);
    // The result is the number of animations after the call and not an index: the empty animation
    // is number 0, and "red" and "blue" become number 1.
    EXPECT_EQ(control.AddAnimationByNames({"nothing"}), 1) << "added even when empty";
    control.AddAnimationByNames({"red", "blue"});
    // Two animations exist, so -1 and 2 lie just outside the valid numbers 0 and 1. A refused
    // number leaves the current frame alone.
    for (const int n : {-1, 2}) {
        EXPECT_EQ(control.SetAnimation(n), -1);
        EXPECT_EQ(control.cur_frame, -1);
    }
    EXPECT_EQ(control.SetAnimation(1), 1);
    control.cur_frame = 1;
    EXPECT_EQ(control.SetAnimation(1), 1);
    EXPECT_EQ(control.cur_frame, 1) << "re-selecting does not rewind";
    control.ClearAnimations();
    // Zero is also a valid number when animations exist, so the lookup has to check for an empty
    // list and return null.
    EXPECT_EQ(control.cur_anim, 0);
    EXPECT_EQ(control.GetCurrentAnimation(), nullptr);
}

TEST_F(BaseGuiTest, AlphaGoesIntoTheDrawnColourOnly) {
    auto rm = Load(Files()["t.res"]);
    CBaseGui control;
    control.SetSprite(rm->GetSprite("red"));
    control.cur_frame = 0;
    control.SetAlpha(128);
    Draw([&] { control.Render(); });
    ExpectProbes({{8, 8, 0xFF800000}, {20, 8, kBackground}});
    // The sprite belongs to the resources and can be shared, so an alpha left in its colour would
    // fade other users of it too.
    EXPECT_EQ(rm->GetSprite("red")->GetColor(), 0xFFFFFFFFu) << "the sprite keeps its own colour";
}

TEST_F(BaseGuiTest, FadesReachTheirAlphaOnTheFrameClock) {
    CBaseGui control;
    control.visible = false;
    control.coeff_visible_speed = 255.0f;
    control.StartAppear(true);
    EXPECT_TRUE(control.visible);
    EXPECT_EQ(control.alpha, 0);
    // The whole way from 0 to 255 takes sixteen frames at this speed, so after fifteen the fade
    // must still be running.
    Frames(15, [&](float dt) { control.Process(dt); });
    EXPECT_EQ(control.appear_state, 1) << "a second at 255 per second";
    Frames(1, [&](float dt) { control.Process(dt); });
    EXPECT_EQ(control.appear_state, 0);
    EXPECT_EQ(control.alpha, 255);
    // Fast enough for one frame to cover the whole range. The alpha has to stop at 0, and the
    // control is hidden when it gets there.
    control.coeff_visible_speed = 10000.0f;
    control.StartAppear(false);
    EXPECT_TRUE(control.visible) << "visible while it fades";
    Frames(1, [&](float dt) { control.Process(dt); });
    EXPECT_EQ(control.alpha, 0);
    EXPECT_FALSE(control.visible);
    EXPECT_EQ(control.appear_state, 0);
}

TEST_F(BaseGuiTest, GlidesReachTheirTargetOnTheFrameClock) {
    CBaseGui control;
    control.pos = control.home_pos = {100.0f, 100.0f};
    control.delta_second = {300.0f, 0.0f};
    control.coeff_int_second = 3.0f;  // about a thousand per second
    // The target is home_pos plus delta_second, here (400, 100). The second argument chooses
    // between a glide (false) and a jump (true).
    control.MoveToTarget(true, false);
    int frames = 0;
    // The limit of 100 ends the loop if the glide never arrives. More than one frame shows that
    // the control did not jump.
    while (control.move_state != 0 && frames < 100) {
        Frames(1, [&](float dt) { control.Process(dt); });
        ++frames;
    }
    EXPECT_GT(frames, 1);
    EXPECT_LT(frames, 100);
    EXPECT_TRUE(control.IsAtTarget());
    control.MoveToTarget(false, true);
    EXPECT_EQ(control.move_state, 0) << "at once";
    EXPECT_EQ(control.pos, control.home_pos);
    control.SnapToTarget();
    EXPECT_TRUE(control.IsAtTarget());
}

// A child of a control at (824, 704), as the HUD's search list is: the layer's offset moves
// the control while it glides, and must not move where it glides to.
TEST_F(BaseGuiTest, AControlOfAnOffsetLayerGlidesToItsOwnTarget) {
    CGuiLayer layer;
    layer.offset = {824.0f, 704.0f};
    // The layer owns the control, so this pointer is good for as long as the layer lives.
    CBaseGui* control = layer.Add(std::make_unique<CBaseGui>());
    control->pos = control->home_pos = {-612.0f, 4.0f};
    control->delta_second = {0.0f, 60.0f};
    for (const bool toTarget : {true, false}) {
        SCOPED_TRACE(toTarget ? "to its target" : "home");
        control->MoveToTarget(toTarget, false);
        Frames(2, [&](float dt) { layer.Process(dt); });
        EXPECT_EQ(control->move_state, 0);
        EXPECT_EQ(control->pos, toTarget ? hgeVector(-612.0f, 64.0f) : hgeVector(-612.0f, 4.0f));
        // Checked in both directions, because a home position that took up the offset would shift
        // the target of the next glide as well.
        EXPECT_EQ(control->home_pos, hgeVector(-612.0f, 4.0f));
    }
}

TEST_F(BaseGuiTest, SoundsPlayOnceEachPerRound) {
    CBaseGui control;
    for (const char* name : {"a", "b", "c"}) {
        control.sounds.sounds.push_back({.name = name});
    }
    std::vector<long> played;
    Frames(4, [&](float dt) {
        control.Update(dt);
        // Counts the sounds marked as started. After three frames all are marked, so the fourth
        // begins a new round with the marks cleared and one sound started, which gives 1 again.
        played.push_back(std::count_if(control.sounds.sounds.begin(), control.sounds.sounds.end(),
                                       [](const TSoundDesc& s) { return s.started; }));
    });
    EXPECT_EQ(played, (std::vector<long>{1, 2, 3, 1})) << "one a frame, none twice before all have played";
}

TEST_F(BaseGuiTest, AGameTypeShowsTheControlOnlyInItsGame) {
    CBaseGui control;
    control.game_type = 5;
    // Static, so the hook's lambda needs no capture and does not refer to a local that is gone
    // after the test.
    static std::optional<int> current;
    g_guiHooks.currentGameType = [] { return current; };
    // A record's type of -1 is a type like any other: only no record at all keeps the state.
    const struct {
        std::optional<int> current;
        // No record comes up twice, once after a shown state and once after a hidden one, which
        // proves that the state is kept and not set to a fixed value.
        bool shown;
    } cases[] = {{4, false}, {5, true}, {std::nullopt, true}, {4, false}, {std::nullopt, false}, {5, true}, {-1, false}};
    for (const auto& c : cases) {
        current = c.current;
        // The step is zero because the switch follows the game type and needs no time to pass.
        control.Process(0.0f);
        EXPECT_EQ(control.visible, c.shown) << c.current.value_or(-99);
        EXPECT_EQ(control.enable, c.shown) << c.current.value_or(-99);
    }
}

}  // namespace
