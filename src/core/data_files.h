// Whole data files read through the file-system module.
#pragma once

#include <cstdint>

#include "os/os.h"

// Serialises every read and free through the module: the main thread and the location
// loader both read files.
extern os::CriticalSection g_vfsLock;

// The whole file plus a trailing zero byte, or null when it is missing (or no module is
// loaded). Free it with VfsFreeFile.
[[nodiscard]] char* VfsReadFile(const char* fileName, uint32_t* size = nullptr);
// Always 0. The caller's pointer is left as it was: do not use it afterwards.
int VfsFreeFile(char* buffer);
