/*
 * Checks what the hidden-object game draws on top of its room and how those overlays change from
 * frame to frame. Most tests set fields of find_ directly, step its update methods by hand and
 * then run a draw call into an off-screen target, where one pixel tells whether something was
 * drawn. Green stands for an arrow, blue for an object, white for a hint emitter and black for
 * nothing. The arrow pictures are loaded during set-up, but a test that needs an arrow must create
 * and start its own animation. Camera, drag and fading state live in globals, so a test or the
 * tear-down puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/globals.h"
#include "core/headless_engine.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "find_helpers.h"
#include "find_object_fixture.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "hidden_object/controller/globals.h"
#include "services/camera.h"
#include "services/media/animation_manager.h"
#include "services/media/particle_manager.h"

namespace {

// One looping effect of white squares for the hint emitters.
constexpr char kParticles[] = R"(<magic_particles><array>
    <particle><name>Get_Hint</name><dir>t/hint.ptc</dir><loop>1</loop></particle></array></magic_particles>)";
// With speed 0 the squares stay where they are born, so the pixel at the emitter's own position is
// covered as long as particles live.
constexpr char kHintEffect[] = R"(magic_particles 1
folder t { emitter hint { image square 8 duration 1 rate 1000 life 0.2 0.2 speed 0 0 size 8 8 } })";

// The arrow animations: a green square turning about its centre.
constexpr char kAnimations[] =
    R"(<Animations><Animation><name>arrow</name><path>a/arrow.xml</path></Animation>
    </Animations>)";
constexpr char kArrow[] =
    R"(<Animation><Resource path="a/arrow.res"><part><name>arrow</name></part></Resource></Animation>)";
// The hotspot 8,8 is the middle of the 16-pixel frame. The arrow is therefore centred on the point
// it is drawn at, and a test can probe that very point whatever the rotation.
constexpr char kArrowRes[] = R"(Texture strip { filename = "t/green.png" }
Animation arrow { texture = strip rect = 0,0,16,16 frames = 1 fps = 10 hotspot = 8,8 mode = FORWARD,LOOP })";

class FindOverlayTest : public FindObjectTest {
protected:
    // The three texts go into the file table before LoadAnimations is called, because the list
    // names a/arrow.xml and that in turn names a/arrow.res. If the target can't be made, the fatal
    // assertion keeps the test body from running, though TearDown still follows.
    void SetUp() override {
        FindObjectTest::SetUp();
        Files()["a/Animations.xml"] = kAnimations;
        Files()["a/arrow.xml"] = kArrow;
        Files()["a/arrow.res"] = kArrowRes;
        g_animationManager.LoadAnimations("a/Animations.xml");
        target_ = g_hge->Target_Create(kScreenW, kScreenH, false);
        ASSERT_NE(target_, nullptr);
    }
    // A scroll test moves the global camera, so its offset is zeroed here, or later tests would
    // draw shifted. ReleaseAll comes last and also covers animations such as m_hintArrowAnim,
    // which the tests create without releasing them.
    void TearDown() override {
        g_animationManager.Release(g_lostArrowAnimation, true);
        g_hge->Target_Free(target_);
        g_camera.offsetX = 0.0f;
        g_camera.offsetY = 0.0f;
        FindObjectTest::TearDown();
        g_animationManager.ReleaseAll();
    }
    [[nodiscard]] uint32_t PixelAfter(int x, int y, const std::function<void()>& draw) const {
        return TargetPixelAfter(target_, kScreenW, x, y, draw);
    }

    HTARGET target_ = nullptr;
};

}  // namespace

// The cases pin two rules. On the right the pointer appears only past x 1114, so 1114.5 shows it
// and 1114 does not. Its place is the point clamped to x 70..954 and y 90..678: (2000, 900)
// becomes (954, 678), and (-91, 40) becomes (70, 90), with y moved too although 40 alone is on the
// screen.
TEST_F(FindOverlayTest, OffscreenPointerStandsAtTheEdgeOnlyBeyondTheMargin) {
    const auto draw = [this](const hgeVector& point) {
        return [this, point] { find_->DrawOffscreenPointer(point); };
    };
    EXPECT_EQ(PixelAfter(954, 300, draw({1200.0f, 300.0f})), kBlack) << "no arrow animation yet";
    g_lostArrowAnimation = g_animationManager.Create("arrow");
    g_animationManager.Start(g_lostArrowAnimation, true, false, false);
    struct Case {
        hgeVector point;
        int x, y;  // where the pointer stands; -1: none
    };
    for (const Case c : {Case{{1114.5f, 300.0f}, 954, 300}, Case{{1114.0f, 300.0f}, -1, -1},
                         Case{{-91.0f, 40.0f}, 70, 90}, Case{{500.0f, -122.0f}, 500, 90},
                         Case{{2000.0f, 900.0f}, 954, 678}, Case{{500.0f, 300.0f}, -1, -1}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        if (c.x == -1) {
            // Where no pointer is expected, three spots are probed: the place a clamped pointer
            // would take at y 300, the unclamped point of the last case, and one close to the
            // right edge.
            for (const auto& [x, y] : {std::pair{954, 300}, std::pair{500, 300}, std::pair{1020, 300}}) {
                EXPECT_EQ(PixelAfter(x, y, draw(c.point)), kBlack);
            }
            continue;
        }
        EXPECT_TRUE(Near(PixelAfter(c.x, c.y, draw(c.point)), kGreen));
    }
}

// Four frames of 63.75 bring the alpha to 255. After ClearHintTarget the first update only
// switches the arrow off. The next ones lower the alpha to 191.25, 127.5, 63.75 and 0, and
// RenderHintTarget answers true until that last step.
TEST_F(FindOverlayTest, HintArrowFadesAfterClearAndStopsDrawingAtZero) {
    find_->m_hintArrowAnim = g_animationManager.Create("arrow");
    g_animationManager.Start(find_->m_hintArrowAnim, true, false, false);
    // Ten seconds is far longer than the frames run here, so only ClearHintTarget can end the
    // arrow.
    g_gameParams.life_time_hint_arrow = 10.0f;
    g_gameParams.coeff_int_alpha_hint_arrow = 1020.0f;  // 63.75 a frame
    find_->SetHintTarget({200.0f, 200.0f}, 0.0f);
    Frames(4, [this](float dt) { find_->UpdateEffects(dt); });
    EXPECT_EQ(find_->m_hintArrowAlpha, 255.0f);
    EXPECT_TRUE(find_->m_hintArrowOn) << "its time has not run out";
    EXPECT_TRUE(Near(PixelAfter(200, 200, [this] { EXPECT_TRUE(find_->RenderHintTarget()); }), kGreen));
    find_->ClearHintTarget();
    Frames(1, [this](float dt) { find_->UpdateEffects(dt); });
    EXPECT_FALSE(find_->m_hintArrowOn);
    Frames(1, [this](float dt) { find_->UpdateEffects(dt); });
    EXPECT_EQ(find_->m_hintArrowAlpha, 255.0f - 63.75f);
    Frames(2, [this](float dt) { find_->UpdateEffects(dt); });
    EXPECT_GT(find_->m_hintArrowAlpha, 0.0f);
    EXPECT_TRUE(find_->RenderHintTarget()) << "still fading";
    Frames(1, [this](float dt) { find_->UpdateEffects(dt); });
    EXPECT_EQ(find_->m_hintArrowAlpha, 0.0f);
    EXPECT_EQ(PixelAfter(200, 200, [this] { EXPECT_FALSE(find_->RenderHintTarget()); }), kBlack);
}

TEST_F(FindOverlayTest, HintEmittersAreHiddenWhileTheHintArrowIsOn) {
    Files()["t/magic.xml"] = kParticles;
    Files()["t/hint.ptc"] = kHintEffect;
    g_particleManager.Init();
    g_particleManager.LoadDeclarations("t/magic.xml");
    for (int& emitter : find_->m_hintEmitters) {
        emitter = g_particleManager.CreateEmitter("Get_Hint", nullptr, nullptr);
    }
    CWorldObject* key = Place("key", {100.0f, 100.0f});
    CWorldObject* ring = Place("ring", {300.0f, 100.0f});
    find_->m_hintTarget1 = key;
    find_->m_hintTarget2 = ring;
    // A step of 0.1 is shorter than the particle life of 0.2, so the squares born in it are still
    // alive when the pixels are read.
    for (const int emitter : find_->m_hintEmitters) {
        g_particleManager.Start(emitter);
        g_particleManager.Update(0.1f, emitter);
    }
    const auto render = [this] { find_->RenderObjects(); };
    // Each emitter stands at the centre of its object's 16-pixel sprite.
    EXPECT_TRUE(Near(PixelAfter(108, 108, render), 0xFFFFFFFF));
    EXPECT_TRUE(Near(PixelAfter(308, 108, render), 0xFFFFFFFF));
    find_->m_hintArrowOn = true;
    EXPECT_EQ(PixelAfter(108, 108, render), kBlack);
    EXPECT_EQ(PixelAfter(308, 108, render), kBlack);
    // The game holds handles of emitters that belong to the particle manager, so it is destroyed
    // before the manager shuts down.
    find_.reset();
    g_particleManager.Shutdown();
}

// The background is 2048 wide, two halves of 1024. From offset 0 the scroll aims at 1024, and from
// 1024 it aims back at 0. The exact comparisons of the offset also require the scroll to land on
// its target without overshooting.
TEST_F(FindOverlayTest, BackScrollGoesToTheOtherHalfAndBack) {
    findRecord_.back_width = 2048.0f;
    g_gameParams.scroll_int_coeff = 30000.0f;
    const auto scrollUntilDone = [this] {
        // The limit of 400 frames turns a scroll that never ends into a failed check instead of a
        // hang.
        for (int frame = 0; frame < 400 && find_->m_scrollState == 1; ++frame) {
            Frames(1, [this](float dt) { find_->UpdateEffects(dt); });
        }
    };
    find_->StartBackScroll();
    EXPECT_EQ(find_->m_scrollTarget, hgeVector(1024.0f, 0.0f));
    // 512 is a target StartBackScroll would not choose itself, so finding it unchanged after the
    // second call shows that the call left the running scroll alone.
    find_->m_scrollTarget = {512.0f, 0.0f};
    find_->StartBackScroll();
    EXPECT_EQ(find_->m_scrollTarget, hgeVector(512.0f, 0.0f)) << "a running scroll is kept";
    find_->m_scrollTarget = {1024.0f, 0.0f};
    scrollUntilDone();
    EXPECT_EQ(find_->m_scrollState, 0);
    EXPECT_EQ(g_camera.offsetX, 1024.0f);
    find_->StartBackScroll();
    EXPECT_EQ(find_->m_scrollTarget, hgeVector(0.0f, 0.0f));
    g_fadingGame = find_.get();
    Frames(3, [this](float dt) { find_->UpdateEffects(dt); });
    EXPECT_EQ(g_camera.offsetX, 1024.0f) << "a fading game does not scroll";
    g_fadingGame = nullptr;
    scrollUntilDone();
    EXPECT_EQ(g_camera.offsetX, 0.0f);
}

// The object is drawn at the mouse position less the grab offset: 504 - 4 = 500 and 304 - 4 = 300,
// which puts the centre of its 16-pixel sprite at (508, 308). A release is handled inside
// RenderFlyingObjects, which draws once more and then clears both drag pointers and the flag.
TEST_F(FindOverlayTest, DraggedObjectFollowsTheMouseUntilItIsReleased) {
    CWorldObject* key = Place("key", {100.0f, 100.0f});
    find_->m_dragObject = key;
    find_->m_dragGrab = {4.0f, 4.0f};
    g_hge->Input_SetMousePos(504.0f, 304.0f);
    const auto render = [this] { find_->RenderFlyingObjects(); };
    EXPECT_TRUE(Near(PixelAfter(508, 308, render), kBlue));
    EXPECT_EQ(g_lastDragObject, key);
    find_->m_releaseDrag = true;
    EXPECT_TRUE(Near(PixelAfter(508, 308, render), kBlue)) << "drawn on the frame it is let go";
    EXPECT_EQ(find_->m_dragObject, nullptr);
    EXPECT_EQ(g_lastDragObject, nullptr);
    EXPECT_FALSE(find_->m_releaseDrag);
    EXPECT_EQ(PixelAfter(508, 308, render), kBlack);
}

// A frame changes the arrow's alpha by 1500 * kDt, which is 93.75. Once the window's alpha is 100
// the arrow falls from 255 to 161.25. The next step would give 67.5 but stops at 100, so the arrow
// never gets fainter than the window it follows.
TEST_F(FindOverlayTest, TranslateArrowFollowsTheSubGameWindowUnlessAskedForAndHintDisplayEnds) {
    find_->m_translateArrowOn = true;
    Frames(1, [this](float dt) { find_->UpdateEffects(dt); });
    EXPECT_EQ(find_->m_translateArrowAlpha, 1500.0f * kDt);
    g_subGameWindowAlpha = 100.0f;
    find_->m_translateArrowAlpha = 255.0f;
    Frames(1, [this](float dt) { find_->UpdateEffects(dt); });
    EXPECT_FALSE(find_->m_translateArrowOn) << "the window is fading";
    EXPECT_EQ(find_->m_translateArrowAlpha, 255.0f - 1500.0f * kDt);
    Frames(1, [this](float dt) { find_->UpdateEffects(dt); });
    EXPECT_EQ(find_->m_translateArrowAlpha, 100.0f);
    find_->m_hintState = 1;
    // One frame takes 0.0625 off the timer and leaves 0.0375, so the hint state lasts through the
    // first update and ends in the second.
    find_->m_hintTimer = 0.1f;
    Frames(1, [this](float dt) { find_->UpdateEffects(dt); });
    EXPECT_EQ(find_->m_hintState, 1);
    Frames(1, [this](float dt) { find_->UpdateEffects(dt); });
    EXPECT_EQ(find_->m_hintState, 0) << "shown for its time";
}

TEST_F(FindOverlayTest, BackSoundWaitsARandomPauseAfterItEnds) {
    findRecord_.SoundsBack.min_limit_time = 2.0f;
    findRecord_.SoundsBack.max_limit_time = 3.0f;
    // The new entry has no sound file set, so it starts and then counts as ended on the following
    // update, with no audio needed. The reference taken next stays valid only while the vector is
    // not resized.
    findRecord_.SoundsBack.sounds.resize(1);
    TSoundDesc& sound = findRecord_.SoundsBack.sounds[0];
    find_->m_backSoundsStopped = true;
    find_->UpdateRandomSounds(kDt);
    EXPECT_FALSE(sound.running) << "stopped back sounds";
    find_->m_backSoundsStopped = false;
    find_->UpdateRandomSounds(kDt);
    EXPECT_TRUE(sound.running) << "started once its wait was over";
    find_->UpdateRandomSounds(kDt);
    EXPECT_FALSE(sound.running) << "a silent sound ends at once";
    EXPECT_GE(sound.wait, 2.0f);
    EXPECT_LE(sound.wait, 3.0f);
    // One second is less than the shortest pause of 2, so the sound must still be waiting whatever
    // value was drawn.
    find_->UpdateRandomSounds(1.0f);
    EXPECT_FALSE(sound.running);
}

// Every back sound keeps its own countdown: a new set starts them all on its first update,
// and each then plays again after its own random wait.
TEST_F(FindOverlayTest, EachBackSoundKeepsItsOwnCountdown) {
    findRecord_.SoundsBack.min_limit_time = 0.5f;
    findRecord_.SoundsBack.max_limit_time = 1.0f;
    findRecord_.SoundsBack.sounds.resize(3);
    std::vector<TSoundDesc>& sounds = findRecord_.SoundsBack.sounds;
    find_->UpdateRandomSounds(kDt);
    EXPECT_TRUE(std::ranges::all_of(sounds, [](const TSoundDesc& sound) { return sound.running; }));
    find_->UpdateRandomSounds(kDt);
    for (const TSoundDesc& sound : sounds) {
        EXPECT_FALSE(sound.running) << "a silent sound ends at once";
        // The lower bound leaves room for one frame already taken off the drawn wait.
        EXPECT_GE(sound.wait, 0.5f - kDt);
        EXPECT_LE(sound.wait, 1.0f);
    }
    // Only the middle countdown is forced to its end. The other two have at least 0.5 - kDt left,
    // more than the next frame takes off, so a countdown shared by the set would show up here.
    sounds[1].wait = 0.0f;
    find_->UpdateRandomSounds(kDt);
    EXPECT_FALSE(sounds[0].running);
    EXPECT_TRUE(sounds[1].running) << "its own wait is over";
    EXPECT_FALSE(sounds[2].running);
}
