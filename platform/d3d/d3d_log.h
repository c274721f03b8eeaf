// Where the d3d stand-in reports bad input: stderr until the engine routes it to its log.
#pragma once

namespace d3d {

using LogFunc = void (*)(const char* line);
void SetLogFunc(LogFunc func);
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace d3d
