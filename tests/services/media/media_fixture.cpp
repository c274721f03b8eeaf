/*
 * Puts a file system held in memory behind g_vfs and the fixture's engine behind g_hge for the
 * length of a test. Code under test that reads through either one sees the same ResourceTestFiles
 * map, which tests fill through Files().
 */
#include "media_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/globals.h"
#include "vfs/virtual_file_system.h"

namespace {

std::string Folded(std::string name) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// Names fold letter case, as the game's file system does.
class MemoryFileSystem : public IVirtualFileSystem {
public:
    char* ReadFile(const char* fileName, uint32_t* size) override {
        for (const auto& [name, bytes] : ResourceTestFiles()) {
            if (Folded(name) == Folded(fileName)) {
                // The extra byte holds a terminator that the reported size leaves out, so text
                // parsers can read the buffer as a C string.
                char* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
                std::memcpy(copy, bytes.data(), bytes.size());
                copy[bytes.size()] = '\0';
                if (size != nullptr) {
                    *size = static_cast<uint32_t>(bytes.size());
                }
                return copy;
            }
        }
        return nullptr;
    }
    void FreeFile(char** buffer) override {
        std::free(*buffer);
        *buffer = nullptr;
    }
    void Init() override {}
    bool IsPackActive() override { return false; }
    void SetEnabled(bool) override {}
};

MemoryFileSystem g_memoryFiles;

}  // namespace

void MediaTest::SetUp() {
    ResourceTest::SetUp();
    g_hge = hge_;
    g_vfs = &g_memoryFiles;
}

// The globals are cleared before the base fixture takes down what they point to.
void MediaTest::TearDown() {
    g_vfs = nullptr;
    g_hge = nullptr;
    ResourceTest::TearDown();
}

void MediaTest::AddSampleFile(const std::string& name) {
    std::ifstream in(std::string(KELMORA_DEMO_DIR) + "/" + name, std::ios::binary);
    // A failed ASSERT returns from this helper only; the calling test carries on without the file.
    ASSERT_TRUE(in) << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Files()[name] = bytes.str();
}
