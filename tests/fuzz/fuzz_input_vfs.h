// The file-system module of a fuzz program: every file it is asked for holds the current
// fuzz input, whatever its name, so a reader meets the input in every file it follows; or,
// given a name, only that file is there.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/globals.h"
#include "vfs/virtual_file_system.h"

class FuzzInputFileSystem final : public IVirtualFileSystem {
public:
    // Installed once, serving data from now on.
    static void Serve(const uint8_t* data, size_t size, const char* onlyName = nullptr) {
        static FuzzInputFileSystem vfs;
        g_vfs = &vfs;
        vfs.data_ = data;
        vfs.size_ = size;
        vfs.onlyName_ = onlyName;
    }

    char* ReadFile(const char* name, uint32_t* size) override {
        if (onlyName_ != nullptr && std::strcmp(name, onlyName_) != 0) {
            return nullptr;
        }
        char* buffer = static_cast<char*>(std::malloc(size_ + 1));
        std::memcpy(buffer, data_, size_);
        buffer[size_] = '\0';
        if (size != nullptr) {
            *size = static_cast<uint32_t>(size_);
        }
        return buffer;
    }
    void FreeFile(char** buffer) override {
        std::free(*buffer);
        *buffer = nullptr;
    }
    void Init() override {}
    bool IsPackActive() override { return true; }
    void SetEnabled(bool) override {}

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    const char* onlyName_ = nullptr;
};
