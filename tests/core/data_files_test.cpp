#include "core/data_files.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/globals.h"
#include "vfs/virtual_file_system.h"

namespace {

// Stands in for the module: serves one file and counts what is still held.
class OneFileSystem final : public IVirtualFileSystem {
public:
    char* ReadFile(const char* fileName, uint32_t* size) override {
        if (std::strcmp(fileName, "Data/main.res") != 0) {
            return nullptr;
        }
        if (size) {
            *size = 5;
        }
        ++held;
        return strdup("hello");
    }
    // Counts down for a null buffer too, so a free of null that was passed on to the module would
    // leave -1.
    void FreeFile(char** buffer) override {
        --held;
        std::free(*buffer);
        *buffer = nullptr;
    }
    void Init() override {}
    bool IsPackActive() override { return false; }
    void SetEnabled(bool) override {}

    int held = 0;
};

TEST(DataFiles, WithoutTheModuleNothingIsFound) {
    ASSERT_EQ(g_vfs, nullptr);
    // Starts at 7 to show that a failed read writes 0.
    uint32_t size = 7;
    EXPECT_EQ(VfsReadFile("Data/main.res", &size), nullptr);
    EXPECT_EQ(size, 0u);
    char text[] = "not from the module";
    EXPECT_EQ(VfsFreeFile(text), 0);
}

TEST(DataFiles, ReadsAndFreesThroughTheModule) {
    OneFileSystem module;
    g_vfs = &module;
    uint32_t size = 0;
    char* buffer = VfsReadFile("Data/main.res", &size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(VfsReadFile("Data/missing.xml"), nullptr);
    EXPECT_EQ(VfsFreeFile(buffer), 0);
    EXPECT_EQ(module.held, 0);
    EXPECT_EQ(VfsFreeFile(nullptr), 0);
    EXPECT_EQ(module.held, 0);
    g_vfs = nullptr;
}

}  // namespace
