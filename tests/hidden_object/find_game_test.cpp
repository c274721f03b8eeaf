#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dialogs/globals.h"
#include "dialogs/hint_behavior.h"
#include "find_game_fixture.h"
#include "find_helpers.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/globals.h"
#include "scenes/achievement_list.h"
#include "scenes/profile_manager.h"

namespace {

CProfile& Player() {
    return *g_profileManager.GetCurrentProfile();
}

}  // namespace

// Two listed objects clicked in turn: two finds, their money, and the level complete only once
// the second has vanished.
class FindsTest : public FindGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return ClickOn(3, kKeyX) + ClickOn(12, kRingX); }
};

TEST_F(FindsTest, ListedObjectsFoundByClicksCompleteTheLevel) {
    CWorldObject* key = Place("key", kKeyX, kRow);
    CWorldObject* ring = Place("ring", kRingX, kRow);
    Place("rock", 300.0f, kRow);
    ASSERT_TRUE(Start({"click_score:10", "time_per_click:5", "finds:key#1|ring#1"}));
    Play(10);
    EXPECT_FALSE(InPlay(key));
    EXPECT_TRUE(InPlay(ring));
    EXPECT_EQ(game_->m_finds, 1);
    EXPECT_FALSE(game_->m_levelComplete);
    const std::vector<std::string> log = LogOf([this] { Play(60); });
    EXPECT_FALSE(InPlay(ring));
    EXPECT_EQ(game_->m_finds, 2);
    EXPECT_EQ(game_->m_score, 30) << "10, then twice 10 within time_per_click";
    EXPECT_EQ(game_->m_foundCounts, (std::map<std::string, int>{{"key", 1}, {"ring", 1}}));
    EXPECT_EQ(Player().progress.money, 14);
    EXPECT_EQ(Player().progress.foundObjectNames, (std::set<std::string>{"key", "ring"}));
    EXPECT_EQ(game_->m_attentiveness, 2) << "the game's find count, as the profile keeps it";
    EXPECT_EQ(game_->m_falseClicks, 0);
    EXPECT_TRUE(game_->m_levelComplete);
    EXPECT_TRUE(game_->IsCompleted());
    EXPECT_EQ(std::count(log.begin(), log.end(), "Find game 1: the level is complete"), 1);
}

// Every find tells the prompts its object's type and the game's number of finds, a hidden
// object's too (one that no found count keeps).
TEST_F(FindsTest, EveryFindTellsThePromptsItsTypeAndTheNumberOfFinds) {
    for (CWorldObject* hidden : {Place("key", kKeyX, kRow), Place("ring", kRingX, kRow)}) {
        hidden->hide_object_mutex = -1;
    }
    ASSERT_TRUE(Start({"finds:key#1|ring#1", "promts:find#ring%ring_found|count#2%two_found"}));
    Play(70);
    EXPECT_EQ(game_->m_finds, 2);
    for (const int trigger : {1, 2}) {
        SCOPED_TRACE(trigger);
        EXPECT_TRUE(game_->m_prompts[trigger].empty()) << "its rule fired";
    }
}

// Free play lists what the game's own scene holds to find: a scene of decoration alone lists
// nothing and is not done by that, even with findable objects in another game's field (the room
// the player just left).
TEST_F(FindGameTest, FreePlayListsTheScenesOwnFindsAndAnEmptyListIsNoListDone) {
    g_freePlay = true;
    g_gameParams.free_game_max_count_objs = 8;
    CFindObject other;
    WorldField* otherField = g_worldObjectManager.AddField(TWorldField{1, {0, 0, 1024, 768}, {}}, &other);
    ASSERT_NE(g_worldObjectManager.CreateObject("key", 0, otherField, 0, 0), nullptr);
    Place("rock", 300.0f, 100.0f);
    ASSERT_TRUE(Start({}));
    Play(5);
    EXPECT_TRUE(game_->m_findListPlain.empty()) << "the other game's key is not this scene's";
    EXPECT_FALSE(game_->m_levelComplete);
    EXPECT_FALSE(game_->IsCompleted());
    g_worldObjectManager.UnregisterGame(&other);
    g_freePlay = false;
    g_gameParams.free_game_max_count_objs = 0;
}

