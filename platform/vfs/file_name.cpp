/*
 * Turns file names into one relative form with forward slashes, and offers the case folding and
 * splitting used to look them up. NormaliseFileName refuses a name by returning nothing.
 * SplitFileName expects its output and does no checks of its own.
 */
#include "vfs/file_name.h"

#include <algorithm>

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool HasDriveLetter(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

}  // namespace

std::optional<std::string> NormaliseFileName(std::string_view name) {
    if (name.empty() || IsSeparator(name.front()) || IsSeparator(name.back())) {
        return std::nullopt;
    }
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8, would otherwise be
    // negative and be refused.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        return std::nullopt;
    }
    std::string result;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) {
            ++end;
        }
        const std::string_view component = name.substr(start, end - start);
        if (component == "..") {
            return std::nullopt;
        }
        // Empty and "." components vanish, so ".\Data//a.txt" becomes "Data/a.txt".
        if (!component.empty() && component != ".") {
            if (!result.empty()) {
                result += '/';
            }
            result += component;
        }
        start = end + 1;
    }
    // Checked after "./" prefixes are gone, so "./C:x" cannot turn into a drive path.
    if (result.empty() || HasDriveLetter(result)) {
        return std::nullopt;
    }
    return result;
}

std::string FoldCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        // Only ASCII letters change, whatever the locale; other bytes must match exactly.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

std::vector<std::string> SplitFileName(std::string_view normalised) {
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= normalised.size()) {
        // With no further slash, find gives npos and min turns it into the end. "a/b" yields two
        // components and then start is 4, past the size of 3. An empty name yields one empty
        // component.
        const size_t end = std::min(normalised.find('/', start), normalised.size());
        components.emplace_back(normalised.substr(start, end - start));
        start = end + 1;
    }
    return components;
}
