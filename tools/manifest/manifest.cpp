/*
 * Splits manifest text into entries and supplies the strict number, colour and file helpers that
 * the generators use. ParseManifest cuts each line's comment, feeds its words to AddWord and then
 * checks the path against the lines before it. Faults do not stop the parse: the first one of a
 * line is stored in that entry's error for the caller to report. The conversions return nullopt
 * unless the whole text is consumed.
 */
#include "manifest/manifest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tools {

// The fallback replaces an absent key only; a key stored with an empty value gives the empty
// string.
std::string ManifestEntry::Option(const std::string& key, const std::string& fallback) const {
    auto it = options.find(key);
    return it == options.end() ? fallback : it->second;
}

namespace {

// The line up to its first word that starts with "#".
std::string WithoutComment(const std::string& line) {
    for (size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
        // A "#" counts at the start of the line or after white space: "a#b #c" keeps "a#b ". The
        // cast is needed because isspace must not get a negative char.
        if (at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1])) != 0) {
            return line.substr(0, at);
        }
    }
    return line;
}

// An absolute path or one with a ".." part would be written outside the output folder.
bool LeavesFolder(const std::string& path) {
    // Compares whole path parts, so "a..b" is allowed, while "a/../b" is refused even though it
    // would stay inside.
    const std::filesystem::path parts(path);
    return parts.is_absolute() ||
           std::any_of(parts.begin(), parts.end(), [](const auto& part) { return part == ".."; });
}

// Why a line cannot make its path: one leaving the folder, or one made by an earlier line
// (madeBy, 0 for none).
std::string PathError(const std::string& path, int madeBy) {
    if (LeavesFolder(path)) {
        return "path '" + path + "' leaves the output folder";
    }
    return madeBy == 0 ? "" : "path '" + path + "' is made by line " + std::to_string(madeBy) + " already";
}

// The first word is the path even if it contains "=". Later words are options when they have a key
// before "=", and positional otherwise, so "=x" is positional.
void AddWord(const std::string& word, ManifestEntry* entry) {
    const auto equals = word.find('=');
    if (entry->path.empty()) {
        entry->path = word;
    } else if (equals == std::string::npos || equals == 0) {
        entry->words.push_back(word);
    } else {
        // Splits at the first "=", so "text=a=b" has the value "a=b".
        const std::string key = word.substr(0, equals);
        if (equals + 1 == word.size() && entry->error.empty()) {
            entry->error = "option '" + key + "' has no value";
        }
        // On a repeated key, emplace keeps the first value and reports that nothing was inserted.
        if (!entry->options.emplace(key, word.substr(equals + 1)).second && entry->error.empty()) {
            entry->error = "option '" + key + "' is given twice";
        }
    }
}

}  // namespace

std::vector<ManifestEntry> ParseManifest(const std::string& text) {
    std::vector<ManifestEntry> entries;
    std::map<std::string, int> pathLines;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the numbers match the file as an editor shows
    // it. A carriage return at the end of a line is white space to the word reader and drops out.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(WithoutComment(line));
        ManifestEntry entry;
        entry.line = number;
        std::string word;
        while (words >> word) {
            AddWord(word, &entry);
        }
        if (entry.path.empty()) {
            continue;
        }
        const auto [first, added] = pathLines.emplace(entry.path, number);
        // An error from AddWord is kept in preference to a path error.
        if (entry.error.empty()) {
            entry.error = PathError(entry.path, added ? 0 : first->second);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<double> ParseNumber(const std::string& text) {
    double value = 0;
    // from_chars takes no leading space or "+" and ignores the locale. For "1.5x" it stops at the
    // x, so end falls short and the text is refused.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    // A minus sign is accepted, so callers check their own ranges; a value too large for int comes
    // back as an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<uint32_t> ParseRgba(const std::string& text) {
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // Six digits are moved up to make room for an opaque alpha: FF8000 becomes 0xFF8000FF.
    return text.size() == 6 ? (value << 8) | 0xFF : value;
}

std::optional<std::pair<int, int>> ParsePair(const std::string& text, char separator) {
    // Splits at the first separator; in "64x32x8" the second part is "32x8", which ParseInt
    // refuses.
    auto split = text.find(separator);
    if (split == std::string::npos)
        return std::nullopt;
    auto first = ParseInt(text.substr(0, split));
    auto second = ParseInt(text.substr(split + 1));
    if (!first || !second || *first < 0 || *second < 0)
        return std::nullopt;
    return std::make_pair(*first, *second);
}

bool ReadWholeFile(const std::string& path, std::string* text) {
    // Binary mode keeps the bytes as they are, with no line-end translation. If the file cannot be
    // opened, text is left unchanged.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    *text = content.str();
    return true;
}

bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. Folders that exist already are not an error.
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);
    if (error)
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace tools
