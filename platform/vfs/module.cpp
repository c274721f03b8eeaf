// The module's exports. The object lives until the module is unloaded.
#include "vfs/pack_file_system.h"
#include "vfs/vfs_log.h"

extern "C" [[gnu::visibility("default")]] IVirtualFileSystem* GetModuleDescription() {
    static PackFileSystem fileSystem;
    return &fileSystem;
}

extern "C" [[gnu::visibility("default")]] void SetModuleLogFunc(os::LogFunc func) {
    SetVfsLogFunc(func);
}
