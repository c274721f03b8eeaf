#include "engine/engine_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "os/os.h"

namespace {

// The log of the copy of the game that holds it: opened without emptying it, emptied only once
// this copy holds its lock. A second copy, refused because one runs, would otherwise empty the
// running copy's log as it says why it leaves. Null with heldElsewhere set when another copy
// holds it.
FILE* OpenOwnedLog(const std::string& path, bool* heldElsewhere) {
    *heldElsewhere = false;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *heldElsewhere = errno == EWOULDBLOCK;
        close(fd);
        return nullptr;
    }
    FILE* file = ftruncate(fd, 0) == 0 ? fdopen(fd, "w") : nullptr;
    if (file == nullptr) {
        close(fd);
    }
    return file;
}

}  // namespace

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
    heldElsewhere_ = false;
}

std::string EngineLog::FilePath() const {
    return (folder_.empty() ? DefaultFolder() : folder_) + "/kelmora.log";
}

// While another copy holds the file, each line tries again: that copy may be one about to
// leave, and this one's lines go to stderr meanwhile.
void EngineLog::OpenIfNeeded() {
    if (file_ || failed_) {
        return;
    }
    os::CreateFolder(folder_.empty() ? DefaultFolder() : folder_);
    const bool wasHeldElsewhere = heldElsewhere_;
    file_ = OpenOwnedLog(FilePath(), &heldElsewhere_);
    if (heldElsewhere_ && !wasHeldElsewhere) {
        fprintf(stderr, "The log file %s is held by another copy of the game; this copy's lines go to stderr\n",
                FilePath().c_str());
    } else if (!file_ && !heldElsewhere_) {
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
    if (echo_ || heldElsewhere_) {
        fprintf(stderr, "%s\n", line);
    }
}
