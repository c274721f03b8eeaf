/*
 * Checks two ways of reading integers from a text: ParseIntList starts a new entry at every
 * non-space character, so "12 3" gives 12, 2 and 3, while ParseIntListByWords splits at each
 * single space.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames/framework/int_lists.h"

TEST(IntLists, EveryNonSpaceCharacterStartsAnEntry) {
    const struct {
        const char* text;
        std::vector<int> entries;
    } cases[] = {
        {"1 2 3", {1, 2, 3}},
        {"12 3", {12, 2, 3}},
        {"", {}},
        {"  ", {}},
        {"-4 x", {-4, 4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The leftover 99 proves that the list is replaced, not appended to, even for an empty
        // text.
        std::vector<int> out = {99};
        ParseIntList(c.text, &out);
        EXPECT_EQ(out, c.entries);
    }
}

TEST(IntLists, ByWordsGivesOneEntryPerWordAndZeroForEmptyWords) {
    const struct {
        const char* text;
        std::vector<int> entries;
    } cases[] = {
        {"1 2 3", {1, 2, 3}},
        {"12 3", {12, 3}},
        {"7 ", {7, 0}},
        {"", {0}},
        {"5  6", {5, 0, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> out = {99};
        ParseIntListByWords(c.text, &out);
        EXPECT_EQ(out, c.entries);
    }
}
