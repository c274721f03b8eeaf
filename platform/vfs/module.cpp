// The module's one export. The object lives until the module is unloaded.
#include "vfs/pack_file_system.h"

extern "C" [[gnu::visibility("default")]] IVirtualFileSystem* GetModuleDescription() {
    static PackFileSystem fileSystem;
    return &fileSystem;
}
