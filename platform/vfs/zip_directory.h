// The entry names of a zip archive's central directory, read straight from the file, so that
// one hostile name cannot hide the others behind the archive library's folder tree.
#pragma once

#include <optional>
#include <string>
#include <vector>

// In directory order, as stored. Null when the file has no readable central directory.
[[nodiscard]] std::optional<std::vector<std::string>> ReadZipEntryNames(const std::string& path);
