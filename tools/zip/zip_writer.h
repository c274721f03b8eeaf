// Builds a zip archive in memory from stored (uncompressed) entries, in the order added.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZipWriter {
public:
    // The name is stored as given, so a test can make hostile archives too. False when the
    // archive would outgrow the plain zip format (65535 entries, 4 GiB).
    bool Add(std::string_view name, std::string_view data);
    // The whole archive: local entries, the central directory and its end record.
    [[nodiscard]] std::string Finish() const;
    [[nodiscard]] bool WriteFile(const std::string& path) const;

private:
    struct Entry {
        std::string name;
        uint32_t crc;
        uint32_t size;
        uint32_t offset;
    };
    std::vector<Entry> entries_;
    std::string body_;
};
