/*
 * Decides which sub-locations may be entered. BuildGlobalMapState parses each sub-location's rule
 * texts into g_mapRules, and IsSubLocationComplete later runs the stored rules through
 * EvaluateMapRule against the current profile, stopping at the first failure. The table has to be
 * rebuilt when the location changes, since it is keyed by sub-location number alone.
 * IsLastGameOfSubLocation stands apart and reads the current location through the controller
 * hooks.
 */
#include "dialogs/global_map_rules.h"

#include <algorithm>
#include <cstdlib>

#include "data/records/location_desc.h"
#include "dialogs/globals.h"
#include "dialogs/player_progress.h"
#include "game/controller_hooks.h"
#include "scenes/globals.h"
#include "scenes/location_state.h"

// Indexed by MapRuleKind, so the order must match the enum.
const std::array<const char*, kRuleKinds> g_mapKeyNames = {"subloc",        "game",        "sub",
                                                           "window",        "finish_window", "min_emotion",
                                                           "max_emotion"};

namespace {

bool StateNumbersHold(const TProfileProgress& progress, int number) {
    return std::any_of(progress.locationStates.begin(), progress.locationStates.end(),
                       [&](const auto& entry) { return entry.second.numberSet.contains(number); });
}

// Numbers are read with atoi, so a text that does not start with a number counts as 0.
bool TestRule(const TProfileProgress& progress, int kind, const MapRule& rule, bool* visible) {
    const int first = std::atoi(rule.first.c_str());
    switch (kind) {
        case kRuleSubLocationDone: {
            const TLocationState* state = progress.FindLocationState(first);
            return state != nullptr && state->enteredFlag2 != 0;
        }
        case kRuleGameReached: {
            const TLocationState* state = progress.FindLocationState(first);
            // For "game:2|4" sub-location 2 must stand beyond game 4: game 5 passes, while game 4
            // passes only with enteredFlag2 set.
            return state != nullptr &&
                   (state->gameNumber > std::atoi(rule.second.c_str()) || state->enteredFlag2 != 0);
        }
        case kRuleName:
            // With a second part only that part is tested, against the number sets of all saved
            // states: "7|12" looks for 12 and ignores the 7. With nothing after the bar, the first
            // part is looked up as a name.
            if (!rule.second.empty()) {
                return StateNumbersHold(progress, std::atoi(rule.second.c_str()));
            }
            return progress.foundObjectNames.contains(rule.first);
        case kRuleWindow:
            // The key's presence is enough here, whatever its value; the finished rule below also
            // needs a value other than 0.
            return progress.objectFlags.contains(rule.first);
        case kRuleWindowFinished: {
            const auto window = progress.objectFlags.find(rule.first);
            return window != progress.objectFlags.end() && window->second != 0;
        }
        default:
            break;
    }
    // Only the emotion kinds get this far. Without an item store for the current location the rule
    // fails but leaves *visible true.
    const auto record = progress.itemStores.find(g_currentLocationIndex);
    if (record == progress.itemStores.end()) {
        return false;
    }
    const int emotion = record->second.trailing2;
    // Both limits are inclusive: an emotion of 3 meets a minimum of 3 and a maximum of 3.
    const bool met = kind == kRuleMinEmotion ? emotion >= first : emotion <= first;
    if (!met && visible != nullptr) {
        *visible = false;
    }
    return met;
}

}  // namespace

std::string ExtractRuleValue(const char* keyName, const std::string& text) {
    const size_t key = text.find(keyName);
    if (key == std::string::npos) {
        return {};
    }
    const size_t colon = text.find(':', key);
    // The value runs to the end of the text, so "game:2|4" gives "2|4".
    return colon == std::string::npos ? std::string() : text.substr(colon + 1);
}

bool ParseRuleValue(int kind, const std::string& value, MapRule* rule) {
    if (kind != kRuleGameReached && kind != kRuleName) {
        *rule = {value, {}};
        return true;
    }
    const size_t bar = value.find('|');
    // This also drops false matches: "sub" is found inside "subloc:3" as well, but its value "3"
    // has no bar, so only the "subloc" rule is added.
    if (bar == std::string::npos) {
        return false;
    }
    *rule = {value.substr(0, bar), value.substr(bar + 1)};
    return true;
}

void BuildGlobalMapState(const TLocation& location) {
    g_mapRules.clear();
    for (const TSubLocation& subLocation : location.Location) {
        for (const std::string& text : subLocation.enable_work_dependes) {
            for (int kind = 0; kind < kRuleKinds; ++kind) {
                const std::string value = ExtractRuleValue(g_mapKeyNames[kind], text);
                MapRule rule;
                if (!value.empty() && ParseRuleValue(kind, value, &rule)) {
                    // The table gets an entry only when a rule is really added; a sub-location
                    // missing from it counts as unrestricted.
                    g_mapRules[subLocation.n][kind].push_back(rule);
                }
            }
        }
    }
}

bool EvaluateMapRule(int kind, const MapRule& rule, bool* visible) {
    if (visible != nullptr) {
        *visible = true;
    }
    const TProfileProgress* progress = CurrentPlayerProgress();
    return progress != nullptr && TestRule(*progress, kind, rule, visible);
}

// *visible is written only when a rule is evaluated. For an unknown sub-location or one without
// rules it keeps the caller's value, so set it beforehand.
bool IsSubLocationComplete(int subLocation, const TLocation& location, bool* visible) {
    if (location.FindSubLocation(subLocation) == nullptr) {
        return false;
    }
    const auto rules = g_mapRules.find(subLocation);
    if (rules == g_mapRules.end()) {
        return true;
    }
    // The kinds are the map's keys, so they are tested in kind order.
    for (const auto& [kind, list] : rules->second) {
        for (const MapRule& rule : list) {
            // Each evaluation first resets *visible to true, so returning at once preserves what
            // the failing rule reported.
            if (!EvaluateMapRule(kind, rule, visible)) {
                return false;
            }
        }
    }
    return true;
}

bool IsLastGameOfSubLocation(int subLocation, const TLocationState& state) {
    if (state.enteredFlag == 0 && state.enteredFlag2 == 0) {
        return false;
    }
    const TLocation* location = g_controllerHooks.currentLocation();
    if (location == nullptr) {
        return false;
    }
    for (const TSubLocation& candidate : location->Location) {
        if (candidate.n != subLocation) {
            continue;
        }
        const auto game = std::find_if(candidate.Games.begin(), candidate.Games.end(),
                                       [&](const TGame& g) { return g.n == state.gameNumber; });
        if (game != candidate.Games.end()) {
            // Last means last in the list, not the highest number: with games 1, 5, 2 a state on
            // game 2 gives true and one on game 5 gives false.
            return std::next(game) == candidate.Games.end();
        }
    }
    return false;
}
