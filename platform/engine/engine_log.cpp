#include "engine/engine_log.h"

#include "os/os.h"

EngineLog::~EngineLog() {
    if (file_) {
        fclose(file_);
    }
}

std::string EngineLog::DefaultFolder() {
    return os::AppDataFolder() + "/Quorvane Games/Kelmora";
}

void EngineLog::SetFolder(const std::string& folder) {
    std::lock_guard guard(mutex_);
    folder_ = folder;
    if (file_) {
        fclose(file_);
        file_ = nullptr;
    }
    failed_ = false;
}

std::string EngineLog::FilePath() const {
    return (folder_.empty() ? DefaultFolder() : folder_) + "/kelmora.log";
}

void EngineLog::OpenIfNeeded() {
    if (file_ || failed_) {
        return;
    }
    os::CreateFolder(folder_.empty() ? DefaultFolder() : folder_);
    file_ = fopen(FilePath().c_str(), "w");
    if (!file_) {
        failed_ = true;
        fprintf(stderr, "Cannot write the log file %s\n", FilePath().c_str());
    }
}

void EngineLog::Write(const char* line) {
    std::lock_guard guard(mutex_);
    OpenIfNeeded();
    if (file_) {
        fprintf(file_, "%s\n", line);
        fflush(file_);
    }
    if (echo_) {
        fprintf(stderr, "%s\n", line);
    }
}
