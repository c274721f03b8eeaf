// A line in the engine's log from game code that may run before the engine exists (tools,
// tests of a single class, the class registrations at start-up): without the engine the line
// goes to stderr, so that a refusal made before the log is open is still seen.
#pragma once

#include <cstdio>

#include "core/globals.h"
#include "engine/hge.h"

template <class... Values>
void GameLog(const char* format, Values... values) {
    if (g_hge != nullptr) {
        g_hge->System_Log(format, values...);
        return;
    }
    std::fprintf(stderr, format, values...);
    std::fputc('\n', stderr);
}
