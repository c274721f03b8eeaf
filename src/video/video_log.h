#pragma once

namespace video {

// The module's lines go to the program's log function once the program hands it over
// (SetModuleLogFunc), to stderr before.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace video