// The find that empties the list earns the list's end at once, though its object still vanishes.
TEST_F(FindsTest, TheLastFindEarnsTheEndAchievement) {
    TAchievement earned;
    earned.name = "listed_all";
    g_achievementList.records.push_back(earned);
    Place("key", kKeyX, kRow);
    Place("ring", kRingX, kRow);
    ASSERT_TRUE(Start({"finds:key#1|ring#1", "achievements:end#quay%listed_all"}));
    for (int frame = 0; frame < 60 && game_->m_finds < 2; ++frame) {
        EXPECT_TRUE(game_->m_awardedAchievements.empty());
        Play(1);
    }
    EXPECT_EQ(game_->m_finds, 2);
    EXPECT_EQ(game_->m_awardedAchievements, std::set<std::string>{"listed_all"});
    EXPECT_FALSE(game_->m_levelComplete) << "the ring still vanishes";
    g_achievementList.Release();
}

// A find keeps none of the activated, iterated and accepted records its object's state names:
// the state's action does. A key whose plain state names records is found and records nothing;
// a ring whose state acts on a click ("Click") records them once, and the same click finds it.
TEST_F(FindsTest, AFindKeepsNoStateRecordsWhereTheStatesClickActionDoes) {
    const std::string records =
        "<activated_objects><object><type>gate</type><game_n>77</game_n></object></activated_objects>"
        "<iterated_objects><object><type>walkway</type><game_n>77</game_n></object></iterated_objects>"
        "<accepted_objects><object><type>crate</type><game_n>77</game_n></object></accepted_objects>";
    const struct {
        const char* type;
        std::string states;
        int findsAfter;
        bool recorded;
    } cases[] = {
        {"key", State("<sprite>lamp</sprite>" + records), 1, false},
        {"ring", State("<sprite>lamp</sprite><mode>Click</mode>" + records) + State("<sprite>lamp</sprite>"),
         2, true},
    };
    std::vector<std::string> files;
    for (const auto& c : cases) {
        AddDescription(c.type, "<type>" + std::string(c.type) + "</type>" + States(c.states) +
                                   "<sprite>lamp</sprite><decor>0</decor>");
        files.push_back("data/Maps/Test/" + std::string(c.type) + ".xml");
    }
    g_worldObjectManager.LoadDescriptions(files, false);
    Place("key", kKeyX, kRow);
    Place("ring", kRingX, kRow);
    ASSERT_TRUE(Start({"finds:key#1|ring#1"}));
    const TProfileProgress& progress = Player().progress;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Play(10);
        EXPECT_EQ(game_->m_finds, c.findsAfter);
        const auto iterated = progress.iteratedObjects.find(77);
        const bool moved = iterated != progress.iteratedObjects.end() && iterated->second.contains("walkway");
        EXPECT_EQ(moved, c.recorded);
        if (moved) {
            EXPECT_EQ(iterated->second.at("walkway"), (std::pair<int32_t, int32_t>{1, 0})) << "once";
        }
        EXPECT_EQ(progress.activatedObjects.contains(77), c.recorded);
        EXPECT_EQ(progress.acceptedObjects.contains(77), c.recorded);
    }
}

// The score of two finds: the click multiplier, a global object's fivefold click score and the
// time limit.
struct ScoreCase {
    const char* label;
    int timePerClick;
    int gapFrames;  // between the two clicks
    bool ringIsGlobal;
    int timeLimit;  // seconds; the first click comes after 1.2 s
    bool relax;
    int expected;
};

class ScoreTest : public FindGameTest, public ::testing::WithParamInterface<ScoreCase> {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickOn(20, kKeyX) + ClickOn(20 + GetParam().gapFrames, kRingX);
    }
};

TEST_P(ScoreTest, ScoresFinds) {
    const ScoreCase& c = GetParam();
    Place("key", kKeyX, kRow);
    Place("ring", kRingX, kRow);
    if (c.ringIsGlobal) {
        g_worldObjectManager.globalObjects.push_back({"crown", "crown_title", {"ring"}, "", "", 0});
        g_worldObjectManager.partToGlobal["ring"] = "crown";
    }
    Player().settings.relaxMode = c.relax ? 1 : 0;
    ASSERT_TRUE(Start({"click_score:10", "time_per_click:" + std::to_string(c.timePerClick), "finds:key#1|ring#1"}));
    game_->m_timeLimitSeconds = c.timeLimit;
    Play(30 + c.gapFrames);
    EXPECT_EQ(game_->m_finds, 2);
    EXPECT_EQ(game_->m_score, c.expected);
    EXPECT_EQ(game_->m_clickScore, 10) << "the fivefold score is for one find";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreTest,
    ::testing::Values(ScoreCase{"time_per_click 0: every find one click score", 0, 9, false, 600, false, 20},
                      ScoreCase{"within time_per_click the multiplier grows", 5, 9, false, 600, false, 30},
                      ScoreCase{"after time_per_click it is 1 again", 1, 40, false, 600, false, 20},
                      ScoreCase{"a global object counts five click scores", 5, 9, true, 600, false, 110},
                      ScoreCase{"no time left: no score", 5, 9, false, 1, false, 0},
                      ScoreCase{"relax mode scores after the time is out", 5, 9, false, 1, true, 30}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A find that follows the previous one by at most 20 s is quick; frames are 1/16 s, so 320
// frames are 20.0 s exactly.
class QuickFindTest : public FindGameTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickOn(3, kKeyX) + ClickOn(3 + GetParam().first, kRingX);
    }
};

