/*
 * Loads the file system module named by KELMORA_VFS_MODULE at run time and uses it only through
 * the interface that DescribeModule returns. One test reads a file from a temporary current
 * folder, the other checks where log lines go. The interface must not be used once FreeModule has
 * run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/module.h"
#include "vfs/virtual_file_system.h"
#include "stderr_capture.h"

namespace fs = std::filesystem;

namespace {

// Global because the log callback is a plain function with no context argument.
std::vector<std::string> g_programLog;

void ProgramLog(const char* line) {
    g_programLog.emplace_back(line);
}

TEST(Module, LoadsAndServesTheCurrentFolder) {
    const fs::path game = fs::temp_directory_path() / ("kelmora_vfs_module_" + std::to_string(getpid()));
    fs::create_directories(game / "Data");
    // The temporary stream closes at the end of this statement, so the content is written before
    // the module reads it.
    std::ofstream(game / "Data" / "main.res") << "[Resources]";
    const fs::path previous = fs::current_path();
    // Set before loading, as no folder is passed to the module. It applies to the whole process,
    // hence the restore below.
    fs::current_path(game);

    os::ModuleHandle module = os::LoadModule(KELMORA_VFS_MODULE);
    ASSERT_NE(module, nullptr);
    IVirtualFileSystem* vfs = os::DescribeModule<GetFileSystemDescriptionFunc>(module, ProgramLog);
    ASSERT_NE(vfs, nullptr);
    // Asking twice gives the same instance.
    EXPECT_EQ(os::DescribeModule<GetFileSystemDescriptionFunc>(module, ProgramLog), vfs);
    vfs->Init();
    EXPECT_FALSE(vfs->IsPackActive());
    uint32_t size = 0;
    char* buffer = vfs->ReadFile("data\\MAIN.res", &size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::string(buffer, size), "[Resources]");
    vfs->FreeFile(&buffer);
    // Only the two exports are visible.
    EXPECT_EQ(os::FindModuleSymbol(module, "VfsLog"), nullptr);
    os::FreeModule(module);

    fs::current_path(previous);
    fs::remove_all(game);
}

// The module's lines reach the program's log function, not a console.
TEST(Module, LogsThroughTheProgramsLogFunction) {
    os::ModuleHandle module = os::LoadModule(KELMORA_VFS_MODULE);
    IVirtualFileSystem* vfs = os::DescribeModule<GetFileSystemDescriptionFunc>(module, ProgramLog);
    ASSERT_NE(vfs, nullptr);
    // Forgets lines logged so far, so the count below covers FreeFile alone.
    g_programLog.clear();
    char stranger[] = "not from the module";
    char* pointer = stranger;
    StderrCapture stderrCapture;
    // The pointer is to a stack array, so it must be refused with a log line and not released.
    vfs->FreeFile(&pointer);
    EXPECT_EQ(stderrCapture.Take(), "");
    ASSERT_EQ(g_programLog.size(), 1u);
    EXPECT_EQ(g_programLog[0].rfind("VFS: ", 0), 0u) << g_programLog[0];
    EXPECT_NE(g_programLog[0].find("did not hand out"), std::string::npos) << g_programLog[0];
    os::FreeModule(module);
}

}  // namespace
