/*
 * Checks how a running game and the player's progress feed each other: prompts, play time, child
 * game results, achievements, global objects and the capture of a sub-location. The tests set
 * fields on game_ or on Player().progress, call one game method and read the other side. Some
 * results pass through the hook tables g_playHooks, g_progressHooks and g_controllerHooks, which
 * join the GUI and profile code to the game. The achievement list, the profile and the finishing
 * flag outlive a single call, so a test has to set what it relies on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/records/location_desc.h"
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/gui_manager.h"
#include "gui/play_hooks.h"
#include "gui/text.h"
#include "hud_fixture.h"
#include "scenes/achievement_list.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"
#include "scenes/progress_hooks.h"

namespace {

// Adds to the HUD fixture a way to list achievements and the path at which the player's save file
// is expected.
class ProgressUseTest : public HudTest {
protected:
    static void ListAchievement(const char* name, int points = 0) {
        TAchievement record;
        record.name = name;
        record.points = points;
        g_achievementList.records.push_back(record);
    }
    // The achievement list is global, so records left in it would be known to the next test too.
    void TearDown() override {
        g_achievementList.records.clear();
        HudTest::TearDown();
    }
    [[nodiscard]] std::filesystem::path SaveFile() const {
        return root_ / "Quorvane Games" / "Kelmora" / "Profiles" / "Player" / "Player.save";
    }
};

TEST_F(ProgressUseTest, APromptIsShownOncePerPlayerAndSaved) {
    // Location, sub-location, game number and prompt name together form the remembered key, here
    // Harbour_1_2_tip. The same prompt in another game therefore counts as a new one.
    game_->m_locationName = "Harbour";
    game_->m_subLocationNumber = 1;
    game_->m_gameNumber = 2;
    game_->ShowPrompt("tip");
    EXPECT_TRUE(Player().progress.promptsShown.contains("Harbour_1_2_tip"));
    const auto saved = std::filesystem::path(SaveFile());
    ASSERT_TRUE(std::filesystem::exists(saved)) << saved;
    // With the file gone, a second save would be visible as a new file; its absence proves that
    // the repeated prompt stopped early.
    std::filesystem::remove(saved);
    game_->ShowPrompt("tip");
    EXPECT_FALSE(std::filesystem::exists(saved)) << "shown before: nothing shown, nothing saved";
}

TEST_F(ProgressUseTest, PlayTimeReachesTheProfile) {
    game_->Update(1.5f);
    EXPECT_FLOAT_EQ(Player().progress.playTime, 1.5f);
    EXPECT_FLOAT_EQ(game_->m_playTime, 1.5f);
}

TEST_F(ProgressUseTest, ChildGameResultsAreKeptInTheProgress) {
    // Results are filed under the number passed first, then by object name: 3 holds door and key
    // in two separate sets.
    CBaseGame::ApplyActivatedObject(3, "door");
    CBaseGame::ApplyAcceptedObject(3, "key");
    // Each object keeps a pair. A positive amount goes into the second number, while zero or a
    // negative amount raises the first by one. So wheel, given 0 and -2, ends at 2 and 0, and
    // gear, given 7 and 0, ends at 1 and 7.
    CBaseGame::ApplyIteratedObject(4, "wheel", 0);
    CBaseGame::ApplyIteratedObject(4, "wheel", -2);
    CBaseGame::ApplyIteratedObject(4, "gear", 7);
    CBaseGame::ApplyIteratedObject(4, "gear", 0);
    const TProfileProgress& p = Player().progress;
    EXPECT_EQ(p.activatedObjects.at(3), StringSet{"door"});
    EXPECT_EQ(p.acceptedObjects.at(3), StringSet{"key"});
    EXPECT_EQ(p.iteratedObjects.at(4).at("wheel"), std::make_pair(2, 0));
    EXPECT_EQ(p.iteratedObjects.at(4).at("gear"), std::make_pair(1, 7));
}

TEST_F(ProgressUseTest, AllLocationsCompleted) {
    // Static, so the lambda below can use it without a capture and the pointer it returns stays
    // valid after the test body ends.
    static TLocation location;
    location.Location.resize(2);
    g_controllerHooks.currentLocation = [] { return static_cast<const TLocation*>(&location); };
    // Every sub-location except 5 is reported as standing at its last game, which makes 5 the
    // unfinished one in the cases below.
    g_controllerHooks.isLastGameOfSubLocation = [](int subLocation) { return subLocation != 5; };
    // The location has two sub-locations, so two finished ones are needed. Keys 1000 and 1001 do
    // not count towards them, 5 is turned down by the hook, and a player without any states has
    // completed nothing.
    const struct {
        std::vector<int> keys;
        bool completed;
    } cases[] = {
        {{0, 1}, true},
        {{0, 1000, 1001}, false} /* only one sub-location */,
        {{0, 5}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, or the keys 0 and 1 of the first would make the later ones
        // complete.
        Player().progress.locationStates.clear();
        for (const int key : c.keys) {
            Player().progress.locationStates[key] = {};
        }
        EXPECT_EQ(CBaseGame::AllLocationsCompleted(), c.completed) << testing::PrintToString(c.keys);
    }
}

