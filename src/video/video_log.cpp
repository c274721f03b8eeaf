#include "video/video_log.h"

#include "d3d/d3d_log.h"
#include "video/interface/video_theora_manager.h"

namespace {

constinit os::ModuleLog g_log("theora: ");

}  // namespace

namespace video {

void Log(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    g_log.Write(format, arguments);
    va_end(arguments);
}

}  // namespace video

// The module carries its own copy of the d3d stand-in, whose lines go the same way.
extern "C" void SetModuleLogFunc(os::LogFunc func) {
    g_log.SetFunc(func);
    d3d::SetLogFunc(func);
}
