/*
 * Each added entry is appended at once to a growing body string as a local header, name and raw
 * data, while a small record of its name, checksum, size and offset is kept. Finishing copies that
 * body and builds the central directory from the records, then the end record that locates the
 * directory. Entries can therefore still be added after an archive has been produced.
 */
#include "zip/zip_writer.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <limits>

namespace {

constexpr uint16_t kVersion = 20;
// 1980-01-01 00:00, the earliest DOS date: the same input always gives the same archive.
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr uint16_t kDosTime = 0;
constexpr size_t kLocalHeaderSize = 30;

// Low byte first whatever the host's byte order, as zip requires: 20 becomes 14 00 in hex.
void Put16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

// The fields that local and central headers share, from "version needed" to the name length.
void PutCommon(std::string& out, uint32_t crc, uint32_t size, size_t nameSize) {
    Put16(out, kVersion);
    Put16(out, 0);  // flags
    Put16(out, 0);  // stored
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, crc);
    Put32(out, size);  // compressed
    Put32(out, size);  // uncompressed
    Put16(out, static_cast<uint16_t>(nameSize));
}

}  // namespace

bool ZipWriter::Add(std::string_view name, std::string_view data) {
    constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
    // Where the body would end with this entry. Keeping it within 32 bits makes the size and
    // offset casts below lossless, and refusing before any append leaves the archive unchanged.
    const uint64_t end = body_.size() + kLocalHeaderSize + name.size() + data.size();
    if (entries_.size() >= 0xFFFF || name.size() > 0xFFFF || end > kLimit) {
        return false;
    }
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    // The offset must be taken before the header is appended. After a first entry with a 5-byte
    // name and 10 bytes of data, the next one starts at 30 + 5 + 10 = 45.
    const Entry entry{std::string(name), crc, static_cast<uint32_t>(data.size()),
                      static_cast<uint32_t>(body_.size())};
    Put32(body_, 0x04034B50);
    PutCommon(body_, entry.crc, entry.size, entry.name.size());
    Put16(body_, 0);  // extra field length
    body_ += entry.name;
    body_ += data;
    entries_.push_back(entry);
    return true;
}

std::string ZipWriter::Finish() const {
    std::string archive = body_;
    const auto directoryStart = static_cast<uint32_t>(archive.size());
    for (const Entry& entry : entries_) {
        Put32(archive, 0x02014B50);
        Put16(archive, kVersion);  // made by
        PutCommon(archive, entry.crc, entry.size, entry.name.size());
        Put16(archive, 0);  // extra field length
        Put16(archive, 0);  // comment length
        Put16(archive, 0);  // disk number
        Put16(archive, 0);  // internal attributes
        Put32(archive, 0);  // external attributes
        Put32(archive, entry.offset);
        archive += entry.name;
    }
    // Measured before the end record is appended, since that record is not part of the directory.
    const auto directorySize = static_cast<uint32_t>(archive.size() - directoryStart);
    const auto count = static_cast<uint16_t>(entries_.size());
    Put32(archive, 0x06054B50);
    Put16(archive, 0);  // this disk
    Put16(archive, 0);  // the directory's disk
    Put16(archive, count);
    Put16(archive, count);
    Put32(archive, directorySize);
    Put32(archive, directoryStart);
    Put16(archive, 0);  // comment length
    return archive;
}

bool ZipWriter::WriteFile(const std::string& path) const {
    const std::string archive = Finish();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
    // Flushing brings out buffered write errors; a failed open also ends up as false here.
    return static_cast<bool>(out.flush());
}
