// Profile tests in a user-data folder of their own (XDG_DATA_HOME), with the rank table and
// game parameters in memory, and the profile store emptied before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/memory_file_system.h"

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The store as a new run of the game finds it, then its Init.
    void StartGame();

    [[nodiscard]] std::filesystem::path Profiles() const { return game_ / "Profiles"; }
    [[nodiscard]] static std::string ReadFile(const std::filesystem::path& path);
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes);

    static std::string U32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
    static std::string Text(const std::string& text) { return U32(static_cast<uint32_t>(text.size())) + text; }
    // A ".prf" of the current form with the given texts and the default options.
    static std::string Prf(const std::string& name, const std::string& title = "Novice");

    MemoryFileSystem files;
    std::filesystem::path root_;
    std::filesystem::path game_;
};
