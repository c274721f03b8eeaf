// The saved state of one sub-location of a hidden-object location: what the player last did
// there, the texts in which its games keep their own state, counters per game and per object.
// The progress keeps one per sub-location number.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

struct TLocationState {
    std::string gameCaption;
    std::string gameDescription;
    int32_t subLocationNumber = -1;  // also its key in the progress
    int32_t gameNumber = -1;
    int32_t storedNumber = -1;
    std::string stateText1;
    std::string stateText2;
    std::string stateText3;
    std::string stateText4;
    std::string progressText;
    std::map<int32_t, std::string> gameStateTexts;  // per game key
    std::map<int32_t, std::string> storedStateTexts;
    std::map<int32_t, int32_t> gameFindCounts;  // per game number
    std::map<int32_t, std::pair<float, float>> cameraPositions;
    std::map<int32_t, int32_t> gameValues;  // per game: the next entry of its received objects
    std::set<int32_t> numberSet;
    std::map<int32_t, int32_t> gameValues2;  // per game: its view frame
    std::string auxText;                     // never saved
    uint8_t enteredFlag = 0;
    uint8_t enteredFlag2 = 0;
    int32_t gameTime = 0;
    int32_t score = 0;
    std::map<std::string, std::pair<int32_t, int32_t>> objectCounts;  // first: game number, second: found
    float gameTimer = 1000.0f;
    uint8_t isSubGame = 0;
    std::set<int32_t> gameNumberSet;
    std::set<std::string> awardedAchievements;
    int32_t gameValue = 0;
    uint8_t stateFlag = 0;
    uint8_t gameFlag = 0;
    int32_t gameCounter = 0;

    bool operator==(const TLocationState&) const = default;
};

// The record's fields in the progress file, in file order; the map key is not among them.
template <class Io, class State>
void VisitFields(Io& io, State& s)
    requires std::is_same_v<std::remove_const_t<State>, TLocationState>
{
    io(s.gameCaption);
    io(s.gameDescription);
    io(s.isSubGame);
    io(s.gameValue);
    io(s.gameCounter);
    io(s.score);
    io(s.gameTime);
    io(s.gameTimer);
    io(s.enteredFlag);
    io(s.enteredFlag2);
    io(s.subLocationNumber);
    io(s.gameNumber);
    io(s.storedNumber);
    io(s.stateText1);
    io(s.stateText2);
    io(s.stateText3);
    io(s.gameStateTexts);
    io(s.numberSet);
    io(s.storedStateTexts);
    io(s.gameFindCounts);
    io(s.cameraPositions);
    io(s.gameValues);
    io(s.gameValues2);
    io(s.stateText4);
    io(s.progressText);
    io(s.stateFlag);
    io(s.gameFlag);
    io(s.awardedAchievements);
    io(s.objectCounts);
    io(s.gameNumberSet);
}

using LocationStateMap = std::map<int32_t, TLocationState>;

// The games read their state texts back as XML: a text above this size, or nesting elements
// deeper than kMaxStateTextDepth, is no state of ours.
inline constexpr size_t kMaxStateTextSize = 1 << 20;
inline constexpr int kMaxStateTextDepth = 256;
// Empties (with a log line) every state text of the record that breaks those bounds.
void BoundStateTexts(TLocationState* state);

// Puts a record read from the progress file into the map: dropped without a sub-location
// or game number; stored under its number; and mirrored under number - 1000 (an ordinary
// record from 1000 to 9999) or number - 10000 (a sub-game record from 10000 on) when the
// entry there allows it.
void PlaceLocationState(TLocationState state, LocationStateMap* states);