TEST_P(QuickFindTest, CountsFindsWithinTwentySeconds) {
    Place("key", kKeyX, kRow);
    Place("ring", kRingX, kRow);
    ASSERT_TRUE(Start({"finds:key#1|ring#1"}));
    Play(10 + GetParam().first);
    EXPECT_EQ(game_->m_finds, 2);
    EXPECT_EQ(game_->m_quickFinds, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Gaps, QuickFindTest, ::testing::Values(std::pair{320, 2}, std::pair{321, 1}));

// After a find nothing is picked for 0.25 s, the pause's exact 0 included: a click then is
// one on nothing.
class PauseTest : public FindGameTest, public ::testing::WithParamInterface<std::pair<int, bool>> {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickOn(3, kKeyX) + ClickOn(3 + GetParam().first, kRingX);
    }
};

TEST_P(PauseTest, PicksNothingRightAfterAFind) {
    Place("key", kKeyX, kRow);
    CWorldObject* ring = Place("ring", kRingX, kRow);
    ASSERT_TRUE(Start({"finds:key#1|ring#1"}));
    Play(GetParam().first + 5);
    EXPECT_EQ(InPlay(ring), !GetParam().second);
    EXPECT_EQ(game_->m_falseClicks, GetParam().second ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Frames, PauseTest, ::testing::Values(std::pair{5, false}, std::pair{6, true}));

// Clicks on nothing: with "max_false_clicks" 3 the third blocks the game for 2 s, in which a
// click on a listed object does nothing; 0 never blocks.
class FalseClickTest : public FindGameTest, public ::testing::WithParamInterface<int> {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickAt(3, 600.0f) + ClickAt(5, 600.0f) + ClickAt(7, 600.0f) + ClickAt(9, 600.0f) + ClickOn(11, kKeyX) +
               ClickOn(60, kKeyX);
    }
};

TEST_P(FalseClickTest, BlocksAfterTooManyInARow) {
    const bool blocks = GetParam() == 3;
    CWorldObject* key = Place("key", kKeyX, kRow);
    Place("ring", kRingX, kRow);
    ASSERT_TRUE(Start({"finds:key#1|ring#1", "max_false_clicks:" + std::to_string(GetParam()),
                       "time_blocked_false_clicks:2", "speed_cursor_coeff:0.25"}));
    Play(12);
    EXPECT_EQ(game_->m_falseClicks, blocks ? 3 : 4);
    EXPECT_EQ(game_->m_falseClicksInRow, 0) << "the block, or else the find, starts the row again";
    EXPECT_EQ(game_->m_blockTimer > 0.0f, blocks);
    EXPECT_EQ(InPlay(key), blocks);
    Play(50);
    EXPECT_FALSE(InPlay(key)) << "found once the block is over";
}

INSTANTIATE_TEST_SUITE_P(Max, FalseClickTest, ::testing::Values(3, 0));

// A button held down while the game starts is no click, however long it is held.
class HeldButtonTest : public FindGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "1 move 108 308\n1 down LBUTTON\n20 up LBUTTON\n" + ClickOn(25, kKeyX);
    }
};

TEST_F(HeldButtonTest, ButtonHeldAtStartIsNoClick) {
    CWorldObject* key = Place("key", kKeyX, kRow);
    Frames(2, [](float) {});
    ASSERT_TRUE(Start({"finds:key#1"}));
    Play(20);
    EXPECT_TRUE(InPlay(key));
    Play(5);
    EXPECT_FALSE(InPlay(key));
}

