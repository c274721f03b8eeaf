// A line in the engine's log from game code that may run before the engine exists (tools,
// tests of a single class): without the engine the line is dropped.
#pragma once

#include "core/globals.h"
#include "engine/hge.h"

template <class... Values>
void GameLog(const char* format, Values... values) {
    if (g_hge != nullptr) {
        g_hge->System_Log(format, values...);
    }
}
