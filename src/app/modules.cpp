/*
 * Binds the file-system module straight away but only stores the video module's binder, and passes
 * module messages to the log.
 */
#include "app/modules.h"

#include <cstdio>

#include "core/globals.h"
#include "engine/hge.h"

void LoadModules() {
    g_bindVideoModule = BindVideoModule;
    BindFileSystemModule();
}

void LogModuleLine(const char* line) {
    if (g_hge != nullptr) {
        // The line goes in as an argument, so a percent sign in it is not taken for a format.
        g_hge->System_Log("%s", line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}
