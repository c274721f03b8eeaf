// The central directory of a zip archive, read straight from the file: so that one hostile name
// cannot hide the others behind the archive library's folder tree, and so that the sizes each
// entry claims are checked against the file before that library allocates what they say.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    uint32_t method = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t localOffset = 0;
    uint32_t externalAttributes = 0;
};

struct ZipDirectory {
    // In directory order, as stored.
    std::vector<ZipEntry> entries;
    // Where the directory starts: every entry's data lies before it.
    uint64_t offset = 0;
};

// Null when the file has no readable central directory, or has a zip64 one (whose counts and
// sizes this reader does not check; no pack of ours needs one).
[[nodiscard]] std::optional<ZipDirectory> ReadZipDirectory(const std::string& path);

// Whether the entry is plain stored or deflated data whose sizes fit the file before the
// directory (a deflated entry grows at most 1032 times), and no link: the archive library reads
// a link's target into a buffer of the size the entry claims, and follows it to other entries.
[[nodiscard]] bool EntryFitsTheArchive(const ZipEntry& entry, const ZipDirectory& directory);
