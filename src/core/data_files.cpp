/*
 * Forwards file reads and frees to g_vfs, holding g_vfsLock for the whole call; without a module a
 * free does nothing.
 */
#include "core/data_files.h"

#include <mutex>

#include "core/globals.h"
#include "vfs/virtual_file_system.h"

os::CriticalSection g_vfsLock;
IVirtualFileSystem* g_vfs = nullptr;

char* VfsReadFile(const char* fileName, uint32_t* size) {
    std::lock_guard lock(g_vfsLock);
    // Zeroed first, so size is defined even without a module.
    if (size) {
        *size = 0;
    }
    return g_vfs ? g_vfs->ReadFile(fileName, size) : nullptr;
}

int VfsFreeFile(char* buffer) {
    std::lock_guard lock(g_vfsLock);
    if (g_vfs && buffer) {
        g_vfs->FreeFile(&buffer);
    }
    return 0;
}
