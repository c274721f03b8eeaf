/*
 * Builds the whole line in a fixed buffer first, so both outputs get the same text, cut at 1023
 * characters.
 */
#include "scenes/user_log.h"

#include <cstdarg>
#include <cstdio>

#include "core/globals.h"
#include "engine/hge.h"

void LogUserFile(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (g_hge != nullptr) {
        // Goes through "%s" so that a percent sign in a path is not read as a format.
        g_hge->System_Log("%s", line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}
