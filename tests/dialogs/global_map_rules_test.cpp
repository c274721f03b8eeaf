/*
 * Checks the rules that open, close or hide the places of the global map, and the lookups that
 * pick a picture, title, arrow and movie for the current level. Rule texts of a sub-location go
 * through BuildGlobalMapState into the global table g_mapRules, which IsSubLocationComplete then
 * tests against the current profile. The table must therefore be built before availability is
 * asked for. The level lookups read g_globalMapDesc, the current profile and the map's resource
 * globals, so the fixture clears these after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/records/location_desc.h"
#include "dialogs/global_map_levels.h"
#include "dialogs/global_map_rules.h"
#include "core/globals.h"
#include "dialogs/globals.h"
#include "game/controller_hooks.h"
#include "purchase_fixture.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_store_reset.h"

namespace {

// The number n, not the position in the list, is what the rule table and the availability check go
// by. The tests use 4 and 5 for sub-locations standing at other positions.
TSubLocation SubLocation(int n, std::vector<std::string> rules = {}) {
    TSubLocation sub;
    sub.n = n;
    sub.enable_work_dependes = std::move(rules);
    return sub;
}

TLocation Location(std::vector<TSubLocation> subs) {
    TLocation location;
    location.TechName = "Harbour";
    location.Location = std::move(subs);
    return location;
}

class MapRulesTest : public PurchaseTest {
protected:
    // The sprite and resource pointers are dropped before the base fixture takes its own state
    // down, so that none of them is left pointing at resources of a finished test.
    void TearDown() override {
        g_mapRules.clear();
        g_globalMapDesc = {};
        g_mapRoomBackSprite = nullptr;
        g_mapResourceManager = nullptr;
        g_currentLocationIndex = 0;
        g_controllerHooks = {};
        PurchaseTest::TearDown();
    }

    // Each call adds a profile, so a test calls it once, or again only after the profile store was
    // reset.
    TProfileProgress& Progress() { return AddProfile(L"Ann").progress; }
};

TEST_F(MapRulesTest, RuleTextsAddEveryKindWhoseKeyTheyContain) {
    using Rules = std::vector<std::pair<int, MapRule>>;
    // A key is found anywhere in the text and its value runs from there to the end, blanks
    // included. One text can yield two rules: "finish_window:w1" also contains "window:". The game
    // and name kinds need a '|' and split the value at it, while the sub-location kind keeps "3|7"
    // whole.
    const struct {
        const char* text;
        Rules rules;  // (kind, rule) in kind order
    } cases[] = {
        {"subloc:3", {{kRuleSubLocationDone, {"3", ""}}}},
        {"subloc:3|7", {{kRuleSubLocationDone, {"3|7", ""}}, {kRuleName, {"3", "7"}}}},
        {"game:2|4", {{kRuleGameReached, {"2", "4"}}}},
        {"game:2", {}},
        {"sub:lamp", {}},
        {"sub:lamp|", {{kRuleName, {"lamp", ""}}}},
        {"finish_window:w1", {{kRuleWindow, {"w1", ""}}, {kRuleWindowFinished, {"w1", ""}}}},
        {"window:w1", {{kRuleWindow, {"w1", ""}}}},
        {"min_emotion:5", {{kRuleMinEmotion, {"5", ""}}}},
        {"need max_emotion: 9 more", {{kRuleMaxEmotion, {" 9 more", ""}}}},
        {"subloc", {}},
        {"subloc:", {}},
        {"nothing:here", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BuildGlobalMapState(Location({SubLocation(4, {c.text})}));
        Rules found;
        // Indexing the table with 4 adds an empty entry when the text gave no rule. That does no
        // harm here, since the next build starts the table afresh.
        for (const auto& [kind, list] : g_mapRules[4]) {
            for (const MapRule& rule : list) {
                found.emplace_back(kind, rule);
            }
        }
        EXPECT_EQ(found, c.rules);
    }
    // Two texts of the same kind are both kept, in the order they were given. The entry for 4 left
    // by the loop above must be gone, which the size of 1 proves.
    BuildGlobalMapState(Location({SubLocation(1, {"subloc:0", "subloc:2"}), SubLocation(2)}));
    EXPECT_EQ(g_mapRules.size(), 1u) << "the table is rebuilt, and a sub-location without rules has no entry";
    EXPECT_EQ(g_mapRules[1][kRuleSubLocationDone], (std::vector<MapRule>{{"0", ""}, {"2", ""}}));
}

TEST_F(MapRulesTest, AvailabilityFollowsTheProfileAndEmotionRulesHideTheEntry) {
    // Sub-location 0 is done and 1 has reached game 1, so "game:1|0" passes and "game:1|2" fails,
    // while "game:0|9" passes because a done sub-location counts for any of its games. In a name
    // rule a given number decides: "sub:x|42" passes without an object x, and "sub:lamp|43" fails
    // although the lamp was found. Both emotion bounds are inclusive, so 5 satisfies a minimum and
    // a maximum of 5.
    const struct {
        const char* name;
        std::vector<std::string> rules;
        bool withProfile;
        bool withRecord;  // the player block record, emotion 5 unless set below
        int emotion;
        bool available, visible;
    } cases[] = {
        {"no rules", {}, false, false, 5, true, true},
        {"without a profile every rule fails", {"subloc:0"}, false, false, 5, false, true},
        {"a done sub-location", {"subloc:0"}, true, false, 5, true, true},
        {"a sub-location not done", {"subloc:1"}, true, false, 5, false, true},
        {"a game passed", {"game:1|0"}, true, false, 5, true, true},
        {"a game not passed", {"game:1|2"}, true, false, 5, false, true},
        {"a game of a done sub-location", {"game:0|9"}, true, false, 5, true, true},
        {"a name of the progress", {"sub:lamp|"}, true, false, 5, true, true},
        {"a number of a state", {"sub:x|42"}, true, false, 5, true, true},
        {"a number of no state", {"sub:lamp|43"}, true, false, 5, false, true},
        {"a window opened", {"window:w1"}, true, false, 5, true, true},
        {"a window opened but not finished", {"finish_window:w1"}, true, false, 5, false, true},
        {"a window finished", {"finish_window:w2"}, true, false, 5, true, true},
        {"a window never opened", {"window:w3"}, true, false, 5, false, true},
        {"max emotion exceeded", {"max_emotion:5"}, true, true, 6, false, false},
        {"min emotion not reached", {"min_emotion:5"}, true, true, 4, false, false},
        {"emotion within", {"min_emotion:5", "max_emotion:5"}, true, true, 5, true, true},
        {"emotion without a player record", {"max_emotion:5"}, true, false, 6, false, true},
        {"an earlier kind fails first", {"max_emotion:1", "subloc:1"}, true, true, 6, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, the profile of an earlier case would still be current in a later one
        // that asks for none or for other values.
        ResetProfileStore();
        if (c.withProfile) {
            TProfileProgress& progress = Progress();
            progress.locationStates[0].enteredFlag2 = 1;
            progress.locationStates[1].gameNumber = 1;
            progress.locationStates[1].numberSet = {42};
            progress.foundObjectNames = {"lamp"};
            // The presence of a name means that the window was opened, and a value other than 0
            // that it was also finished. So w1 is open only, w2 is finished and w3 is unknown.
            progress.objectFlags = {{"w1", 0}, {"w2", 1}};
            if (c.withRecord) {
                progress.GetItemStore(g_currentLocationIndex).trailing2 = c.emotion;
            }
        }
        const TLocation location = Location({SubLocation(0), SubLocation(1), SubLocation(5, c.rules)});
        BuildGlobalMapState(location);
        // The flag starts as true because the check only ever has to clear it, for a failed
        // emotion rule. Rules are tried by kind and not in text order: with "max_emotion:1" and
        // "subloc:1" both failing, the sub-location rule ends the check first and the entry stays
        // visible.
        bool visible = true;
        EXPECT_EQ(IsSubLocationComplete(5, location, &visible), c.available);
        EXPECT_EQ(visible, c.visible);
    }
    // Starting from false shows that an unknown number returns before the flag is written.
    bool visible = false;
    EXPECT_FALSE(IsSubLocationComplete(9, Location({SubLocation(0)}), &visible)) << "no such sub-location";
    EXPECT_FALSE(visible) << "left untouched";
}

TEST_F(MapRulesTest, TheLastGameCountsOnlyOnceTheStateIsComplete) {
    // Two sub-locations share the number 2: the first holds game 9 alone, the second games 4, 5
    // and 6. A lookup that stopped at the first one would miss game 6, and one that took just the
    // second would miss game 9.
    TSubLocation sub = SubLocation(2);
    sub.Games.resize(3);
    sub.Games[0].n = 4;
    sub.Games[1].n = 5;
    sub.Games[2].n = 6;
    // Static storage lets the hook below name the location without capturing it.
    static TLocation location;
    location = Location({SubLocation(2), sub});
    location.Location[0].Games.resize(1);
    location.Location[0].Games[0].n = 9;
    g_controllerHooks.currentLocation = [] { return static_cast<const TLocation*>(&location); };
    const struct {
        const char* name;
        int game;
        // These go into enteredFlag and enteredFlag2; either one set is enough for the last game
        // to count.
        uint8_t finished, done;
        bool last;
    } cases[] = {
        {"the last game, done", 6, 0, 1, true},
        {"the last game, finished", 6, 1, 0, true},
        {"the last game, neither", 6, 0, 0, false},
        {"an earlier game", 5, 1, 1, false},
        {"a game of no sub-location", 7, 1, 1, false},
        {"the only game of the first sub-location of that number", 9, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLocationState state;
        state.gameNumber = c.game;
        state.enteredFlag = c.finished;
        state.enteredFlag2 = c.done;
        EXPECT_EQ(IsLastGameOfSubLocation(2, state), c.last);
    }
}

TEST_F(MapRulesTest, LevelLookupsTakeTheFirstRecordHoldingTheCurrentGame) {
    UseMainResources("Texture tex { filename = \"t.png\" }\nSprite spt_a { texture = tex rect = 0,0,4,4 }\n"
                     "Sprite spt_b { texture = tex rect = 0,0,4,4 }\nSprite spt_room { texture = tex rect = 0,0,4,4 }\n");
    Files()["t.png"] = Png(4, 4, 0xFFFFFFFF);
    hgeResourceManager& resources = *g_resourceManager;
    // The same text serves as picture and as title, and the range is repeated as the arrow
    // position. A result thus tells which record it came from: (-1, 3) can only be the second.
    auto element = [](int min, int max, const char* text) {
        TElementGlobalMap e;
        e.min_level = min;
        e.max_level = max;
        e.back_spt = text;
        e.text = text;
        e.pos = {static_cast<float>(min), static_cast<float>(max)};
        return e;
    };
    // The order matters, because level 0 lies both in 0..0 and in -1..3 and the first record has
    // to win. The third record names a sprite that the resources above do not define.
    const std::vector<TElementGlobalMap> list = {element(0, 0, "spt_a"), element(-1, 3, "spt_b"),
                                                 element(5, 5, "spt_other_location")};
    // Four lists get the same records, so one expected record per case serves for the picture,
    // title, arrow and movie.
    g_globalMapDesc = {list, list, list, list};
    g_mapRoomBackSprite = resources.GetSprite("spt_room");
    // With no profile the lookups fall back to the room's own picture, empty texts and an arrow
    // far off the screen.
    EXPECT_EQ(GetLevelBackgroundSprite(), g_mapRoomBackSprite) << "no profile";
    EXPECT_EQ(GetArrowPosition(), hgeVector(-1000.0f, -1000.0f));
    EXPECT_EQ(GetCurrentLevelTitle(), L"");
    EXPECT_EQ(GetMapMovieName(), "");

    g_mapResourceManager = &resources;
    TProfileProgress& progress = Progress();
    // The current level is the key of the saved state, and that state's game number is the level
    // the records are searched for.
    progress.currentLevel = 1;
    const struct {
        const char* name;
        bool saved;
        int game;
        const char* record;  // null: none in range
    } cases[] = {
        {"no saved state takes the first record", false, 0, "spt_a"},
        {"level 0 within 0..0", true, 0, "spt_a"},
        {"level -1 within -1..3", true, -1, "spt_b"},
        {"level 3", true, 3, "spt_b"},
        {"no record holds level 4", true, 4, nullptr},
        {"a picture this location lacks", true, 5, "spt_other_location"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        progress.locationStates.clear();
        if (c.saved) {
            progress.locationStates[1].gameNumber = c.game;
        }
        // Without a saved state the level reads as -1, yet the first record is taken and not the
        // second, whose range holds -1. A saved -1 does pick the second, so the two cases must
        // stay apart.
        EXPECT_EQ(CurrentMapLevel(), c.saved ? c.game : -1);
        const std::string record = c.record != nullptr ? c.record : "";
        // A record whose sprite is missing gives null here and the room's picture is expected,
        // while its title, movie and arrow are still used.
        hgeSprite* picture = c.record != nullptr ? resources.GetSprite(c.record) : nullptr;
        EXPECT_EQ(GetLevelBackgroundSprite(), picture != nullptr ? picture : g_mapRoomBackSprite);
        EXPECT_EQ(GetMapMovieName(), record);
        EXPECT_EQ(GetCurrentLevelTitle(), std::wstring(record.begin(), record.end()));
        const hgeVector arrow = record == "spt_a"                ? hgeVector(0.0f, 0.0f)
                                : record == "spt_other_location" ? hgeVector(5.0f, 5.0f)
                                : c.record != nullptr            ? hgeVector(-1.0f, 3.0f)
                                                                 : hgeVector(-1000.0f, -1000.0f);
        EXPECT_EQ(GetArrowPosition(), arrow);
    }
}

}  // namespace
