#include "d3d/d3d_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace d3d {
namespace {

std::atomic<LogFunc> g_logFunc{nullptr};

}  // namespace

void SetLogFunc(LogFunc func) {
    g_logFunc = func;
}

void Log(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (LogFunc func = g_logFunc.load()) {
        func(line);
    } else {
        fprintf(stderr, "%s\n", line);
    }
}

}  // namespace d3d
