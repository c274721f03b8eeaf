// The program-wide objects of the application core, each with who makes it and when.
#pragma once

#include <locale.h>

#include "core/event_dispatcher.h"

class IVirtualFileSystem;

// The file-system module's object: bound by LoadModules at start-up, null without the module.
extern IVirtualFileSystem* g_vfs;
// The "C" locale for number formatting: created and freed by start-up; while null the
// formatters use the process locale.
extern locale_t g_cLocale;
// Built before start-up; lives for the whole run.
extern CEventDispatcher g_eventDispatcher;
