/*
 * Steps from chunk header to chunk header through a PNG in memory, comparing claimed lengths with
 * the bytes left, without examining signature or checksums.
 */
#include "d3d/png_chunks.h"

#include <cstdint>

namespace {

constexpr size_t kPngSignatureSize = 8;
// The length and the type before a chunk's data, its checksum after it.
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kChunkChecksumSize = 4;

uint32_t BigEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace

bool PngChunksFit(const void* data, size_t size, const char** why) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t at = kPngSignatureSize;
    while (bytes != nullptr && at + kChunkHeaderSize <= size) {
        const uint32_t length = BigEndian32(bytes + at);
        const size_t left = size - at - kChunkHeaderSize;
        // The first test keeps the subtraction in the second from wrapping below zero. A 13-byte
        // chunk at offset 8 needs 17 bytes after its header and puts the next chunk at 33.
        if (left < kChunkChecksumSize || length > left - kChunkChecksumSize) {
            *why = "a chunk claims more bytes than the file holds";
            return false;
        }
        if (BigEndian32(bytes + at + 4) == 0x49454E44) {  // IEND
            return true;
        }
        at += kChunkHeaderSize + length + kChunkChecksumSize;
    }
    return true;
}
