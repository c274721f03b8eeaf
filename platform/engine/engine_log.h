// The engine's log: "kelmora.log" in a folder, opened on the first line and emptied then; every
// line also goes to stderr when the engine runs headless. The file belongs to the one copy of the
// game that holds its lock; another copy leaves it alone and writes its lines to stderr.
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
    bool heldElsewhere_ = false;
    bool echo_ = false;
};