// One of the three is granted: ach_fast is listed and new, ach_old is already in the player's
// progress, and ach_unknown is not in the list.
TEST_F(ProgressUseTest, AchievementsComeFromTheAchievementList) {
    ListAchievement("ach_fast", 10);
    ListAchievement("ach_old");
    Player().progress.achievements = {"ach_old"};
    game_->AwardAchievement("ach_fast", 6);
    game_->AwardAchievement("ach_old", 6);
    game_->AwardAchievement("ach_unknown", 6);
    EXPECT_EQ(game_->m_awardedAchievements, std::set<std::string>{"ach_fast"});
}

TEST_F(ProgressUseTest, FindsOfEarlierGamesCountForFindsAll) {
    ListAchievement("ach_keys");
    // Two keys from earlier games and one from this game make the three that the rule asks for;
    // neither number would do alone.
    Player().progress.counters["key"] = 2;
    game_->m_foundCounts["key"] = 1;
    // The rule reads as condition, $ and the needed count, # and the object type, % and the
    // achievement to award. Several rules are joined by a vertical bar.
    game_->ParseAchievements("finds_all$3#key%ach_keys");
    game_->CheckAchievement(4);
    EXPECT_TRUE(game_->m_awardedAchievements.contains("ach_keys"));
}

// Awards of several types come type by type, so the dialog ends on the last type's.
TEST_F(ProgressUseTest, FindsAllAwardsComeTypeByType) {
    // Each achievement gets its own description, because the dialog's text is how the test tells
    // which award was shown last.
    const std::pair<const char*, const wchar_t*> awards[] = {{"ach_apples", L"apples"}, {"ach_zebras", L"zebras"}};
    for (const auto& [name, description] : awards) {
        ListAchievement(name);
        g_achievementList.records.back().description = description;
    }
    // Both counts just reach their limits, 5 and 10, so a single check grants both awards.
    game_->m_foundCounts = {{"apple", 5}, {"zebra", 10}};
    game_->ParseAchievements("finds_all$5#apple%ach_apples|finds_all$10#zebra%ach_zebras");
    game_->CheckAchievement(4);
    EXPECT_EQ(game_->m_awardedAchievements, (std::set<std::string>{"ach_apples", "ach_zebras"}));
    auto* dialog = g_guiManager.FindGui(2, "find_global_obj_dialog5");
    ASSERT_NE(dialog, nullptr);
    auto* text = dynamic_cast<CText*>(dialog->FindChild("rich_text_desc"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, L"zebras");
}

TEST_F(ProgressUseTest, GlobalObjectPartsAndScore) {
    TGlobalObject shell;
    shell.name = "shell";
    shell.parts = {"left", "right"};
    shell.scores = 50;
    THidingObjectDesc left;
    left.name = "left";
    THidingObjectDesc right;
    right.name = "right";
    Player().totalScore = 100;
    Player().progress.score = 100;  // the total follows the progress's score when it is saved
    // Passing the same part twice leaves one entry in the set, and one of two parts earns nothing.
    // The right part completes the shell and adds its 50 to 100, giving 150 in both scores.
    game_->ShowGlobalObjectFound(&shell, &left);
    game_->ShowGlobalObjectFound(&shell, &left);
    EXPECT_EQ(Player().progress.globalObjectsFound.at("shell"), StringSet{"left"});
    EXPECT_EQ(Player().totalScore, 100) << "incomplete, and a part found twice counts once";
    game_->ShowGlobalObjectFound(&shell, &right);
    EXPECT_EQ(Player().totalScore, 150);
    EXPECT_EQ(Player().progress.score, 150);
}

TEST_F(ProgressUseTest, TheObjectFitsTheEmotionValueOfTheLocationsStore) {
    THidingObjectDesc* lamp = g_worldObjectManager.FindObjectDescByType("lamp");
    ASSERT_NE(lamp, nullptr);
    // The limits are changed on the shared description rather than on the object, which is judged
    // by the description it was made from. The store's value must lie within 20 to 40: 70 fails
    // and 30 passes.
    lamp->min_emotion = 20;
    lamp->max_emotion = 40;
    CWorldObject* object =
        g_worldObjectManager.CreateObject("lamp", CWorldObject::kSpriteObject, field_, -1, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(IsObjectForCurrentRank(object)) << "a new store's value is 70";
    Player().progress.GetItemStore(0).trailing2 = 30;
    EXPECT_TRUE(IsObjectForCurrentRank(object));
}

TEST_F(ProgressUseTest, TheHooksAnswerFromTheGameBase) {
    // The pointers are compared, not the contents: the hook must hand out the profile's own store,
    // so that changes made through it reach the progress.
    EXPECT_EQ(g_playHooks.itemStore(), &Player().progress.GetItemStore(0));
    EXPECT_EQ(g_playHooks.findObjectDesc("ring"), g_worldObjectManager.FindObjectDescByType("ring"));
    EXPECT_EQ(g_progressHooks.capturedGame(game_.get()), &game_->m_capture);
    game_->m_attentiveness = 4;
    game_->m_foundCounts = {{"key", 2}};
    game_->m_awardedAchievements = {"ach"};
    // The capture reads the game's fields at the moment of the call, so values set after its
    // creation are included.
    const TCapturedCounters counters = game_->m_capture.GetCapturedCounters();
    EXPECT_EQ(counters.trailingCounter, 4);
    EXPECT_EQ(counters.foundCounts, (std::map<std::string, int32_t>{{"key", 2}}));
    EXPECT_EQ(counters.awardedAchievements, std::set<std::string>{"ach"});
}

// The profile's capture of a sub-location reaches the live game through the hooks.
TEST_F(ProgressUseTest, TheProfileCapturesTheLiveGame) {
    // A global flag, raised just for this store and lowered again below, so that later tests do
    // not run as if a game were finishing.
    g_finishingGame = true;
    game_->m_attentiveness = 3;
    game_->m_foundCounts = {{"key", 2}};
    game_->m_awardedAchievements = {"ach_keys"};
    // The two numbers serve as different keys: the sub-location's 1 selects the location state,
    // and the game record's 7 marks the entries inside it.
    record_.n = 7;
    record_.liveGame = game_.get();
    TSubLocation sub;
    sub.n = 1;
    Player().StoreLocationState(TLocation{}, &sub, &record_, false, true);
    g_finishingGame = false;
    const TLocationState& state = Player().progress.locationStates.at(1);
    EXPECT_EQ(state.awardedAchievements, std::set<std::string>{"ach_keys"});
    EXPECT_EQ(state.gameFindCounts.at(7), 3);
    // The pair holds the game's number and the count found there, 7 and 2. The award is kept
    // twice, in this state and in the player's overall set.
    EXPECT_EQ(state.objectCounts.at("key"), std::make_pair(7, 2));
    EXPECT_TRUE(Player().progress.achievements.contains("ach_keys"));
}

}  // namespace
