/*
 * Serves whole files by normalised name, from the open pack first and the disk folder second, and
 * keeps each buffer it hands out until FreeFile gets it back. The public calls take one lock, and
 * the private helpers rely on their caller holding it. No pack is consulted until Init has opened
 * one.
 */
#include "vfs/pack_file_system.h"

#include "vfs/file_name.h"
#include "vfs/vfs_log.h"

namespace {

constexpr const char* kPackName = "Packs/pack.dat";

}  // namespace

PackFileSystem::PackFileSystem(std::filesystem::path root) : root_(std::move(root)) {}

char* PackFileSystem::ReadFile(const char* fileName, uint32_t* size) {
    std::lock_guard lock(lock_);
    if (size) {
        *size = 0;
    }
    const auto normalised = NormaliseFileName(fileName ? fileName : "");
    if (!normalised) {
        VfsLog("refused the file name \"%s\"", fileName ? fileName : "(null)");
        return nullptr;
    }
    auto data = Find(*normalised);
    if (!data) {
        return nullptr;
    }
    if (size) {
        *size = static_cast<uint32_t>(data->size() - 1);
    }
    char* buffer = data->data();
    // The address is taken before the move and is the key as well, so this relies on a moved
    // FileData keeping its storage.
    buffers_.emplace(buffer, std::move(*data));
    return buffer;
}

void PackFileSystem::FreeFile(char** buffer) {
    std::lock_guard lock(lock_);
    if (!buffer || !*buffer) {
        return;
    }
    if (buffers_.erase(*buffer) == 0) {
        VfsLog("asked to free a buffer it did not hand out");
        return;
    }
    *buffer = nullptr;
}

void PackFileSystem::Init() {
    std::lock_guard lock(lock_);
    // The old pack has to go first: PackArchive::Open refuses a path that is still mounted.
    pack_.reset();
    const auto path = Disk().Find(kPackName);
    if (path) {
        pack_ = PackArchive::Open(path->string());
    }
}

bool PackFileSystem::IsPackActive() {
    std::lock_guard lock(lock_);
    return enabled_ && pack_;
}

void PackFileSystem::SetEnabled(bool enabled) {
    std::lock_guard lock(lock_);
    enabled_ = enabled;
}

std::optional<FileData> PackFileSystem::Find(const std::string& normalised) {
    if (enabled_ && pack_) {
        if (auto data = pack_->Read(normalised)) {
            return data;
        }
    }
    return Disk().Read(normalised);
}

DiskFolder& PackFileSystem::Disk() {
    if (!disk_) {
        std::error_code error;
        disk_.emplace(root_.empty() ? std::filesystem::current_path(error) : root_);
    }
    return *disk_;
}
