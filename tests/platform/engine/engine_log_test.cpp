#include "engine/engine_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "test_folder.h"

namespace {

std::string ReadLog(const std::filesystem::path& folder) {
    std::ifstream file(folder / "kelmora.log");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Two copies of the game share the user-data folder: the log is the one's that opened it first,
// and a second copy neither empties nor writes it until the first has let it go.
TEST(EngineLogTest, TheLogBelongsToTheCopyThatHoldsIt) {
    const std::filesystem::path folder = FreshTestFolder("kelmora_log_");
    auto running = std::make_unique<EngineLog>();
    running->SetFolder(folder.string());
    running->Write("running 1");
    EngineLog second;
    second.SetFolder(folder.string());
    second.Write("second 1");
    running->Write("running 2");
    EXPECT_EQ(ReadLog(folder), "running 1\nrunning 2\n");
    running.reset();
    second.Write("second 2");
    EXPECT_EQ(ReadLog(folder), "second 2\n");
    std::filesystem::remove_all(folder);
}

}  // namespace
