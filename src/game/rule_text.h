// The small texts of game parameters: tokens cut at a separator, and whole numbers.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

// Cut at every separator; the rest after the last one is a token too (so "" gives one
// empty token, and "a|" two).
[[nodiscard]] std::vector<std::string> SplitTokens(const std::string& text, char separator);

// The text as a whole number: an optional minus and digits, nothing else, at most limit in
// size; none otherwise.
[[nodiscard]] std::optional<int> ParseWholeNumber(const std::string& text, int limit);

// A log line about a parameter text of a game that is skipped.
void LogSkippedRule(const char* what, const std::string& token);

// One rule of the "promts" and "achievements" parameters: head#key%value, where the head
// is a name of the language's table, optionally followed by $parameter.
struct RuleParts {
    std::string head;
    std::string parameter;
    std::string key;
    std::string value;
    int index = -1;  // of the head's name in the table
};

// The tokens of a rule parameter, each once, in text order.
[[nodiscard]] std::set<std::string> RuleTokens(const std::string& ruleText);
// False, with a log line for a non-empty token, when a separator is missing or the head's
// name is not in heads. withParameter: the head may carry a $parameter.
bool SplitRule(const std::string& token, const std::vector<std::string>& heads, bool withParameter, const char* what,
               RuleParts* out);
