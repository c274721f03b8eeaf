#include "app/modules.h"
#include "core/globals.h"
#include "os/os.h"
#include "vfs/virtual_file_system.h"

void BindFileSystemModule() {
    const os::ModuleHandle module = os::LoadModule("VFS.so");
    if (module == nullptr || g_vfs != nullptr) {
        return;
    }
    const auto describe =
        reinterpret_cast<GetModuleDescriptionFunc>(os::FindModuleSymbol(module, "GetModuleDescription"));
    g_vfs = describe != nullptr ? describe() : nullptr;
    if (g_vfs != nullptr) {
        g_vfs->Init();
    }
}
