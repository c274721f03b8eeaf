/*
 * Loads VFS.so and initialises it; once g_vfs is set further calls do nothing, while a failed load
 * leaves it null, so the next call tries again.
 */
#include "app/modules.h"
#include "core/globals.h"
#include "os/module.h"
#include "vfs/virtual_file_system.h"

void BindFileSystemModule() {
    if (g_vfs != nullptr) {
        return;
    }
    g_vfs = os::DescribeModule<GetFileSystemDescriptionFunc>(os::LoadModule("VFS.so"), LogModuleLine);
    if (g_vfs != nullptr) {
        g_vfs->Init();
    }
}
