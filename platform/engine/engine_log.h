// The engine's log: "kelmora.log" in a folder, opened on the first line; every line also
// goes to stderr when the engine runs headless.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

class EngineLog {
public:
    EngineLog() = default;
    EngineLog(const EngineLog&) = delete;
    EngineLog& operator=(const EngineLog&) = delete;
    ~EngineLog();

    // Takes effect for the next line; an empty folder restores the default.
    void SetFolder(const std::string& folder);
    void SetEcho(bool toStderr) { echo_ = toStderr; }
    void Write(const char* line);
    [[nodiscard]] std::string FilePath() const;
    [[nodiscard]] static std::string DefaultFolder();

private:
    void OpenIfNeeded();

    std::mutex mutex_;
    std::string folder_;
    FILE* file_ = nullptr;
    bool failed_ = false;
    bool echo_ = false;
};
