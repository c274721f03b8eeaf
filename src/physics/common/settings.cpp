/*
 * Holds the engine's switches, a heap wrapper that counts its bytes by storing each block's total
 * size in front of it, and a log function that chooses its output at each call.
 */
#include "physics/common/settings.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "core/globals.h"
#include "engine/hge.h"

int32_t s_enablePositionCorrection = 1;
int32_t s_enableWarmStarting = 1;
int64_t b2_byteCount = 0;

namespace {

// The header keeps the block's size and its whole length, so the block stays aligned for any
// engine object.
constexpr int32_t kHeaderSize = alignof(std::max_align_t);

}  // namespace

// The caller gets the address past the header. With a 16-byte header, a request for 100 bytes
// counts as 116.
void* b2Alloc(int32_t size) {
    const int32_t total = size + kHeaderSize;
    auto* block = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(total)));
    *reinterpret_cast<int32_t*>(block) = total;
    b2_byteCount += total;
    return block + kHeaderSize;
}

void b2Free(void* mem) {
    if (mem == nullptr) {
        return;
    }
    // Steps back to the header, so only pointers from b2Alloc may be passed.
    unsigned char* block = static_cast<unsigned char*>(mem) - kHeaderSize;
    b2_byteCount -= *reinterpret_cast<int32_t*>(block);
    std::free(block);
}

void b2Log(const char* format, ...) {
    // Longer messages are cut to 511 characters.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (g_hge != nullptr) {
        g_hge->System_Log("Physics: %s", line);
    } else {
        std::fprintf(stderr, "Physics: %s\n", line);
    }
}
