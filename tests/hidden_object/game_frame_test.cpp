// The frames of a sub-game: the frame recorded in the progress of the current sub-location,
// the three frame predicates for each kind of record, and the canvas that follows them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/records/location_desc.h"
#include "hidden_object/controller/game_frame.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/media_hooks.h"
#include "hidden_object/find_game/find_object.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/profile_store_reset.h"

namespace {

// Checks how a game's recorded frame decides which frame predicates hold and whether the canvas
// shows. The fixture stores a frame number in a profile's progress under kSubLocation and
// kGameNumber, then hands the game a record with the same number and the view paths of the case.
// In the tables 0 stands for the top view, 1 for play and 2 for the inside view. The rows share
// one record and one progress, so each row rewrites both before it asks.
constexpr int kSubLocation = 2;
constexpr int kGameNumber = 7;

// The mini-games and the shift game are built elsewhere; these answer their two questions.
class MiniGame : public CFindObject {
public:
    // Without views this answer turns play on and last off, while first stays true.
    bool IsMiniGame() override { return true; }
};
class ShiftGame : public CFindObject {
public:
    // Unlike a plain find game, a shift game also counts as playing on the top view: frame 0 gives
    // both play and first.
    bool IsShiftMode() override { return true; }
};

class GameFrames : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProfileStore();
        InstallHiddenObjectHooks();
        // Selects which location state the frame is read from; an entry under another number is
        // not seen.
        g_currentSubLocationNumber = kSubLocation;
        record.n = kGameNumber;
    }
    void TearDown() override {
        ResetProfileStore();
        // The number is a global that outlives the fixture, so it goes back to -1 for later tests.
        g_currentSubLocationNumber = -1;
    }
    // The first call creates the profile, so a test that wants to see the case without one must
    // ask before calling this.
    static TProfileProgress& Progress() {
        CProfile& profile = g_profileManager.GetOrAddProfile(L"frames");
        profile.name = L"frames";
        return profile.progress;
    }
    // The frame recorded for the game; none leaves the progress without an entry.
    static void Record(std::optional<int> frame) {
        // The index creates the location state even when no frame is given, so "none" means a
        // state without an entry, not a missing state.
        TLocationState& state = Progress().locationStates[kSubLocation];
        // Drops the frame of the previous table row, which would otherwise survive into a row that
        // records none.
        state.gameValues2.clear();
        if (frame) {
            state.gameValues2[kGameNumber] = *frame;
        }
    }

    // Games are given a pointer to this record, so it lives in the fixture and outlasts the games
    // made inside the loops.
    TGame record;
};

TEST_F(GameFrames, TheFrameIsReadOnlyWhereTheProgressHasIt) {
    EXPECT_EQ(GetGameFrame(kGameNumber), -1);
    // With no profile yet, advancing must do nothing.
    AdvanceGameFrame(kGameNumber);
    Progress();
    EXPECT_EQ(GetGameFrame(kGameNumber), -1);
    // A frame under sub-location 3 stays invisible while 2 is the current one.
    Progress().locationStates[kSubLocation + 1].gameValues2[kGameNumber] = 1;
    EXPECT_EQ(GetGameFrame(kGameNumber), -1);
    Record(std::nullopt);
    // Advancing must not create an entry: a missing frame stays -1 and the map stays empty.
    AdvanceGameFrame(kGameNumber);
    EXPECT_EQ(GetGameFrame(kGameNumber), -1);
    EXPECT_TRUE(Progress().locationStates[kSubLocation].gameValues2.empty());
    Record(0);
    EXPECT_EQ(GetGameFrame(kGameNumber), 0);
    // Two steps take the recorded 0 to 2.
    AdvanceGameFrame(kGameNumber);
    AdvanceGameFrame(kGameNumber);
    EXPECT_EQ(GetGameFrame(kGameNumber), 2);
    EXPECT_EQ(GetGameFrame(kGameNumber + 1), -1);
}

TEST_F(GameFrames, ThePredicatesFollowTheViewsOfTheRecord) {
    // The values index the games array below, so both must keep the same order.
    enum Kind { kFind, kMini, kShift };
    struct Case {
        const char* name;
        bool top;
        bool inside;
        std::optional<int> frame;
        Kind kind;
        bool play, first, last;
    };
    const Case cases[] = {
        {"no views", false, false, std::nullopt, kFind, false, true, true},
        {"no views, mini-game", false, false, std::nullopt, kMini, true, true, false},
        {"no views, shift game", false, false, std::nullopt, kShift, true, true, false},
        {"top, no frame recorded", true, false, std::nullopt, kFind, true, false, false},
        {"top, on the top view", true, false, 0, kFind, false, true, false},
        {"top, shift game on the top view", true, false, 0, kShift, true, true, false},
        {"top and inside, playing", true, true, 1, kFind, true, false, false},
        {"top and inside, inside", true, true, 2, kFind, false, false, true},
        {"inside, playing", false, true, 1, kFind, true, false, false},
        {"inside, inside", false, true, 2, kFind, false, false, true},
        {"inside, nothing recorded", false, true, std::nullopt, kMini, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.path_top = c.top ? "top.xml" : "";
        record.path_inside = c.inside ? "inside.xml" : "";
        Record(c.frame);
        CFindObject find;
        MiniGame mini;
        ShiftGame shift;
        CFindObject* games[] = {&find, &mini, &shift};
        CFindObject* game = games[c.kind];
        game->SetOwner(&record);
        EXPECT_EQ(IsGameOnPlayFrame(game), c.play);
        EXPECT_EQ(IsGameOnFirstFrame(game), c.first);
        EXPECT_EQ(IsGameOnLastFrame(game), c.last);
    }
}

TEST_F(GameFrames, NoGameIsOnAnyFrame) {
    // Null gives false even for first and last, which a plain game without views answers with
    // true.
    EXPECT_FALSE(IsGameOnPlayFrame(nullptr));
    EXPECT_FALSE(IsGameOnFirstFrame(nullptr));
    EXPECT_FALSE(IsGameOnLastFrame(nullptr));
}

TEST_F(GameFrames, TheCanvasShowsByThePlayThenTheFirstThenTheLastFrame) {
    struct Case {
        const char* name;
        bool top;
        bool inside;
        std::optional<int> frame;
        bool onPlay, onFirst, onLast;
        bool shown;
    };
    const Case cases[] = {
        {"playing, canvas on play", true, true, 1, true, false, false, true},
        {"playing, canvas elsewhere", true, true, 1, false, true, true, false},
        {"top view", true, true, 0, false, true, false, true},
        {"inside view", true, true, 2, false, false, true, true},
        // First and last at once: the first frame's flag decides.
        {"no views", false, false, std::nullopt, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.path_top = c.top ? "top.xml" : "";
        record.path_inside = c.inside ? "inside.xml" : "";
        Record(c.frame);
        CFindObject game;
        game.SetOwner(&record);
        game.m_canvasOnPlayFrame = c.onPlay;
        game.m_canvasOnFirstFrame = c.onFirst;
        game.m_canvasOnLastFrame = c.onLast;
        // In "no views" play is false and first is true, so onFirst (false) settles it and onLast
        // (true) is not consulted.
        EXPECT_EQ(game.IsCanvasShown(), c.shown);
    }
}

}  // namespace
