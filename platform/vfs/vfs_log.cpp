/*
 * Passes printf-style messages and the choice of log function to one shared log object.
 */
#include "vfs/vfs_log.h"

namespace {

constinit os::ModuleLog g_log("VFS: ");

}  // namespace

void SetVfsLogFunc(os::LogFunc func) {
    g_log.SetFunc(func);
}

void VfsLog(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    g_log.Write(format, arguments);
    va_end(arguments);
}
