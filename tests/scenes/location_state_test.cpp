/*
 * Checks where PlaceLocationState puts a record in the map of location states and when it adds a
 * second copy under a smaller number. Record builds the input, Dump turns the resulting map into
 * one line of text, and the table compares that line with the expected one. The outcome also
 * depends on the globals g_switchingGame and g_restartingGame, which are set before each case of
 * the table and cleared after the last.
 */
#include "scenes/location_state.h"

#include <gtest/gtest.h>

#include "scenes/globals.h"

namespace {

// The texts tell where an entry came from: "read" is the record being placed, "held" one that was
// already in the map.
TLocationState Record(int n, bool subGame) {
    TLocationState state;
    state.subLocationNumber = n;
    state.gameNumber = 3;
    state.isSubGame = subGame ? 1 : 0;
    state.stateText1 = "read";
    return state;
}

// "key:number:text" of every entry.
std::string Dump(const LocationStateMap& states) {
    std::string text;
    for (const auto& [key, state] : states) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(key);
        text += ':';
        text += std::to_string(state.subLocationNumber);
        text += ':';
        text += state.stateText1;
    }
    return text;
}

TEST(LocationStateTest, ReadRecordsArePlacedAndMirrored) {
    TLocationState subGameAt5 = Record(5, true);
    subGameAt5.stateText1 = "held";
    // The mirror's number is 1000 less for records from 1000 to 9999 and 10000 less from 10000 on:
    // 1005 goes to 5, 9999 to 8999 and 10003 to 3. An entry made without a record shows the number
    // -1 and no text, as in "3:-1:".
    const struct {
        const char* what;
        TLocationState record;
        LocationStateMap held;
        bool switching, restarting;
        const char* result;
    } cases[] = {
        {"no sub-location number: dropped", Record(-1, false), {}, false, false, ""},
        {"no game number: dropped", [] { auto r = Record(4, false); r.gameNumber = -1; return r; }(), {}, false, false,
         ""},
        {"a record replaces the one under its number", Record(4, false), {{4, subGameAt5}, {6, subGameAt5}}, false,
         false, "4:4:read 6:5:held"},
        {"1005 is mirrored to 5", Record(1005, false), {}, false, false, "5:5:read 1005:1005:read"},
        {"a sub-game under 5 stays", Record(1005, false), {{5, subGameAt5}}, false, false, "5:5:held 1005:1005:read"},
        {"unless switching games", Record(1005, false), {{5, subGameAt5}}, true, false, "5:5:read 1005:1005:read"},
        {"9999 is the last mirrored", Record(9999, false), {}, false, false, "8999:8999:read 9999:9999:read"},
        {"a sub-game record from 1000 is not mirrored", Record(1005, true), {}, false, false, "1005:1005:read"},
        {"an ordinary record from 10000 is not mirrored", Record(10003, false), {}, false, false, "10003:10003:read"},
        {"a sub-game record from 10000 leaves an empty entry", Record(10003, true), {}, false, false,
         "3:-1: 10003:10003:read"},
        {"which takes it while restarting", Record(10003, true), {}, false, true, "3:3:read 10003:10003:read"},
        {"but not over a sub-game", Record(10005, true), {{5, subGameAt5}}, false, true, "5:5:held 10005:10005:read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_switchingGame = c.switching;
        g_restartingGame = c.restarting;
        LocationStateMap states = c.held;
        PlaceLocationState(c.record, &states);
        EXPECT_EQ(Dump(states), c.result);
    }
    g_switchingGame = g_restartingGame = false;
}

TEST(LocationStateTest, AMirroredRecordEqualsTheReadOneButForItsNumber) {
    LocationStateMap states;
    TLocationState record = Record(1005, false);
    record.gameStateTexts = {{2, "<a/>"}};
    record.score = 40;
    PlaceLocationState(record, &states);
    // This is a copy, so putting 1005 back below does not touch the map; after that the number no
    // longer sets the two records apart.
    TLocationState mirrored = states.at(5);
    EXPECT_EQ(mirrored.subLocationNumber, 5);
    mirrored.subLocationNumber = 1005;
    EXPECT_TRUE(mirrored == states.at(1005));
}

}  // namespace
