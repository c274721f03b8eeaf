#include "video/format_path.h"

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr int kBuffers = 256;
constexpr int kBufferSize = 4096;

std::array<std::array<char, kBufferSize>, kBuffers> g_buffers;
// Atomic: clips open on the main thread and, while a location loads, on its loader thread
// (the world objects' transition clips).
std::atomic<unsigned> g_next{0};

}  // namespace

const char* FormatPath(const char* format, ...) {
    char* buffer = g_buffers[g_next.fetch_add(1) % kBuffers].data();
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, kBufferSize, format, args);
    va_end(args);
    return buffer;
}
