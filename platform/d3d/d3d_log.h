// Where the d3d stand-in reports bad input: stderr until the engine (or, in the video
// module's own copy, the program) routes it to its log.
#pragma once

#include "os/module.h"

namespace d3d {

using LogFunc = os::LogFunc;
void SetLogFunc(LogFunc func);
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace d3d
