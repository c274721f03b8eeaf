#include "physics_mode/quest_pointer.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/globals.h"
#include "gui/tool_tip.h"
#include "physics/manager_fixture.h"
#include "physics_mode/globals.h"
#include "services/camera.h"
#include "services/media/frame_clock.h"

namespace {

constexpr int kFramesPerSecond = 16;  // frames of 1/16 s

class QuestPointerTest : public FrameClockTest, protected ManagedWorld {
protected:
    void SetUp() override {
        FrameClockTest::SetUp();
        savedScreen_ = {g_screenWidth, g_screenHeight};
        g_screenWidth = 1024;
        g_screenHeight = 768;
        pointer_ = std::make_unique<CToolTip>();
        pointer_->frame_rect.w = 10;
        pointer_->middle_height = 10;
        g_questPointer = pointer_.get();
        g_questStep = kQuestNone;
    }
    void TearDown() override {
        g_questPointer = nullptr;
        g_questStep = kQuestNone;
        g_questTarget = nullptr;
        g_screenWidth = savedScreen_.first;
        g_screenHeight = savedScreen_.second;
        FrameClockTest::TearDown();
    }
    // The lesson about "fan" with the spot (100, 200), radius 50 and every text set.
    static TLevelQuest Lesson() {
        TLevelQuest quest;
        quest.type_name = "fan";
        quest.take_text = "take";
        quest.point = {100, 200};
        quest.radius = 50;
        quest.place_text = "place";
        quest.action = 5;
        quest.final_text = "done";
        return quest;
    }
    static b2Body* AddInstrument(float x, float y, const char* type = "fan") {
        b2Body* body = AddBody(x, y);
        body->m_typeName = type;
        return body;
    }
    void Steps(int frames) {
        Frames(frames, [](float) { StepQuest(); });
    }
    void ExpectPointerAt(const hgeVector& at) const {
        EXPECT_TRUE(pointer_->visible);
        EXPECT_NEAR(pointer_->pos.x, at.x, 1e-3f);
        EXPECT_NEAR(pointer_->pos.y, at.y, 1e-3f);
    }
    static hgeVector ScreenOf(const b2Vec2& world) { return WorldToScreen(hgeVector(world.x, world.y)); }

    std::unique_ptr<CToolTip> pointer_;
    std::pair<int, int> savedScreen_;
};

TEST_F(QuestPointerTest, AnInstrumentAlreadyInTheLevelSkipsTheLesson) {
    AddInstrument(0, 0);
    StartQuest(Lesson());
    EXPECT_EQ(g_questStep, kQuestNone);
    EXPECT_FALSE(QuestRunning());

    TLevelQuest withoutTake = Lesson();
    withoutTake.take_text.clear();
    StartQuest(withoutTake);
    EXPECT_EQ(g_questStep, kQuestStart);
}

// Only movable bodies of exactly the quest's type count.
TEST_F(QuestPointerTest, TargetsAreTheMovableBodiesOfTheType) {
    StartQuest(Lesson());
    AddInstrument(0, 0, "fan2");
    AddInstrument(0, 0)->m_bodyStatic = true;
    EXPECT_FALSE(FindQuestTargets(nullptr));
    b2Body* fan = AddInstrument(0, 0);
    std::set<b2Body*> targets;
    EXPECT_TRUE(FindQuestTargets(&targets));
    EXPECT_EQ(targets, std::set<b2Body*>{fan});
}

// A level without a lesson: no body is its instrument, the ground's unnamed body neither, so
// the steps pass within a few frames and the pointer is gone.
TEST_F(QuestPointerTest, ALevelWithoutALessonPassesThroughAtOnce) {
    AddInstrument(0, 0, "");
    StartQuest(TLevelQuest());
    EXPECT_FALSE(FindQuestTargets(nullptr));
    Steps(6);
    EXPECT_EQ(g_questStep, kQuestNone);
    EXPECT_FALSE(pointer_->visible);
}

// Take: the pointer waits at the list; place: on the spot until a fan stands strictly inside
// it; use: on the fan until its action; finish: at the foot for about four seconds.
TEST_F(QuestPointerTest, TheLessonWalksFromTheListToTheSpotAndTheInstrument) {
    StartQuest(Lesson());
    Steps(3);
    EXPECT_EQ(g_questStep, kQuestTake);
    ExpectPointerAt({220, 120});

    b2Body* fan = AddInstrument(100, 250);  // on the rim: not inside
    Steps(2);
    EXPECT_EQ(g_questStep, kQuestPlace);
    ExpectPointerAt(ScreenOf({100, 200}));

    fan->SetCenterPosition({100, 240}, 0);
    Steps(1);
    EXPECT_EQ(g_questStep, kQuestUse);
    EXPECT_EQ(g_questTarget, fan);
    Steps(1);
    ExpectPointerAt(ScreenOf(fan->m_position));

    OnEditorAction(2);
    EXPECT_EQ(g_questStep, kQuestUse);
    OnEditorAction(5);
    EXPECT_EQ(g_questStep, kQuestFinish);
    Steps(1);
    ExpectPointerAt({230, 570});
    Steps(3 * kFramesPerSecond);
    EXPECT_EQ(g_questStep, kQuestFinish);
    Steps(kFramesPerSecond);
    EXPECT_EQ(g_questStep, kQuestNone);
    EXPECT_FALSE(pointer_->visible);
}

// Without a radius the spot shows for about four seconds; without the action the use step
// ends after about fourteen; without a final text the pointer goes at once.
TEST_F(QuestPointerTest, TimedStepsMoveOnByThemselves) {
    TLevelQuest quest = Lesson();
    quest.radius = 0;
    quest.final_text.clear();
    b2Body* fan = AddInstrument(500, 500);
    quest.take_text.clear();
    StartQuest(quest);
    Steps(2);
    EXPECT_EQ(g_questStep, kQuestPlace);
    Steps(3 * kFramesPerSecond);
    EXPECT_EQ(g_questStep, kQuestPlace);
    ExpectPointerAt(ScreenOf({100, 200}));
    Steps(kFramesPerSecond + 1);
    ASSERT_EQ(g_questStep, kQuestUse);
    Steps(1);
    EXPECT_EQ(g_questTarget, fan);
    Steps(13 * kFramesPerSecond - 2);
    EXPECT_EQ(g_questStep, kQuestUse);
    Steps(kFramesPerSecond + 2);
    EXPECT_EQ(g_questStep, kQuestFinish);
    Steps(1);
    EXPECT_EQ(g_questStep, kQuestNone);
    EXPECT_FALSE(pointer_->visible);
}

// Taking every fan back sends the place step back to the list.
TEST_F(QuestPointerTest, ThePlaceStepFallsBackWhenTheInstrumentIsTakenBack) {
    StartQuest(Lesson());
    b2Body* fan = AddInstrument(400, 400);
    Steps(3);
    ASSERT_EQ(g_questStep, kQuestPlace);
    g_physicsManager.DestroyBody(fan);
    Steps(1);
    EXPECT_EQ(g_questStep, kQuestTake);
    Steps(1);
    ExpectPointerAt({220, 120});
}

}  // namespace
