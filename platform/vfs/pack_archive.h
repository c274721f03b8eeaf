// A zip pack read through PhysicsFS, its entries found regardless of letter case.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vfs/file_data.h"
#include "vfs/zip_directory.h"

class PackArchive {
public:
    // Null, with a log line, when the file is missing, is not a zip archive or is damaged.
    [[nodiscard]] static std::unique_ptr<PackArchive> Open(const std::string& path);
    ~PackArchive();
    PackArchive(const PackArchive&) = delete;
    PackArchive& operator=(const PackArchive&) = delete;

    // A normalised name; null when the pack has no such file or its entry cannot be read.
    [[nodiscard]] std::optional<FileData> Read(const std::string& normalised) const;
    // Every file the pack serves, as stored in it.
    [[nodiscard]] std::vector<std::string> Names() const;

private:
    PackArchive(std::string source, std::string mountPoint);
    void BuildIndex(const ZipDirectory& directory);

    std::string source_;
    std::string mountPoint_;
    // Folded name -> the name inside the archive.
    std::map<std::string, std::string> index_;
};
