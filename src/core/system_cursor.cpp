/*
 * Reads a cursor file into memory, checks its directory, decodes the first image as PNG and hands
 * back its pixels with the hot spot. LoadCursorFile runs the steps in order, and a step that fails
 * after the path check goes through Fail, which logs and yields null. The image's offset and size
 * are checked against the file's length before the decoder sees them.
 */
#include "core/system_cursor.h"

#include <algorithm>
#include <fstream>

#include "core/data_files.h"
#include "core/globals.h"
#include "core/png_decoder.h"
#include "engine/hge.h"

namespace {

constexpr size_t kDirectorySize = 6;
// An entry holds the hot spot at bytes 4 and 6, the image's size at 8 and its offset at 12.
constexpr size_t kEntrySize = 16;
constexpr size_t kMaxFileSize = 1 << 20;
constexpr int kCursorType = 2;
constexpr int kColorTypeRgba = 6;

// Little-endian, without a bounds check: the caller must know that at + 1 lies inside bytes.
uint32_t Read16(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | (bytes[at + 1] << 8);
}

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
    return Read16(bytes, at) | (Read16(bytes, at + 2) << 16);
}

std::unique_ptr<SystemCursor> Fail(const char* path, const char* reason) {
    if (g_hge != nullptr) {
        g_hge->System_Log("Cursor file %s %s; the system arrow is shown instead.", path, reason);
    }
    return nullptr;
}

// The image's pixels as B, G, R, A rows, whatever the PNG's colour type.
std::vector<uint8_t> ToBgra(const uint8_t* rows, int width, int height, int colorType) {
    const size_t channels = colorType == kColorTypeRgba ? 4 : 3;
    const size_t count = static_cast<size_t>(width) * height;
    // Filled with 0xFF so that a three-channel image, whose alpha is not copied below, comes out
    // opaque.
    std::vector<uint8_t> pixels(count * 4, 0xFF);
    for (size_t i = 0; i < count; ++i) {
        for (size_t c = 0; c < channels; ++c) {
            pixels[i * 4 + c] = rows[i * channels + c];
        }
    }
    return pixels;
}

// The whole file from the disk, else through the file-system module, which also serves an
// installation that has only the pack. False when neither has it or it is too large.
bool ReadCursorBytes(const char* path, std::vector<uint8_t>* bytes) {
    std::ifstream file(path, std::ios::binary);
    if (file) {
        file.seekg(0, std::ios::end);
        const auto fileSize = static_cast<size_t>(std::max<std::streamoff>(file.tellg(), 0));
        if (fileSize > kMaxFileSize) {
            return false;
        }
        file.seekg(0);
        bytes->resize(fileSize);
        file.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(fileSize));
        // A short read fails here; the module is tried only when the file cannot be opened.
        return static_cast<bool>(file);
    }
    uint32_t size = 0;
    char* buffer = VfsReadFile(path, &size);
    if (buffer == nullptr) {
        return false;
    }
    const bool fits = size <= kMaxFileSize;
    if (fits) {
        bytes->assign(buffer, buffer + size);
    }
    VfsFreeFile(buffer);
    return fits;
}

}  // namespace

std::unique_ptr<SystemCursor> LoadCursorFile(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    if (!ReadCursorBytes(path, &bytes)) {
        return Fail(path, "cannot be read");
    }
    // The length test comes first, as the reads after it need those 22 bytes.
    if (bytes.size() < kDirectorySize + kEntrySize || Read16(bytes, 0) != 0 ||
        Read16(bytes, 2) != kCursorType || Read16(bytes, 4) == 0) {
        return Fail(path, "is not a cursor file");
    }
    const size_t size = Read32(bytes, kDirectorySize + 8);
    const size_t offset = Read32(bytes, kDirectorySize + 12);
    // Subtracting only after the offset is known to fit keeps the difference from wrapping: in a
    // 100-byte file, offset 22 leaves 78, so a size of 79 is refused.
    if (offset > bytes.size() || size > bytes.size() - offset) {
        return Fail(path, "ends early");
    }
    auto cursor = std::make_unique<SystemCursor>();
    int colorType = 0;
    uint8_t* rows = DecodePngImage(bytes.data() + offset, static_cast<uint32_t>(size), &cursor->width,
                                   &cursor->height, &colorType);
    if (rows == nullptr) {
        return Fail(path, "holds no PNG image");
    }
    cursor->pixels = ToBgra(rows, cursor->width, cursor->height, colorType);
    FreePngImage(rows);
    cursor->hotX = static_cast<int>(Read16(bytes, kDirectorySize + 4));
    cursor->hotY = static_cast<int>(Read16(bytes, kDirectorySize + 6));
    return cursor;
}
