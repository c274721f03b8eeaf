#include "vfs/vfs_log.h"

#include <cstdarg>
#include <cstdio>

void VfsLog(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::fputs("VFS: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
}
