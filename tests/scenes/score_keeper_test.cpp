/*
 * Tests when points count towards the score and when an achievement can be unlocked. The score
 * keeper learns the remaining game time through a hook, which the fixture points at g_remaining,
 * so a test sets the time by assigning that variable. Unlocking goes through the achievement list,
 * needs a current profile, and adds the record's points to the same global score.
 */
#include "scenes/score_keeper.h"

#include <optional>

#include "profile_fixture.h"
#include "scenes/achievement_list.h"
#include "scenes/progress_hooks.h"
#include "scenes/profile_manager.h"

namespace {

// Read by the hook at each call. No value is a case of its own, different from a time of 0.
std::optional<float> g_remaining;

TAchievement Achievement(const char* name, int points) {
    TAchievement record;
    record.name = name;
    record.points = points;
    return record;
}

class ScoreTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        g_progressHooks.currentGameRemainingTime = [] { return g_remaining; };
        g_remaining.reset();
        g_scoreKeeper.score = 0;
        // Two records share a name but not their points, so the score tells which one was found.
        g_achievementList.records = {Achievement("quick_eye", 50), Achievement("quick_eye", 7)};
    }
    void TearDown() override {
        // Clears the hook so that later tests do not read this file's variable.
        g_progressHooks = {};
        g_scoreKeeper.score = 0;
        g_achievementList.Release();
        ProfileTest::TearDown();
    }
};

// Unforced points need a time above zero: 0.5 counts, while 0, -1 and no time at all give nothing.
// Forced points count in each case tried.
TEST_F(ScoreTest, PointsCountWhileTheGameHasTimeOrWhenForced) {
    const struct {
        std::optional<float> remaining;
        bool forced;
        int score;
    } cases[] = {{std::nullopt, false, 0}, {std::nullopt, true, 10}, {0.0f, false, 0},
                 {-1.0f, false, 0},        {0.0f, true, 10},         {0.5f, false, 10}};
    for (const auto& c : cases) {
        // -99 only marks "no time" in the failure message.
        SCOPED_TRACE(testing::Message() << c.remaining.value_or(-99) << " " << c.forced);
        g_scoreKeeper.score = 0;
        g_remaining = c.remaining;
        g_scoreKeeper.AddPoints(10, c.forced);
        EXPECT_EQ(g_scoreKeeper.score, c.score);
    }
}

TEST_F(ScoreTest, AchievementsAreFoundByExactNameAndAwardedOnce) {
    EXPECT_EQ(g_achievementList.Find("quick_eye")->points, 50) << "the first of that name";
    EXPECT_EQ(g_achievementList.Find("quick"), nullptr);
    EXPECT_FALSE(g_achievementList.Unlock("quick_eye")) << "no profile";
    StartGame();
    // Time is left, so a score that stays unchanged below cannot be blamed on a game that has run
    // out.
    g_remaining = 5.0f;
    EXPECT_FALSE(g_achievementList.Unlock(""));
    EXPECT_FALSE(g_achievementList.Unlock("unknown"));
    EXPECT_FALSE(g_achievementList.Award(nullptr));
    EXPECT_TRUE(g_achievementList.Unlock("quick_eye"));
    EXPECT_EQ(g_scoreKeeper.score, 50);
    EXPECT_TRUE(g_profileManager.GetCurrentProfile()->progress.achievements.empty()) << "the caller records it";
    // Unlock does not store the name itself. Until the caller does, nothing marks the achievement
    // as awarded, and this insert is what makes the next call fail.
    g_profileManager.GetCurrentProfile()->progress.achievements.insert("quick_eye");
    EXPECT_FALSE(g_achievementList.Unlock("quick_eye"));
    EXPECT_EQ(g_scoreKeeper.score, 50);
    g_achievementList.Release();
    EXPECT_EQ(g_achievementList.Find("quick_eye"), nullptr);
}

}  // namespace
