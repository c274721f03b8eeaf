/*
 * Reads a zip archive's central directory in two steps: the end record is searched for in the
 * file's tail, then the directory it points to is loaded whole and split into entries. One record
 * that does not fit fails the whole read, so no partial list is returned. Single entries are
 * judged afterwards against the directory's offset.
 */
#include "vfs/zip_directory.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr size_t kZip64LocatorSize = 20;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kMaxCommentSize = 0xFFFF;
constexpr size_t kEntryHeaderSize = 46;
constexpr uint64_t kLocalHeaderSize = 30;
constexpr uint32_t kStored = 0;
constexpr uint32_t kDeflated = 8;
constexpr uint64_t kMostDeflateGrowth = 1032;
constexpr uint32_t kUnixTypeMask = 0170000;
constexpr uint32_t kUnixLink = 0120000;

// Little-endian: the bytes 50 4B give 0x4B50. The cast through uint8_t keeps bytes from 0x80 up
// from being sign-extended. The caller checks that at + 1 is inside.
uint32_t Get16(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}

uint32_t Get32(const std::string& bytes, size_t at) {
    return Get16(bytes, at) | Get16(bytes, at + 2) << 16;
}

std::optional<std::string> ReadAt(std::ifstream& file, uint64_t offset, size_t size) {
    std::string bytes(size, '\0');
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file.read(bytes.data(), static_cast<std::streamsize>(size))) {
        return std::nullopt;
    }
    return bytes;
}

struct DirectoryPlace {
    uint64_t offset;
    uint64_t size;
    uint32_t entries;
};

// The end record is the last one in the file's tail whose comment reaches the end exactly.
std::optional<DirectoryPlace> FindDirectory(std::ifstream& file, uint64_t fileSize) {
    if (fileSize < kEndRecordSize) {
        return std::nullopt;
    }
    // At most 20 + 22 + 65535 = 65577 bytes: the end record with its longest comment, and the
    // zip64 locator that may stand before it.
    const uint64_t tailSize =
        std::min<uint64_t>(fileSize, kZip64LocatorSize + kEndRecordSize + kMaxCommentSize);
    const auto tail = ReadAt(file, fileSize - tailSize, static_cast<size_t>(tailSize));
    if (!tail) {
        return std::nullopt;
    }
    // Runs backwards from size - 22, the last place that can hold a whole record, down to 0; the
    // decrement in the condition lets the unsigned index stop there.
    for (size_t at = tail->size() - kEndRecordSize + 1; at-- > 0;) {
        if (Get32(*tail, at) == kEndSignature && at + kEndRecordSize + Get16(*tail, at + 20) == tail->size()) {
            if (at >= kZip64LocatorSize && Get32(*tail, at - kZip64LocatorSize) == kZip64LocatorSignature) {
                return std::nullopt;
            }
            const uint64_t offset = Get32(*tail, at + 16);
            const uint64_t size = Get32(*tail, at + 12);
            // The right side is the end record's own place in the file, and the directory has to
            // end at or before it. The sum is 64-bit, so two 32-bit fields cannot wrap it.
            if (offset + size > fileSize - tailSize + at) {
                return std::nullopt;
            }
            return DirectoryPlace{offset, size, Get16(*tail, at + 10)};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ZipDirectory> ReadZipDirectory(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return std::nullopt;
    }
    const auto fileSize = static_cast<uint64_t>(file.tellg());
    const auto place = FindDirectory(file, fileSize);
    if (!place) {
        return std::nullopt;
    }
    // FindDirectory has bounded the size by the file's, so a small file cannot ask for a huge
    // buffer here.
    const auto bytes = ReadAt(file, place->offset, static_cast<size_t>(place->size));
    if (!bytes) {
        return std::nullopt;
    }
    ZipDirectory directory;
    directory.offset = place->offset;
    size_t at = 0;
    for (uint32_t entry = 0; entry < place->entries; ++entry) {
        if (at + kEntryHeaderSize > bytes->size() || Get32(*bytes, at) != kEntrySignature) {
            return std::nullopt;
        }
        const size_t nameSize = Get16(*bytes, at + 28);
        // Name, extra field and comment follow the fixed header: lengths 8, 4 and 0 make a record
        // of 58 bytes.
        const size_t recordSize =
            kEntryHeaderSize + nameSize + Get16(*bytes, at + 30) + Get16(*bytes, at + 32);
        if (at + recordSize > bytes->size()) {
            return std::nullopt;
        }
        directory.entries.push_back({bytes->substr(at + kEntryHeaderSize, nameSize), Get16(*bytes, at + 10),
                                     Get32(*bytes, at + 20), Get32(*bytes, at + 24), Get32(*bytes, at + 42),
                                     Get32(*bytes, at + 38)});
        at += recordSize;
    }
    return directory;
}

bool EntryFitsTheArchive(const ZipEntry& entry, const ZipDirectory& directory) {
    // For 10 compressed bytes a deflated entry may claim up to 10320, a stored one exactly 10.
    const bool sizesAgree =
        (entry.method == kStored && entry.size == entry.compressedSize) ||
        (entry.method == kDeflated && entry.size <= entry.compressedSize * kMostDeflateGrowth);
    const bool dataFits = entry.localOffset + kLocalHeaderSize + entry.compressedSize <= directory.offset;
    // The upper 16 bits hold the Unix file mode when the archive was made on such a system.
    const bool link = ((entry.externalAttributes >> 16) & kUnixTypeMask) == kUnixLink;
    return sizesAgree && dataFits && !link;
}