// What the pointer picks, and the cursor it asks for.
struct PointerCase {
    const char* label;
    const char* object;  // placed under the pointer
    float x, y;          // the pointer
    void (*prepare)(CFindObject& game, CWorldObject& object);
    bool picked;
    int cursor;
};

class PointerTest : public FindGameTest, public ::testing::WithParamInterface<PointerCase> {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "2 move " + std::to_string(GetParam().x) + " " + std::to_string(GetParam().y) + "\n";
    }
};

TEST_P(PointerTest, PicksByTheRules) {
    const PointerCase& c = GetParam();
    CWorldObject* object = Place(c.object, c.x - 8.0f, c.y - 8.0f);
    ASSERT_NE(object, nullptr);
    record_.game_cursor = "spt_cursor_lupa";
    ASSERT_TRUE(Start({"finds:key#1|lock#1"}));
    c.prepare(*game_, *object);
    Play(4);
    EXPECT_EQ(game_->m_hoverObject, c.picked ? object : nullptr);
    EXPECT_EQ(game_->m_cursorKind, c.cursor);
}

namespace {

void Nothing(CFindObject&, CWorldObject&) {}

void ElsewhereOnTheRow(CFindObject&, CWorldObject& object) {
    object.SetPosition(kKeyX, kRow);
}

void InReceiverGroup(CFindObject&, CWorldObject& object) {
    object.receiver_mutex = 2;
}

void RingFound(CFindObject& game, CWorldObject&) {
    game.m_foundCounts["ring"] = 1;
}

void TutorialAwaitsRing(CFindObject&, CWorldObject&) {
    g_hintPendingEvent = FIND_OBJ;
    g_hintPendingParamA = "ring";
}

void TutorialAwaitsKey(CFindObject&, CWorldObject&) {
    g_hintPendingEvent = FIND_OBJ;
    g_hintPendingParamA = "key";
}

// Sub-location 3 exists in the location and has no rules, so its door is open.
void LeadsToSubLocation(CFindObject& game, CWorldObject&) {
    TSubGameDesc door;
    door.clk_object = "key";
    door.sublocation = 3;
    game.m_subGames.push_back(door);
    TSubLocation room;
    room.n = 3;
    g_location.Location.push_back(room);
}

// "spt_cursor_lupa", "spt_cursor_link" and the door cursor "spt_cursor_hand" in the cursor table.
constexpr int kGameCursor = 7;
constexpr int kLinkCursor = 3;
constexpr int kDoorCursor = 6;

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerTest,
    ::testing::Values(PointerCase{"a listed object", "key", 108, 308, Nothing, true, kGameCursor},
                      PointerCase{"nothing under the pointer", "key", 500, 308, ElsewhereOnTheRow, false, kGameCursor},
                      PointerCase{"part of a receiver group", "key", 108, 308, InReceiverGroup, false, kGameCursor},
                      PointerCase{"its requirement never found", "lock", 108, 308, Nothing, false, kGameCursor},
                      PointerCase{"its requirement found", "lock", 108, 308, RingFound, true, kGameCursor},
                      PointerCase{"under the HUD", "key", 905, 8, Nothing, false, kGameCursor},
                      PointerCase{"under back_inv", "key", 8, 708, Nothing, false, kGameCursor},
                      PointerCase{"a tutorial step awaiting another object", "key", 108, 308, TutorialAwaitsRing,
                                  false, kGameCursor},
                      PointerCase{"a tutorial step awaiting this object", "key", 108, 308, TutorialAwaitsKey, true,
                                  kGameCursor},
                      PointerCase{"a state asking for a cursor", "lever", 108, 308, Nothing, true, kLinkCursor},
                      PointerCase{"a door to another sub-location", "key", 108, 308, LeadsToSubLocation, true,
                                  kDoorCursor}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A "DialogActive" object that only its requirement keeps from the pointer still takes a click
// (its description tells what it waits for); one dropped before that test, while the sub-game
// window fades, takes none.
class WaitingNoticeTest : public FindGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return ClickOn(3, kKeyX) + ClickOn(8, kKeyX); }
};

