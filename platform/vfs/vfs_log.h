// The module's log: the program's log function once the program hands it over (the export
// SetModuleLogFunc), standard error before.
#pragma once

#include "os/module.h"

void SetVfsLogFunc(os::LogFunc func);
[[gnu::format(printf, 1, 2)]] void VfsLog(const char* format, ...);
