// Lists of numbers written as text in the mini-game descriptions.
#pragma once

#include <string>
#include <vector>

// One entry for every character that is not a space: the number read from that character
// on. So "1 2 3" gives 1, 2, 3, and "12 3" gives 12, 2, 3 (the games write single digits).
void ParseIntList(const std::string& text, std::vector<int>* out);
// One entry per space-separated word, 0 for a word that is not a number; a text ending in a
// space ends with 0, and an empty text gives the single entry 0.
void ParseIntListByWords(const std::string& text, std::vector<int>* out);