TEST_F(WaitingNoticeTest, OnlyItsRequirementLeavesTheNoticeToTheClick) {
    // Its click records coin of game 77, once the ring is found.
    AddDescription("notice", "<type>notice</type>" +
                                 States(State("<sprite>lamp</sprite><mode>DialogActive</mode>"
                                              "<mode_param>t/notice.xml</mode_param><iterated_objects><object>"
                                              "<type>coin</type><game_n>77</game_n></object></iterated_objects>"
                                              "<dependes_finds><action>ring</action></dependes_finds>")) +
                                 "<sprite>lamp</sprite><decor>1</decor>");
    g_worldObjectManager.LoadDescriptions({"data/Maps/Test/notice.xml"}, false);
    ASSERT_NE(Place("notice", kKeyX, kRow), nullptr);
    Place("ring", kRingX, kRow);
    ASSERT_TRUE(Start({"finds:ring#1"}));
    const auto& records = Player().progress.iteratedObjects;
    g_subGameWindowAlpha = 128.0f;
    Play(5);
    EXPECT_FALSE(records.contains(77)) << "clicked while the sub-game window fades";
    g_subGameWindowAlpha = 0.0f;
    Play(7);
    ASSERT_TRUE(records.contains(77)) << "the waiting notice took its click";
    EXPECT_EQ(records.at(77).at("coin").first, 1);
}

// A click on the HUD is no click on nothing.
class HudClickTest : public FindGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return ClickAt(3, 905.0f, 8.0f); }
};

TEST_F(HudClickTest, ClickOnTheHudIsNoFalseClick) {
    Place("key", 897.0f, 0.0f);
    ASSERT_TRUE(Start({"finds:key#1"}));
    Play(5);
    EXPECT_EQ(game_->m_falseClicks, 0);
    EXPECT_EQ(game_->m_finds, 0);
}

// Find-then-open blocks: the object to find counts as a find even when it is not listed; the
// object it opens is no find once the first has been found.
struct PromptCase {
    const char* label;
    const char* clicked;  // at (100, 300)
    bool ringFound;
    bool found;
};

class ClickPromptTest : public FindGameTest, public ::testing::WithParamInterface<PromptCase> {
protected:
    [[nodiscard]] std::string InputScript() const override { return ClickOn(3, kKeyX); }
};

TEST_P(ClickPromptTest, FindThenOpenBlocksDecideTheFind) {
    const PromptCase& c = GetParam();
    CWorldObject* object = Place(c.clicked, kKeyX, kRow);
    record_.find_open_objects = {{"coin", "rock", "", "", "", "", {}}, {"ring", "key", "", "", "", "", {}}};
    ASSERT_TRUE(Start({"finds:key#1"}));
    if (c.ringFound) {
        game_->m_foundCounts["ring"] = 1;
    }
    Play(5);
    EXPECT_EQ(InPlay(object), !c.found);
    EXPECT_EQ(game_->m_falseClicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickPromptTest,
    ::testing::Values(PromptCase{"the block's object to find, not listed", "coin", false, true},
                      PromptCase{"a listed object its block's find has not opened", "key", false, true},
                      PromptCase{"a listed object its block's find has opened", "key", true, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A secret container lets out the objects hidden in it; those score their bonus.
class SecretTest : public FindGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return ClickOn(3, kKeyX) + ClickOn(12, kRingX); }
};

TEST_F(SecretTest, ContainerLetsOutItsObjects) {
    CWorldObject* chest = Place("key", kKeyX, kRow);
    CWorldObject* hidden = Place("coin", kRingX, kRow);
    chest->hide_mutex_secret = 5;
    hidden->hide_object_mutex = 5;
    hidden->bonus_score = 40;
    ASSERT_TRUE(Start({"click_score:10", "finds:ring#1"}));
    Play(5);
    EXPECT_FALSE(InPlay(chest)) << "the container itself is a find";
    EXPECT_EQ(hidden->hide_object_mutex, -1);
    Play(10);
    EXPECT_FALSE(InPlay(hidden));
    EXPECT_EQ(game_->m_score, 10 + 40);
    EXPECT_EQ(game_->m_foundCounts, (std::map<std::string, int>{{"key", 1}})) << "a hidden object counts no type";
}

// A click on a door asks for its sub-location; the button still held afterwards is no second
// click (no find of the door's object, no click on nothing).
class DoorTest : public FindGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "3 move 108 308\n3 down LBUTTON\n8 up LBUTTON\n"; }
};

TEST_F(DoorTest, DoorClickAsksForItsSubLocationOnce) {
    CWorldObject* door = Place("key", kKeyX, kRow);
    ASSERT_TRUE(Start({"finds:key#1"}));
    LeadsToSubLocation(*game_, *door);
    Play(10);
    EXPECT_EQ(game_->m_pendingSubLocation, 3);
    EXPECT_TRUE(InPlay(door));
    EXPECT_EQ(game_->m_falseClicks, 0);
}
