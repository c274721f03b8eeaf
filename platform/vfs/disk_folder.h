// The game folder on disk, read with each path component matched regardless of case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "vfs/file_data.h"

class DiskFolder {
public:
    explicit DiskFolder(const std::filesystem::path& root);

    // The file a normalised name stands for; null when it is missing, not a regular file,
    // or lies outside the folder (through a symbolic link).
    [[nodiscard]] std::optional<std::filesystem::path> Find(const std::string& normalised) const;
    [[nodiscard]] std::optional<FileData> Read(const std::string& normalised) const;

private:
    std::filesystem::path root_;
};
