#include "manifest/manifest.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tools {

std::string ManifestEntry::Option(const std::string& key, const std::string& fallback) const {
    auto it = options.find(key);
    return it == options.end() ? fallback : it->second;
}

std::vector<ManifestEntry> ParseManifest(const std::string& text) {
    std::vector<ManifestEntry> entries;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        ManifestEntry entry;
        entry.line = number;
        std::string word;
        while (words >> word) {
            auto equals = word.find('=');
            if (entry.path.empty())
                entry.path = word;
            else if (equals != std::string::npos && equals > 0)
                entry.options[word.substr(0, equals)] = word.substr(equals + 1);
            else
                entry.words.push_back(word);
        }
        if (!entry.path.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<double> ParseNumber(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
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
    return text.size() == 6 ? (value << 8) | 0xFF : value;
}

std::optional<std::pair<int, int>> ParsePair(const std::string& text, char separator) {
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
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);
    if (error)
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace tools
