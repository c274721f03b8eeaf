/*
 * Cuts the text parameters of a game into tokens, whole numbers and rules. RuleTokens splits a
 * parameter at '|' and removes duplicates, then the caller passes each token to SplitRule, which
 * fills a RuleParts and finds the head in the caller's table. Malformed rules are logged through
 * LogSkippedRule and reported as false, so a caller can skip one and go on.
 */
#include "game/rule_text.h"

#include <cstdlib>

#include "core/globals.h"
#include "engine/hge.h"

std::vector<std::string> SplitTokens(const std::string& text, char separator) {
    std::vector<std::string> tokens;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        tokens.push_back(text.substr(start, at - start));
        // The next search starts past the separator, so neighbouring separators yield an empty
        // token: "a||b" gives "a", "" and "b".
        start = at + 1;
    }
    tokens.push_back(text.substr(start));
    return tokens;
}

std::optional<int> ParseWholeNumber(const std::string& text, int limit) {
    // The minus is not counted as a digit, so "-" alone fails the size test below. At most nine
    // digits remain, and 999999999 still fits a 32-bit int.
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // More digits than any limit has could overflow before the limit is tested.
    if (text.size() == digits || text.size() - digits > 9 ||
        text.find_first_not_of("0123456789", digits) != std::string::npos) {
        return std::nullopt;
    }
    const int value = std::atoi(text.c_str());
    // The limit holds on both sides and must not be negative: with 100, "-100" is accepted and
    // "101" is not.
    if (value > limit || value < -limit) {
        return std::nullopt;
    }
    return value;
}

void LogSkippedRule(const char* what, const std::string& token) {
    if (g_hge != nullptr) {
        g_hge->System_Log("Game: the %s entry \"%s\" is malformed and skipped", what, token.c_str());
    }
}

namespace {

int IndexOf(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

std::set<std::string> RuleTokens(const std::string& ruleText) {
    const std::vector<std::string> tokens = SplitTokens(ruleText, '|');
    // The set sorts the tokens, so "b|a|b" gives "a" and "b". An empty text gives one empty token,
    // which SplitRule turns down without a log line.
    return {tokens.begin(), tokens.end()};
}

bool SplitRule(const std::string& token, const std::vector<std::string>& heads, bool withParameter, const char* what,
               RuleParts* out) {
    const size_t hash = token.find('#');
    const size_t percent = token.find('%');
    // The first '#' and the first '%' count, in that order, so the value may contain further
    // separators.
    if (hash == std::string::npos || percent == std::string::npos || percent < hash) {
        if (!token.empty()) {
            LogSkippedRule(what, token);
        }
        return false;
    }
    out->head = token.substr(0, hash);
    // In "time#30%hint" the marks are at 4 and 7, which makes the key 7 - 4 - 1 = 2 characters
    // long: "30".
    out->key = token.substr(hash + 1, percent - hash - 1);
    out->value = token.substr(percent + 1);
    const size_t dollar = withParameter ? out->head.find('$') : std::string::npos;
    out->parameter = dollar == std::string::npos ? std::string() : out->head.substr(dollar + 1);
    // Only the part before '$' is looked up, while out->head keeps the whole text: "find$3" has
    // the parameter "3" and the index of "find". Without withParameter the '$' stays part of the
    // name sought.
    out->index = IndexOf(heads, dollar == std::string::npos ? out->head : out->head.substr(0, dollar));
    if (out->index == -1) {
        LogSkippedRule(what, token);
        return false;
    }
    return true;
}

