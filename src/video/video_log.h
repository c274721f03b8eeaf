#pragma once

namespace video {

// The module has no engine of its own to log through: its lines go to stderr.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace video
