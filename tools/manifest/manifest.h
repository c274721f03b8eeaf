#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// One line of a generator manifest: an output path, positional words and key=value options.
// Lines are "path word word key=value ..."; a word starting with "#" starts a comment (a "#"
// within a word is part of it), blank lines are skipped.
struct ManifestEntry {
    int line = 0;
    std::string path;
    std::vector<std::string> words;
    std::map<std::string, std::string> options;
    // Why the line is malformed whatever the tool (an option given twice or without a value, a
    // path an earlier line makes or one leaving the output folder); empty when it is not. A
    // tool refuses such a line instead of making a guess of it.
    std::string error;

    [[nodiscard]] std::string Option(const std::string& key, const std::string& fallback = "") const;
};

[[nodiscard]] std::vector<ManifestEntry> ParseManifest(const std::string& text);

// Strict conversions: the whole text must be the value, so a typo in a manifest is an error.
[[nodiscard]] std::optional<double> ParseNumber(const std::string& text);
[[nodiscard]] std::optional<int> ParseInt(const std::string& text);
// "RRGGBB" (opaque) or "RRGGBBAA".
[[nodiscard]] std::optional<uint32_t> ParseRgba(const std::string& text);
// "WxH" or "X,Y": two non-negative integers around one separator.
[[nodiscard]] std::optional<std::pair<int, int>> ParsePair(const std::string& text, char separator);

[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string* text);
// Writes bytes to path, creating its parent folders first.
[[nodiscard]] bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace tools
