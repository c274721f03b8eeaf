/*
 * Checks what CProfile::StoreLocationState writes into the record of a sub-location, and what it
 * keeps from the record that was there before. The fixture builds a location, a sub-location and a
 * game whose live side is a TestGame; the hooks lead the capture to that object, and the tests set
 * its fields to choose what it reports. Records are kept by the sub-location's number, while the
 * maps inside them go by game number. Hooks, camera, flags and score are globals, so TearDown puts
 * them back after each test.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "data/records/location_desc.h"
#include "profile_fixture.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"
#include "scenes/progress_hooks.h"
#include "scenes/score_keeper.h"
#include "services/camera.h"

namespace fs = std::filesystem;

namespace {

// Shared by the render hook and all the test games, so that the order of their calls can be
// compared as one list.
std::vector<std::string> g_calls;

// A live game as the capture sees it, writing what it is told to.
class TestGame final : public CCapturedGame {
public:
    explicit TestGame(std::string id) : id_(std::move(id)) {}

    // The second text is left alone: it belongs to the scene and is written by StoreSceneState.
    void StoreState(TLocationState* state) override {
        g_calls.push_back("state " + id_);
        state->stateText1 = text1;
        state->stateText3 = text3;
        state->stateText4 = text4;
        state->auxText = auxText;
    }
    void StoreStateChecked(TLocationState* state) override { state->stateText4 = checkedText; }
    // The text is written whatever the result, so a test can tell a scene that was reported as
    // stored from one that was not.
    bool StoreSceneState(TLocationState* state) override {
        state->stateText2 = "scene";
        return sceneStored;
    }
    [[nodiscard]] bool HasSearchList() const override { return searchList; }
    [[nodiscard]] std::string GetProgressText() const override { return "(1/4)"; }
    [[nodiscard]] TCapturedCounters GetCapturedCounters() const override { return counters; }

    std::string text1 = "s1", text3, text4, auxText, checkedText;
    bool searchList = false;
    bool sceneStored = true;
    TCapturedCounters counters;

private:
    std::string id_;
};

// The game base lives above the scenes: a test game stands in for it by its address.
CBaseGame* Handle(TestGame* game) {
    // The pointer is only a handle and must not be used as a CBaseGame. The capturedGame hook
    // casts it back to TestGame, the type it came from, which is what makes the round trip valid.
    return reinterpret_cast<CBaseGame*>(game);
}

class LocationCaptureTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        StartGame();
        profile = g_profileManager.GetCurrentProfile();
        location.TechName = "harbour";
        location.Players_Desc_Blocks.resize(1);
        location.Players_Desc_Blocks[0].game_time = 420;
        // The numbers differ on purpose: 2 is the key of the record, 9 the key of this game's
        // entries inside it, so a mix-up of the two shows.
        sub.n = 2;
        sub.enteredFlag = 1;
        game.n = 9;
        game.game_capiton = "Pier";
        game.liveGame = Handle(&live);
        g_calls.clear();
        g_progressHooks.capturedGame = [](CBaseGame* handle) { return reinterpret_cast<TestGame*>(handle); };
        g_progressHooks.renderWorldObjects = [] { g_calls.emplace_back("render"); };
        g_camera.offsetX = 30.0f;
        g_camera.offsetY = -8.0f;
    }
    void TearDown() override {
        g_progressHooks = {};
        g_camera = {};
        g_freePlay = g_finishingGame = false;
        g_locationStateReady = true;
        g_scoreKeeper.score = 0;
        ProfileTest::TearDown();
    }

    // By default nothing is written to disk; tests that look at the save file pass false for
    // noSave.
    void Capture(bool withSceneState = false, bool noSave = true) {
        profile->StoreLocationState(location, &sub, &game, withSceneState, noSave);
    }
    // at() throws when the sub-location has no record, where operator[] would quietly make an
    // empty one.
    TLocationState& Stored() { return profile->progress.locationStates.at(sub.n); }

    CProfile* profile = nullptr;
    TLocation location;
    TSubLocation sub;
    TGame game;
    TestGame live{"pier"};
};

// Writing is asked for here, so the missing file is due to free play and not to noSave.
TEST_F(LocationCaptureTest, FreePlayStoresAndWritesNothing) {
    g_freePlay = true;
    Capture(false, false);
    EXPECT_TRUE(profile->progress.locationStates.empty());
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(fs::exists(Profiles() / "Player" / "Player.save"));
}

// Two scores are told apart: the keeper's 35 goes into the record, the profile's total of 90 into
// the progress. Of the counters, 6 becomes the game value and 2 both the counter and the find
// count under game 9. The time limit of 420 ends up in the header of item store 0.
TEST_F(LocationCaptureTest, TheRecordTakesTheGameTheSubLocationAndTheScore) {
    profile->totalScore = 90;
    g_scoreKeeper.score = 35;
    game.timerValue = 12.0f;
    game.numberSet = {4};
    live.counters = {6, 2, 1, {"quick_eye"}, {}};
    Capture();
    const TLocationState& r = Stored();
    EXPECT_EQ(r.gameCaption, "Pier");
    EXPECT_EQ(r.gameNumber, 9);
    EXPECT_EQ(r.subLocationNumber, 2);
    EXPECT_EQ(r.enteredFlag, 1);
    EXPECT_EQ(r.score, 35);
    EXPECT_EQ(r.gameTimer, 12.0f);
    EXPECT_EQ(r.gameNumberSet, std::set<int32_t>{4});
    EXPECT_EQ(r.gameValue, 6);
    EXPECT_EQ(r.gameCounter, 2);
    EXPECT_EQ(r.progressText, "(1/4)");
    EXPECT_EQ(r.gameFindCounts.at(9), 2);
    EXPECT_EQ(r.cameraPositions.at(9), std::make_pair(30.0f, -8.0f));
    EXPECT_EQ(profile->progress.score, 90);
    EXPECT_EQ(profile->progress.GetItemStore(0).header2, 420);
    EXPECT_EQ(profile->progress.currentLevelName, "harbour");
    EXPECT_TRUE(profile->progress.achievements.empty()) << "only a finished game hands on its achievements";
    // The same capture again with only this flag changed, so the flag alone accounts for the
    // achievement being handed on.
    g_finishingGame = true;
    Capture();
    EXPECT_EQ(profile->progress.achievements, StringSet{"quick_eye"});
    // The location's item store is made even when no player block gives its time limit.
    location.Players_Desc_Blocks.clear();
    // The store made by the captures above must go, or the count below would be 1 without a new
    // one.
    profile->progress.itemStores.clear();
    Capture();
    EXPECT_EQ(profile->progress.itemStores.count(0), 1u);
}

// A room that stays open (`Location`) never finishes: it hands on what it awarded whenever it
// is stored, or the award shown in its pop-up would be lost.
TEST_F(LocationCaptureTest, AGameThatNeverFinishesHandsOnItsAchievementsWhenStored) {
    game.Location = true;
    live.counters = {0, 0, 0, {"sharp_eyes"}, {}};
    Capture();
    EXPECT_EQ(profile->progress.achievements, StringSet{"sharp_eyes"});
}

// The tutorial's step is the game's hint step; a game without a tutorial captured later in
// the sub-location leaves it as the tutorial's game stored it.
TEST_F(LocationCaptureTest, TheTutorialsStepOutlivesAGameWithoutTutorial) {
    game.hint_path_name = "Data/Maps/Harbour/Hints/game1.xml";
    live.counters.gameValue = 2;
    Capture();
    // An empty hint path marks a game without a tutorial. Its own value of 0 must not replace the
    // stored 2, although the record's game number does move on to 10.
    game.hint_path_name.clear();
    game.n = 10;
    live.counters.gameValue = 0;
    Capture();
    EXPECT_EQ(Stored().gameNumber, 10);
    EXPECT_EQ(Stored().gameValue, 2);
    game.hint_path_name = "Data/Maps/Harbour/Hints/game10.xml";
    Capture();
    EXPECT_EQ(Stored().gameValue, 0) << "a game with a tutorial stores its own step";
}

// The sub-location's done flag lives in its record once set: after a reload the sub-location's
// own flag is unset again until it is done anew, and a capture then keeps the stored one.
TEST_F(LocationCaptureTest, ASubLocationOnceDoneStaysDone) {
    sub.enteredFlag2 = 1;
    Capture();
    EXPECT_EQ(Stored().enteredFlag2, 1);
    sub.enteredFlag2 = 0;
    Capture();
    EXPECT_EQ(Stored().enteredFlag2, 1) << "kept after a reload";
    // With the record gone there is no stored flag to keep, so the sub-location's own 0 is taken.
    profile->progress.locationStates.clear();
    Capture();
    EXPECT_EQ(Stored().enteredFlag2, 0) << "a sub-location never done";
}

// Both games are captured into the record of sub-location 2, the parent under 999 and the game
// under 9. The parent must come first, so that the record ends up describing the game itself and
// still holds the parent's text.
TEST_F(LocationCaptureTest, TheParentGameIsCapturedFirstAndEachCaptureWrites) {
    TestGame parentLive("global");
    TGame parent;
    parent.n = 999;
    parent.liveGame = Handle(&parentLive);
    // Static so that the hook's lambda can read it without a capture. It points at a local, so it
    // is valid only during this test; TearDown drops the hook.
    static const TGame* owner = nullptr;
    owner = &parent;
    g_progressHooks.globalGameRecord = [] { return owner; };
    game.sub_game = true;
    Capture(false, false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"render", "state global", "render", "state pier"}));
    const TLocationState& r = Stored();
    EXPECT_EQ(r.gameNumber, 9);
    EXPECT_EQ(r.gameStateTexts.size(), 2u) << "the parent's entry is carried over";
    // A copy, because the progress is emptied next and the reloaded one must equal what was held
    // in memory.
    const TProfileProgress held = profile->progress;
    profile->progress = {};
    ASSERT_TRUE(profile->LoadProgress());
    EXPECT_TRUE(profile->progress == held);
}

// A view of the game it returns to shares that game's scene and its texts; a game with a
// scene of its own keeps its texts under its own number, or coming back to the return game
// would hand that game a state not its own.
TEST_F(LocationCaptureTest, TextsGoUnderTheReturnGameOnlyForAViewOfItAndCountersUnderTheGamesOwnNumber) {
    // The path given to game 7, the return game, decides the key: when it equals the captured
    // game's room.xml the texts go under 7, otherwise under the game's own 9.
    struct Case {
        const char* name;
        std::string returnPath;
        int32_t key;
    };
    const Case cases[] = {{"a view of game 7", "room.xml", 7}, {"a scene of its own", "cellar.xml", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile->progress.locationStates[2] = {};
        // The entry of game 5 has nothing to do with the capture and must survive; the one of game
        // 7 shows whether it was overwritten.
        profile->progress.locationStates[2].gameStateTexts = {{5, "other"}, {7, "old"}};
        sub.Games.assign(1, TGame{});
        sub.Games.front().n = 7;
        sub.Games.front().path = c.returnPath;
        game.path = "room.xml";
        game.return_to_game_n = 7;
        live.text4 = "";
        live.checkedText = "checked";
        Capture();
        const TLocationState& r = Stored();
        std::map<int32_t, std::string> texts{{5, "other"}, {7, "old"}};
        // For the view this gives 5 "other" and 7 "s1"; for the scene of its own 5 "other", 7
        // "old" and 9 "s1".
        texts[c.key] = "s1";
        EXPECT_EQ(r.gameStateTexts, texts);
        EXPECT_EQ(r.storedStateTexts, (std::map<int32_t, std::string>{{c.key, "checked"}}));
        EXPECT_EQ(r.gameFindCounts.count(9), 1u);
        EXPECT_EQ(r.cameraPositions.count(9), 1u);
        EXPECT_EQ(r.gameFindCounts.count(7), 0u);
    }
}

// The new record starts from the earlier one. The vase keeps the game number 3 it was first stored
// with and only its count rises from 1 to 2; the clock is new and gets the present game's number,
// 9.
TEST_F(LocationCaptureTest, TheEarlierRecordHandsOnItsCountersAndTexts) {
    TLocationState& e = profile->progress.locationStates[2];
    e.storedNumber = 4;
    e.numberSet = {1};
    e.gameValues = {{9, 3}};
    e.objectCounts = {{"vase", {3, 1}}};
    e.stateText1 = "E1";
    e.stateText2 = "E2";
    e.stateText4 = "E4";
    // A third text that is not empty is what makes the earlier first text stay in this game
    // without a list.
    live.text3 = "s3";
    live.counters.foundCounts = {{"vase", 2}, {"clock", 1}};
    Capture();
    TLocationState r = Stored();
    EXPECT_EQ(r.storedNumber, 4);
    EXPECT_EQ(r.numberSet, std::set<int32_t>{1});
    EXPECT_EQ(r.gameValues.at(9), 3);
    EXPECT_EQ(r.objectCounts.at("vase"), std::make_pair(3, 2));
    EXPECT_EQ(r.objectCounts.at("clock"), std::make_pair(9, 1));
    EXPECT_EQ(r.stateText1, "E1") << "a game without a list keeps the first text while it has a third";
    EXPECT_EQ(r.stateText2, "E2");
    EXPECT_EQ(r.stateText4, "E4");
    EXPECT_EQ(r.gameStateTexts.at(9), "s1") << "chosen before the earlier texts came back";
}

// The earlier record holds "E2" and the live game offers "scene", yet the result is one of two
// texts: "s1", the game's first text, when it has a search list and is not played alone, and "E2"
// otherwise. Whether a scene was asked for or stored does not change that.
TEST_F(LocationCaptureTest, TheSceneTextRules) {
    const struct {
        const char* what;
        bool searchList, aloneGame, subGame, withScene, sceneStored;
        const char* text2;
    } cases[] = {
        {"no scene asked: the earlier scene", false, false, false, false, true, "E2"},
        {"a scene stored without a list is still replaced", false, false, false, true, true, "E2"},
        {"a listed game copies its first text", true, false, false, true, true, "s1"},
        {"a listed game asked for no scene too", true, false, false, false, false, "s1"},
        {"a game played alone is not listed", true, true, false, true, true, "E2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is made anew for each case, or the "s1" of a listed game would pass for the
        // earlier text in the next one.
        profile->progress.locationStates = {{2, {}}};
        profile->progress.locationStates[2].stateText2 = "E2";
        live.searchList = c.searchList;
        live.sceneStored = c.sceneStored;
        game.alone_game = c.aloneGame;
        game.sub_game = c.subGame;
        Capture(c.withScene);
        EXPECT_EQ(Stored().stateText2, c.text2);
    }
}

// The flag decides between two sources for the fourth text: the game's auxiliary text while it is
// set, the earlier record's text once it is not.
TEST_F(LocationCaptureTest, ASubGameTakesItsAuxiliaryTextWhileTheLocationStateIsReady) {
    game.sub_game = true;
    live.auxText = "aux";
    profile->progress.locationStates[2].stateText4 = "E4";
    Capture();
    EXPECT_EQ(Stored().stateText4, "aux");
    g_locationStateReady = false;
    // The first capture replaced the earlier text with "aux", so it is put back to be recognised
    // again.
    Stored().stateText4 = "E4";
    Capture();
    EXPECT_EQ(Stored().stateText4, "E4");
}

// Two bombs are added and each call takes one: the first leaves a count of 1 and returns false,
// the second returns true and the entry itself is gone, not kept with a count of 0.
TEST_F(LocationCaptureTest, RemovingALocationItemSaysWhetherNoneIsLeft) {
    CInventoryItemStore& store = profile->progress.GetItemStore(0);
    store.AddItem("bomb", -1, 2, 0, -1);
    EXPECT_FALSE(profile->RemoveLocationItem("bomb"));
    EXPECT_EQ(store.FindInventoryItem("bomb", -1)->count, 1);
    EXPECT_TRUE(profile->RemoveLocationItem("bomb"));
    EXPECT_EQ(store.FindInventoryItem("bomb", -1), nullptr);
}

}  // namespace
