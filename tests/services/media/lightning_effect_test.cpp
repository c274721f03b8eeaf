/*
 * Steps a lightning effect frame by frame and checks the state it leaves on its flashes. A
 * declaration is stored under a name, AddFlash looks that name up and hands back a flash, Update
 * carries the flash through its phases, and RenderFlash draws it with the alpha it has reached.
 * Frame stepping, drawing and in-memory files come from the base fixture, so its set-up has to run
 * first and its tear-down last.
 */
#include "services/media/lightning_effect.h"

#include <vector>

#include "engine/hge.h"
#include "frame_clock.h"

namespace {

LightningDecl Declaration(int peak, const char* shortest, const char* longest, bool off = false) {
    LightningDecl declaration;
    declaration.peakAlpha = peak;
    declaration.shortestPause = std::string(shortest);
    declaration.longestPause = std::string(longest);
    declaration.switchedOff = off;
    return declaration;
}

class LightningEffectTest : public FrameClockTest {
protected:
    void SetUp() override {
        FrameClockTest::SetUp();
        // A fixed seed makes the engine's random draws repeat from run to run, so the checks on
        // strikes seen within a set number of frames cannot change their outcome.
        hge_->Random_Seed(7);
    }
    void TearDown() override {
        lightning_.Release();
        FrameClockTest::TearDown();
    }

    CLightningEffect lightning_;
};

TEST_F(LightningEffectTest, UndeclaredNamesGiveNoFlash) {
    lightning_.declarations["storm"] = Declaration(255, "1", "2");
    EXPECT_EQ(lightning_.AddFlash("drizzle", 0.0f, 0.0f), nullptr);
    EXPECT_EQ(lightning_.AddFlash(nullptr, 0.0f, 0.0f), nullptr);
    EXPECT_TRUE(lightning_.flashes.empty());
    LightningFlash* flash = lightning_.AddFlash("storm", 0.0f, 0.0f);
    ASSERT_NE(flash, nullptr);
    EXPECT_GE(flash->pause, 1.0f);
    EXPECT_LE(flash->pause, 2.0f);
    // RemoveFlash takes the pointer by reference and nulls it, so the caller is not left holding a
    // removed flash.
    lightning_.RemoveFlash(flash);
    EXPECT_EQ(flash, nullptr);
    EXPECT_TRUE(lightning_.flashes.empty());
}

// Each strike rises to the peak once per flash, dips between flashes and goes dark; with
// equal pauses the dark time between strikes is always the same.
TEST_F(LightningEffectTest, StrikesFlashToThePeakDipBetweenAndRestAFixedPause) {
    // Both rows fit a dip of 50 below the peak that stops at zero: 200 - 50 = 150, while 30 - 50
    // would be negative and gives 0.
    const struct {
        int peak;
        float dip;
    } cases[] = {{200, 150.0f}, {30, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peak);
        lightning_.declarations["storm"] = Declaration(c.peak, "0.5", "0.5");
        LightningFlash* flash = lightning_.AddFlash("storm", 0.0f, 0.0f);
        ASSERT_NE(flash, nullptr);
        int darkFrames = 0;
        int strikes = 0;
        int holdsLeft = 0;
        bool multiFlashSeen = false;
        int previousPhase = flash->phase;
        std::vector<int> darkRuns;
        Frames(400, [&](float dt) {
            // Read before Update, so that going from zero to some flashes left marks the frame in
            // which a strike begins.
            const int before = flash->flashesLeft;
            lightning_.Update(dt);
            if (before == 0 && flash->flashesLeft > 0) {
                darkRuns.push_back(darkFrames);
                darkFrames = 0;
                ++strikes;
                // The previous strike must have reached the peak exactly as often as the flashes
                // it was given when it began.
                EXPECT_EQ(holdsLeft, 0);
                holdsLeft = flash->flashesLeft;
                multiFlashSeen = multiFlashSeen || holdsLeft > 1;
            } else if (flash->flashesLeft == 0) {
                ++darkFrames;
                EXPECT_EQ(flash->alpha, 0.0f);
            }
            // Only the step into the holding phase counts; a hold that lasts several frames would
            // otherwise be counted more than once.
            if (flash->phase == LightningFlash::kHolding && previousPhase != LightningFlash::kHolding) {
                --holdsLeft;
                EXPECT_EQ(flash->alpha, static_cast<float>(c.peak));
            }
            if (flash->phase == LightningFlash::kRising && previousPhase == LightningFlash::kFalling &&
                flash->flashesLeft > 0) {
                EXPECT_EQ(flash->alpha, c.dip);
            }
            previousPhase = flash->phase;
            EXPECT_EQ(flash->colour >> 24, static_cast<uint32_t>(flash->alpha));
            EXPECT_EQ(lightning_.brightestAlpha, flash->alpha);
        });
        // Three strikes record three dark runs, the fewest with which the loop below compares
        // anything, namely run 2 with run 1.
        EXPECT_GE(strikes, 3);
        EXPECT_TRUE(multiFlashSeen);
        // The first run is the pause AddFlash drew, counted from the first frame.
        for (size_t i = 2; i < darkRuns.size(); ++i) {
            EXPECT_EQ(darkRuns[i], darkRuns[1]);
        }
        lightning_.RemoveFlash(flash);
    }
}

TEST_F(LightningEffectTest, FlashIsDrawnWithItsAlpha) {
    Files()["flash.png"] = Png(8, 8, 0xFFFFFFFF);
    lightning_.resources = Load(R"(Sprite spt_flash { texture = "flash.png" rect = 0,0,8,8 })");
    LightningDecl declaration = Declaration(255, "0", "0");
    declaration.sprite = "spt_flash";
    lightning_.declarations["storm"] = declaration;
    LightningFlash* flash = lightning_.AddFlash("storm", 20.0f, 30.0f);
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(flash->sprite, nullptr);
    Frames(1, [&](float dt) { lightning_.Update(dt); });
    Draw([&] { lightning_.RenderFlash(flash); });
    ExpectProbes({{23, 33, kBackground}});  // dark until the strike rises
    // With a pause of zero, five frames in all are enough to bring the alpha to its peak.
    Frames(4, [&](float dt) { lightning_.Update(dt); });
    ASSERT_EQ(flash->alpha, 255.0f);
    Draw([&] { lightning_.RenderFlash(flash); });
    ExpectProbes({{23, 33, 0xFFFFFFFF}, {19, 33, kBackground}});
}

TEST_F(LightningEffectTest, SwitchedOffDeclarationsStayDark) {
    lightning_.declarations["off"] = Declaration(255, "0", "0", true);
    LightningFlash* flash = lightning_.AddFlash("off", 0.0f, 0.0f);
    // Far more frames than the five in which a switched-on flash with the same zero pause reaches
    // its peak.
    Frames(40, [&](float dt) { lightning_.Update(dt); });
    EXPECT_EQ(flash->flashesLeft, 0);
    EXPECT_EQ(flash->alpha, 0.0f);
}

}  // namespace
