// A user-data folder of the fuzz program's own under the temporary folder. The readers of the
// player's files may write only there: a new entry in the working folder (where a relative
// path would land) stops the run.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "data/records/globals.h"
#include "scenes/profile_folder.h"

class FuzzUserData {
public:
    // Made once: XDG_DATA_HOME points into it and the working folder is the empty one.
    static FuzzUserData& Get() {
        static FuzzUserData folder;
        return folder;
    }

    // Empties "Profiles" and puts the input there under the relative path.
    [[nodiscard]] std::string Serve(const std::string& relative, const uint8_t* data, size_t size) const {
        std::filesystem::remove_all(profiles_);
        const std::filesystem::path path = profiles_ / relative;
        WriteInput(path, data, size);
        return path.string();
    }

    // Puts the input at the path, which lies in the user-data folder.
    static void WriteInput(const std::filesystem::path& path, const uint8_t* data, size_t size) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // A file written anywhere but the user-data folder (by a relative path) stops the run.
    void CheckNothingWrittenOutside() const {
        if (WorkingFolderEntries() != workEntries_) {
            __builtin_trap();
        }
    }

private:
    FuzzUserData() {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("kelmora_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        ::setenv("XDG_DATA_HOME", root.c_str(), 1);
        g_gameParams.game_name = "Kelmora";
        profiles_ = ProfilesFolder();
        workEntries_ = WorkingFolderEntries();
    }

    static std::set<std::string> WorkingFolderEntries() {
        std::set<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path())) {
            entries.insert(entry.path().filename().string());
        }
        return entries;
    }

    std::filesystem::path profiles_;
    std::set<std::string> workEntries_;
};
