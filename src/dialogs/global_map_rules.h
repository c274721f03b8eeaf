// The global map's rules: which sub-locations of a location the player may enter, from the
// rule texts of the location file tested against the profile. A text such as
// "subloc:3" or "game:2|4" names a rule kind by its key name, its value follows the first
// ':' after the key; the key is found anywhere in the text, so one text can add rules of
// several kinds ("finish_window:x" also adds a "window" rule).
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

struct TLocation;
struct TLocationState;

enum MapRuleKind {
    kRuleSubLocationDone = 0,  // "subloc": the sub-location's done flag
    kRuleGameReached = 1,      // "game": sub-location|game passed
    kRuleName = 2,             // "sub": a name in the progress, or number|key in a state's number set
    kRuleWindow = 3,           // "window": the mini window was opened
    kRuleWindowFinished = 4,   // "finish_window": the mini window was finished
    kRuleMinEmotion = 5,       // "min_emotion": emotion at least; hides the entry when failing
    kRuleMaxEmotion = 6,       // "max_emotion": emotion at most; hides the entry when failing
    kRuleKinds = 7,
};

// The key names by kind.
extern const std::array<const char*, kRuleKinds> g_mapKeyNames;

struct MapRule {
    std::string first;
    std::string second;  // only for "game" and "sub"

    bool operator==(const MapRule&) const = default;
};

// Sub-location number -> kind -> its rules in file order.
using MapRuleTable = std::map<int, std::map<int, std::vector<MapRule>>>;

// Rebuilds g_mapRules (dialogs/globals.h) from the location's sub-locations.
void BuildGlobalMapState(const TLocation& location);
// False for a number that is no sub-location of the location; true for one without rules;
// otherwise whether every rule holds, tested kind by kind. *visible (may be null) is false
// when the first failing rule is an emotion rule tested against an existing player record.
[[nodiscard]] bool IsSubLocationComplete(int subLocation, const TLocation& location, bool* visible);
// One rule against the current profile; false without one.
[[nodiscard]] bool EvaluateMapRule(int kind, const MapRule& rule, bool* visible);
// What follows the first ':' after the first occurrence of the key in text; empty without.
[[nodiscard]] std::string ExtractRuleValue(const char* keyName, const std::string& text);
// Splits a value into the rule of the kind; false when a "game" or "sub" value has no '|'.
[[nodiscard]] bool ParseRuleValue(int kind, const std::string& value, MapRule* rule);
// The state is complete (either flag) and stands on the last game of its sub-location in
// the current location.
[[nodiscard]] bool IsLastGameOfSubLocation(int subLocation, const TLocationState& state);
