/*
 * Turns text into lists of ints in two ways, by character or by word, emptying the output list
 * first.
 */
#include "minigames/framework/int_lists.h"

#include <cstdlib>

void ParseIntList(const std::string& text, std::vector<int>* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            out->push_back(std::atoi(text.c_str() + i));
        }
    }
}

void ParseIntListByWords(const std::string& text, std::vector<int>* out) {
    out->clear();
    std::string word;
    for (char c : text) {
        // Two spaces in a row give an extra 0 from the empty word.
        if (c == ' ') {
            out->push_back(std::atoi(word.c_str()));
            word.clear();
        } else {
            word += c;
        }
    }
    out->push_back(std::atoi(word.c_str()));
}
