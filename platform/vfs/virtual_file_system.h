// The interface of the file-system module (VFS.so). The game reaches it through the pointer
// that the module's exported GetModuleDescription returns; the module owns the object.
#pragma once

#include <cstdint>

class IVirtualFileSystem {
public:
    // The whole file named by a relative path ("Data/main.res"), followed by one zero byte so
    // that it can be parsed as a string; size, when given, gets the data bytes without it.
    // Null when the file is missing, unreadable or the name is refused. Valid until FreeFile.
    virtual char* ReadFile(const char* fileName, uint32_t* size) = 0;
    // Releases a ReadFile buffer and clears the caller's pointer.
    virtual void FreeFile(char** buffer) = 0;
    // Opens the pack "Packs/pack.dat" of the current folder when it exists.
    virtual void Init() = 0;
    [[nodiscard]] virtual bool IsPackActive() = 0;
    // Disabled, files come from the disk only.
    virtual void SetEnabled(bool enabled) = 0;

protected:
    ~IVirtualFileSystem() = default;
};

// The type of the module's export GetModuleDescription, as os::DescribeModule takes it. The
// module also exports SetModuleLogFunc (os/module.h).
extern "C" {
using GetFileSystemDescriptionFunc = IVirtualFileSystem* (*)();
}
