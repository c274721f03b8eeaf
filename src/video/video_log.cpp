#include "video/video_log.h"

#include <cstdarg>
#include <cstdio>

namespace video {

void Log(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(stderr, "theora: %s\n", line);
}

}  // namespace video
