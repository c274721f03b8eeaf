/*
 * Sends a module's log lines to the program's function or to stderr, and looks up a module's
 * describing export.
 */
#include "os/module.h"

#include <cstdio>

namespace os {

void ModuleLog::Write(const char* format, va_list arguments) {
    char line[1024];
    const int prefixLength = std::snprintf(line, sizeof line, "%s", prefix_);
    // Starts on the prefix's terminating zero; a line over 1023 characters is cut.
    std::vsnprintf(line + prefixLength, sizeof line - static_cast<size_t>(prefixLength), format, arguments);
    if (const LogFunc func = func_.load()) {
        func(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}

void* FindModuleDescriber(ModuleHandle module, LogFunc log) {
    using SetLogFunc = void (*)(LogFunc);
    if (const auto setLog = reinterpret_cast<SetLogFunc>(FindModuleSymbol(module, "SetModuleLogFunc"))) {
        // Done first, so lines written while describing already reach `log`.
        setLog(log);
    }
    return FindModuleSymbol(module, "GetModuleDescription");
}

}  // namespace os
