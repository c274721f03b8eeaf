/*
 * Checks the points table, the level bonus, the walk through the level list, the goal check and
 * the loading of sample levels. The tests work through shared globals: helpers fill g_levelList
 * and the object library, and the scoring code reads them back. The bonus depends on a level's
 * place in the list and on the library's templates, while the goal check looks at templates and at
 * bodies in the world. In the longer tests the order of steps matters, because later checks build
 * on the state left by earlier ones.
 */
#include "physics_mode/level_scoring.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "mode_fixture.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"
#include "scenes/physics_level_list.h"

namespace {

class LevelTest : public PhysicsModeTest {
protected:
    void TearDown() override {
        // The list is a global that outlives the fixture, so levels left in it would still be
        // there for the next test.
        g_levelList.levels.clear();
        PhysicsModeTest::TearDown();
    }

    static CPhysicsLevel Level(uint8_t flag, int group) {
        CPhysicsLevel level;
        level.flag = flag;
        level.group = group;
        return level;
    }
    // Writes straight into the library that the base SetUp creates. Adding a name again replaces
    // its template, so the count is swapped, not summed.
    void AddTemplate(const std::string& name, int count) {
        auto bodyTemplate = std::make_unique<CBodyTemplate>();
        bodyTemplate->name = name;
        bodyTemplate->instrumentCount = count;
        g_physObjectLibrary->templates[name] = std::move(bodyTemplate);
    }
    // A box body of the type at x, 20 wide.
    b2Body* Placed(const std::string& typeName, float x) {
        const b2BoxDef box = Box(10, 10);
        b2Body* body = AddBody(x, 0, {&box});
        body->m_typeName = typeName;
        return body;
    }
};

TEST(LevelPoints, FollowsTheTableThenTheFormula) {
    const std::pair<int, int> cases[] = {{-1, -1}, {0, 100},  {1, 400},  {2, 1000},
                                         {3, 1600}, {4, 2500}, {5, 6000}, {6, 7700}, {7, 9600}};
    for (const auto& [n, points] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(LevelPoints(n), points);
    }
}

TEST_F(LevelTest, TheBonusGrowsWithTheLevelAndThePlaceableInstruments) {
    g_levelList.levels = {Level(0, 0), Level(0, 0), Level(1, 1)};
    // The pointer holds only while the list is not reassigned or resized; the steps below change
    // just the library.
    CPhysicsLevel* third = &g_levelList.levels[2];
    EXPECT_EQ(CLevelProgress::ScoreFor(CLevelProgress::kLevelBonus, third), 0);  // nothing to place
    AddTemplate("box", 1);
    AddTemplate("child", 0);
    // Here i = 2 and s = 1, as "child" adds 0: ((2 + 1) x 0 + 2) x 50 = 100.
    EXPECT_EQ(CLevelProgress::ScoreFor(CLevelProgress::kLevelBonus, third), 100);
    AddTemplate("ball", 3);
    // i = 2, s = 4: ((2 + 1) x 3 + 2) x 50.
    EXPECT_EQ(CLevelProgress::ScoreFor(CLevelProgress::kLevelBonus, third), 550);
    const CPhysicsLevel stranger;
    EXPECT_EQ(CLevelProgress::ScoreFor(CLevelProgress::kLevelBonus, &stranger), 0);

    CLevelProgress progress;
    // Kind 9 earns nothing, so the counter has to end at 250 + 100 + 300 + 400 = 1050.
    const std::pair<int, int> events[] = {{0, 250}, {1, 100}, {2, 300}, {3, 400}, {9, 0}};
    int total = 0;
    for (const auto& [kind, points] : events) {
        EXPECT_EQ(progress.Add(kind, third), points);
        total += points;
    }
    EXPECT_EQ(progress.counter, total);
    progress.Reset();
    EXPECT_EQ(progress.counter, 0);
}

TEST_F(LevelTest, FindsTheNextLevelOfTheListOrOfAGroup) {
    g_levelList.levels = {Level(1, 2), Level(0, 0), Level(1, 1), Level(1, 2)};
    auto& levels = g_levelList.levels;
    EXPECT_EQ(g_levelList.First(), &levels[0]);
    // Group -1 accepts the very next entry, here one with another flag and group.
    EXPECT_EQ(g_levelList.FindNext(&levels[0], -1), &levels[1]);
    EXPECT_EQ(g_levelList.FindNext(&levels[0], 2), &levels[3]);
    EXPECT_EQ(g_levelList.FindNext(&levels[1], 1), &levels[2]);
    EXPECT_EQ(g_levelList.FindNext(&levels[3], -1), nullptr);
    // The search does not wrap round: index 0 is in group 2 as well, but lies before the start.
    EXPECT_EQ(g_levelList.FindNext(&levels[3], 2), nullptr);
    const CPhysicsLevel stranger;
    EXPECT_EQ(g_levelList.FindNext(&stranger, -1), nullptr);
    EXPECT_EQ(g_levelList.IndexOf(&levels[0], true), -1);
    g_levelList.levels.clear();
    EXPECT_EQ(g_levelList.First(), nullptr);
}

TEST_F(LevelTest, TheGoalIsMetWhenEveryPlacedInstrumentTouchesTheTarget) {
    g_physicsManager.paused = 0;
    CPhysicsLevel boxes = Level(1, 1);
    b2Body* target = Placed("target", 0);
    CInstrumentInventory inventory;
    // 7 is neither verdict, so it shows that an undecided check leaves the value alone.
    uint8_t success = 7;
    // Nothing placed yet: undecided.
    EXPECT_FALSE(inventory.CheckGoal(&success, {target}, &boxes));
    EXPECT_EQ(success, 7);

    // The target spans -10 to 10 and this box 5 to 25, so they overlap. The one at 300 begins at
    // 290, and a single miss is enough to fail the goal.
    Placed("box", 15);
    b2Body* far = Placed("box", 300);
    EXPECT_FALSE(inventory.CheckGoal(&success, {target}, &boxes));
    EXPECT_EQ(success, 0);
    EXPECT_TRUE(inventory.placed.contains(far));

    // Drops what the failed check gathered, so the next one collects the boxes afresh. At -15 the
    // far box spans -25 to -5 and overlaps the target's left side.
    inventory.Clear();
    far->SetCenterPosition({-15, 0}, 0);
    EXPECT_TRUE(inventory.CheckGoal(&success, {target}, &boxes));
    EXPECT_EQ(success, 1);

    // Boxes still to be placed, a paused world, no target or group 4 never decide.
    AddTemplate("box", 1);
    // Starts from 1 so that the reset to 0 is visible.
    success = 1;
    EXPECT_FALSE(inventory.CheckGoal(&success, {target}, &boxes));
    EXPECT_EQ(success, 0);
    EXPECT_TRUE(inventory.placed.empty());
    // Without the template the setup would win again, so each check below fails for its own
    // reason: no target, group 4, no level, and last the pause, which would hide the others.
    g_physObjectLibrary->templates.clear();
    inventory.Clear();
    EXPECT_FALSE(inventory.CheckGoal(&success, {}, &boxes));
    CPhysicsLevel group4 = Level(1, 4);
    EXPECT_FALSE(inventory.CheckGoal(&success, {target}, &group4));
    EXPECT_FALSE(inventory.CheckGoal(&success, {target}, nullptr));
    g_physicsManager.paused = 1;
    EXPECT_FALSE(inventory.CheckGoal(&success, {target}, &boxes));
    EXPECT_EQ(CInstrumentInventory::InstrumentName(4), "");
    EXPECT_EQ(CInstrumentInventory::InstrumentName(5), "doska");
}

TEST_F(LevelTest, TheSampleLevelsLoadAndShowTheirPictures) {
    for (const char* name : {"Data/Scripts/Game/PhysicsLevels.xml", "Data/Maps/Physics/levels.res",
                             "Data/Maps/Physics/boxes_1.xml"}) {
        AddSampleFile(name);
    }
    Files()["Data/Maps/Physics/back.png"] = Png(8, 8);
    Files()["Data/Maps/Physics/help.png"] = Png(8, 8);
    ASSERT_TRUE(g_levelList.Load("Data/Scripts/Game/PhysicsLevels.xml"));
    // Stops the test on a wrong size, because the code below indexes the list.
    ASSERT_EQ(g_levelList.levels.size(), 8u);
    const auto opensAtAFirstLevel = [](int group) {
        return std::ranges::any_of(g_levelList.levels, [group](const CPhysicsLevel& level) {
            return level.flag == 1 && level.group == group && level.number == 1;
        });
    };
    for (int group = 1; group <= 6; ++group) {
        EXPECT_TRUE(opensAtAFirstLevel(group)) << "group " << group << " opens at a first level";
    }
    CPhysicsLevel& first = g_levelList.levels[0];
    EXPECT_EQ(first.Title(), "Boxes 1");
    EXPECT_EQ(first.group, 1);
    EXPECT_EQ(first.quest.type_name, "box");
    EXPECT_EQ(g_levelList.FindNext(&first, 1), &g_levelList.levels[1]);
    // The background is there only between Load and Unload, so it is checked on both sides of
    // them.
    EXPECT_EQ(first.Background(), nullptr);
    first.Load(true);
    EXPECT_FLOAT_EQ(first.timeLeft, 120);
    EXPECT_NE(first.Background(), nullptr);
    EXPECT_NE(first.HelpPicture(), nullptr);
    first.Unload();
    EXPECT_EQ(first.Background(), nullptr);
    EXPECT_FALSE(g_levelList.Load("missing.xml"));
}

}  // namespace
