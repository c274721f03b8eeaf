// Stands in for the file-system module: serves texts by exact name while installed.
#pragma once

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "core/globals.h"
#include "vfs/virtual_file_system.h"

// Puts itself into g_vfs on construction and clears it on destruction, so readers of the global
// see the texts in the files map for just that time. Each successful read hands out its own copy,
// which the caller gives back through FreeFile. Keep one alive at a time, because the destructor
// sets g_vfs to null and does not bring back an earlier one.
class MemoryFileSystem final : public IVirtualFileSystem {
public:
    MemoryFileSystem() { g_vfs = this; }
    ~MemoryFileSystem() { g_vfs = nullptr; }
    MemoryFileSystem(const MemoryFileSystem&) = delete;
    MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

    char* ReadFile(const char* fileName, uint32_t* size) override {
        const auto found = files.find(fileName);
        if (found == files.end()) {
            return nullptr;
        }
        if (size != nullptr) {
            *size = static_cast<uint32_t>(found->second.size());
        }
        // The extra byte holds the closing zero, which size leaves out: a text of 3 bytes takes 4
        // and reports 3.
        char* buffer = static_cast<char*>(std::malloc(found->second.size() + 1));
        std::memcpy(buffer, found->second.data(), found->second.size());
        buffer[found->second.size()] = 0;
        return buffer;
    }
    void FreeFile(char** buffer) override {
        std::free(*buffer);
        *buffer = nullptr;
    }
    void Init() override {}
    bool IsPackActive() override { return false; }
    void SetEnabled(bool) override {}

    std::map<std::string, std::string> files;
};
