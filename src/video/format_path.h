#pragma once

#include <string>

// printf into a string of any length (side-file names are the clip path plus a suffix).
[[nodiscard]] std::string FormatPath(const char* format, ...) __attribute__((format(printf, 1, 2)));
