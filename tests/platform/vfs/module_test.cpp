#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "os/os.h"
#include "vfs/virtual_file_system.h"

namespace fs = std::filesystem;

namespace {

TEST(Module, LoadsAndServesTheCurrentFolder) {
    const fs::path game = fs::temp_directory_path() / ("kelmora_vfs_module_" + std::to_string(getpid()));
    fs::create_directories(game / "Data");
    std::ofstream(game / "Data" / "main.res") << "[Resources]";
    const fs::path previous = fs::current_path();
    fs::current_path(game);

    os::ModuleHandle module = os::LoadModule(KELMORA_VFS_MODULE);
    ASSERT_NE(module, nullptr);
    auto describe =
        reinterpret_cast<GetModuleDescriptionFunc>(os::FindModuleSymbol(module, "GetModuleDescription"));
    ASSERT_NE(describe, nullptr);
    IVirtualFileSystem* vfs = describe();
    ASSERT_NE(vfs, nullptr);
    EXPECT_EQ(describe(), vfs);
    vfs->Init();
    EXPECT_FALSE(vfs->IsPackActive());
    uint32_t size = 0;
    char* buffer = vfs->ReadFile("data\\MAIN.res", &size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::string(buffer, size), "[Resources]");
    vfs->FreeFile(&buffer);
    // Only the one export is visible.
    EXPECT_EQ(os::FindModuleSymbol(module, "VfsLog"), nullptr);
    os::FreeModule(module);

    fs::current_path(previous);
    fs::remove_all(game);
}

}  // namespace
