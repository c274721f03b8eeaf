/*
 * Both functions forward to one log object, constant-initialised so that even static initialisers
 * can log.
 */
#include "d3d/d3d_log.h"

namespace d3d {
namespace {

constinit os::ModuleLog g_log("");

}  // namespace

void SetLogFunc(LogFunc func) {
    g_log.SetFunc(func);
}

void Log(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    g_log.Write(format, arguments);
    va_end(arguments);
}

}  // namespace d3d
